#include "game/GameSkin.h"
#include "support/GameScreen.h"
#include "support/LevelRooms.h"
#include "support/SoftLockExplorer.h"
#include "support/TestPlatform.h"
#include "support/WalkthroughRow.h"

#include <gtest/gtest.h>

#include <cctype>

namespace velmora::test {
namespace {

// Run per level by its own ctest entry (label explore-RoomN), not with the rest of the suite.
class Explore : public ::testing::TestWithParam<WalkthroughRow> {};

TEST_P(Explore, EveryReachableStateCanStillReachTheExit) {
    const WalkthroughRow& row = GetParam();
    ASSERT_TRUE(row.error.empty()) << row.error;
    TestPlatform platform;
    GameScreen screen{platform};
    ASSERT_TRUE(LevelRooms::exists(row.level)) << "no level script is registered for level " << row.level;

    // Explored as a replay of the level after its diamonds were found: a diamond only hides itself, and
    // taking it or not would double the states for each one.
    auto make = [&] {
        RoomPtr room = LevelRooms::bare(row.level);
        for (int id : row.diamonds)
            room->markDiamondAsFound(id);
        return room;
    };
    SoftLockExplorer explorer(platform, make, {row.stateLimit, row.secondsLimit, row.workers});
    explorer.checkInventoryAt({{1136, 720}, {1024, 768}}, [] { return std::make_shared<GameSkin>(); });
    const auto result = explorer.run();
    std::printf(
        "%s: %d states (%d following one independent move), %d moves, %d taps, %d rebuilds in %.1f s\n",
        row.name.c_str(), result.states, result.folded, result.moves, result.taps, result.rebuilds,
        result.seconds);
    EXPECT_TRUE(result.passed) << row.name << ": " << result.failure;
}

INSTANTIATE_TEST_SUITE_P(Explore, Explore,
                         ::testing::ValuesIn(WalkthroughRow::readFolder(WalkthroughRow::folder())),
                         WalkthroughRow::testName<::testing::TestParamInfo<WalkthroughRow>>);

} // namespace
} // namespace velmora::test
