/*
 * Decodes each input under three expected formats. Any picture that comes out must match the size
 * the header check read and stay within the pixel limit.
 */
#include "runtime/Image.h"

#include <cstddef>
#include <cstdint>

// Package entries and downloaded icons: the header check and the decoder behind it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmora::rt::ImageFormat;
    const auto header = velmora::rt::readImageHeader(data, size);
    for (ImageFormat expected : {ImageFormat::Unknown, ImageFormat::Png, ImageFormat::Jpeg}) {
        const auto image = velmora::rt::decodeImage(data, size, "fuzz", expected);
        if (image.empty()) continue;
        // The pixel count is multiplied in 64 bits, as 70,000 by 70,000 would overflow 32.
        if (!header || std::uint32_t(image.width) != header->width ||
            std::uint32_t(image.height) != header->height ||
            std::uint64_t(image.width) * image.height > velmora::rt::MAX_DECODED_PIXELS)
            __builtin_trap();
    }
    return 0;
}
