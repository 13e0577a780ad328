#pragma once
#include "runtime/Image.h"
#include <cstdint>
#include <memory>

namespace velmora::rt {

// Pixel data shared by any number of bitmaps. The renderer keeps its GPU copy in `backendHandle`
// and uploads again whenever `version` changes.
class Texture {
public:
    explicit Texture(Image image) : _image(std::move(image)) {}
    ~Texture();

    const Image& image() const { return _image; }
    Image& mutableImage() { ++_version; return _image; }
    int width() const { return _image.width; }
    int height() const { return _image.height; }
    std::uint64_t version() const { return _version; }
    bool disposed() const { return _disposed; }
    // Frees the pixels; bitmaps that still point here draw nothing.
    void dispose();

    void* backendHandle = nullptr;
    std::uint64_t backendVersion = 0;
    // Called by the backend that owns backendHandle when the texture goes away.
    void (*releaseBackend)(Texture&) = nullptr;

private:
    Image _image;
    std::uint64_t _version = 1;
    bool _disposed = false;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace velmora::rt
