#pragma once
#include <cstddef>
#include <cstdint>

namespace velmora {

// A picture compiled into the program: encoded PNG or JPEG bytes.
struct EmbeddedImage {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

} // namespace velmora
