/*
 * Checks Texture2D as a block of pixels in memory: reading and writing single pixels, encoding to
 * PNG and decoding again, and copying between textures. Pixels are stored as four bytes each,
 * starting from the lower left, and the tests look at both colours and raw bytes. Decode returns
 * either an asset or an error carrying the name it was given.
 */
#include "engine/render/Texture2D.h"
#include "tests/common/ExpectNear.h"

#include <gtest/gtest.h>

namespace {

// The default tolerance is one step of an 8-bit channel, as 0.5 falls between 127 and 128 and
// cannot be stored exactly.
void expectColorNear(const Rgba& actual, const Rgba& expected, float tolerance = 1.0f / 255.0f) {
    ExpectNear(actual, expected, tolerance);
}

} // namespace

TEST(Texture2D, PixelsRoundTripAndWritesOutsideAreIgnored) {
    Texture2D texture(4, 3);
    EXPECT_EQ(texture.GetPixel(0, 0), Rgba::Clear());
    texture.SetPixel(3, 2, {1.0f, 0.5f, 0.25f, 1.0f});
    texture.SetPixel(0, 0, {2.0f, -1.0f, 0.0f, 1.0f}); // channels clamp to 0..1
    // Each point lies just past one edge of the 4x3 texture. Reading there gives the clear colour.
    for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        texture.SetPixel(x, y, Rgba::White());
        EXPECT_EQ(texture.GetPixel(x, y), Rgba::Clear());
    }
    expectColorNear(texture.GetPixel(3, 2), {1.0f, 0.5f, 0.25f, 1.0f});
    EXPECT_EQ(texture.GetPixel(0, 0), Rgba::Red());
    EXPECT_EQ(texture.GetPixel(1, 0), Rgba::Clear());  // nothing leaked into the neighbour
    EXPECT_EQ(texture.Pixels()[(2 * 4 + 3) * 4], 255); // row 2, column 3: rows are bottom-up, 4 bytes a pixel
}

TEST(Texture2D, PngKeepsPixelsAndTheLowerLeftOrigin) {
    Texture2D texture(3, 2);
    texture.SetPixel(0, 0, Rgba::Red());              // lower left
    texture.SetPixel(2, 1, {0.0f, 0.0f, 1.0f, 0.5f}); // upper right, half transparent
    const std::vector<std::uint8_t> png = texture.EncodePng();
    ASSERT_FALSE(png.empty());
    const Texture2D::Decoded loaded = Texture2D::Decode(png, "Textures/Probe.png");
    ASSERT_TRUE(loaded.Asset) << loaded.Error;
    ASSERT_EQ(loaded.Asset->Width(), 3);
    ASSERT_EQ(loaded.Asset->Height(), 2);
    // PNG keeps its rows from the top down, so equal bytes show that the rows are turned over once
    // on the way out and once on the way in.
    EXPECT_TRUE(std::equal(texture.Pixels().begin(), texture.Pixels().end(), loaded.Asset->Pixels().begin()));
    EXPECT_EQ(loaded.Asset->Name, "Textures/Probe.png");
}

TEST(Texture2D, UndecodableBytesNameTheFile) {
    const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
    // Empty input has to fail in the same way as bytes that are not an image.
    for (const auto& bytes : {std::vector<std::uint8_t>{}, garbage}) {
        const Texture2D::Decoded loaded = Texture2D::Decode(bytes, "Textures/Broken.png");
        EXPECT_FALSE(loaded.Asset);
        EXPECT_EQ(loaded.Error.rfind("Textures/Broken.png: ", 0), 0u) << loaded.Error;
    }
}

TEST(Texture2D, AnImageAboveTheSizeLimitIsRefusedFromItsHeader) {
    // One pixel over the limit in one direction, with a length of 1 in the other, so each side is
    // tested separately while the images stay small.
    for (const auto& [width, height] : {std::pair{4097, 1}, std::pair{1, 4097}}) {
        const Texture2D::Decoded loaded =
            Texture2D::Decode(Texture2D(width, height).EncodePng(), "Textures/Wide.png");
        EXPECT_FALSE(loaded.Asset);
        // Reason holds the explanation alone, without the file name.
        EXPECT_EQ(loaded.Reason, "the image is " + std::to_string(width) + "x" + std::to_string(height) +
                                     " pixels; textures may have at most 4096x4096");
    }
    // The limit itself is allowed.
    EXPECT_TRUE(Texture2D::Decode(Texture2D(4096, 1).EncodePng(), "Textures/Edge.png").Asset);
}

TEST(Texture2D, CopyIsIndependentAndRefusesOtherSizes) {
    Texture2D source(2, 2);
    source.Fill(Rgba::Green());
    Texture2D copy(2, 2);
    // Taken before the copy, because only a higher version afterwards shows that the pixels have
    // changed.
    const auto versionBefore = copy.Version();
    ASSERT_TRUE(Texture2D::Copy(source, copy));
    EXPECT_GT(copy.Version(), versionBefore) << "the copy must reach the device";
    EXPECT_EQ(copy.GetPixel(1, 1), Rgba::Green());
    // Painting into the copy leaves the source as it was.
    copy.SetPixel(1, 1, Rgba::Red());
    EXPECT_EQ(source.GetPixel(1, 1), Rgba::Green());

    Texture2D other(3, 2);
    EXPECT_FALSE(Texture2D::Copy(source, other));
    // This pixel exists in both sizes, so it would have turned green if part of the source had
    // been copied before the refusal.
    EXPECT_EQ(other.GetPixel(0, 0), Rgba::Clear());
}
