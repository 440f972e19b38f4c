// Animation clips from JSON files with the extension ".anim":
//
//   {
//     "name": "Strike", "loop": true, "length": 1.0,           // length optional: the last key or event
//     "tracks": [{"path": "Arm", "property": "LocalEuler", "axis": "x",    // or LocalPosition, LocalScale
//                 "curve": {"keys": [[0, 0], [0.5, -90], [1, 0]]}}],  // keys [time, value(, in, out)]
//     "events": [{"time": 0.3, "function": "HandActive"}]
//   }

#include "engine/anim/AnimationClip.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Fields.h"
#include "engine/internal/Loaders.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {
using Json = nlohmann::json;

// Builds the JSON path that a problem carries: "$.tracks[0]" and "curve" give "$.tracks[0].curve".
std::string Member(const std::string& where, const char* key) {
    return where + "." + key;
}
// Counts from 0 like the array itself: "$.events" and 2 give "$.events[2]".
std::string Element(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// The null pointer only selects the name table by its type and is not read through. A value that
// is not a string, or a name not in the table, returns false and leaves `out` as it was.
bool ParseWrap(const Json& j, Curve::Wrap& out) {
    const int* value =
        j.is_string() ? EnumInfoOf(static_cast<Curve::Wrap*>(nullptr)).ValueOf(j.get<std::string>()) : nullptr;
    if (value) out = static_cast<Curve::Wrap>(*value);
    return value != nullptr;
}

// Stops at the first fault, reports it and returns false. `out` is assigned only at the very end,
// so a failed curve never leaves it half filled.
bool ParseCurve(const AssetBytes& bytes, const Json& j, const std::string& where, Curve& out) {
    // Anything but an object yields end(), so the null that LoadClip passes for a missing curve
    // gets the same message as an object without keys.
    const auto keys = j.is_object() ? j.find("keys") : j.end();
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        bytes.Fail("expected a curve {\"keys\": [[time, value], ...]}", where);
        return false;
    }
    std::vector<Curve::Key> parsed;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        // A key is two numbers or four. Three are refused, since an in tangent would then stand
        // without its out tangent.
        const bool ok = k.is_array() && (k.size() == 2 || k.size() == 4) &&
                        std::all_of(k.begin(), k.end(), [](const Json& v) { return v.is_number(); });
        if (!ok) {
            bytes.Fail("expected [time, value] or [time, value, in, out]", Element(Member(where, "keys"), i));
            return false;
        }
        // A key of two numbers keeps both tangents at 0.
        Curve::Key key{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() == 4) {
            key.InTangent = k[2].get<float>();
            key.OutTangent = k[3].get<float>();
        }
        parsed.push_back(key);
    }
    Curve::Wrap pre = Curve::Wrap::Hold;
    Curve::Wrap post = Curve::Wrap::Hold;
    // Pairing each name with a pointer to its variable lets one loop fill both. An absent name
    // keeps Hold; an unknown one fails the whole curve.
    for (auto [name, wrap] : {std::pair<const char*, Curve::Wrap*>{"pre", &pre}, {"post", &post}})
        if (auto w = j.find(name); w != j.end() && !ParseWrap(*w, *wrap)) {
            bytes.Fail("expected \"Hold\", \"Loop\" or \"PingPong\"", Member(where, name));
            return false;
        }
    out = Curve(std::move(parsed), pre, post);
    return true;
}

// Malformed text or a root that is not an object ends the load. Later faults are reported through
// bytes.Fail and the loop moves on to the next entry, so several can be listed in one go.
std::shared_ptr<AnimationClip> LoadClip(const AssetBytes& bytes) {
    Json j;
    try {
        // The two flags make the parser throw on bad text, which the handler below turns into a
        // problem, and make it skip comments in the file.
        j = Json::parse(bytes.Text(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        bytes.Fail(std::string("malformed JSON at byte ") + std::to_string(e.byte));
        return nullptr;
    }
    if (!j.is_object()) {
        bytes.Fail("expected a clip object", "$");
        return nullptr;
    }
    const size_t problemsBefore = bytes.Problems.size();
    auto clip = std::make_shared<AnimationClip>(j.value("name", bytes.Path), j.value("loop", false));
    if (auto length = j.find("length"); length != j.end()) {
        // Zero and negative lengths are refused here, because Length() takes a stored length of 0
        // as not set.
        if (length->is_number() && length->get<float>() > 0)
            clip->SetLength(length->get<float>());
        else
            bytes.Fail("expected a positive number of seconds", "$.length");
    }
    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        if (!tracks->is_array()) bytes.Fail("expected an array of tracks", "$.tracks");
        // The condition repeats is_array so that a value of another type, already reported above,
        // is not walked: an object also has a size but cannot be indexed by number.
        for (size_t i = 0; tracks->is_array() && i < tracks->size(); ++i) {
            const Json& t = (*tracks)[i];
            const std::string where = Element("$.tracks", i);
            if (!t.is_object()) {
                bytes.Fail("expected a track object", where);
                continue;
            }
            // A missing key becomes an empty string, which matches none of the accepted names and
            // so gets the same message as a misspelt one.
            const std::string property = t.value("property", "");
            const std::string axis = t.value("axis", "");
            AnimationClip::Property target = AnimationClip::Property::LocalPosition;
            if (property == "LocalEuler")
                target = AnimationClip::Property::LocalEuler;
            else if (property == "LocalScale")
                target = AnimationClip::Property::LocalScale;
            else if (property != "LocalPosition") {
                bytes.Fail("expected \"LocalPosition\", \"LocalEuler\" or \"LocalScale\"",
                           Member(where, "property"));
                continue;
            }
            if (axis != "x" && axis != "y" && axis != "z") {
                bytes.Fail("expected \"x\", \"y\" or \"z\"", Member(where, "axis"));
                continue;
            }
            Curve curve;
            // ParseCurve has already reported what was wrong, so the track is just left out.
            if (!ParseCurve(bytes, t.value("curve", Json()), Member(where, "curve"), curve)) continue;
            // The check above leaves only "x", "y" or "z", so the subtraction gives 0, 1 or 2, the
            // range that AddTrack asserts.
            clip->AddTrack(t.value("path", ""), target, axis[0] - 'x', std::move(curve));
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) bytes.Fail("expected an array of events", "$.events");
        for (size_t i = 0; events->is_array() && i < events->size(); ++i) {
            const Json& e = (*events)[i];
            // The order matters: contains has to come before the lookup, because indexing a const
            // object with an absent key is undefined in this library.
            const bool ok = e.is_object() && e.contains("time") && e["time"].is_number() &&
                            e.contains("function") && e["function"].is_string();
            if (!ok) {
                bytes.Fail("expected {\"time\": seconds, \"function\": name}", Element("$.events", i));
                continue;
            }
            clip->AddEvent(e["time"].get<float>(), e["function"].get<std::string>());
        }
    }
    // Any problem added since the count was taken drops the clip, including the tracks and events
    // that read well.
    return bytes.Problems.size() == problemsBefore ? clip : nullptr;
}

} // namespace

void RegisterAnimationClipLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<AnimationClip>(registrant, {".anim"}, &LoadClip);
}
