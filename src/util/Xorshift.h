#pragma once
#include <cstdint>
#include <limits>

namespace velmora {

// Seeded generator of puzzle set-ups. Its stream is fixed bit for bit: replays depend on it.
class Xorshift {
public:
    explicit Xorshift(double seed = std::numeric_limits<double>::quiet_NaN());

    std::uint32_t generateInteger();
    std::uint32_t lastInteger() const { return _current; }
    // One step, then lastPercent.
    double generatePercent();
    // (current mod 10000) / 10000.
    double lastPercent() const { return static_cast<double>(_current % 10000u) / 10000.0; }

private:
    void step();

    std::uint32_t _x = 123556789u;
    std::uint32_t _y = 362436069u;
    std::uint32_t _z = 521288629u;
    std::uint32_t _w = 88675123u;
    std::uint32_t _current = 0;
};

} // namespace velmora
