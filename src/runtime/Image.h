#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::rt {

// A picture in memory: 8-bit RGBA, rows top to bottom, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes: R, G, B, A

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Larger pictures are refused before decoding: no picture of the game comes near these.
constexpr std::uint32_t MAX_DECODED_SIDE = 8192;
constexpr std::uint64_t MAX_DECODED_PIXELS = 4096ull * 4096ull;

// The format and size a PNG or JPEG header declares, read without decoding; nothing for anything else.
std::optional<ImageHeader> readImageHeader(const std::uint8_t* data, std::size_t size);
// The format a file or entry name says: ".png", ".jpg" or ".jpeg" (any case).
ImageFormat imageFormatOfName(const std::string& name);

// Decoding and encoding (implemented on SDL_image). Only PNG and JPEG are decoded, each by its own decoder,
// after its header was read and its size checked against the caps; with an expected format, data of
// another format is refused. Failures give an empty image and a trace.
Image decodeImage(const std::uint8_t* data, std::size_t size, const std::string& what = {},
                  ImageFormat expected = ImageFormat::Unknown);
Image loadImageFile(const std::string& path);
bool savePng(const Image& image, const std::string& path);
std::vector<std::uint8_t> encodePng(const Image& image);

} // namespace velmora::rt
