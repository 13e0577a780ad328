#include "runtime/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace velmora::rt {

namespace {

void trace(const std::string& what, const char* why) {
    std::fprintf(stderr, "Image: %s: %s\n", what.empty() ? "image" : what.c_str(), why);
}

void ensureInit() {
    static const bool done = [] {
        const int want = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(want) & want) != want) trace("IMG_Init", IMG_GetError());
        return true;
    }();
    (void)done;
}

// Decodes whatever IMG_Load_RW read; frees rw.
Image fromRw(SDL_RWops* rw, const std::string& what) {
    ensureInit();
    if (!rw) {
        trace(what, SDL_GetError());
        return {};
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        trace(what, IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        trace(what, SDL_GetError());
        return {};
    }
    Image image(rgba->w, rgba->h);
    if (SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image.pixels.data() + y * row, src + static_cast<std::size_t>(y) * rgba->pitch, row);
        SDL_UnlockSurface(rgba);
    } else {
        trace(what, SDL_GetError());
        image = Image{};
    }
    SDL_FreeSurface(rgba);
    return image;
}

// A surface over the image's own pixels; valid while the image lives.
SDL_Surface* surfaceOf(const Image& image) {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4 ||
        image.width > INT_MAX / 4)
        return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// An SDL_RWops that appends to a vector.
struct Sink {
    std::vector<std::uint8_t>* out;
    std::size_t pos;
};

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<Sink*>(rw->hidden.unknown.data1)->out->size()); }

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s->pos);
    else if (whence == RW_SEEK_END) base = static_cast<Sint64>(s->out->size());
    const Sint64 target = base + offset;
    if (target < 0) return SDL_SetError("seek before start");
    s->pos = static_cast<std::size_t>(target);
    return target;
}

size_t sinkRead(SDL_RWops* rw, void* ptr, size_t size, size_t num) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    if (size == 0 || s->pos >= s->out->size()) return 0;
    const std::size_t n = std::min(num, (s->out->size() - s->pos) / size);
    std::memcpy(ptr, s->out->data() + s->pos, n * size);
    s->pos += n * size;
    return n;
}

size_t sinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    const std::size_t bytes = size * num;
    if (s->pos + bytes > s->out->size()) s->out->resize(s->pos + bytes);
    std::memcpy(s->out->data() + s->pos, ptr, bytes);
    s->pos += bytes;
    return num;
}

int sinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

Image decodeImage(const std::uint8_t* data, std::size_t size, const std::string& what) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        trace(what, "no image data");
        return {};
    }
    return fromRw(SDL_RWFromConstMem(data, static_cast<int>(size)), what);
}

Image loadImageFile(const std::string& path) { return fromRw(SDL_RWFromFile(path.c_str(), "rb"), path); }

bool savePng(const Image& image, const std::string& path) {
    ensureInit();
    SDL_Surface* surface = surfaceOf(image);
    if (!surface) {
        trace(path, "no image to save");
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) trace(path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    ensureInit();
    std::vector<std::uint8_t> out;
    SDL_Surface* surface = surfaceOf(image);
    if (!surface) {
        trace("encodePng", "no image to encode");
        return out;
    }
    Sink sink{&out, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        trace("encodePng", SDL_GetError());
        return out;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        trace("encodePng", IMG_GetError());
        out.clear();
    }
    SDL_FreeSurface(surface);
    return out;
}

} // namespace velmora::rt
