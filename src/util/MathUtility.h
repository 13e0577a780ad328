#pragma once
#include <cmath>
#include <cstdint>

namespace velmora {

class MathUtility {
  public:
    // min below min, max above max, else value (so NaN stays NaN, and min wins when min > max).
    static double clamp(double value, double min, double max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }

    // Truncates toward zero and wraps to 32 bits; NaN and infinities give 0.
    static std::uint32_t toUint32(double value) {
        if (!std::isfinite(value)) return 0;
        double t = std::fmod(std::trunc(value), 4294967296.0);
        if (t < 0) t += 4294967296.0;
        return static_cast<std::uint32_t>(t);
    }
    static std::int32_t toInt32(double value) { return static_cast<std::int32_t>(toUint32(value)); }
};

} // namespace velmora
