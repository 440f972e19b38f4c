#pragma once
// A 2D texture with its pixels on the CPU (RGBA, 8 bits a channel). Pixel writes stay on the CPU until
// Apply(); the backend uploads the texture at its next use after that.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Texture2D : public Texture {
public:
    /// A texture cleared to transparent black.
    Texture2D(int width, int height);

    // Pixels: (0, 0) is the lower-left pixel, rows run upwards.
    [[nodiscard]] Rgba GetPixel(int x, int y) const;
    /// Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, const Rgba& colour);
    void Fill(const Rgba& colour);
    /// Marks the pixels for upload; call once after a batch of SetPixel.
    void Apply() { markChanged(); }
    /// Rows of 4 * Width() bytes, bottom row first.
    [[nodiscard]] std::span<const std::uint8_t> Pixels() const noexcept { return mPixels; }
    [[nodiscard]] std::span<std::uint8_t> MutablePixels() noexcept { return mPixels; }

    /// Copies the pixels of `source` into `destination` and marks them for upload, as a copy on the device
    /// would leave them; the sizes must match. Returns false (and copies nothing) when they do not.
    static bool Copy(const Texture2D& source, Texture2D& destination);

    // Files
    struct Decoded {
        std::shared_ptr<Texture2D> Asset; ///< empty on failure
        std::string Error;                ///< "<name>: <reason>" on failure
        std::string Reason;
    };
    /// Decodes PNG or JPEG bytes; `name` is used in the error and as the texture's name. The resource store
    /// loads "Textures/Crate" from Textures/Crate.png (or .jpg) through this.
    [[nodiscard]] static Decoded Decode(std::span<const std::uint8_t> bytes, std::string_view name);
    [[nodiscard]] std::vector<std::uint8_t> EncodePng() const;
    /// Writes a PNG file, whole or not at all; false, with `error` ("<path>: <why>") when given, when the
    /// file cannot be written.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

private:
    std::vector<std::uint8_t> mPixels;
};
