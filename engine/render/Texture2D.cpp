/*
 * Keeps a texture's pixels in memory as four bytes each, rows bottom-up, and converts them from
 * and to image files. Decode reads the header, checks the size limit, decodes to RGBA and flips
 * the rows; EncodePng reverses the row order again while writing. GetPixel and SetPixel check
 * their coordinates, so callers may pass ones outside the image. The registered loader hands the
 * reason of a failed Decode to the asset system.
 */
#include "engine/render/Texture2D.h"

#include "engine/assets/AssetLimits.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/FileReplace.h"
#include "engine/internal/Loaders.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The clamp keeps the result within 0 to 255, which the cast needs to preserve it; 0.5 gives
// 127.5, rounded to 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(channel) * 255.0f));
}

// Rows of an image file run top-down, ours bottom-up.
void flipRows(std::uint8_t* data, int width, int height) {
    const auto stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Half the rows suffice, as each pass swaps a pair: at height 5, rows 0 and 1 trade with 4 and
    // 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = data + static_cast<std::size_t>(y) * stride;
        std::uint8_t* bottom = data + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
}

// Callback for the PNG writer: context is the vector EncodePng passes, and appending lets the
// output arrive in pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::shared_ptr<Texture2D> loadTexture(const AssetBytes& bytes) {
    Texture2D::Decoded decoded = Texture2D::Decode(bytes.Data, bytes.Path);
    if (!decoded.Asset) {
        bytes.Fail(decoded.Reason);
    }
    return std::move(decoded.Asset);
}

} // namespace

// Starts as transparent black. The casts come before the multiplication so that the byte count is
// computed in size_t, not int.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height),
      mPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
}

Rgba Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return Rgba::Clear();
    }
    // Row times width plus column, four bytes per pixel: in a texture 4 pixels wide, (1, 2) starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Coordinates outside the image are ignored. Only the bytes change: unlike Copy, this does not
// call markChanged.
void Texture2D::SetPixel(int x, int y, const Rgba& colour) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return;
    }
    std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) +
                                static_cast<std::size_t>(x)) *
                               4];
    p[0] = toByte(colour.r);
    p[1] = toByte(colour.g);
    p[2] = toByte(colour.b);
    p[3] = toByte(colour.a);
}

void Texture2D::Fill(const Rgba& colour) {
    const std::uint8_t texel[4] = {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)};
    for (std::size_t i = 0; i < mPixels.size(); i += 4) {
        std::memcpy(&mPixels[i], texel, 4);
    }
}

// Copies pixels only, not the name or sampling settings; a size mismatch returns false with the
// destination untouched.
bool Texture2D::Copy(const Texture2D& source, Texture2D& destination) {
    if (source.Width() != destination.Width() || source.Height() != destination.Height()) {
        return false;
    }
    destination.mPixels = source.mPixels;
    destination.markChanged();
    return true;
}

Texture2D::Decoded Texture2D::Decode(std::span<const std::uint8_t> bytes, std::string_view name) {
    Decoded result;
    auto fail = [&](std::string reason) {
        result.Error = std::string(name) + ": " + reason;
        result.Reason = std::move(reason);
        return result;
    };
    if (bytes.empty()) {
        return fail("the file is empty");
    }
    // stb takes the length as an int, so a larger size would not survive the casts below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return fail("the file is too large");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header first: a small file can claim a huge image, which must be refused before it is decoded.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ==
        0) {
        return fail(std::string("not a readable PNG or JPEG image (") + stbi_failure_reason() + ")");
    }
    if (width < 1 || height < 1 || width > limits::kMaxTextureSize || height > limits::kMaxTextureSize) {
        return fail("the image is " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels; textures may have at most " + std::to_string(limits::kMaxTextureSize) + "x" +
                    std::to_string(limits::kMaxTextureSize));
    }
    // STBI_rgb_alpha forces four channels whatever the file has, so the decoded buffer is exactly
    // as large as mPixels and the memcpy below fits.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                          &channels, STBI_rgb_alpha);
    // A readable header does not promise good pixel data, so the full decode can still fail.
    if (data == nullptr) {
        return fail(std::string("not a readable PNG or JPEG image (") + stbi_failure_reason() + ")");
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->Name = std::string(name);
    texture->Filter = FilterMode::Trilinear; // pictures are drawn at every distance: no shimmer far away
    std::memcpy(texture->mPixels.data(), data, texture->mPixels.size());
    stbi_image_free(data);
    flipRows(texture->mPixels.data(), width, height);
    result.Asset = std::move(texture);
    return result;
}

std::vector<std::uint8_t> Texture2D::EncodePng() const {
    std::vector<std::uint8_t> out;
    const int stride = Width() * 4;
    // A negative stride from the last row writes the rows top-down without a flipped copy.
    const std::uint8_t* lastRow = mPixels.data() + static_cast<std::size_t>(Height() - 1) * stride;
    // For 4x3 pixels the stride is 16: lastRow is at byte 32, and the writer steps back to 16 and
    // then 0.
    stbi_write_png_to_func(appendBytes, &out, Width(), Height(), 4, lastRow, -stride);
    return out;
}

// The error pointer may be null, and its string is written only on failure.
bool Texture2D::SavePng(const std::string& path, std::string* error) const {
    const std::vector<std::uint8_t> png = EncodePng();
    std::string why;
    if (WriteFileReplacing(path, {reinterpret_cast<const char*>(png.data()), png.size()}, why)) return true;
    if (error) *error = why;
    return false;
}

void RegisterTexture2DLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<Texture2D>(registrant, {".png", ".jpg"}, &loadTexture);
}
