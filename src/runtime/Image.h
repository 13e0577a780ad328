#pragma once
#include <cstdint>
#include <memory>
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

// Decoding and encoding (implemented on SDL_image). Failures give an empty image and a trace.
Image decodeImage(const std::uint8_t* data, std::size_t size, const std::string& what = {});
Image loadImageFile(const std::string& path);
bool savePng(const Image& image, const std::string& path);
std::vector<std::uint8_t> encodePng(const Image& image);

} // namespace velmora::rt
