#pragma once
#include <optional>

namespace velmora {

// What a swap puzzle or a shuffle keeps in a piece's data slot.
struct SwapRecord {
    int correct = -1; // home place; not set by a shuffle
    int current = 0;
    double originalX = 0;
    double originalY = 0;
    std::optional<double> originalHitAreaX;
    std::optional<double> originalHitAreaY;
    std::optional<int> id; // the piece's kind, pattern swaps only
};

} // namespace velmora
