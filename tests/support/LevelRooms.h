#pragma once
#include "escapes/Room.h"
#include "support/TestPlatform.h"

#include <string>

namespace velmora::test {

// Levels as the game builds them: through the room factory, by level number (666: the secret room).
class LevelRooms {
public:
    // Fills the factory with the game's level scripts.
    static void registerLevels();
    static bool exists(int level);
    // With its picture package and the game's skin, as the level select opens it; null (with `why`) when
    // the package is missing or the room does not arrive.
    static RoomPtr withPackage(int level, TestPlatform& platform, std::string* why = nullptr);
    // At once, without pictures and without a skin: for the explorer's many builds.
    static RoomPtr bare(int level);
};

} // namespace velmora::test
