#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace velmora {

// A block of consecutive levels: levels shift + 1 to shift + count, each available and/or finished.
class Levels {
  public:
    static constexpr int levelsPerPage = 3;
    // 18 when a level script for level 17 exists, else 15: the game's set-up gives it once the level
    // scripts are in the room factory.
    static int maximumLevel() { return _maximumLevel; }
    static void setMaximumLevel(int level) { _maximumLevel = level; }
    static int maximumPages() { return maximumLevel() / levelsPerPage; }

    Levels(int count, int shift);

    int count() const { return _count; }
    int shift() const { return _shift; }
    bool containsLevel(int level) const;
    bool isAvailable(int level) const;
    bool isFinished(int level) const;
    void makeAvailable(int level);
    void finish(int level);

    nlohmann::ordered_json serialize() const;
    // Takes the flags of the stored levels this block holds. The block keeps its own count and shift.
    // Returns the problems found (empty when the stored block fits exactly); never throws.
    std::vector<std::string> deserialize(const nlohmann::ordered_json& data);

  private:
    static inline int _maximumLevel = 15;

    int _count;
    int _shift;
    std::vector<bool> _available;
    std::vector<bool> _finished;
};

} // namespace velmora
