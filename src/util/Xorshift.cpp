/*
 * Steps a four-word xorshift state once per number drawn. The constructor mixes the seed into x
 * and steps once, so the last-value getters have a result before the first draw. A NaN seed keeps
 * the default state.
 */
#include "util/Xorshift.h"

#include "util/MathUtility.h"

#include <cmath>

namespace velmora {

namespace {
// Right shift that copies bit 31 into the vacated bits.
std::uint32_t sar(std::uint32_t v, int n) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v) >> n);
}
} // namespace

Xorshift::Xorshift(double seed) {
    if (!std::isnan(seed)) x ^= MathUtility::toUint32(seed);
    step();
}

void Xorshift::step() {
    const std::uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ sar(w, 19) ^ t ^ sar(t, 8);
    current = w;
}

std::uint32_t Xorshift::generateInteger() {
    step();
    return current;
}

double Xorshift::generatePercent() {
    step();
    return lastPercent();
}

} // namespace velmora
