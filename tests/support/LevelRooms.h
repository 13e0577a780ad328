#pragma once
#include "escapes/Room.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // At once, without pictures and without a skin: for the explorer's many builds and the level tests.
    static RoomPtr bare(int level);
};

// What a level room test hears of a room, and how the room is built.
struct LevelRoomOptions {
    bool inventory = false;  // the inventory's messages too
    bool sceneStack = false; // the scene stack's messages too
    bool startUp = true;     // and what the room says while it settles in
    bool pictures = false;   // as LevelRooms::withPackage builds it, else as LevelRooms::bare
};

// Level rooms for a test, built through the room factory: each put on the stage and settled, its
// gameplay messages kept in `messages`, and taken off the stage and disposed when the test ends
// (finish() does so at once, for any room). `finished` counts the rooms that reached their exit.
class LevelRoomTest : public ::testing::Test {
  protected:
    // Null, with a test failure, when a room with pictures cannot be built.
    RoomPtr start(int level, LevelRoomOptions options = {});
    void finish(RoomPtr room); // a copy: it may be the one the list keeps
    void TearDown() override;

    static bool shown(const Room& room, const std::string& object) {
        return ReplayHarness::find(room, object)->enabled();
    }
    // The taps' "used" messages heard.
    std::vector<std::string> used() const { return ReplayHarness::usedMessages(messages); }

    TestPlatform platform;
    ReplayHarness harness{platform};
    std::vector<std::string> messages;
    int finished = 0;

  private:
    std::vector<RoomPtr> _rooms;
};

} // namespace velmora::test
