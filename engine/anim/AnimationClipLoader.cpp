// Animation clips from JSON files with the extension ".anim":
//
//   {
//     "name": "Strike", "loop": true, "length": 1.0,           // length optional: the last key or event
//     "tracks": [{"path": "Arm", "property": "LocalEuler", "axis": "x",    // or LocalPosition, LocalScale
//                 "curve": {"keys": [[0, 0], [0.5, -90], [1, 0]]}}],  // keys [time, value(, in, out)]
//     "events": [{"time": 0.3, "function": "HandActive"}]
//   }

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetLimits.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/internal/JsonReader.h"
#include "engine/core/Fields.h"
#include "engine/internal/Loaders.h"

namespace {

// These lists go to CheckKeys with each object, so a key that the readers below start to use has
// to be entered here too.
const std::initializer_list<const char*> kClipKeys = {"name", "loop", "length", "tracks", "events"};
const std::initializer_list<const char*> kTrackKeys = {"path", "property", "axis", "curve"};
const std::initializer_list<const char*> kEventKeys = {"time", "function"};

// The numbers are the enum's own values, which lets readTrack cast the int it gets back to
// Property.
const EnumInfo& propertyNames() {
    using P = AnimationClip::Property;
    static const EnumInfo info{"track property",
                               {{"LocalPosition", static_cast<int>(P::LocalPosition)},
                                {"LocalEuler", static_cast<int>(P::LocalEuler)},
                                {"LocalScale", static_cast<int>(P::LocalScale)}}};
    return info;
}
// The numbers are the axis indices that AddTrack asserts to be 0 to 2.
const EnumInfo& axisNames() {
    static const EnumInfo info{"axis", {{"x", 0}, {"y", 1}, {"z", 2}}};
    return info;
}

// A track is added only when all of it reads; every fault in it is reported.
void readTrack(JsonReader& json, const Json& t, const std::string& where, AnimationClip& clip) {
    if (!t.is_object()) {
        json.Wrong(where, "a track object", t);
        return;
    }
    json.CheckKeys(t, where, kTrackKeys, "a track");
    // Faults are gathered instead of ending the read at the first one; comparing with this count
    // at the end tells whether the track added any.
    const size_t before = json.ProblemCount();
    std::string path;
    if (const auto v = t.find("path"); v != t.end())
        json.ReadString(*v, JsonReader::Member(where, "path"), path);
    // -1 means not read yet. A missing key reports an error, and the count check below then
    // returns before either -1 could be cast or handed to AddTrack.
    int property = -1;
    int axis = -1;
    // Each row ties a key to its table of names and to the int it fills, so both required keys go
    // through the same lookup and the same message.
    const std::pair<const char*, std::pair<const EnumInfo*, int*>> named[] = {
        {"property", {&propertyNames(), &property}}, {"axis", {&axisNames(), &axis}}};
    for (const auto& [key, target] : named) {
        const std::string at = JsonReader::Member(where, key);
        if (const auto v = t.find(key); v != t.end())
            json.ReadEnum(*v, at, *target.first, *target.second);
        else
            json.Error(at, std::string("a track needs \"") + key + "\"");
    }
    Curve curve;
    const std::string at = JsonReader::Member(where, "curve");
    // The check for keys runs only after ReadCurve has succeeded, so a curve that failed to read
    // is not also reported as empty.
    if (const auto v = t.find("curve"); v == t.end())
        json.Error(at, "a track needs \"curve\"");
    else if (json.ReadCurve(*v, at, curve) && curve.Keys().empty())
        json.Error(JsonReader::Member(at, "keys"), "a track's curve needs at least one key");
    if (json.ProblemCount() != before) return;
    clip.AddTrack(path, static_cast<AnimationClip::Property>(property), axis, std::move(curve));
}

// Works like readTrack: the event is added only if none of its values reported a problem, and the
// caller goes on with the next event either way.
void readEvent(JsonReader& json, const Json& e, const std::string& where, AnimationClip& clip) {
    if (!e.is_object()) {
        json.Wrong(where, "{\"time\": seconds, \"function\": name}", e);
        return;
    }
    json.CheckKeys(e, where, kEventKeys, "an event");
    const size_t before = json.ProblemCount();
    float time = 0;
    std::string function;
    // Both keys are tested before either is read, so an empty object gives two problems at once.
    // The reads below skip an absent key and do not report it again.
    for (const char* key : {"time", "function"})
        if (!e.contains(key))
            json.Error(JsonReader::Member(where, key), std::string("an event needs \"") + key + "\"");
    if (const auto v = e.find("time"); v != e.end())
        json.ReadFloat(*v, JsonReader::Member(where, "time"), time, "seconds");
    if (const auto v = e.find("function"); v != e.end())
        json.ReadString(*v, JsonReader::Member(where, "function"), function);
    if (json.ProblemCount() == before) clip.AddEvent(time, function);
}

// Text that does not parse and a root that is not an object end the load at once. A fault in the
// length, a track or an event does not: reading goes on, so one load lists them all, and the clip
// is given up at the end.
std::shared_ptr<AnimationClip> LoadClip(const AssetBytes& bytes) {
    JsonReader json(bytes.File, bytes.Problems);
    const std::optional<Json> parsed = json.Parse(bytes.Text());
    if (!parsed) return nullptr;
    const Json& j = *parsed;
    if (!j.is_object()) {
        json.Wrong("$", "a clip object", j);
        return nullptr;
    }
    json.CheckKeys(j, "$", kClipKeys, "a clip");
    const size_t before = json.ProblemCount();
    // The asset path serves as the clip's name when the file gives none.
    std::string name = bytes.Path;
    bool loop = false;
    if (const auto v = j.find("name"); v != j.end()) json.ReadString(*v, "$.name", name);
    if (const auto v = j.find("loop"); v != j.end()) json.ReadBool(*v, "$.loop", loop);
    auto clip = std::make_shared<AnimationClip>(name, loop);
    if (const auto v = j.find("length"); v != j.end()) {
        float length = 0;
        if (json.ReadFloat(*v, "$.length", length, "a positive number of seconds")) {
            // A length of 0.0005 is reported and 0.5 is set. Without the key SetLength is not
            // called, and Length() falls back to the last key or event.
            if (length >= limits::kMinClipLength)
                clip->SetLength(length);
            else
                json.Wrong("$.length", "a number of seconds from 0.001", *v);
        }
    }
    // Both readers share one signature, so one loop can check and walk both lists. Tracks are read
    // before events, whatever their order in the file.
    const std::pair<const char*, void (*)(JsonReader&, const Json&, const std::string&, AnimationClip&)>
        lists[] = {{"tracks", &readTrack}, {"events", &readEvent}};
    for (const auto& [key, read] : lists) {
        const auto list = j.find(key);
        // Either list may be absent; a clip with only events, or with neither list, still loads.
        if (list == j.end()) continue;
        const std::string where = JsonReader::Member("$", key);
        if (!list->is_array()) {
            json.Wrong(where, std::string("an array of ") + key, *list);
            continue;
        }
        for (size_t i = 0; i < list->size(); ++i)
            read(json, (*list)[i], JsonReader::Element(where, i), *clip);
    }
    // One bad track or event refuses the whole clip, even though the good ones have already been
    // added to it.
    return json.ProblemCount() == before ? clip : nullptr;
}

} // namespace

void RegisterAnimationClipLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<AnimationClip>(registrant, {".anim"}, &LoadClip);
}
