/*
 * Checks the third room's seeded cap puzzle and the two conditions that open the car door. The
 * seat test needs only a built room, while the door test plays shared step lists up to the engine
 * and then finishes engine and petrol in both orders.
 */
#include "game/levels/Room3.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// The dials start at 1, so a digit takes one tap fewer than its value: 4, 1, 7 and 3 taps for 5,
// 2, 8 and 4. The list ends in the engine view with the caps still to be sorted.
const std::vector<std::string> kToTheEngine = {
    "Room3Main.carTrunk", "Room3CarTrunk.trunkClosed", "Room3CarTrunk.trunkGap", "Room3CarTrunk.petrolTank",
    "Room3CarTrunk.distributor", "#back", "Room3Main.shopDoor", "Room3ShopDoor.lock",
    // 5 2 8 4, the chalk beside the workshop doors
    "Room3Lock.lock1", "Room3Lock.lock1", "Room3Lock.lock1", "Room3Lock.lock1", "Room3Lock.lock2",
    "Room3Lock.lock3", "Room3Lock.lock3", "Room3Lock.lock3", "Room3Lock.lock3", "Room3Lock.lock3",
    "Room3Lock.lock3", "Room3Lock.lock3", "Room3Lock.lock4", "Room3Lock.lock4", "Room3Lock.lock4",
    "Room3ShopDoor.carBattery", "#back", "Room3Main.car", "Room3Car.plugwires", "Room3Items.carBattery",
    "Room3Car.carBatteryPlace", "Room3Car.underHood", "Room3Items.distributor",
    "Room3UnderHood.distributorPlace", "Room3Items.plugwires", "Room3UnderHood.plugwiresPlace"};
// Two taps swap a pair of caps. From 1, 4, 2, 3 the first pair gives 1, 2, 4, 3 and the second
// gives 1, 2, 3, 4. The list depends on the seeded order checked below.
const std::vector<std::string> kCapsHome = {"Room3UnderHood.connector4", "Room3UnderHood.connector2",
                                            "Room3UnderHood.connector4", "Room3UnderHood.connector3"};
const std::vector<std::string> kPetrol = {"Room3Items.petrolTank", "Room3Car.petrolFill"};

class Room3Test : public LevelRoomTest {
  protected:
    RoomPtr start() { return LevelRoomTest::start(3); }
};

// The room seed deals the caps the same way in every build: cap 1 home, 4 on seat 2, 2 on 3, 3 on 4.
TEST_F(Room3Test, TheSeededCapsStartOnTheSameSeatsInEveryBuild) {
    const double seatX[] = {310, 400, 490, 580};
    // Seats count from 0 here, as indices into seatX.
    const std::pair<const char*, int> seats[] = {
        {"connector1", 0}, {"connector4", 1}, {"connector2", 2}, {"connector3", 3}};
    for (int build = 0; build < 2; ++build) {
        auto room = std::make_shared<Room3>(nullptr, 3);
        for (auto [name, seat] : seats) {
            auto cap = ReplayHarness::find(*room, std::string("Room3UnderHood.") + name);
            EXPECT_DOUBLE_EQ(cap->x(), seatX[seat]) << name;
            ASSERT_TRUE(cap->hitArea());
            // The hit area has to move with its cap and starts 40 to its left, so the cap at 310
            // has its area at 270.
            EXPECT_DOUBLE_EQ(cap->hitArea()->x(), seatX[seat] - 40) << name << "_area";
        }
        room->dispose();
    }
}

// The car door opens only with both the engine mended and the petrol poured, in either order.
TEST_F(Room3Test, TheDoorWaitsForTheLaterOfEngineAndPetrol) {
    for (bool petrolFirst : {false, true}) {
        SCOPED_TRACE(petrolFirst ? "petrol first" : "engine first");
        auto room = start();
        ASSERT_TRUE(harness.play(*room, kToTheEngine));
        EXPECT_EQ(room->sceneStack()->sceneNames().back(), "Room3UnderHood");
        if (petrolFirst) {
            // The petrol goes in from the car view, so the engine view is left and then entered
            // again.
            ASSERT_TRUE(harness.play(*room, {"#back"}));
            ASSERT_TRUE(harness.play(*room, kPetrol));
            EXPECT_FALSE(shown(*room, "Room3Car.doorExit"));
            ASSERT_TRUE(harness.play(*room, {"Room3Car.underHood"}));
        }
        ASSERT_TRUE(harness.play(*room, kCapsHome));
        EXPECT_EQ(room->sceneStack()->sceneNames().back(), "Room3Car") << "the mended engine closes its view";
        EXPECT_FALSE(shown(*room, "Room3Car.underHood"));
        // With the engine mended, the door shows exactly when the petrol was poured before it.
        EXPECT_EQ(shown(*room, "Room3Car.doorExit"), petrolFirst);
        if (!petrolFirst) {
            ASSERT_TRUE(harness.play(*room, kPetrol));
            EXPECT_TRUE(shown(*room, "Room3Car.doorExit"));
        }
        EXPECT_TRUE(shown(*room, "Room3UnderHood.diamond")) << "left behind, and the level still ends";
        platform.stage().removeChild(room.get());
        room->dispose();
    }
}

} // namespace
