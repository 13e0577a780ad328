/*
 * Runs SoftLockExplorer over small rooms built in code and checks its verdict, its counts and the
 * exact text of its failures. Each room class creates its scenes from the TestDocument subclasses
 * here and binds their objects in its constructor. The function template make wraps such a class
 * as a factory, and explore hands that factory to the explorer with common limits and prints the
 * figures. The expected counts and paths follow from the bindings and from the names of documents
 * and objects, so a change to either shifts them.
 */
#include "support/SoftLockExplorer.h"
#include "core/Configuration.h"
#include "engine/FixtureRoom.h"
#include "engine/TestDocument.h"
#include "game/GameSkin.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <utility>

#include <cstdio>

namespace velmora::test {
namespace {

// Holds the item a player carries, as opposed to the key lying in the scene. The failure texts
// tell the two apart by document: LockMain.key is the pick-up, LockItems.key the item in the
// column.
struct LockItems : TestDocument {
    explicit LockItems(IPackagePtr p) : TestDocument("LockItems", std::move(p)) {
        key = quad("key", 10, 12, 80, 60);
    }
    InteractiveSpritePtr key;
};

struct LockMain : TestDocument {
    explicit LockMain(IPackagePtr p) : TestDocument("LockMain", std::move(p)) {
        key = quad("key", 100, 300, 60, 40);
        chest = quad("chest", 300, 300, 120, 80);
        // The open states have the rectangle of the closed ones and start hidden, so a flip swaps
        // the two in place.
        chestOpen = quad("chestOpen", 300, 300, 120, 80, false);
        door = quad("door", 600, 100, 150, 300);
        doorOpen = quad("doorOpen", 600, 100, 150, 300, false);
    }
    InteractiveSpritePtr key, chest, chestOpen, door, doorOpen;
};

// One key for two locks: used on the chest first, it is gone before the door needs it.
class KeyUsedUpRoom : public Room {
  public:
    KeyUsedUpRoom() : Room(nullptr, 1) {
        auto items = createScene<LockItems>();
        auto main = createScene<LockMain>();
        actionTake(main->key, items->key);
        // The two flips branch from the state with the key held: chest open leads nowhere, door
        // open leads to the exit. Neither depends on the other, so only the shared item makes the
        // order matter.
        actionFlip(main->chest, main->chestOpen, predicateItem(items->key));
        actionFlip(main->door, main->doorOpen, predicateItem(items->key));
        actionExit(main->doorOpen);
        startRoom(main);
    }
};

struct LockView : TestDocument {
    explicit LockView(IPackagePtr p) : TestDocument("LockView", std::move(p)) {
        door = quad("door", 400, 200, 200, 300);
    }
    InteractiveSpritePtr door;
};

// The key is used up on the way into the lock's view: once the player backs out, it can't be entered again.
class OneWayInRoom : public Room {
  public:
    OneWayInRoom() : Room(nullptr, 1) {
        auto items = createScene<LockItems>();
        auto main = createScene<LockMain>();
        auto lock = createScene<LockView>();
        actionTake(main->key, items->key);
        actionMove(main->door, lock, predicateItem(items->key));
        // The exit is bound in the lock's view and nowhere else, so a player back in the main
        // scene without the key has no way to it.
        actionExit(lock->door);
        startRoom(main);
    }
};

struct DrawerMain : TestDocument {
    explicit DrawerMain(IPackagePtr p) : TestDocument("DrawerMain", std::move(p)) {
        key = quad("key", 100, 300, 60, 40);
        lamp = quad("lamp", 300, 100, 60, 60);
        lampOn = quad("lampOn", 300, 100, 60, 60, false);
        shut = quad("shut", 80, 360, 100, 40, false);
        door = quad("door", 600, 100, 150, 300);
        doorOpen = quad("doorOpen", 600, 100, 150, 300, false);
    }
    InteractiveSpritePtr key, lamp, lampOn, shut, door, doorOpen;
};

// The key lies in a drawer that can be shut once the lamp is on, and a shut drawer keeps the key. Taking
// a pick-up eagerly would hide this: once the key is held, shutting the drawer changes nothing.
class DrawerShutRoom : public Room {
  public:
    DrawerShutRoom() : Room(nullptr, 1) {
        auto items = createScene<LockItems>();
        auto main = createScene<DrawerMain>();
        actionTake(main->key, items->key);
        // The shut object starts hidden, and the lamp's toggle is what brings it up, so the drawer
        // can't be shut as the first move.
        actionFlip(main->lamp, main->lampOn, {}, actionToggle({main->shut}));
        // No object takes the place of shut; the flip matters for disabling the key. No binding in
        // this room enables the key again, so shutting the drawer before the pick-up loses it for
        // good.
        actionFlip(main->shut, nullptr, {}, actionDisable({main->key}));
        actionFlip(main->door, main->doorOpen, predicateItem(items->key));
        actionExit(main->doorOpen);
        startRoom(main);
    }
};

struct ManyItems : TestDocument {
    explicit ManyItems(IPackagePtr p) : TestDocument("ManyItems", std::move(p)) {
        for (int k = 1; k <= 8; ++k)
            items.push_back(quad("item" + std::to_string(k), 10, 12, 80, 60));
    }
    std::vector<InteractiveSpritePtr> items;
};

// Eight items held from the start: the column shows fewer.
class FullHandsRoom : public Room {
  public:
    FullHandsRoom() : Room(nullptr, 1) {
        auto items = createScene<ManyItems>();
        auto main = createScene<LockMain>();
        // The door is an exit without any condition, so the room can be left from its first state
        // and only the reach of the held items can make it fail.
        actionExit(main->door);
        startRoom(main);
        for (const auto& item : items->items)
            inventory()->addItem(item, false);
    }
};

// Serves two rooms: SwitchesRoom binds the off and on pairs and the door, UntruthfulRoom the lamp
// and the door.
struct Switches : TestDocument {
    explicit Switches(IPackagePtr p) : TestDocument("Switches", std::move(p)) {
        for (int k = 1; k <= 5; ++k) {
            // Switch k starts at x = 100 * k and is 60 wide, so switch 2 covers 200 to 260 and
            // switch 3 starts at 300. The rectangles never overlap, and each switch can be tapped
            // by itself.
            off.push_back(quad("off" + std::to_string(k), 100 * k, 100, 60, 60));
            on.push_back(quad("on" + std::to_string(k), 100 * k, 100, 60, 60, false));
        }
        door = quad("door", 600, 300, 150, 300);
        lamp = quad("lamp", 300, 400, 60, 60);
    }
    std::vector<InteractiveSpritePtr> off, on;
    InteractiveSpritePtr door, lamp;
};

// Five switches that touch nothing else, in any order: 32 states, of which only one order matters.
class SwitchesRoom : public Room {
  public:
    SwitchesRoom() : Room(nullptr, 1) {
        auto main = createScene<Switches>();
        for (std::size_t k = 0; k < main->off.size(); ++k)
            actionFlip(main->off[k], main->on[k]);
        actionExit(main->door);
        startRoom(main);
    }
};

// The lamp's callback says it changes nothing, but it shuts the door.
class UntruthfulRoom : public Room {
  public:
    UntruthfulRoom() : Room(nullptr, 1) {
        auto main = createScene<Switches>();
        // Held weakly, so the callback stored with the binding doesn't keep the door alive; it is
        // locked again at the time of the tap.
        std::weak_ptr<InteractiveSprite> door = main->door;
        // The empty list given to described is the callback's declaration of what it changes. The
        // call to changeEnabledState goes past that declaration, and the mismatch is what the
        // explorer has to report.
        actionFlip(main->lamp, nullptr, {}, described<void>({}, [this, door] {
                       if (auto d = door.lock()) changeEnabledState(*d, false);
                   }));
        actionExit(main->door);
        startRoom(main);
    }
};

// Returns a factory that builds a new room at each call, so no state carries over from one room to
// the next. The arguments are captured by value and can be used again: make<FixtureRoom>(nullptr,
// 1) constructs the room with (nullptr, 1) every time.
template <class R, class... Args> SoftLockExplorer::MakeRoom make(Args... args) {
    return [args...] { return std::make_shared<R>(args...); };
}

SoftLockExplorer::Result explore(const SoftLockExplorer::MakeRoom& make, const char* name, int workers = 1,
                                 bool fold = true) {
    TestPlatform platform;
    // The desktop keeps no area for ads, so the column's cells lie as the player sees them.
    const bool adArea = std::exchange(Configuration::reserveAdArea, false);
    // At most 500 states and 60 seconds, then the number of worker processes and whether
    // independent moves are folded. A room that needs more than either bound fails instead of
    // passing half explored.
    SoftLockExplorer explorer(platform, make, {500, 60, workers, fold});
    // Both window sizes are tried for cells that can't be tapped, and the failure text names the
    // size, as in "at 1136 x 720". The skin comes from a factory as the rooms do.
    explorer.checkInventoryAt({{1136, 720}, {1024, 768}}, [] { return std::make_shared<GameSkin>(); });
    auto result = explorer.run();
    std::printf("%s: %d states, %d moves, %d taps, %d rebuilds in %.2f s\n", name, result.states,
                result.moves, result.taps, result.rebuilds, result.seconds);
    // The flag is global and outlives this call, so the value that exchange returned goes back;
    // tests run later in the process would otherwise start with it off.
    Configuration::reserveAdArea = adArea;
    return result;
}

TEST(SoftLockExplorer, FindsTheKeyUsedUpOnTheWrongLockAndPrintsTheWayThere) {
    const auto result = explore(make<KeyUsedUpRoom>(), "key used up");
    ASSERT_FALSE(result.passed);
    EXPECT_EQ(result.states, 4) << "start, key held, chest open, door open";
    // A numbered line is one move and can hold several taps: the second one selects the key in the
    // column and then taps the chest with it.
    EXPECT_EQ(result.failure, "1 of 4 states can no longer reach the exit; the nearest, after these moves:\n"
                              "  1. LockMain.key\n"
                              "  2. LockItems.key, LockMain.chest\n");
}

TEST(SoftLockExplorer, AViewLeftForGoodMustLeadOutOnItsOwn) {
    const auto result = explore(make<OneWayInRoom>(), "one way in");
    ASSERT_FALSE(result.passed);
    // The three states are the start, the key held and the lock entered. The last one still offers
    // the exit to a player who stays in the view, yet it counts as lost because going back closes
    // that way. The #back line shows this step and adds no fourth state.
    EXPECT_EQ(result.failure, "1 of 3 states can no longer reach the exit; the nearest, after these moves:\n"
                              "  1. LockMain.key\n"
                              "  2. LockItems.key, LockMain.door\n"
                              "  3. #back (then no way leads back)\n");
}

// The pick-up is not independent of the drawer that can shut on it; the lamp is, and goes first alone.
TEST(SoftLockExplorer, APickUpLostBeforeItIsTakenIsFound) {
    // Unfolded, the lamp and drawer have three stages (off, on, shut) and the key has three
    // (lying, held, used on the door), which makes 3 * 3 = 9 states. Only "shut with the key still
    // lying there" is lost. Folding cuts the count to 6 but has to keep that one, with the same
    // path for one worker and for three.
    for (auto [fold, states] : {std::pair{false, "9"}, std::pair{true, "6"}})
        for (int workers : {1, 3}) {
            const auto result = explore(make<DrawerShutRoom>(), "drawer shut", workers, fold);
            ASSERT_FALSE(result.passed);
            EXPECT_EQ(result.failure,
                      std::string("1 of ") + states +
                          " states can no longer reach the exit; the nearest, after these moves:\n"
                          "  1. DrawerMain.lamp\n"
                          "  2. DrawerMain.shut\n");
        }
}

// Five switches, each off or on, give 2 to the power of 5 = 32 states. Folded, a single order is
// followed, from none on to all five on, which gives 6 states with 5 steps between them.
TEST(SoftLockExplorer, IndependentMovesAreFollowedOneAtATime) {
    const auto all = explore(make<SwitchesRoom>(), "switches", 1, false);
    EXPECT_TRUE(all.passed) << all.failure;
    EXPECT_EQ(all.states, 32);
    for (int workers : {1, 3}) {
        const auto folded = explore(make<SwitchesRoom>(), "switches, folded", workers);
        EXPECT_TRUE(folded.passed) << folded.failure;
        EXPECT_EQ(folded.states, 6);
        EXPECT_EQ(folded.folded, 5);
    }
}

TEST(SoftLockExplorer, AChangeNoBindingDeclaresIsAFailure) {
    const auto result = explore(make<UntruthfulRoom>(), "untruthful");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.failure,
              "the tap Switches.lamp changed Switches.door, which no binding of it declares, after these "
              "moves:\n  1. Switches.lamp\n");
}

TEST(SoftLockExplorer, AnItemOutOfTheColumnsReachIsAFailure) {
    EXPECT_TRUE(explore(make<FullHandsRoom>(), "full hands").passed)
        << "smaller cells keep every item in reach";
    // A column whose cells start at its foot can't show them.
    const int offset = Configuration::itemStartOffset;
    Configuration::itemStartOffset = 690;
    const auto result = explore(make<FullHandsRoom>(), "full hands, cells at the foot");
    // Put back before the checks, so the global offset is right again whatever they find.
    Configuration::itemStartOffset = offset;
    EXPECT_FALSE(result.passed);
    // With a start position of 0, rfind can match only at the very beginning, so this tests a
    // prefix. The text stops before the item's number and leaves open which item is named first.
    EXPECT_EQ(result.failure.rfind("an item can't be tapped: at 1136 x 720 the cell of ManyItems.item", 0),
              0u)
        << result.failure;
}

// Worker processes number the states as one process does, so the same failure names the same path.
TEST(SoftLockExplorer, WorkersFindWhatOneProcessFinds) {
    // The return type of make is MakeRoom and not the lambda's own type, so both pairs have one
    // type and fit in one braced list.
    for (auto [room, name] :
         {std::pair{make<KeyUsedUpRoom>(), "key used up"}, std::pair{make<OneWayInRoom>(), "one way in"}}) {
        const auto alone = explore(room, name);
        const auto shared = explore(room, name, 3);
        EXPECT_EQ(shared.passed, alone.passed) << name;
        EXPECT_EQ(shared.states, alone.states) << name;
        EXPECT_EQ(shared.moves, alone.moves) << name;
        EXPECT_EQ(shared.failure, alone.failure) << name;
    }
}

// A few hundred states: run with the level explorers (ctest -L explore-FixtureRoom), not with the suite.
TEST(ExploreFixtures, TheEngineFixtureRoomCanAlwaysBeLeft) {
    const auto result = explore(make<FixtureRoom>(nullptr, 1), "fixture room");
    EXPECT_TRUE(result.passed) << result.failure;
    // A room with hardly any states would pass as well; the lower bound shows that the explorer
    // got some way into it.
    EXPECT_GT(result.states, 10);
    const auto shared = explore(make<FixtureRoom>(nullptr, 1), "fixture room, four workers", 4);
    EXPECT_TRUE(shared.passed) << shared.failure;
    EXPECT_EQ(shared.states, result.states);
    EXPECT_EQ(shared.moves, result.moves);
}

TEST(SoftLockExplorer, ABoundReachedIsAFailure) {
    // Each case makes one bound tight and leaves the other wide: 3 states within 60 seconds, 0.001
    // seconds for 5000 states, then 20 states shared by 3 workers. The fixture room has more
    // states than 3 or 20, so the state limit is sure to be met.
    for (auto [limits, expected] :
         {std::pair{SoftLockExplorer::Limits{3, 60}, "the state limit of 3 was reached"},
          std::pair{SoftLockExplorer::Limits{5000, 0.001}, "the time limit of 0.001 s was reached"},
          std::pair{SoftLockExplorer::Limits{20, 60, 3}, "the state limit of 20 was reached"}}) {
        TestPlatform platform;
        // Built directly, since explore would put its own limits in place of these.
        SoftLockExplorer explorer(platform, make<FixtureRoom>(nullptr, 1), limits);
        const auto result = explorer.run();
        EXPECT_FALSE(result.passed);
        EXPECT_EQ(result.failure.rfind(expected, 0), 0u) << result.failure;
    }
}

} // namespace
} // namespace velmora::test
