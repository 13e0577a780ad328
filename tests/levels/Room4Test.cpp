/*
 * Checks how the fourth room answers taps, through the objects shown, the messages logged and the
 * bytes added to the replay. The fixture starts the room with pictures at a fixed screen size and
 * keeps it as a member, and its helpers all work on that room. The tests cover refused items, an
 * object that appears in two views, a switch that ignores the selected item, and the radio's dials
 * before, during and after the solving turn.
 */
#include "core/Configuration.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"
#include "support/ScreenTaps.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// Through the window, the shelf's radio, the counter's key and crowbar, the back-room door, the boxes
// and the fuse box opened: the fuse switch is next.
const std::vector<std::string> kToTheFuse = {"Room4Main.extinguisher",
                                             "Room4Items.extinguisher",
                                             "Room4Main.window",
                                             "Room4Main.brokenWindow",
                                             "Room4Store.shelf",
                                             "Room4Shelf.radio",
                                             "#back",
                                             "Room4Store.counter",
                                             "Room4Counter.key1",
                                             "Room4Counter.crowbar",
                                             "#back",
                                             "Room4Items.key1",
                                             "Room4Store.door",
                                             "Room4Store.doorOpen",
                                             "Room4Backroom.cart",
                                             "Room4Items.cart",
                                             "Room4Backroom.boxes",
                                             "Room4Items.crowbar",
                                             "Room4Backroom.boxClosed"};

// The poster's 8, 3, 6, but the last turn of the third dial left out.
std::vector<std::string> dialsBeforeTheSolvingTurn() {
    // Gives 8 + 3 + 5 = 16 taps, one short of the solution, so a test can look at the effects of
    // the last turn by itself.
    std::vector<std::string> steps;
    for (auto [dial, turns] : {std::pair{"lock1", 8}, {"lock2", 3}, {"lock3", 5}})
        for (int k = 0; k < turns; ++k)
            steps.push_back(std::string("Room4RadioMinigame.") + dial);
    return steps;
}

class Room4Test : public LevelRoomTest {
  protected:
    void SetUp() override {
        // With its pictures at 1136 x 720, so the dials have an extent a player's tap can meet.
        Configuration::screenWidth = 1136;
        Configuration::screenHeight = 720;
        platform.stage().resize(1136, 720);
        // Without a room the helpers would have nothing to work on, so the set-up stops if none
        // was started.
        room = start(4, {.inventory = true, .sceneStack = true, .pictures = true});
        ASSERT_TRUE(room);
    }
    // The screen size is shared with other tests, so it goes back to -1 once the base class has
    // torn down.
    void TearDown() override {
        LevelRoomTest::TearDown();
        Configuration::screenWidth = -1;
        Configuration::screenHeight = -1;
    }

    // Settles after each tap, so fades and view changes are over before the next step.
    void play(const std::vector<std::string>& steps) {
        for (const auto& step : steps) {
            harness.tap(*room, step);
            harness.settle();
        }
    }
    // Hides the inherited check that takes a room, since the tests here have just the one.
    bool shown(const std::string& object) const { return ReplayHarness::find(*room, object)->enabled(); }
    // An empty name stands for no selection.
    std::string selected() const {
        const auto& item = room->inventory()->selectedItem();
        return item ? item->name() : "";
    }
    // Copies the bytes added after `size`, which must be an earlier length of the same replay. The
    // cast is there because iterator offsets are signed.
    std::vector<std::uint8_t> recordsSince(std::size_t size) const {
        return {room->replay().begin() + static_cast<std::ptrdiff_t>(size), room->replay().end()};
    }

    RoomPtr room;
};

TEST_F(Room4Test, TapsWithoutTheFittingItemAreRecordedAndChangeNothing) {
    EXPECT_EQ(room->sceneStack()->sceneNames(), std::vector<std::string>{"Room4Main"});

    // A tap that changes nothing is still stored: document 3 appears as 5 in the first byte, and
    // object 4 as 4 in the second.
    auto size = room->replay().size();
    play({"Room4Main.window"});
    EXPECT_EQ(recordsSince(size), (std::vector<std::uint8_t>{5, 4}))
        << "Room4Main is document 3, window object 4";
    EXPECT_EQ(messages.back(), "Room4Main.window.used.emptyHanded");
    EXPECT_TRUE(shown("Room4Main.window"));
    EXPECT_FALSE(shown("Room4Main.brokenWindow"));

    play({"Room4Main.extinguisher", "Room4Items.extinguisher"});
    size = room->replay().size();
    play({"Room4Main.doorGrillLocked"});
    EXPECT_EQ(recordsSince(size).size(), 2u);
    EXPECT_EQ(messages.back(), "Room4Main.doorGrillLocked.used.extinguisher");
    EXPECT_TRUE(shown("Room4Main.doorGrillLocked"));
    EXPECT_FALSE(shown("Room4Main.exitDoor"));
    EXPECT_EQ(selected(), "extinguisher") << "a refused item stays selected and held";

    // The extinguisher is still selected after the refusal, so it breaks the window without being
    // picked again, and it is used up by doing so.
    play({"Room4Main.window"});
    EXPECT_TRUE(shown("Room4Main.brokenWindow"));
    EXPECT_FALSE(shown("Room4Main.window"));
    EXPECT_TRUE(room->inventory()->items().empty());
}

TEST_F(Room4Test, TheRadioTakenFromTheShelfLeavesTheShopViewToo) {
    play({"Room4Main.extinguisher", "Room4Items.extinguisher", "Room4Main.window", "Room4Main.brokenWindow",
          "Room4Store.shelf"});
    // Cleared so that the exact list below covers this one tap. The order matters too: the use is
    // logged first, then the radio disappears, then it enters the inventory.
    messages.clear();
    play({"Room4Shelf.radio"});
    EXPECT_FALSE(shown("Room4Shelf.radio"));
    EXPECT_FALSE(shown("Room4Store.radio"));
    EXPECT_EQ(messages, (std::vector<std::string>{"Room4Shelf.radio.used.emptyHanded",
                                                  "Room4Shelf.radio.hide", "Inventory.add.radio"}));
}

TEST_F(Room4Test, TheFuseSwitchTakesATapWithAnyItemAndLeavesItSelected) {
    play(kToTheFuse);
    ASSERT_TRUE(shown("Room4Backroom.fuseOff"));
    EXPECT_FALSE(shown("Room4Counter.plug")) << "no socket to use before the power is on";

    // The radio is selected only to show that the switch pays no attention to it. The power must
    // reach the counter in another view, and the radio must stay selected.
    play({"Room4Items.radio", "Room4Backroom.fuseOff"});
    EXPECT_TRUE(shown("Room4Backroom.fuseBoxOn"));
    EXPECT_TRUE(shown("Room4Counter.plug"));
    EXPECT_TRUE(shown("Room4Counter.plugActive"));
    EXPECT_EQ(selected(), "radio");
    // Searched for in the whole log, because the switch's effects may add messages after this one.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Room4Backroom.fuseOff.used.radio"),
              messages.end());
}

TEST_F(Room4Test, TheSolvingTurnOpensTheRadioClosesTheLockAndLeavesTheDialsDead) {
    play(kToTheFuse);
    play({"Room4Backroom.fuseOff", "#back", "Room4Store.counter", "Room4Items.radio", "Room4Counter.plug",
          "Room4Counter.radioPlugged"});
    play(dialsBeforeTheSolvingTurn());
    // Shows that the radio is still locked after 16 turns, so the key can only come from the turn
    // that follows.
    ASSERT_FALSE(shown("Room4Counter.key2"));

    messages.clear();
    auto size = room->replay().size();
    play({"Room4RadioMinigame.lock3"});
    EXPECT_EQ(recordsSince(size), (std::vector<std::uint8_t>{6, 1}))
        << "one record; the scripted close writes none";
    // The dial moves from symbol 6 to 7 first, then the radio opens and the key appears, and the
    // lock view closes last.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Room4RadioMinigame.lock3.used.emptyHanded", "Combination.next",
                                        "Room4RadioMinigame.lock3_s6.hide",
                                        "Room4RadioMinigame.lock3_s7.show", "Room4Counter.radioOpen.show",
                                        "Room4Counter.key2.show", "SceneStack.pop.Room4RadioMinigame"}));
    EXPECT_EQ(room->sceneStack()->sceneNames().back(), "Room4Counter");

    // Opened again, the dials show the solution and a player's taps on them reach nothing.
    play({"Room4Counter.radioPlugged"});
    messages.clear();
    size = room->replay().size();
    // Real clicks are used because the dials must be out of reach of the hit test, which a direct
    // tap would pass by.
    for (const char* dial : {"Room4RadioMinigame.lock1", "Room4RadioMinigame.lock3"}) {
        auto point = ScreenTaps::pointOf(*room, dial);
        ASSERT_TRUE(point) << dial;
        platform.click(point->x, point->y);
        harness.settle();
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(room->replay().size(), size);
    // Dials start on symbol 1, so 8, 3 and 6 turns leave them on 9, 4 and 7, and the clicks must
    // not have moved them.
    EXPECT_TRUE(shown("Room4RadioMinigame.lock1_s9"));
    EXPECT_TRUE(shown("Room4RadioMinigame.lock2_s4"));
    EXPECT_TRUE(shown("Room4RadioMinigame.lock3_s7"));
}

} // namespace
