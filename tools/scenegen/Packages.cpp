/*
 * Encodes cairo pictures as PNG or JPEG bytes, packs such blocks into a zip archive or a "VEP0"
 * package, and writes results to disk. A transparent picture can be split in two:
 * `encodeColorJpeg` keeps the colours, `encodeMaskPng` the opacity. The stages share no state and
 * pass whole `Bytes` buffers by value, so everything is built in memory before `writeIfChanged`
 * touches a file. Failures that the code detects are thrown as `std::runtime_error`.
 */
#include "scenegen/Packages.h"

#include <SDL_image.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace scenegen {

namespace {

// Cairo hands over the PNG piece by piece in file order, so appending each piece to the `Bytes`
// behind `closure` rebuilds the stream.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Un-premultiplied straight colour and alpha of one pixel.
void pixel(const unsigned char* p, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) {
    // Cairo keeps an ARGB32 pixel as one native-endian word with alpha in the top byte, so reading
    // the word whole and shifting works on either byte order.
    std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(p);
    a = v >> 24;
    auto un = [&](std::uint32_t c) {
        // Dividing by alpha undoes the premultiplication, and `a / 2` rounds to nearest: alpha 128
        // with stored 64 gives (16320 + 64) / 128 = 128. The cap at 255 covers a stored colour
        // larger than its alpha. `a` must be set before the first call, because the lambda reads
        // it by reference.
        return static_cast<std::uint8_t>(a == 0 ? 255 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    r = un((v >> 16) & 0xff);
    g = un((v >> 8) & 0xff);
    b = un(v & 0xff);
}

} // namespace

Bytes encodePng(cairo_surface_t* surface) {
    Bytes out;
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("PNG encoding failed");
    return out;
}

Bytes encodeColorJpeg(cairo_surface_t* surface) {
    // Cairo may hold drawing back, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!rgb) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t r, g, b, a;
            pixel(data + y * stride + x * 4, r, g, b, a);
            // Rows are found through `pitch`, since SDL may pad each row beyond `w * 3` bytes.
            auto* d = static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            d[0] = r;
            d[1] = g;
            d[2] = b;
        }
    // The memory stream cannot grow, so the buffer starts at the raw RGB size plus 64 KiB of
    // headroom and is cut to the real length afterwards.
    Bytes buffer(static_cast<size_t>(w) * h * 3 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (IMG_SaveJPG_RW(rgb, rw, 0, 92) != 0) {
        SDL_RWclose(rw);
        SDL_FreeSurface(rgb);
        throw std::runtime_error(std::string("JPEG encoding failed: ") + IMG_GetError());
    }
    // The write position is the JPEG's length; it has to be read before the stream is closed.
    buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(rgb);
    return buffer;
}

Bytes encodeMaskPng(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* out = cairo_image_surface_get_data(mask);
    const int outStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha is copied into all three colour bytes: alpha 128 becomes 0xff808080.
            // Premultiplied colours play no part, so no division is needed.
            std::uint32_t a = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) >> 24;
            *reinterpret_cast<std::uint32_t*>(out + y * outStride + x * 4) =
                0xff000000u | a << 16 | a << 8 | a;
        }
    // The pixels were written behind cairo's back; this tells it to drop anything cached before
    // the surface is encoded.
    cairo_surface_mark_dirty(mask);
    Bytes png = encodePng(mask);
    cairo_surface_destroy(mask);
    return png;
}

Bytes zipArchive(const std::vector<std::pair<std::string, Bytes>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) throw std::runtime_error("zip: cannot create a buffer");
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        // The archive takes over `target` only when opening succeeds, so here it is still ours to
        // free.
        zip_source_free(target);
        throw std::runtime_error("zip: cannot open the archive");
    }
    // `zip_close` releases the archive's hold on `target`. The extra reference keeps the finished
    // buffer alive to be read back below.
    zip_source_keep(target);
    for (const auto& [name, bytes] : entries) {
        // With a last argument of 0, libzip neither copies nor frees the bytes. It reads them
        // during `zip_close`, so `entries` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // A successful add hands `source` to the archive; a failed one leaves it to be freed here.
        // A repeated name fails, because overwriting is not requested.
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw std::runtime_error("zip: cannot add " + name);
        }
        zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        zip_file_set_mtime(archive, index, 315532800, 0); // 1980-01-01: the same bytes on every run
    }
    // The entries are actually written here, so the buffer can be read only after this call.
    if (zip_close(archive) != 0) throw std::runtime_error("zip: cannot write the archive");
    Bytes out;
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    out.resize(static_cast<size_t>(size));
    zip_source_read(target, out.data(), size);
    zip_source_close(target);
    zip_source_free(target);
    return out;
}

Bytes vepPackage(const std::vector<VepAsset>& assets) {
    Bytes out = {'V', 'E', 'P', '0'};
    // Numbers go out most significant byte first, whatever the machine's order: 300 becomes 00 00
    // 01 2C.
    auto u32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    u32(static_cast<std::uint32_t>(assets.size()));
    // No offsets are stored: a reader adds up the sizes, so the blobs below must follow this same
    // order, image before mask. The header takes 8 + 8 * count bytes; one asset with a 300-byte
    // image and no mask starts its image at byte 16 and makes 316 bytes in all.
    for (const VepAsset& a : assets) {
        u32(static_cast<std::uint32_t>(a.image.size()));
        u32(static_cast<std::uint32_t>(a.mask.size()));
    }
    for (const VepAsset& a : assets) {
        out.insert(out.end(), a.image.begin(), a.image.end());
        out.insert(out.end(), a.mask.begin(), a.mask.end());
    }
    return out;
}

bool writeIfChanged(const std::filesystem::path& path, const Bytes& bytes) {
    {
        // The inner block closes the old file before the rename below replaces it. A file that
        // cannot be opened counts as changed.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return false;
        }
    }
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    // The new bytes go to a neighbour such as `a.png.tmp`, and the rename comes last, so an error
    // thrown before it leaves the old file in place.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    std::filesystem::rename(temp, path);
    return true;
}

bool writeIfChanged(const std::filesystem::path& path, const std::string& text) {
    return writeIfChanged(path, Bytes(text.begin(), text.end()));
}

} // namespace scenegen
