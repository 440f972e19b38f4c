// Sprite sheets from JSON files with the extension ".sheet.json", beside the texture they cut up:
//
//   {
//     "texture": "Textures/Anim/Coin",                    // optional: the sheet's own path
//     "sprites": [{"name": "0", "rect": [0, 0, 64, 64]},  // x, y of the lower-left corner, width, height
//                 {"name": "1", "rect": [64, 0, 64, 64], "pivot": [0.5, 0.5]}]
//   }

#include "engine/assets/ResourceStore.h"
#include "engine/render/SpriteSheet.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {
using Json = nlohmann::json;

std::string element(size_t i) {
    return "$.sprites[" + std::to_string(i) + "]";
}

// True only for an array of exactly count numbers. On failure out may already be partly filled:
// [0, 0, "a", 64] writes two values before it returns false, so a caller must not use out as a
// result.
bool readFloats(const Json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

std::shared_ptr<SpriteSheet> loadSheet(const AssetBytes& bytes) {
    // The last two arguments let parse errors throw and allow comments in the text, so malformed
    // JSON leaves here as an exception, not as a null sheet.
    const Json doc = Json::parse(bytes.Text(), nullptr, true, true);
    if (!doc.is_object()) {
        bytes.Fail("expected an object with \"sprites\"");
        return nullptr;
    }
    // An unknown key is reported, but does not by itself make this function return null.
    for (const auto& [key, value] : doc.items())
        if (key != "texture" && key != "sprites")
            bytes.Fail("unknown key '" + key + "' (keys: texture, sprites)", "$");
    std::string texturePath = bytes.Path;
    if (const auto t = doc.find("texture"); t != doc.end()) {
        if (!t->is_string()) {
            bytes.Fail("expected the texture's resource path", "$.texture");
            return nullptr;
        }
        texturePath = t->get<std::string>();
    }
    auto sheet = std::make_shared<SpriteSheet>();
    // LoadAny returns an untyped pointer, so the cast is sound only while it names the same type
    // as the typeid.
    sheet->Texture = std::static_pointer_cast<Texture2D>(
        bytes.Store.LoadAny(typeid(Texture2D), texturePath, bytes.Problems, bytes.File, "$.texture"));
    if (!sheet->Texture) return nullptr;
    const float width = static_cast<float>(sheet->Texture->Width());
    const float height = static_cast<float>(sheet->Texture->Height());

    const auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array() || sprites->empty()) {
        bytes.Fail("expected \"sprites\": a list of {\"name\", \"rect\"}", "$.sprites");
        return nullptr;
    }
    // From here on faults only clear ok, so one load also reports the faults of later sprites.
    bool ok = true;
    std::set<std::string> names;
    for (size_t i = 0; i < sprites->size(); ++i) {
        const Json& s = (*sprites)[i];
        // A non-object entry gets s.end() too, and so falls into the same message as a missing
        // key.
        const auto name = s.is_object() ? s.find("name") : s.end();
        const auto rect = s.is_object() ? s.find("rect") : s.end();
        float r[4] = {};
        if (name == s.end() || !name->is_string() || name->get<std::string>().empty() || rect == s.end() ||
            !readFloats(*rect, 4, r)) {
            bytes.Fail("expected {\"name\": text, \"rect\": [x, y, width, height]}", element(i));
            ok = false;
            continue;
        }
        // No continue here: the rect and pivot of a duplicate are still checked.
        if (!names.insert(name->get<std::string>()).second) {
            bytes.Fail("a second sprite named '" + name->get<std::string>() + "'", element(i) + ".name");
            ok = false;
        }
        // A rect may touch the edge: in a texture 128 wide, x 64 with width 64 passes and x 65
        // fails.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > width || r[1] + r[3] > height) {
            bytes.Fail("the rect leaves the " + std::to_string(sheet->Texture->Width()) + "x" +
                           std::to_string(sheet->Texture->Height()) + " texture " + texturePath,
                       element(i) + ".rect");
            ok = false;
        }
        Sprite sprite;
        sprite.Name = name->get<std::string>();
        sprite.Texture = sheet->Texture;
        sprite.RectPosition = {r[0], r[1]};
        sprite.RectSize = {r[2], r[3]};
        // Without a pivot the sprite keeps the default that Sprite gives it.
        if (const auto pivot = s.find("pivot"); pivot != s.end()) {
            float p[2] = {};
            if (!readFloats(*pivot, 2, p)) {
                bytes.Fail("expected [x, y]", element(i) + ".pivot");
                ok = false;
            }
            sprite.Pivot = {p[0], p[1]};
        }
        // Faulty sprites are added as well, which does no harm because the whole sheet is dropped
        // when ok is false.
        sheet->Sprites.push_back(std::make_shared<const Sprite>(std::move(sprite)));
    }
    return ok ? sheet : nullptr;
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
[[maybe_unused]] const bool kSheetLoader =
    ResourceStore::RegisterLoader<SpriteSheet>({".sheet.json"}, &loadSheet);

} // namespace
