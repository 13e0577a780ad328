/*
 * Plays room 5 through scripted taps and checks that its strongbox can be reached again after an
 * early exit and that its machine refuses items offered too soon. The two step lists share the
 * route: kOpenTheStrongbox starts in the main view and ends at the open lock, kGatherTheRest
 * starts in the car view and ends in the tent. Between them each test takes things from the
 * strongbox and steps back to the car view. One test resumes from a stored replay, the other
 * counts messages and replay bytes.
 */
#include "escapes/GameplayEvent.h"
#include "escapes/Inventory.h"
#include "escapes/SceneStack.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// pine, fish, moon, star: the note on the tent's table
const std::vector<std::string> kOpenTheStrongbox = {
    "Room5Main.car",   "Room5Car.lockClosed", "Room5Lock.lock1", "Room5Lock.lock1",
    "Room5Lock.lock2", "Room5Lock.lock2",     "Room5Lock.lock2", "Room5Lock.lock3",
    "Room5Lock.lock4", "Room5Lock.lock4",     "Room5Lock.lock4", "Room5Lock.lock4"};

// The bottle must already be in hand, because it is filled at Room5Tree.treeWater and used later
// as waterBottle. Stick and wire join into wireStick, which with the rusty blade becomes the axe,
// and the axe is needed at the tree before the wood can be taken, so the order of the steps
// matters.
const std::vector<std::string> kGatherTheRest = {"Room5Car.belt",
                                                 "Room5Car.rustyBlade",
                                                 "#back",
                                                 "Room5Main.tree",
                                                 "Room5Tree.wire",
                                                 "#back",
                                                 "Room5Main.tent",
                                                 "Room5Tent.table",
                                                 "Room5Table.stick",
                                                 "#back",
                                                 "#back",
                                                 "Room5Items.stick",
                                                 "Room5Items.wire",
                                                 "Room5Items.wireStick",
                                                 "Room5Items.rustyBlade",
                                                 "Room5Main.tree",
                                                 "Room5Items.axe",
                                                 "Room5Tree.tree",
                                                 "Room5Tree.wood",
                                                 "Room5Items.bottle",
                                                 "Room5Tree.treeWater",
                                                 "#back",
                                                 "Room5Main.tent"};

class Room5Test : public LevelRoomTest {
  protected:
    // ASSERT_TRUE returns only from this helper, so after a failed step the test body still runs
    // on and later checks may fail as a consequence.
    void play(Room& room, const std::vector<std::string>& steps) {
        ASSERT_TRUE(harness.playSettled(room, steps));
    }
    bool holds(const Room& room, const std::string& item) {
        for (const auto& i : room.inventory()->items())
            if (i->name() == item) return true;
        return false;
    }
};

// Leaving the lock view with the lighter still inside must not strand it: the strongbox stays open to
// the car view until both things are out. A stored play that left early (its taps are the same as an
// older build wrote) continues from where it was, and the whole play replays to the same room.
TEST_F(Room5Test, TheStrongboxStaysReachableUntilTheBottleAndTheLighterAreBothTaken) {
    auto early = start(5);
    play(*early, kOpenTheStrongbox);
    EXPECT_TRUE(shown(*early, "Room5Lock.unlocked"));
    play(*early, {"Room5Lock.bottle", "#back", "#back"});
    // Copied before the early room is finished, so that the second room can load it afterwards.
    const auto stored = early->replay();
    finish(early);

    auto room = start(5);
    room->loadFromReplay(stored);
    harness.settle();
    EXPECT_TRUE(shown(*room, "Room5Car.lockClosed")) << "the lighter is still in the box";
    // The stored taps include both steps back, so play goes on from the main view and has to enter
    // the car again.
    play(*room, {"Room5Main.car", "Room5Car.lockClosed"});
    EXPECT_EQ(room->sceneStack()->sceneNames().back(), "Room5Lock");
    EXPECT_TRUE(shown(*room, "Room5Lock.lighter"));
    play(*room, {"Room5Lock.lighter"});
    EXPECT_FALSE(shown(*room, "Room5Car.lockClosed")) << "nothing is left in the box";

    play(*room, {"#back"});
    play(*room, kGatherTheRest);
    play(*room, {"Room5Items.wood", "Room5Tent.machine", "Room5Items.belt", "Room5Tent.machine",
                 "Room5Items.lighter", "Room5Tent.machine", "Room5Items.waterBottle", "Room5Tent.machine",
                 "Room5Tent.elevatorUp"});
    EXPECT_EQ(finished, 1);

    // This room holds the loaded taps as well as the new ones, so equal digests also cover the
    // seam between the two.
    const auto trip = harness.replayInto(room, [] { return LevelRooms::bare(5); });
    EXPECT_EQ(trip.replayedDigest, trip.liveDigest);
}

// The machine's four bindings run on every tap; each refused step keeps its item selected and in hand.
TEST_F(Room5Test, TheMachineRefusesTheLighterBeforeTheLogsAndTheWaterBeforeTheBelt) {
    auto room = start(5);
    play(*room, kOpenTheStrongbox);
    play(*room, {"Room5Lock.bottle", "Room5Lock.lighter", "#back"});
    play(*room, kGatherTheRest);

    std::vector<std::string> used;
    room->addEventListener(GameplayEvent::GAMEPLAY_CHANGE, [&](rt::Event& e) {
        const std::string& m = static_cast<GameplayEvent&>(e).message;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; messages from other objects are left out.
        if (m.rfind("Room5Tent.machine.used.", 0) == 0) used.push_back(m);
    });
    const auto before = room->replay().size();
    play(*room, {"Room5Items.lighter", "Room5Tent.machine"});
    // None of the four bindings takes the lighter, so each one still finds it selected and names
    // it. Had one taken it, a later message would no longer end in "lighter".
    EXPECT_EQ(used, std::vector<std::string>(4, "Room5Tent.machine.used.lighter"));
    EXPECT_EQ(room->replay().size(), before + 4)
        << "one record for the item and one for the machine, two bytes each";
    EXPECT_TRUE(holds(*room, "lighter"));
    EXPECT_EQ(room->inventory()->selectedItem()->name(), "lighter");
    EXPECT_FALSE(shown(*room, "Room5Tent.fire"));

    play(*room, {"Room5Items.wood", "Room5Tent.machine"});
    EXPECT_TRUE(shown(*room, "Room5Tent.wood"));
    EXPECT_FALSE(holds(*room, "wood"));
    play(*room, {"Room5Items.lighter", "Room5Tent.machine"});
    EXPECT_FALSE(shown(*room, "Room5Tent.wood")) << "the logs burn";
    EXPECT_TRUE(shown(*room, "Room5Tent.fire"));

    play(*room, {"Room5Items.waterBottle", "Room5Tent.machine"});
    EXPECT_TRUE(holds(*room, "waterBottle")) << "no belt on the flywheel yet";
    EXPECT_FALSE(shown(*room, "Room5Tent.elevatorUp"));
    // The belt goes on after the fire is lit here, while the other test fits it before lighting;
    // the machine accepts both orders, and the water comes last in each.
    play(*room, {"Room5Items.belt", "Room5Tent.machine", "Room5Items.waterBottle", "Room5Tent.machine"});
    EXPECT_FALSE(shown(*room, "Room5Tent.machine"));
    EXPECT_TRUE(shown(*room, "Room5Tent.elevatorUp"));
    EXPECT_TRUE(room->inventory()->items().empty());
}

} // namespace
