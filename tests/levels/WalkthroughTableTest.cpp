/*
 * Plays each level walkthrough row as taps on the level's room, then checks that the exit is
 * reached, the listed diamonds are found and a replay gives the same state digest. A second test
 * repeats the taps at four other screen sizes. A third compares the room's document and object
 * order with a pinned .order file, because stored replays refer to objects by index. The tests
 * take their row from GetParam(), stop early if it carries an error, and build the room with
 * start().
 */
#include "core/Configuration.h"
#include "escapes/DiamondFoundEvent.h"
#include "support/GameScreen.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"
#include "support/ScreenTaps.h"
#include "support/TestPlatform.h"
#include "support/WalkthroughRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velmora::test {
namespace {

class Walkthrough : public LevelRoomTest, public ::testing::WithParamInterface<WalkthroughRow> {
  protected:
    GameScreen screen{platform};
};

// The row's steps as a player's taps at 1136 x 720, each given time for its fades; then the exit and
// the diamonds, then the replay into a fresh build.
TEST_P(Walkthrough, PlaysToTheExitAndReplaysToTheSameState) {
    const WalkthroughRow& row = GetParam();
    ASSERT_TRUE(row.error.empty()) << row.error;
    ASSERT_TRUE(LevelRooms::exists(row.level)) << "no level script is registered for level " << row.level;

    auto room = start(row.level, {.pictures = true});
    ASSERT_TRUE(room);
    // Filled by the listener through a reference, so it must outlive the listener's use while the
    // steps are played.
    std::vector<int> found;
    room->addEventListener(DiamondFoundEvent::FOUND,
                           [&](rt::Event& e) { found.push_back(static_cast<DiamondFoundEvent&>(e).id); });

    ScreenTaps taps(platform);
    for (std::size_t k = 0; k < row.steps.size(); ++k) {
        // Checked before each tap, so a row with steps left over after the exit fails here and
        // names the first surplus step, counted from 1.
        ASSERT_EQ(finished, 0) << "the exit was reached before step " << k + 1 << " \"" << row.steps[k]
                               << "\"";
        const std::string failure = taps.tap(*room, row.steps[k]);
        ASSERT_TRUE(failure.empty()) << row.name << ".walk step " << k + 1 << " \"" << row.steps[k]
                                     << "\": " << failure;
        harness.settle();
    }
    // A row without steps skips the exit and diamond checks but still goes through the replay
    // comparison below.
    if (!row.steps.empty()) {
        EXPECT_EQ(finished, 1) << "the steps end without reaching the exit";
        // Both lists are sorted, so the order of finding does not matter but duplicates do: found
        // {3, 1} matches {1, 3}, while {1, 1, 3} does not.
        std::sort(found.begin(), found.end());
        auto expected = row.diamonds;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "diamonds found by the walk";
    }

    // Handed to the package builder by address and printed if the digests differ, so a refused
    // package explains the mismatch.
    std::string why;
    const auto trip =
        harness.replayInto(room, [&] { return LevelRooms::withPackage(row.level, platform, &why); });
    EXPECT_EQ(trip.replayedDigest, trip.liveDigest) << why;
    finish(trip.replayed);
}

// The same taps on the other screen shapes a player brings: nothing a row taps may lie under the overlay
// buttons, the back button or the item column there either.
TEST_P(Walkthrough, ReachesItsObjectsOnEveryScreenShape) {
    const WalkthroughRow& row = GetParam();
    ASSERT_TRUE(row.error.empty()) << row.error;
    if (row.steps.empty()) return;
    for (auto [w, h] :
         {std::pair{960, 540}, std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // The new size is set in the configuration and on the stage before start(), so the room is
        // built for this shape.
        Configuration::screenWidth = w;
        Configuration::screenHeight = h;
        platform.stage().resize(w, h);
        // The four shapes share one test body, so the count from the previous shape must be
        // cleared for the final check for 1 to hold.
        finished = 0;
        auto room = start(row.level, {.pictures = true});
        ASSERT_TRUE(room);
        ScreenTaps taps(platform);
        for (std::size_t k = 0; k < row.steps.size(); ++k) {
            const std::string failure = taps.tap(*room, row.steps[k]);
            ASSERT_TRUE(failure.empty())
                << row.name << ".walk step " << k + 1 << " \"" << row.steps[k] << "\": " << failure;
            harness.settle();
        }
        EXPECT_EQ(finished, 1);
        finish(room);
    }
}

// A stored replay names each tap by document index and object index, under the room's version: the
// row's RoomN.order keeps both as the level was when the version was set.
std::string replayOrder(const Room& room) {
    // Gives a version line, one line per document, and one indented line per object, for example
    // "version 2", "0 hall", "  0 door". A null object is written as "-" so the objects after it
    // keep their indices.
    std::ostringstream out;
    out << "version " << room.version() << "\n";
    for (std::size_t d = 0; d < room.scenes().size(); ++d) {
        out << d << " " << room.scenes()[d]->name() << "\n";
        const auto& objects = room.scenes()[d]->allObjects();
        for (std::size_t k = 0; k < objects.size(); ++k)
            out << "  " << k << " " << (objects[k] ? objects[k]->name() : "-") << "\n";
    }
    return out.str();
}

// Without a line break find() gives npos and the whole text is returned, so an empty order gives
// an empty line.
std::string versionLine(const std::string& order) {
    return order.substr(0, order.find('\n'));
}

constexpr const char* ORDER_HEADER =
    "# Documents and objects of this level in the order stored replays name them (document index, then\n"
    "# object index). Save data: see tests/levels/walkthroughs/README.md before changing it.\n";

TEST_P(Walkthrough, KeepsTheDocumentAndObjectOrderItsStoredReplaysName) {
    const WalkthroughRow& row = GetParam();
    ASSERT_TRUE(row.error.empty()) << row.error;
    auto room = start(row.level, {.pictures = true});
    ASSERT_TRUE(room);
    const std::string built = replayOrder(*room);

    const std::string path = WalkthroughRow::folder() + "/" + row.name + ".order";
    std::string pinned;
    // Drops blank lines and # lines, so the header never takes part in the comparison, and ends
    // each kept line with one line break as replayOrder does.
    if (std::ifstream in{path}) {
        std::ostringstream text;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') text << line << "\n";
        pinned = text.str();
    }
    // Written only when missing or pinned under another version: an order may change only with the version.
    const bool rewrite = std::getenv("VELMORA_WRITE_ORDER") != nullptr;
    // With the variable set, a file whose version equals the build's is still left alone, so a
    // changed order under an unchanged version fails below instead of being overwritten.
    if (rewrite && (pinned.empty() || versionLine(pinned) != versionLine(built))) {
        std::ofstream(path) << ORDER_HEADER << built;
        pinned = built;
    }
    ASSERT_FALSE(pinned.empty()) << row.name << ".order is missing; VELMORA_WRITE_ORDER=1 writes it";
    // Compared first and fatally, so a version change is reported as such rather than as a list of
    // moved objects.
    ASSERT_EQ(versionLine(pinned), versionLine(built))
        << row.name << ".order pins another room version; VELMORA_WRITE_ORDER=1 writes it anew";
    EXPECT_EQ(pinned, built)
        << "the build names other documents or objects at the indices stored replays use; "
           "keep the order, or raise the room's version (older replays of it are then "
           "refused) and write "
        << row.name << ".order anew";
    finish(room);
}

INSTANTIATE_TEST_SUITE_P(Walkthrough, Walkthrough,
                         ::testing::ValuesIn(WalkthroughRow::readFolder(WalkthroughRow::folder())),
                         WalkthroughRow::testName<::testing::TestParamInfo<WalkthroughRow>>);

} // namespace
} // namespace velmora::test
