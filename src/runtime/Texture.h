#pragma once
#include "runtime/Image.h"
#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::rt {

// Pixel data shared by any number of bitmaps. The renderer keeps its GPU copy in `backendHandle`
// and uploads again whenever `version` changes.
class Texture {
  public:
    explicit Texture(Image image) : _image(std::move(image)) {}
    // A picture decoded when first drawn: its size comes from its header, and once the renderer holds
    // a copy its pixels may go, to be decoded again if something else asks for them.
    Texture(int width, int height, std::function<Image()> decode)
        : _width(width), _height(height), _decode(std::move(decode)) {}
    ~Texture();

    const Image& image() const;
    Image& mutableImage();
    // Without its pixels in memory, the size its header gave (or its last decode).
    int width() const { return lazy() ? _width : _image.width; }
    int height() const { return lazy() ? _height : _image.height; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    std::uint64_t version() const { return _version; }
    // Distinguishes this texture from any other, also from one later made at the same address.
    std::uint64_t serial() const { return _serial; }
    bool disposed() const { return _disposed; }
    // Frees the pixels; bitmaps that still point here draw nothing.
    void dispose();
    // Lets the pixels go when they can be decoded again; the size stays.
    void releasePixels();
    bool pixelsInMemory() const { return !_image.pixels.empty(); }

    void* backendHandle = nullptr;
    std::uint64_t backendVersion = 0;
    // Called by the backend that owns backendHandle when the texture goes away.
    void (*releaseBackend)(Texture&) = nullptr;

  private:
    mutable Image _image;
    mutable int _width = 0;
    mutable int _height = 0;
    mutable std::function<Image()> _decode;
    std::uint64_t _version = 1;
    std::uint64_t _serial = nextSerial();
    bool _disposed = false;

    bool lazy() const { return _decode && _image.pixels.empty(); }
    static std::uint64_t nextSerial();
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace velmora::rt
