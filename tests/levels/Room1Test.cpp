/*
 * Follows the tutorial of the first room, where a companion's lines hold back what the taps may
 * do, and pins down the room's layout and its text. The walkthrough row is cut in two at the bag's
 * lock, so that tests can stop there, try other taps and then go on. The fixture loads English
 * before each test and resets the shared language afterwards. Further tests compare two builds
 * object by object and count the companion's lines in each listed language.
 */
#include "game/levels/Room1.h"
#include "core/Configuration.h"
#include "escapes/Actor.h"
#include "escapes/DiamondFoundEvent.h"
#include "language/Language.h"
#include "runtime/Files.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"
#include "support/ScreenTaps.h"
#include "support/TestPlatform.h"
#include "support/WalkthroughRow.h"

#include "support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// Prefers the text folder under the working directory and falls back to the one in the source
// tree, so the tests can run from either place.
fs::path textDir() {
    if (fs::exists("Data/Text/English.yaml")) return "Data/Text";
    return fs::path(sourceDir()) / "content" / "text";
}

void useLanguage(const std::string& name) {
    // The languages are shared by the whole process, so the previous one is dropped before another
    // is loaded.
    Language::shared().reset();
    auto text = rt::Files::readText((textDir() / (name + ".yaml")).string());
    // A failed assertion leaves only this helper; the caller carries on with no language loaded.
    ASSERT_TRUE(text) << name;
    Language::shared().addLanguage(name, *text);
    Language::shared().setActiveLanguage(name);
}

RoomPtr makeRoom1() {
    return std::make_shared<Room1>(nullptr, 1);
}

// The walkthrough row's steps, split where the bag's lock is first reached.
struct Steps {
    std::vector<std::string> toTheLock, afterTheLock;
};
// The lock step itself belongs to the first half: a, lock, b splits into {a, lock} and {b}.
// Without a lock step the whole row lands in the first half, and without a row both halves are
// empty.
Steps room1Steps() {
    Steps out;
    const auto row = WalkthroughRow::read("Room1");
    if (!row) return out;
    const auto lock = std::find(row->steps.begin(), row->steps.end(), "Room1Floor.code");
    out.toTheLock.assign(row->steps.begin(), lock == row->steps.end() ? lock : lock + 1);
    // The second half starts as many steps into the row as the first half took, so together they
    // give back the row with nothing lost or repeated.
    out.afterTheLock.assign(out.toTheLock.size() + row->steps.begin(), row->steps.end());
    return out;
}

class Room1Test : public LevelRoomTest {
  protected:
    void SetUp() override { useLanguage("English"); }
    // The base class tears down first, while the language is still loaded, and only then is the
    // text dropped.
    void TearDown() override {
        LevelRoomTest::TearDown();
        Language::shared().reset();
    }

    // Each step is given time for its fades, as a player would.
    void play(Room& room, const std::vector<std::string>& steps) {
        ASSERT_TRUE(harness.playSettled(room, steps));
    }

    // Read anew for each test, since the test framework builds a new fixture every time.
    const Steps walk = room1Steps();
};

// The walkthrough table plays the whole level; here, what its steps wait for on the way.
TEST_F(Room1Test, EachStepWaitsForTheCompanionsLine) {
    ASSERT_FALSE(walk.toTheLock.empty()) << "no Room1 walkthrough row";
    auto room = start(1);

    // Nothing of the main view acts before the first line is tapped away, yet each tap is recorded.
    EXPECT_FALSE(room->backButton().visible());
    // Four taps must add 8 bytes, as a tap is stored in two bytes, even though none of them opens
    // another view.
    const auto before = room->replay().size();
    play(*room, {"Room1Main.bag", "Room1Main.window", "Room1Main.stand", "Room1Main.bed"});
    EXPECT_EQ(room->replay().size(), before + 8);
    EXPECT_EQ(room->sceneStack()->sceneNames(), std::vector<std::string>{"Room1Main"});

    play(*room, walk.toTheLock);
    EXPECT_FALSE(room->backButton().visible()) << "the lock view can't be left before the code is asked for";
    // The tap leaves the wheel on its first symbol, so the steps played next still start from an
    // unturned lock.
    play(*room, {"Room1Code.lock1"});
    EXPECT_TRUE(shown(*room, "Room1Code.lock1_s1")) << "the wheels wait for the window";

    play(*room, walk.afterTheLock);
    EXPECT_FALSE(shown(*room, "Room1Floor.code"));
    EXPECT_TRUE(shown(*room, "Room1Main.boxOpen"));
    EXPECT_TRUE(shown(*room, "Room1Bed.pillow"));
    EXPECT_TRUE(room->inventory()->items().empty());
}

// "Tap the arrow to go back, then look at the window": the lock closes with that line, so one tap
// on the arrow is back in the room.
TEST_F(Room1Test, OneTapOnTheArrowLeadsBackToTheWindow) {
    auto room = start(1);
    play(*room, walk.toTheLock);
    EXPECT_EQ(room->sceneStack()->sceneNames(),
              (std::vector<std::string>{"Room1Main", "Room1Floor", "Room1Code"}));
    // The second of these taps takes the lock view off the stack without any use of the arrow. The
    // single "#back" that follows then only has the floor view to close.
    play(*room, {"#actor", "#actor"});
    EXPECT_EQ(room->sceneStack()->sceneNames(), (std::vector<std::string>{"Room1Main", "Room1Floor"}));
    EXPECT_TRUE(room->backButton().visible());
    play(*room, {"#back"});
    EXPECT_EQ(room->sceneStack()->sceneNames(), std::vector<std::string>{"Room1Main"});
}

TEST_F(Room1Test, DiamondFoundEarlierStillShowsAndLetsTheTutorialGoOn) {
    // Built by hand instead of through start(), because the listeners and the diamond mark must be
    // in place before the room reaches the stage.
    auto room = makeRoom1();
    int announced = 0, finished = 0;
    room->addEventListener(DiamondFoundEvent::FOUND, [&](rt::Event&) { ++announced; });
    room->addEventListener(Room::ROOM_FINISHED, [&](rt::Event&) { ++finished; });
    room->markDiamondAsFound(0);
    platform.stage().addChild(room);
    harness.settle();
    play(*room, walk.toTheLock);
    play(*room, walk.afterTheLock);
    // A diamond that was marked beforehand must not be announced again, although the room still
    // finishes exactly once.
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(shown(*room, "Room1Floor.diamond"));
    EXPECT_EQ(finished, 1) << "the bed was reached and the pillow placed";
}

TEST_F(Room1Test, BuildsTheSameDocumentsAndObjectIndicesEveryTime) {
    // Writes a line for each scene with its objects as index=name, so a change of order, name or
    // index shows up as a difference between two strings.
    auto describe = [](const Room& room) {
        std::string out;
        for (const auto& scene : room.scenes()) {
            out += scene->name() + ":";
            for (const auto& o : scene->allObjects())
                out += " " + std::to_string(o->index()) + "=" + o->name();
            out += "\n";
        }
        return out;
    };
    // Both rooms exist at the same time, so the second build can't rely on the first having been
    // released.
    auto first = makeRoom1();
    auto second = makeRoom1();
    EXPECT_EQ(describe(*first), describe(*second));

    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"Room1Items", 4},  {"Room1Main", 15}, {"Room1Bed", 4},   {"Room1Code", 44},
        {"Room1Floor", 10}, {"Room1Stand", 5}, {"Room1Window", 1}};
    // Stops here on a different number of scenes, since the loop below uses the expected count to
    // index them.
    ASSERT_EQ(first->scenes().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(first->scenes()[k]->name(), expected[k].first);
        EXPECT_EQ(first->scenes()[k]->allObjects().size(), expected[k].second) << expected[k].first;
    }
    EXPECT_EQ(ReplayHarness::find(*first, "Room1Code.lock4_s1")->index(), 10);
    EXPECT_EQ(ReplayHarness::find(*first, "Room1Code.lock1_s1")->index(), 43);

    // Each wheel starts on its first symbol and has exactly one solution.
    for (int wheel = 1; wheel <= 4; ++wheel) {
        // The flags are added up as 0 or 1 over the nine symbols, so a sum of 1 means exactly one
        // symbol is shown, or correct, on that wheel.
        int shownCount = 0, correctCount = 0;
        for (int s = 1; s <= 9; ++s) {
            auto state = ReplayHarness::find(*first, "Room1Code.lock" + std::to_string(wheel) + "_s" +
                                                         std::to_string(s));
            shownCount += state->enabled();
            correctCount += state->isCorrect();
        }
        EXPECT_EQ(shownCount, 1) << wheel;
        EXPECT_EQ(correctCount, 1) << wheel;
    }
}

// A second line makes the first one wait, and the step's switches would hold off until it is tapped;
// only the three steps that wait anyway may say more than one line.
TEST_F(Room1Test, EveryLanguageGivesEachStepItsLines) {
    const std::vector<std::pair<std::string, int>> lineCounts = {
        {"dIntro", 2},         {"dLookBag", 1},        {"dOpenBag", 1},     {"dBagLocked", 2},
        {"dFindCode", 1},      {"dCodeFound", 1},      {"dBagOpened", 1},   {"dShapeFound", 1},
        {"dCombineShapes", 1}, {"dShapesCombined", 1}, {"dTakePillow", 1},  {"dFeather", 1},
        {"dTakeFeather", 1},   {"dGoToBed", 1},        {"dPlacePillow", 1}, {"dEnd", 1}};
    for (const char* name :
         {"English", "Chinese", "Croatian", "Japanese", "Korean", "Portuguese", "Russian"}) {
        useLanguage(name);
        for (const auto& [prefix, count] : lineCounts) {
            // A step's text may sit under the bare key or under numbered ones, and both count. A
            // key that exists only as _1 and _2 gives 0 + 2 = 2 lines.
            int lines = Language::shared().lineExists(prefix) ? 1 : 0;
            // Counting stops at the first missing number, so _1 and _3 without _2 would count as
            // one line.
            for (int n = 1; Language::shared().lineExists(prefix + "_" + std::to_string(n)); ++n)
                ++lines;
            EXPECT_EQ(lines, count) << name << " " << prefix;
        }
    }
}

} // namespace
