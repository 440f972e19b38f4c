// Sprite sheets from JSON files with the extension ".sheet.json", beside the texture they cut up:
//
//   {
//     "texture": "Textures/Anim/Coin",                    // optional: the sheet's own path
//     "sprites": [{"name": "0", "rect": [0, 0, 64, 64]},  // x, y of the lower-left corner, width, height
//                 {"name": "1", "rect": [64, 0, 64, 64], "pivot": [0.5, 0.5]}]
//   }

#include "engine/assets/ResourceStore.h"
#include "engine/assets/internal/JsonReader.h"
#include "engine/internal/Loaders.h"
#include "engine/render/SpriteSheet.h"

#include <set>
#include <string>

namespace {

// Both lists feed CheckKeys; a new key read below has to be added here as well.
const std::initializer_list<const char*> kSheetKeys = {"texture", "sprites"};
const std::initializer_list<const char*> kSpriteKeys = {"name", "rect", "pivot"};

/// One sprite of the sheet, or null after reporting what is wrong with it.
std::shared_ptr<const Sprite> readSprite(JsonReader& json, const Json& s, const std::string& where,
                                         const SpriteSheet& sheet, std::set<std::string>& names) {
    // Checked first because the find calls below look up members of an object.
    if (!s.is_object()) {
        json.Wrong(where, "{\"name\": text, \"rect\": [x, y, width, height]}", s);
        return nullptr;
    }
    json.CheckKeys(s, where, kSpriteKeys, "a sprite");
    // Counted after CheckKeys, so nothing that call reports drops the sprite here; a rise from
    // this point on does.
    const size_t before = json.ProblemCount();
    Sprite sprite;
    sprite.Texture = sheet.Texture;
    const auto name = s.find("name");
    // The name is inserted only once it has been read. It stays in the set even if the rect is
    // refused later, so a second sprite of that name is still reported.
    if (name == s.end())
        json.Error(where, "a sprite needs \"name\"");
    else if (json.ReadString(*name, JsonReader::Member(where, "name"), sprite.Name) &&
             !names.insert(sprite.Name).second)
        json.Error(JsonReader::Member(where, "name"),
                   "a second sprite named " + JsonReader::Quoted(sprite.Name));
    const auto rect = s.find("rect");
    const std::string at = JsonReader::Member(where, "rect");
    float r[4] = {};
    // The order matters: the iterator is tested against end before it is followed, and the size
    // before the loop indexes four elements.
    bool numbers = rect != s.end() && rect->is_array() && rect->size() == 4;
    for (size_t i = 0; numbers && i < 4; ++i)
        numbers = json.ReadFloat((*rect)[i], JsonReader::Element(at, i), r[i]);
    // An element that ReadFloat refused gets no message here, only a missing rect or one of the
    // wrong shape.
    if (!numbers) {
        if (rect == s.end())
            json.Error(where, "a sprite needs \"rect\": [x, y, width, height]");
        else if (!rect->is_array() || rect->size() != 4)
            json.Wrong(at, "[x, y, width, height]", *rect);
    } else {
        const float width = static_cast<float>(sheet.Texture->Width());
        const float height = static_cast<float>(sheet.Texture->Height());
        // Touching the far edge is allowed, an empty rect is not. On a 128x64 texture [64, 0, 64,
        // 64] ends at 128 and passes, while [65, 0, 64, 64] ends at 129 and is refused.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > width || r[1] + r[3] > height)
            json.Error(at, "the rect leaves the " + std::to_string(sheet.Texture->Width()) + "x" +
                               std::to_string(sheet.Texture->Height()) + " texture");
        sprite.RectPosition = {r[0], r[1]};
        sprite.RectSize = {r[2], r[3]};
    }
    // Without a pivot the sprite keeps its default centre, (0.5, 0.5).
    if (const auto pivot = s.find("pivot"); pivot != s.end())
        json.ReadVec2(*pivot, JsonReader::Member(where, "pivot"), sprite.Pivot);
    if (json.ProblemCount() != before) return nullptr;
    return std::make_shared<const Sprite>(std::move(sprite));
}

// Gives a complete sheet or null, never one with some sprites left out.
std::shared_ptr<SpriteSheet> loadSheet(const AssetBytes& bytes) {
    JsonReader json(bytes.File, bytes.Problems);
    const std::optional<Json> parsed = json.Parse(bytes.Text());
    if (!parsed) return nullptr;
    // Refers into `parsed`, which therefore has to outlive every use of `j` and of the sprites in
    // it.
    const Json& j = *parsed;
    if (!j.is_object()) {
        json.Wrong("$", "a sheet object with \"sprites\"", j);
        return nullptr;
    }
    json.CheckKeys(j, "$", kSheetKeys, "a sheet");
    const size_t before = json.ProblemCount();
    // Starts as the sheet's own path, so Coin.sheet.json uses the Coin image unless "texture"
    // names another.
    std::string texturePath = bytes.Path;
    if (const auto t = j.find("texture"); t != j.end() && !json.ReadString(*t, "$.texture", texturePath))
        return nullptr;
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->Texture = std::static_pointer_cast<Texture2D>(
        bytes.Store.LoadAny(typeid(Texture2D), texturePath, bytes.Problems, bytes.File, "$.texture"));
    // readSprite reads the texture's size without a null check, so the sheet cannot go on without
    // one.
    if (!sheet->Texture) return nullptr;

    const auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_array() || sprites->empty()) {
        if (sprites == j.end())
            json.Error("$", "a sheet needs \"sprites\": a list of {\"name\", \"rect\"}");
        else
            json.Wrong("$.sprites", "a list of {\"name\", \"rect\"}", *sprites);
        return nullptr;
    }
    std::set<std::string> names;
    // A refused sprite does not end the loop, so one load reports the problems of all of them.
    for (size_t i = 0; i < sprites->size(); ++i)
        if (auto sprite = readSprite(json, (*sprites)[i], JsonReader::Element("$.sprites", i), *sheet, names))
            sheet->Sprites.push_back(std::move(sprite));
    // One bad sprite raises the count and fails the whole sheet.
    return json.ProblemCount() == before ? sheet : nullptr;
}

} // namespace

// The sprite loader depends on this registration: for "Coin#3" it asks the store for the
// SpriteSheet at "Coin", then finds "3" in it.
void RegisterSpriteSheetLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<SpriteSheet>(registrant, {".sheet.json"}, &loadSheet);
}
