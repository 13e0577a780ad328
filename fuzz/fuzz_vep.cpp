/*
 * Parses the input bytes as a package and traps when the colour and mask data outgrow the input; a
 * std::runtime_error counts as an ordinary rejection.
 */
#include "util/packageFormats/VelmEscapePackage.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto assets = velmora::VelmEscapePackage::parse(data, size);
        std::size_t total = 0;
        for (const auto& a : assets)
            total += a.color_data.size() + a.mask_data.size();
        if (total > size) __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
