#pragma once
#include <cstdint>
#include <limits>

namespace velmora {

// Seeded generator of puzzle set-ups. Its stream is fixed bit for bit: replays depend on it.
class Xorshift {
  public:
    explicit Xorshift(double seed = std::numeric_limits<double>::quiet_NaN());

    std::uint32_t generateInteger();
    std::uint32_t lastInteger() const { return current; }
    // One step, then lastPercent.
    double generatePercent();
    // (current mod 10000) / 10000.
    double lastPercent() const { return static_cast<double>(current % 10000u) / 10000.0; }

  private:
    void step();

    std::uint32_t x = 123556789u;
    std::uint32_t y = 362436069u;
    std::uint32_t z = 521288629u;
    std::uint32_t w = 88675123u;
    std::uint32_t current = 0;
};

} // namespace velmora
