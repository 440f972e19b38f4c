#include "engine/render/Sprite.h"

#include "engine/assets/ResourceStore.h"
#include "engine/internal/Loaders.h"
#include "engine/render/SpriteSheet.h"

namespace {

// An image file as a sprite of the whole image, sharing the texture with texture fields of the same path;
// "Path#Name" is the sprite Name of the sheet beside the image (Path.sheet.json).
std::shared_ptr<const Sprite> loadSprite(const AssetBytes& bytes) {
    if (!bytes.Part.empty()) {
        const std::string sheetPath = bytes.Path.substr(0, bytes.Path.size() - bytes.Part.size() - 1);
        // A sheet that is missing or does not load is the fault of the field asking for one of its sprites as
        // well: the sheet's own problems name the sheet, and the asker gets a line of its own.
        const std::string asker = bytes.Referrer.empty() ? bytes.File : bytes.Referrer;
        AssetProblems found;
        auto sheet = std::static_pointer_cast<SpriteSheet>(
            bytes.Store.LoadAny(typeid(SpriteSheet), sheetPath, found, asker, bytes.ReferrerWhere));
        if (!sheet) {
            bool failedInItsFile = false;
            for (AssetProblem& p : found) {
                failedInItsFile = failedInItsFile || p.FollowOn;
                if (!p.FollowOn) bytes.Problems.push_back(std::move(p));
            }
            if (failedInItsFile)
                bytes.FailReference("sprite '" + bytes.Part + "' is cut from the sheet " + sheetPath +
                                    ".sheet.json, which does not load (see its own problems)");
            return nullptr;
        }
        std::shared_ptr<const Sprite> sprite = sheet->Find(bytes.Part);
        if (!sprite)
            bytes.FailReference("the sheet " + sheetPath + ".sheet.json has no sprite named '" + bytes.Part +
                                "'");
        return sprite;
    }
    auto texture = std::static_pointer_cast<Texture2D>(
        bytes.Store.LoadAny(typeid(Texture2D), bytes.Path, bytes.Problems));
    if (!texture) {
        return nullptr;
    }
    return std::make_shared<const Sprite>(Sprite::FromTexture(std::move(texture)));
}

} // namespace

// A null texture is accepted and leaves the name and rectangle at their defaults.
Sprite Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    Sprite sprite;
    if (texture) {
        sprite.Name = texture->Name;
        sprite.RectSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    sprite.Texture = std::move(texture);
    return sprite;
}

// A rectangle starting at x 64 in a texture 256 pixels wide gives 0.25. Without a texture, this
// and UvMax span the full 0 to 1 square.
Vec2 Sprite::UvMin() const {
    if (!Texture) {
        return Vec2::Zero();
    }
    return {RectPosition.x / static_cast<float>(Texture->Width()),
            RectPosition.y / static_cast<float>(Texture->Height())};
}

Vec2 Sprite::UvMax() const {
    if (!Texture) {
        return Vec2::One();
    }
    return {(RectPosition.x + RectSize.x) / static_cast<float>(Texture->Width()),
            (RectPosition.y + RectSize.y) / static_cast<float>(Texture->Height())};
}

void RegisterSpriteLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<const Sprite>(registrant, {".png", ".jpg"}, &loadSprite, true);
}
