#include "escapes/Inventory.h"
#include "support/GameScreen.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"
#include "support/ScreenTaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

const std::vector<std::string> kBothHorseshoes = {"Room8Main.moveRight",
                                                  "Room8Right.moveShed",
                                                  "Room8Shed.horseshoeShed",
                                                  "#back",
                                                  "Room8Right.moveExit",
                                                  "Room8Exit.horseshoe",
                                                  "#back",
                                                  "#back",
                                                  "Room8Main.moveFountain"};
const std::vector<std::string> kIntoThePipes = {
    "Room8Items.horseshoe1", "Room8Fountain.slot",  "Room8Items.horseshoe2", "Room8Fountain.slot",
    "Room8Fountain.lock1",   "Room8Fountain.lock3", "Room8Fountain.lock5",   "Room8Fountain.movePipes"};

class Room8Test : public LevelRoomTest {
  protected:
    void SetUp() override { room = start(8, {.inventory = true}); }
    void play(const std::vector<std::string>& steps) {
        ASSERT_TRUE(harness.playSettled(*room, steps));
        messages.clear();
    }
    bool shown(const std::string& object) const { return ReplayHarness::find(*room, object)->enabled(); }

    RoomPtr room;
};

// The slot carries two bindings, one per horseshoe: one tap is one record and two "used" messages
// (the first binding leaves horseshoe2 selected for the second). The second horseshoe in closes the
// slot, so the later binding lets that tap go.
TEST_F(Room8Test, ATapOnTheSlotIsOneRecordAndTwoUsedMessages) {
    play(kBothHorseshoes);
    play({"Room8Items.horseshoe2"});
    const auto before = room->replay().size();
    harness.tap(*room, "Room8Fountain.slot");
    EXPECT_EQ(room->replay().size(), before + 2);
    EXPECT_EQ(used(), (std::vector<std::string>{"Room8Fountain.slot.used.horseshoe2",
                                                "Room8Fountain.slot.used.horseshoe2"}));
    harness.settle();
    EXPECT_FALSE(shown("Room8Fountain.horseshoe2"));
    EXPECT_FALSE(shown("Room8Main.horseshoe2"));
    EXPECT_TRUE(shown("Room8Fountain.horseshoe1"));
    EXPECT_TRUE(shown("Room8Fountain.slot"));

    play({"Room8Items.horseshoe1"});
    harness.tap(*room, "Room8Fountain.slot");
    EXPECT_EQ(used(), (std::vector<std::string>{"Room8Fountain.slot.used.horseshoe1"}));
    harness.settle();
    EXPECT_FALSE(shown("Room8Main.horseshoe1"));
    EXPECT_FALSE(shown("Room8Fountain.slot"));
    EXPECT_TRUE(room->inventory()->items().empty());
}

// Wheels before both horseshoes, and valves without the wrench, record the tap and turn nothing; a
// wheel step turns the same wheel in the garden view, and the solved lock opens the lid.
TEST_F(Room8Test, WheelsWaitForTheHorseshoesAndValvesForTheWrench) {
    play(kBothHorseshoes);
    play({"Room8Items.horseshoe1", "Room8Fountain.slot"});
    const auto before = room->replay().size();
    play({"Room8Fountain.lock1", "Room8Fountain.lock2"});
    EXPECT_EQ(room->replay().size(), before + 4);
    EXPECT_TRUE(shown("Room8Fountain.lock1_s1"));
    EXPECT_TRUE(shown("Room8Main.lock1_s1"));

    play({"Room8Items.horseshoe2", "Room8Fountain.slot", "Room8Fountain.lock1"});
    EXPECT_TRUE(shown("Room8Main.lock1_s2"));
    play({"Room8Fountain.lock3", "Room8Fountain.lock5"});
    EXPECT_TRUE(shown("Room8Fountain.movePipes"));
    EXPECT_FALSE(shown("Room8Fountain.fountainLid"));
    EXPECT_TRUE(shown("Room8Main.pipes"));

    play({"Room8Fountain.movePipes", "Room8Pipes.lock3"});
    EXPECT_TRUE(shown("Room8Pipes.lock3_s1"));
}

// What lies over what: wheels 3 to 5 under the slot, valve 4 under the pipe gap, the shed's horseshoe
// clear of the dark. Real tap points at 1136 x 720 through the hit test.
class Room8LayoutTest : public LevelRoomTest {
  protected:
    void SetUp() override {
        room = start(8, {.pictures = true});
        ASSERT_TRUE(room);
    }
    // What a tap at the step's own point reaches instead of it ("" when it reaches the step's object).
    std::string cover(const std::string& step) {
        auto point = ScreenTaps::pointOf(*room, step);
        EXPECT_TRUE(point) << step;
        return point ? ScreenTaps::coverAt(*room, step, *point) : "no point";
    }

    GameScreen screen{platform};
    RoomPtr room;
};

TEST_F(Room8LayoutTest, SlotAndPipeGapLieOverWhatThePuzzleChainHides) {
    ASSERT_TRUE(harness.playSettled(*room, {"Room8Main.moveRight", "Room8Right.moveShed"}));
    EXPECT_EQ(cover("Room8Shed.horseshoeShed"), "");
    ASSERT_TRUE(harness.playSettled(*room, {"#back", "#back"}));
    ASSERT_TRUE(harness.playSettled(*room, kBothHorseshoes));
    for (const char* wheel : {"Room8Fountain.lock3", "Room8Fountain.lock4", "Room8Fountain.lock5"})
        EXPECT_NE(cover(wheel).find("slot"), std::string::npos) << wheel;
    for (const char* wheel : {"Room8Fountain.lock1", "Room8Fountain.lock2"})
        EXPECT_EQ(cover(wheel), "") << wheel;

    ASSERT_TRUE(harness.playSettled(*room, kIntoThePipes));
    EXPECT_NE(cover("Room8Pipes.lock4").find("pipeSlot"), std::string::npos);
    for (const char* valve :
         {"Room8Pipes.lock1", "Room8Pipes.lock2", "Room8Pipes.lock3", "Room8Pipes.lock5", "Room8Pipes.lock6"})
        EXPECT_EQ(cover(valve), "") << valve;
}

} // namespace
