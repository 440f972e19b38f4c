/*
 * Builds render textures from a description, from another render texture's settings, or from a
 * small text asset with one "key value" setting per line. The registered loader passes the asset's
 * text to Parse, then either names the texture after its path or records the failing line and
 * reason as a problem and returns null. Parse stops at the first bad line.
 */
#include "engine/render/RenderTexture.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Assert.h"
#include "engine/internal/Loaders.h"

#include <charconv>

namespace {

std::shared_ptr<RenderTexture> loadRenderTexture(const AssetBytes& bytes) {
    RenderTexture::Parsed parsed = RenderTexture::Parse(bytes.Text());
    if (!parsed.Asset) {
        bytes.Problems.push_back({bytes.File, {}, parsed.Line, 0, parsed.Reason});
        return nullptr;
    }
    parsed.Asset->Name = bytes.Path;
    return std::move(parsed.Asset);
}

// Succeeds only when the number takes up the whole text, so "256px", " 256" and an empty value are
// all refused.
bool parseInt(std::string_view text, int& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

} // namespace

RenderTexture::RenderTexture(const RenderTextureDesc& desc) : Texture(desc.Width, desc.Height), mDesc(desc) {
    GAME_ASSERT(desc.DepthBits == 0 || desc.DepthBits == 16 || desc.DepthBits == 24,
                "depth is 0, 16 or 24 bits");
}

// Takes over the description, filter and wrap mode only; pixels and name are not copied.
std::shared_ptr<RenderTexture> RenderTexture::CreateLike(const RenderTexture& other) {
    auto texture = std::make_shared<RenderTexture>(other.Desc());
    texture->Filter = other.Filter;
    texture->Wrap = other.Wrap;
    return texture;
}

RenderTexture::Parsed RenderTexture::Parse(std::string_view text) {
    RenderTextureDesc desc;
    FilterMode filter = FilterMode::Bilinear;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The last line may lack a newline: the end is then the text's size, and pos moves past it
        // to finish the loop.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.empty() || line.starts_with("//")) {
            continue;
        }
        // Only the first space separates key from value. A line without one has an empty value,
        // which every known key rejects, and "width", two spaces and "256" fails because the value
        // begins with a space.
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        int number = 0;
        if (key == "width" || key == "height") {
            if (!parseInt(value, number) || number < 1 || number > 8192) {
                return {nullptr, lineNumber,
                        std::string(key) + " must be a whole number of pixels from 1 to 8192"};
            }
            (key == "width" ? desc.Width : desc.Height) = number;
        } else if (key == "depth") {
            if (!parseInt(value, number) || (number != 0 && number != 16 && number != 24)) {
                return {nullptr, lineNumber, "depth must be 0, 16 or 24 bits"};
            }
            desc.DepthBits = number;
        } else if (key == "filter") {
            if (value != "point" && value != "bilinear") {
                return {nullptr, lineNumber, "filter must be point or bilinear"};
            }
            filter = value == "point" ? FilterMode::Point : FilterMode::Bilinear;
        } else {
            return {nullptr, lineNumber,
                    "unknown setting '" + std::string(key) + "' (expected width, height, depth or filter)"};
        }
    }
    // Settings not mentioned keep the description's defaults, and of a repeated key the last one
    // counts. Depth has been checked by now, so the constructor's assertion holds for parsed text.
    auto texture = std::make_shared<RenderTexture>(desc);
    texture->Filter = filter;
    return {std::move(texture), 0, {}};
}

void RegisterRenderTextureLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<RenderTexture>(registrant, {".rendertexture"}, &loadRenderTexture);
}
