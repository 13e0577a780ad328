/*
 * Reads PNG and JPEG data into RGBA images and writes images out as PNG, by way of SDL_image.
 * Loading goes through decodeImage, which parses the header itself and checks format and size
 * before it lets a decoder run, then compares the decoded size with the header. Failed loads and
 * saves are logged on the image channel and answered with an empty image, an empty vector or
 * false.
 */
#include "runtime/Image.h"

#include "runtime/Files.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace velmora::rt {

namespace {

std::string_view subject(const std::string& what) {
    return what.empty() ? std::string_view("image") : what;
}

// The static's initialiser runs on the first call only, so a failed IMG_Init is logged once and
// not retried; decoding then reports its own errors.
void ensureInit() {
    static const bool done = [] {
        const int want = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(want) & want) != want) Trace::warning("image", "IMG_Init: ", IMG_GetError());
        return true;
    }();
    (void)done;
}

// Decodes rw with the one decoder of its format (never guessed from the bytes); frees rw.
Image fromRw(SDL_RWops* rw, ImageFormat format, const std::string& what) {
    ensureInit();
    if (!rw) {
        Trace::warning("image", subject(what), ": ", SDL_GetError());
        return {};
    }
    SDL_Surface* loaded = format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The two load calls leave rw open, so it is closed here on success and failure alike.
    SDL_RWclose(rw);
    if (!loaded) {
        Trace::warning("image", subject(what), ": ", IMG_GetError());
        return {};
    }
    // RGBA32 means bytes in the order R, G, B, A on any endianness, so the rows can be copied as
    // they are.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Trace::warning("image", subject(what), ": ", SDL_GetError());
        return {};
    }
    Image image(rgba->w, rgba->h);
    if (SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        // Rows are copied one by one because the surface's pitch may be larger than width * 4,
        // while the image's rows are packed.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image.pixels.data() + y * row, src + static_cast<std::size_t>(y) * rgba->pitch, row);
        SDL_UnlockSurface(rgba);
    } else {
        Trace::warning("image", subject(what), ": ", SDL_GetError());
        image = Image{};
    }
    SDL_FreeSurface(rgba);
    return image;
}

// A surface over the image's own pixels; valid while the image lives.
SDL_Surface* surfaceOf(const Image& image) {
    // Refuses an image whose buffer is shorter than its size claims, since SDL would read past it,
    // and a width whose row of width * 4 bytes would not fit the int pitch.
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4 ||
        image.width > INT_MAX / 4)
        return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// An SDL_RWops that appends to a vector.
struct Sink {
    std::vector<std::uint8_t>* out;
    // May lie past the end of the vector after a seek; the next write then fills the gap with
    // zeros.
    std::size_t pos;
};

Sint64 sinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<Sink*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = static_cast<Sint64>(s->pos);
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(s->out->size());
    const Sint64 target = base + offset;
    if (target < 0) return SDL_SetError("seek before start");
    s->pos = static_cast<std::size_t>(target);
    return target;
}

size_t sinkRead(SDL_RWops* rw, void* ptr, size_t size, size_t num) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    if (size == 0 || s->pos >= s->out->size()) return 0;
    // Counts whole items only: with 10 bytes, pos 4 and size 4, one item is read and 2 bytes stay.
    const std::size_t n = std::min(num, (s->out->size() - s->pos) / size);
    std::memcpy(ptr, s->out->data() + s->pos, n * size);
    s->pos += n * size;
    return n;
}

size_t sinkWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
    auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
    const std::size_t bytes = size * num;
    // Grows only by what reaches past the end: 4 bytes at pos 6 of 8 overwrite two and bring the
    // size to 10.
    if (s->pos + bytes > s->out->size()) s->out->resize(s->pos + bytes);
    std::memcpy(s->out->data() + s->pos, ptr, bytes);
    s->pos += bytes;
    return num;
}

// Frees only the SDL_RWops; the Sink and its vector belong to encodePng.
int sinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

unsigned be16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

std::optional<ImageHeader> readImageHeader(const std::uint8_t* b, std::size_t size) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!b) return std::nullopt;
    // Signature 8, chunk length 4, type 4, then width and height of 4 each make the 24 bytes
    // needed.
    if (size >= 24 && std::equal(png, png + 8, b) && std::equal(b + 12, b + 16, "IHDR"))
        return ImageHeader{ImageFormat::Png, be32(b + 16), be32(b + 20)};
    if (size < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    while (i + 1 < size) {
        if (b[i] != 0xFF) return std::nullopt;
        const std::uint8_t m = b[i + 1];
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;
            continue;
        }
        // End of image or start of scan before a frame header means no size will be found; the i +
        // 4 test covers the length read below.
        if (m == 0xD9 || m == 0xDA || i + 4 > size) return std::nullopt;
        const unsigned len = be16(b + i + 2);
        // Start-of-frame markers; C4, C8 and CC share the range but do not open a frame. Height
        // comes before width, after the marker, the length and one precision byte.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (i + 9 > size) return std::nullopt;
            return ImageHeader{ImageFormat::Jpeg, be16(b + i + 7), be16(b + i + 5)};
        }
        // The length counts its own two bytes but not the marker: a length of 16 moves i on by 18.
        i += 2 + len;
    }
    return std::nullopt;
}

ImageFormat imageFormatOfName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return ImageFormat::Unknown;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return ImageFormat::Png;
    if (ext == "jpg" || ext == "jpeg") return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

Image decodeImage(const std::uint8_t* data, std::size_t size, const std::string& what, ImageFormat expected) {
    // The upper bound is there because SDL_RWFromConstMem takes the size as an int.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        Trace::warning("image", subject(what), ": no image data");
        return {};
    }
    const auto header = readImageHeader(data, size);
    if (!header) {
        Trace::warning("image", subject(what), ": no PNG or JPEG header; refused");
        return {};
    }
    if (expected != ImageFormat::Unknown && header->format != expected) {
        Trace::warning("image", subject(what), ": its data is not of the format its name says; refused");
        return {};
    }
    // Checked before decoding, so that an oversized picture is refused before its pixels are
    // allocated. The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32.
    if (header->width == 0 || header->height == 0 || header->width > MAX_DECODED_SIDE ||
        header->height > MAX_DECODED_SIDE ||
        std::uint64_t(header->width) * header->height > MAX_DECODED_PIXELS) {
        Trace::warning("image", subject(what), ": declares ", header->width, " x ", header->height,
                       " pixels, over the limit; refused");
        return {};
    }
    Image image = fromRw(SDL_RWFromConstMem(data, static_cast<int>(size)), header->format, what);
    if (!image.empty() &&
        (std::uint32_t(image.width) != header->width || std::uint32_t(image.height) != header->height)) {
        Trace::warning("image", subject(what), ": decoded to another size than its header declares; refused");
        return {};
    }
    return image;
}

Image loadImageFile(const std::string& path) {
    const auto bytes = Files::readBytes(path);
    if (!bytes) {
        Trace::warning("image", subject(path), ": cannot be read");
        return {};
    }
    // A name without a known extension gives Unknown, which lets either format through.
    return decodeImage(bytes->data(), bytes->size(), path, imageFormatOfName(path));
}

bool savePng(const Image& image, const std::string& path) {
    ensureInit();
    SDL_Surface* surface = surfaceOf(image);
    if (!surface) {
        Trace::warning("image", subject(path), ": no image to save");
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Trace::warning("image", subject(path), ": ", IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    ensureInit();
    std::vector<std::uint8_t> out;
    SDL_Surface* surface = surfaceOf(image);
    if (!surface) {
        Trace::warning("image", "encodePng: no image to encode");
        return out;
    }
    Sink sink{&out, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        Trace::warning("image", "encodePng: ", SDL_GetError());
        return out;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The 1 makes the call close rw, through sinkClose, so it is not freed here.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        Trace::warning("image", "encodePng: ", IMG_GetError());
        // Drops a partly written PNG, so an empty result means failure.
        out.clear();
    }
    SDL_FreeSurface(surface);
    return out;
}

} // namespace velmora::rt
