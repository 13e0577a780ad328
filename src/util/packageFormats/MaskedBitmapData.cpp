#include "util/packageFormats/MaskedBitmapData.h"

#include <algorithm>
#include <cstring>

namespace velmora {

MaskedBitmapData::MaskedBitmapData(const rt::Image* color, const rt::Image& mask)
    : rt::Image(color ? std::max(color->width, 0) : std::max(mask.width, 0),
                color ? std::max(color->height, 0) : std::max(mask.height, 0)) {
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{255});
    if (color && !color->empty())
        std::memcpy(pixels.data(), color->pixels.data(), std::min(pixels.size(), color->pixels.size()));
    // A mask smaller than the picture leaves the rest with the picture's own alpha.
    const int w = std::min(width, mask.width);
    const int h = std::min(height, mask.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x, y)[3] = mask.at(x, y)[0];
}

} // namespace velmora
