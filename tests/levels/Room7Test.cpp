/*
 * Covers room 7 from the sliding lock through gathering and rigging the boat to the exit, with the
 * map and replays on the side. SetUp starts a fresh room for each test, and the helpers read that
 * one room. kOpenTheHut must be played before kGatherEverything, since the solved lock is what
 * opens the way to the cottage; the second list ends at the boat. The last test pins the document
 * order and slider layout that stored replays and the lock rely on.
 */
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

// Each slider starts at s2, and a tap moves it one state on, from s3 round to s1. Two taps on
// lock1 therefore go 2, 3, 1, and one tap on lock2 gives 3. Slider 4 is not tapped because s2 is
// already its solution. The last tap solves the lock and closes its view, so the next list can
// begin in the main view.
const std::vector<std::string> kOpenTheHut = {"Room7Main.moveLock", "Room7Lock.lock1", "Room7Lock.lock1",
                                              "Room7Lock.lock2",    "Room7Lock.lock3", "Room7Lock.lock3",
                                              "Room7Lock.lock5"};
// The shovel is needed at digSpot before the hook can be used, and hook and string must be joined
// before the cloth can be reached. Oar, bottle, flag and cloth are still in hand at the end. The
// bottle is picked up but not tapped in the inventory, because that would open the map.
const std::vector<std::string> kGatherEverything = {"Room7Main.moveCottage",
                                                    "Room7Hut.oar",
                                                    "Room7Hut.string",
                                                    "Room7Hut.shovel",
                                                    "#back",
                                                    "Room7Main.moveWater",
                                                    "Room7Water.flag",
                                                    "Room7Water.bottle",
                                                    "Room7Items.shovel",
                                                    "Room7Water.digSpot",
                                                    "Room7Items.hook",
                                                    "Room7Items.string",
                                                    "#back",
                                                    "Room7Items.hookOnString",
                                                    "Room7Main.cloth",
                                                    "Room7Main.moveBoat"};

class Room7Test : public LevelRoomTest {
  protected:
    void SetUp() override { room = start(7, {.inventory = true, .sceneStack = true}); }

    // Clears the messages after the steps, so a test that wants to see the messages of a tap must
    // send that tap through harness.tap instead.
    void play(const std::vector<std::string>& steps) {
        ASSERT_TRUE(harness.play(*room, steps));
        messages.clear();
    }
    bool shown(const std::string& object) const { return ReplayHarness::find(*room, object)->enabled(); }
    // Gives "-" when nothing is selected, so a test can compare it without a null check.
    std::string selected() const {
        auto item = room->inventory()->selectedItem();
        return item ? item->name() : "-";
    }
    std::vector<std::string> inventory() const {
        std::vector<std::string> names;
        for (const auto& item : room->inventory()->items())
            names.push_back(item->name());
        return names;
    }

    RoomPtr room;
};

// The boat carries three bindings; a tap is still one input, so one record, while each binding says its
// "used" message and sees what the one before it did.
TEST_F(Room7Test, ATapOnTheBoatIsOneRecordAndThreeUsedMessages) {
    play(kOpenTheHut);
    play(kGatherEverything);
    play({"Room7Items.flag"});
    // A copy of the replay, whose size marks where the record of the next tap begins.
    const auto before = room->replay();
    harness.tap(*room, "Room7Boat.boat");
    harness.settle();

    const std::vector<std::uint8_t> record = {room->replay().begin() + before.size(), room->replay().end()};
    EXPECT_EQ(record, (std::vector<std::uint8_t>{4, 6}));
    // The first binding fits the flag and uses it up, so the two after it find nothing selected.
    // The cloth stays unfitted although the flag is now in place, because it was not the selected
    // item.
    EXPECT_EQ(used(), (std::vector<std::string>{"Room7Boat.boat.used.flag", "Room7Boat.boat.used.emptyHanded",
                                                "Room7Boat.boat.used.emptyHanded"}));
    EXPECT_TRUE(shown("Room7Boat.boatFlag"));
    EXPECT_TRUE(shown("Room7Main.boatFlag"));
    EXPECT_FALSE(shown("Room7Boat.boatCloth"));
    EXPECT_EQ(inventory(), (std::vector<std::string>{"oar", "bottle", "cloth"}));
}

TEST_F(Room7Test, TheBoatTakesFlagThenSailThenOarAndKeepsAnItemItCannotUseYet) {
    play(kOpenTheHut);
    play(kGatherEverything);

    play({"Room7Items.cloth", "Room7Boat.boat"});
    EXPECT_EQ(selected(), "cloth") << "no sail before the flag";
    EXPECT_FALSE(shown("Room7Boat.boatCloth"));
    // Selecting the oar takes over from the refused cloth, which stays in the inventory for later.
    play({"Room7Items.oar", "Room7Boat.boat"});
    EXPECT_EQ(selected(), "oar") << "no leaving before the sail";
    EXPECT_EQ(finished, 0);

    play({"Room7Items.flag", "Room7Boat.boat", "Room7Items.cloth", "Room7Boat.boat"});
    EXPECT_TRUE(shown("Room7Boat.boatCloth"));
    EXPECT_TRUE(shown("Room7Main.boatCloth"));

    play({"Room7Items.oar"});
    harness.tap(*room, "Room7Boat.boat");
    // The first two bindings have nothing to do with the oar and leave it selected, so all three
    // messages name it. The third removes it before the room exits.
    const std::vector<std::string> expected = {"Room7Boat.boat.used.oar", "Room7Boat.boat.used.oar",
                                               "Room7Boat.boat.used.oar", "Inventory.remove.oar",
                                               "room.exit.roomFinished"};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(inventory(), std::vector<std::string>{"bottle"});
}

TEST_F(Room7Test, TheMapOpensOverTheTopViewAndGivesTheBottleBackAtTheBottom) {
    // The bottle is picked up before the flag so that its later move to the end of the list can be
    // seen.
    play({"Room7Main.moveWater", "Room7Water.bottle", "Room7Water.flag", "#back", "Room7Main.moveLock"});
    ASSERT_EQ(inventory(), (std::vector<std::string>{"bottle", "flag"}));

    play({"Room7Items.bottle"});
    EXPECT_EQ(room->sceneStack()->sceneNames(),
              (std::vector<std::string>{"Room7Main", "Room7Lock", "Room7Map"}));
    EXPECT_EQ(inventory(), std::vector<std::string>{"flag"});
    EXPECT_EQ(selected(), "-");

    // Stepping back closes only the map and returns to the lock, not to the main view. The bottle
    // is added again as a new entry, so the order changes from bottle, flag to flag, bottle.
    play({"#back"});
    EXPECT_EQ(room->sceneStack()->sceneNames(), (std::vector<std::string>{"Room7Main", "Room7Lock"}));
    EXPECT_EQ(inventory(), (std::vector<std::string>{"flag", "bottle"}));
}

TEST_F(Room7Test, TheSolvedLockClosesForGoodAndTheDoorLeadsIntoTheHut) {
    // Everything except the final tap on lock5, so the state just before the solution can be
    // checked.
    play({"Room7Main.moveLock", "Room7Lock.lock1", "Room7Lock.lock1", "Room7Lock.lock2", "Room7Lock.lock3",
          "Room7Lock.lock3"});
    EXPECT_TRUE(shown("Room7Lock.lock1_s1"));
    EXPECT_TRUE(shown("Room7Lock.lock2_s3"));
    EXPECT_TRUE(shown("Room7Lock.lock4_s2"));
    EXPECT_FALSE(shown("Room7Main.cottageDoor"));

    play({"Room7Lock.lock5"});
    EXPECT_EQ(room->sceneStack()->sceneNames(), std::vector<std::string>{"Room7Main"});
    EXPECT_FALSE(shown("Room7Main.moveLock"));
    EXPECT_TRUE(shown("Room7Main.moveCottage"));
    EXPECT_TRUE(shown("Room7Main.cottageDoor"));

    // The lock view is already closed, but the tap reaches the slider by name, which shows that
    // the solved lock itself refuses to move. Without that it would go on from s3 to s1.
    play({"Room7Lock.lock5"});
    EXPECT_TRUE(shown("Room7Lock.lock5_s3")) << "a solved slider stays where it is";
    const auto before = room->replay().size();
    play({"Room7Main.moveLock"});
    EXPECT_EQ(room->replay().size(), before) << "the lock spot takes no more taps";
    play({"Room7Main.moveCottage"});
    EXPECT_EQ(room->sceneStack()->sceneNames(), (std::vector<std::string>{"Room7Main", "Room7Hut"}));
}

// Resuming after the flag is fitted: the replayed boat tap fits it again, its other bindings find
// nothing selected.
TEST_F(Room7Test, AResumedRoomAfterRiggingTheFlagIsTheSameRoom) {
    std::vector<std::string> steps = kOpenTheHut;
    steps.insert(steps.end(), kGatherEverything.begin(), kGatherEverything.end());
    steps.insert(steps.end(), {"Room7Boat.diamond", "Room7Items.flag", "Room7Boat.boat"});
    auto trip = harness.roundTrip([] { return LevelRooms::bare(7); }, steps);
    EXPECT_EQ(trip.replayedDigest, trip.liveDigest);
    // Equal digests would also result if the flag were missing from both rooms, so the fitted flag
    // is checked by itself.
    EXPECT_TRUE(ReplayHarness::find(*trip.replayed, "Room7Main.boatFlag")->enabled());
}

// Replays name objects by document and index, and the lock reads its start and target from the layout.
TEST_F(Room7Test, DocumentsKeepTheirObjectOrderAndEverySliderOneStartAndOneSolution) {
    // The order of the entries matters as much as the counts: inserting, removing or moving an
    // object shifts the indexes after it, and stored replays would then point at other objects.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"Room7Items", 9}, {"Room7Main", 13}, {"Room7Boat", 7}, {"Room7Hut", 8},
        {"Room7Lock", 27}, {"Room7Map", 1},   {"Room7Water", 8}};
    // Must stop the test on a mismatch, because the loop below indexes scenes by the expected
    // count.
    ASSERT_EQ(room->scenes().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(room->scenes()[k]->name(), expected[k].first);
        EXPECT_EQ(room->scenes()[k]->allObjects().size(), expected[k].second) << expected[k].first;
    }
    // Equal counts would not reveal two swapped objects, so a few positions are fixed as well; the
    // boat's 6 is also the second byte of its record in the first test.
    EXPECT_EQ(ReplayHarness::find(*room, "Room7Boat.boat")->index(), 6);
    EXPECT_EQ(ReplayHarness::find(*room, "Room7Lock.lock5_s3")->index(), 3);
    EXPECT_EQ(ReplayHarness::find(*room, "Room7Lock.lock1_s1")->index(), 25);
    EXPECT_EQ(ReplayHarness::find(*room, "Room7Water.digSpot")->index(), 7);

    // Adds up the shown and the correct states of each slider, so both none and more than one are
    // caught.
    for (int slider = 1; slider <= 5; ++slider) {
        int shownCount = 0, correctCount = 0;
        for (int s = 1; s <= 3; ++s) {
            auto state = ReplayHarness::find(*room, "Room7Lock.lock" + std::to_string(slider) + "_s" +
                                                        std::to_string(s));
            shownCount += state->enabled();
            correctCount += state->isCorrect();
        }
        EXPECT_EQ(shownCount, 1) << slider;
        EXPECT_EQ(correctCount, 1) << slider;
        EXPECT_TRUE(shown("Room7Lock.lock" + std::to_string(slider) + "_s2"))
            << "every slider starts in the middle";
    }
}

} // namespace
