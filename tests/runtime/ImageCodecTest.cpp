#include "runtime/Files.h"
#include "runtime/Image.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using velmora::rt::Image;

namespace {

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
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const Image back = velmora::rt::decodeImage(png.data(), png.size(), "roundtrip");
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, original.pixels);

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("velmora_img_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(velmora::rt::savePng(original, path));
    EXPECT_EQ(velmora::rt::loadImageFile(path).pixels, original.pixels);
    std::filesystem::remove(path);
}

TEST(ImageCodecTest, JpegDecodesToOpaqueRgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("velmora_img_" + std::to_string(::getpid()) + ".jpg")).string();
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    const auto bytes = velmora::rt::Files::readBytes(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(bytes.has_value());
    const Image img = velmora::rt::decodeImage(bytes->data(), bytes->size(), "jpeg");
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 8);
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
    EXPECT_TRUE(velmora::rt::decodeImage(png.data(), 40, "truncated").empty());

    EXPECT_TRUE(velmora::rt::loadImageFile("/nonexistent/picture.png").empty());
    EXPECT_TRUE(velmora::rt::encodePng(Image{}).empty());
    EXPECT_FALSE(velmora::rt::savePng(Image{}, "unused.png"));
}

} // namespace
