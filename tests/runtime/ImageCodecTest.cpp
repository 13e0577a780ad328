/*
 * Checks encoding to PNG, decoding of PNG and JPEG, and the refusal of other or oversized input.
 * Small generated images go through memory and through temporary files, and the decoded pixels are
 * compared with the source. Failure shows as an empty image, an empty byte vector or false, so
 * callers test the result rather than catch an error. The last test covers the header check that
 * stands before decoding, with the format expected from a file name as a second condition.
 */
#include "runtime/Files.h"
#include "runtime/Image.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using velmora::rt::Image;

namespace {

// Neighbouring pixels differ in colour and alpha, so swapped rows, columns or channels would show.
// Pixel (0, 0) is {0, 0, 200, 64} and (1, 0) is {40, 0, 200, 255}. The products wrap from x = 7
// and y = 5 on; the sizes used here stay below that.
Image pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.at(x, y);
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 60);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>((x + y) % 2 ? 255 : 64);
        }
    return img;
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel) {
    const Image original = pattern(5, 3);
    const std::vector<std::uint8_t> png = velmora::rt::encodePng(original);
    // A PNG starts with an eight-byte signature whose second byte is the letter P.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const Image back = velmora::rt::decodeImage(png.data(), png.size(), "roundtrip");
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    // Exact equality, also where alpha is 64: colours must not be altered by being multiplied with
    // alpha and divided again.
    EXPECT_EQ(back.pixels, original.pixels);

    const std::string path = velmora::test::uniqueTempPath("velmora_img") + ".png";
    ASSERT_TRUE(velmora::rt::savePng(original, path));
    EXPECT_EQ(velmora::rt::loadImageFile(path).pixels, original.pixels);
    std::filesystem::remove(path);
}

TEST(ImageCodecTest, JpegDecodesToOpaqueRgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
    const std::string path = velmora::test::uniqueTempPath("velmora_img") + ".jpg";
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    const auto bytes = velmora::rt::Files::readBytes(path);
    // Removed before the assertion, so a failed read leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(bytes.has_value());
    const Image img = velmora::rt::decodeImage(bytes->data(), bytes->size(), "jpeg");
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 8);
    // JPEG is lossy, hence the tolerance of 12 on the colours, with the sample taken from the
    // middle of the flat picture. Alpha is not stored in a JPEG and must come out as exactly 255.
    const std::uint8_t* p = img.at(8, 4);
    EXPECT_NEAR(p[0], 200, 12);
    EXPECT_NEAR(p[1], 30, 12);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageCodecTest, BadInputGivesEmptyResults) {
    const std::vector<std::uint8_t> garbage(300, 0x42);
    EXPECT_TRUE(velmora::rt::decodeImage(garbage.data(), garbage.size(), "garbage").empty());
    EXPECT_TRUE(velmora::rt::decodeImage(nullptr, 0).empty());

    // A PNG cut short after its header.
    const auto png = velmora::rt::encodePng(pattern(4, 4));
    // Signature and header chunk take 8 + 25 = 33 bytes. Forty bytes therefore keep a readable
    // size but no complete chunk after it, so the picture must be refused as a whole and not
    // returned partly filled.
    EXPECT_TRUE(velmora::rt::decodeImage(png.data(), 40, "truncated").empty());

    EXPECT_TRUE(velmora::rt::loadImageFile("/nonexistent/picture.png").empty());
    EXPECT_TRUE(velmora::rt::encodePng(Image{}).empty());
    EXPECT_FALSE(velmora::rt::savePng(Image{}, "unused.png"));
}

} // namespace

// Pictures come from packages and downloads: only a PNG or JPEG whose header the check reads is decoded,
// by its own decoder, within the size caps.
TEST(ImageCodecTest, OnlyCheckedPngAndJpegWithinTheCapsAreDecoded) {
    using velmora::rt::ImageFormat;
    const auto png = velmora::rt::encodePng(pattern(4, 4));
    // Overwrites the big-endian width at bytes 16 to 19 and the height at 20 to 23 in a copy of
    // the small PNG. For 100000, which is 0x000186A0, the bytes become 00 01 86 A0. The claimed
    // size can be huge without the test building such a picture.
    auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        auto bytes = png;
        for (int k = 0; k < 4; ++k) {
            bytes[16 + k] = static_cast<std::uint8_t>(w >> (24 - 8 * k));
            bytes[20 + k] = static_cast<std::uint8_t>(h >> (24 - 8 * k));
        }
        return bytes;
    };
    // SDL_image can also load SVG. Drawn at its stated size this one would need 30000 * 30000 * 4
    // bytes, about 3.6 GB.
    const std::string svgText =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"></svg>";
    const std::vector<std::uint8_t> svg(svgText.begin(), svgText.end());
    // A JPEG start whose frame header says 257 x 257, followed by an SVG.
    std::vector<std::uint8_t> disguised = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0x01, 0x01, 0x01};
    disguised.insert(disguised.end(), svg.begin(), svg.end());

    // Unknown as the expected format means that the name makes no demand; otherwise content and
    // name must agree, so a valid PNG is refused when a JPEG is expected. A picture of 8192 x 8192
    // would take 256 MiB as RGBA and is already over the caps, and a side of zero is refused as
    // well.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ImageFormat expected;
        bool decodes;
    } cases[] = {
        {"png", png, ImageFormat::Unknown, true},
        {"png named png", png, ImageFormat::Png, true},
        {"png named jpg", png, ImageFormat::Jpeg, false},
        {"svg named png", svg, ImageFormat::Png, false},
        {"svg behind a jpeg header", disguised, ImageFormat::Unknown, false},
        {"100000 x 100000 png", withSize(100000, 100000), ImageFormat::Png, false},
        {"8192 x 8192 png", withSize(8192, 8192), ImageFormat::Png, false},
        {"0 x 4 png", withSize(0, 4), ImageFormat::Png, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!velmora::rt::decodeImage(c.bytes.data(), c.bytes.size(), c.what, c.expected).empty(),
                  c.decodes)
            << c.what;

    // The header alone reads as a JPEG, so the refusal of these bytes above has to come from the
    // decoding step.
    const auto header = velmora::rt::readImageHeader(disguised.data(), disguised.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, ImageFormat::Jpeg);
    EXPECT_EQ(header->width, 257u);
    // The format follows the extension, whatever its case.
    EXPECT_EQ(velmora::rt::imageFormatOfName("Room2Safe_r1.PNG"), ImageFormat::Png);
    EXPECT_EQ(velmora::rt::imageFormatOfName("Icon.jpeg"), ImageFormat::Jpeg);
    EXPECT_EQ(velmora::rt::imageFormatOfName("Icon.svg"), ImageFormat::Unknown);
}
