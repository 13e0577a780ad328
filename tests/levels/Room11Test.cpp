#include "documents/Room11/Room11HackPuzzle.h"
#include "escapes/SceneStack.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

using Steps = std::vector<std::string>;

// Every item the three tasks need, fetched with the hack puzzle's and the pipe puzzle's hot spots open.
const Steps kPrepare = {"Room11Main.desk",
                        "Room11Desk.bruteForce",
                        "Room11Desk.key",
                        "Room11Desk.pc",
                        "Room11Desk.handle",
                        "#back",
                        "Room11Main.mainframe",
                        "Room11Mainframe.shaft",
                        "#back",
                        "Room11Items.shaft",
                        "Room11Items.handle",
                        "Room11Main.server",
                        "Room11Server.wires",
                        "#back",
                        "Room11Main.mainframe",
                        "Room11Items.wires",
                        "Room11Mainframe.lock",
                        "#back",
                        "Room11Main.generator",
                        "Room11Generator.pipe",
                        "Room11Items.screwdriver",
                        "Room11Generator.screws",
                        "Room11Generator.skewedPanel",
                        "#back",
                        "Room11Main.cooling",
                        "Room11Cooling.panelSkewed",
                        "Room11Items.key",
                        "Room11Cooling.metalStraps",
                        "Room11Cooling.coolant",
                        "Room11Items.pipes",
                        "Room11Cooling.piping",
                        "#back",
                        "Room11Main.generator",
                        "Room11Items.coolant",
                        "Room11Generator.straps",
                        "Room11Generator.tank",
                        "#back"};

Steps hackTask() {
    Steps s = {"Room11Main.mainframe", "Room11Mainframe.puzzle"};
    for (auto [a, b] :
         std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 9}, {4, 7}, {5, 8}, {6, 9}, {7, 9}, {8, 9}}) {
        s.push_back("Room11HackPuzzle.button" + std::to_string(a));
        s.push_back("Room11HackPuzzle.button" + std::to_string(b));
    }
    s.push_back("#back"); // the solved puzzle has already gone back to the mainframe
    return s;
}

// The room seed 11 gives the slices these quarter turns, slice0 to slice15.
const std::vector<int> kSeededTurns = {1, 1, 3, 2, 2, 3, 3, 3, 0, 0, 2, 2, 1, 3, 0, 0};

Steps pipeTask() {
    Steps s = {"Room11Main.cooling", "Room11Cooling.puzzle"};
    for (int k = 0; k < 16; ++k)
        for (int n = kSeededTurns[std::size_t(k)]; n % 4 != 0; ++n)
            s.push_back("Room11PipePuzzle.rotationPuzzle_slice" + std::to_string(k));
    s.insert(s.end(), {"#back", "#back"});
    return s;
}

const Steps kFuelTask = {"Room11Main.cooling", "Room11Items.fuel", "Room11Cooling.tankPlace", "#back"};

class Room11Test : public LevelRoomTest {
  protected:
    RoomPtr start() { return LevelRoomTest::start(11, {.startUp = false}); }
    static std::string screen(const Room& room) {
        std::string shown;
        for (const char* state : {"screenNormal", "warning", "screenFinal"})
            if (ReplayHarness::find(room, std::string("Room11Mainframe.") + state)->enabled()) shown += state;
        return shown;
    }
};

// The home of button K is its laid-out place; seed 11 starts every button away from home, and every slice
// at the turn it names.
TEST_F(Room11Test, TheSeededPuzzlesStartAlikeInEveryBuild) {
    auto room = start();
    const Room11HackPuzzle laidOut;
    // The button standing on the place of button K, for K = 1 to 9.
    const std::vector<int> onPlace = {5, 1, 9, 7, 8, 3, 6, 4, 2};
    for (int place = 1; place <= 9; ++place) {
        const auto& home = laidOut.buttonCollection[std::size_t(place - 1)];
        const auto button = ReplayHarness::find(*room, "Room11HackPuzzle.button" +
                                                           std::to_string(onPlace[std::size_t(place - 1)]));
        EXPECT_EQ(button->x(), home->x()) << "place " << place;
        EXPECT_EQ(button->y(), home->y()) << "place " << place;
        EXPECT_TRUE(button->enabled());
    }
    for (int k = 0; k < 16; ++k) {
        const auto slice =
            ReplayHarness::find(*room, "Room11PipePuzzle.rotationPuzzle_slice" + std::to_string(k));
        const int* steps = std::any_cast<int>(&slice->data());
        ASSERT_NE(steps, nullptr) << slice->name();
        EXPECT_EQ(*steps, kSeededTurns[std::size_t(k)]) << slice->name();
        EXPECT_DOUBLE_EQ(slice->rotation(), *steps * 90.0) << slice->name();
    }
    finish(room);
}

// The first task brings up the warning, the second changes nothing, the third the final screen, also when
// it is done away from the mainframe; the final screen then opens the hatch.
TEST_F(Room11Test, TheThirdTaskBringsTheFinalScreenWhicheverItIs) {
    const std::vector<std::pair<std::string, std::vector<Steps>>> orders = {
        {"hack, pipe, fuel", {hackTask(), pipeTask(), kFuelTask}},
        {"pipe, fuel, hack", {pipeTask(), kFuelTask, hackTask()}},
        {"fuel, hack, pipe", {kFuelTask, hackTask(), pipeTask()}},
    };
    for (const auto& [name, tasks] : orders) {
        SCOPED_TRACE(name);
        auto room = start();
        ASSERT_TRUE(harness.play(*room, kPrepare));
        EXPECT_EQ(screen(*room), "screenNormal");
        const std::vector<std::string> after = {"warning", "warning", "screenFinal"};
        for (std::size_t t = 0; t < tasks.size(); ++t) {
            ASSERT_TRUE(harness.play(*room, tasks[t]));
            EXPECT_EQ(screen(*room), after[t]) << "after task " << t + 1;
        }
        EXPECT_FALSE(ReplayHarness::find(*room, "Room11Mainframe.puzzle")->enabled());
        EXPECT_FALSE(ReplayHarness::find(*room, "Room11Cooling.puzzle")->enabled());
        ASSERT_TRUE(harness.play(*room, {"Room11Main.mainframe", "Room11Mainframe.screenFinal"}));
        EXPECT_EQ(screen(*room), "");
        EXPECT_TRUE(ReplayHarness::find(*room, "Room11Main.exit")->enabled());
        EXPECT_EQ(room->sceneStack()->sceneNames().back(), "Room11Main");
        finish(room);
    }
}

// The rack's lights are a picture that takes taps but has no action: a tap there is neither heard nor kept.
TEST_F(Room11Test, TheRackLightsAnswerNoTap) {
    auto room = start();
    ASSERT_TRUE(harness.play(*room, {"Room11Main.server"}));
    messages.clear();
    const auto before = room->replay();
    TestPlatform::tap(*ReplayHarness::find(*room, "Room11Server.lights"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(room->replay(), before);
    finish(room);
}

} // namespace
