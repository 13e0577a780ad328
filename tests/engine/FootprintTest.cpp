/*
 * Checks the footprints that Room's binders record: what a click may read, write, need and open.
 * BoxRoom makes one binding of each kind in its constructor, and the first test looks them up by
 * trigger and compares them with the objects involved. The second test covers plain and described
 * callables without a room. Comparisons go through sets, so neither order nor repeats matter.
 */
#include "engine/TestDocument.h"
#include "escapes/Room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace velmora::test {
namespace {

// One item is taken, one is won from the chest and the third is made by combining those two.
struct BoxItems : TestDocument {
    explicit BoxItems(IPackagePtr p) : TestDocument("BoxItems", std::move(p)) {
        key = quad("key", 10, 12, 80, 60);
        coin = quad("coin", 10, 12, 80, 60);
        gem = quad("gem", 10, 12, 80, 60);
    }
    InteractiveSpritePtr key, coin, gem;
};

struct BoxMain : TestDocument {
    explicit BoxMain(IPackagePtr p) : TestDocument("BoxMain", std::move(p)) {
        key = quad("key", 100, 300, 60, 40);
        chest = quad("chest", 300, 300, 120, 80);
        chestOpen = quad("chestOpen", 300, 300, 120, 80, false);
        lamp = quad("lamp", 300, 100, 60, 60);
        door = quad("door", 600, 100, 150, 300);
    }
    InteractiveSpritePtr key, chest, chestOpen, lamp, door;
};

// The three quads share one rectangle: wheel takes the click, and wheelA and wheelB are the pair
// the lock is given for it.
struct BoxLock : TestDocument {
    explicit BoxLock(IPackagePtr p) : TestDocument("BoxLock", std::move(p)) {
        wheel = quad("wheel", 100, 100, 80, 80);
        wheelA = quad("wheelA", 100, 100, 80, 80);
        wheelB = quad("wheelB", 100, 100, 80, 80, false);
    }
    InteractiveSpritePtr wheel, wheelA, wheelB;
};

class BoxRoom : public Room {
  public:
    // The scenes come first because the binders read their members immediately. Each trigger gets
    // one binding, which the tests rely on when they expect a single entry.
    BoxRoom() : Room(nullptr, 1) {
        items = createScene<BoxItems>();
        main = createScene<BoxMain>();
        lock = createScene<BoxLock>();
        actionTake(main->key, items->key);
        actionFlip(main->chest, main->chestOpen,
                   predicateAnd({predicateItem(items->key), predicateEnabled(main->lamp)}),
                   actionMultiple({actionToggle({main->lamp}), actionAddItem(items->coin)}));
        actionMove(main->door, lock, predicateItemMultiUse(items->coin));
        actionCombination(items->key, items->coin, items->gem);
        actionUse(main->lamp, [] {});
        actionCombinationLock({lock->wheel}, {{lock->wheelA, lock->wheelB}}, actionDisable({main->door}));
        startRoom(main);
    }
    std::shared_ptr<BoxItems> items;
    std::shared_ptr<BoxMain> main;
    std::shared_ptr<BoxLock> lock;

    // Collects pointers to the room's own records, not copies, so the room has to outlive the
    // result.
    std::vector<const BindingFootprint*> on(const InteractiveSpritePtr& trigger) const {
        std::vector<const BindingFootprint*> out;
        for (const auto& b : bindingFootprints())
            if (b.trigger == trigger.get()) out.push_back(&b);
        return out;
    }
};

std::set<const void*> set(const std::vector<const void*>& list) {
    return {list.begin(), list.end()};
}
// Footprint::of turns an object into the pointer that footprints store, so expected lists can be
// written with the objects themselves.
std::set<const void*> set(std::initializer_list<InteractiveSpritePtr> list) {
    std::set<const void*> out;
    for (const auto& o : list)
        out.insert(Footprint::of(o));
    return out;
}

TEST(Footprint, BindersSayWhatTheyReadWriteAndNeed) {
    BoxRoom room;
    const auto& i = *room.items;
    const auto& m = *room.main;

    const auto take = room.on(m.key);
    ASSERT_EQ(take.size(), 1u);
    EXPECT_FALSE(take[0]->footprint.everything);
    // Taking writes two objects: the one in the scene and its counterpart in the inventory.
    EXPECT_EQ(set(take[0]->footprint.writes), set({m.key, i.key}));
    EXPECT_TRUE(take[0]->footprint.needs.empty());
    EXPECT_EQ(set(take[0]->footprint.items), set({i.key}));

    // The gate's item is used up and needed; the callbacks' changes add up.
    const auto flip = room.on(m.chest);
    ASSERT_EQ(flip.size(), 1u);
    // Five objects add up here: chest and chestOpen from the flip, the key used up by the gate,
    // and the lamp and coin from the two combined actions.
    EXPECT_EQ(set(flip[0]->footprint.writes), set({m.chest, m.chestOpen, i.key, m.lamp, i.coin}));
    // The lamp is also a condition of the flip, but only the item counts as needed.
    EXPECT_EQ(set(flip[0]->footprint.needs), set({i.key}));
    EXPECT_TRUE(flip[0]->footprint.readsHand);

    const auto move = room.on(m.door);
    ASSERT_EQ(move.size(), 1u);
    // A multi-use item stays in the inventory, so opening the lock scene changes nothing; the coin
    // appears under reads and needs instead.
    EXPECT_TRUE(move[0]->footprint.writes.empty());
    EXPECT_EQ(set(move[0]->footprint.reads), set({m.door, i.coin}));
    EXPECT_EQ(set(move[0]->footprint.needs), set({i.coin}));
    EXPECT_EQ(move[0]->footprint.opens, std::vector<std::string>{"BoxLock"});

    // Either item on the other is one combination.
    const auto onKey = room.on(i.key), onCoin = room.on(i.coin);
    ASSERT_EQ(onKey.size(), 1u);
    ASSERT_EQ(onCoin.size(), 1u);
    EXPECT_TRUE(onKey[0]->combination);
    // The combination is recorded under both items, and the common id marks the two records as
    // one. Each record needs the other item, not its own trigger.
    EXPECT_EQ(onKey[0]->id, onCoin[0]->id);
    EXPECT_EQ(set(onKey[0]->footprint.needs), set({i.coin}));
    EXPECT_EQ(set(onCoin[0]->footprint.needs), set({i.key}));
    EXPECT_EQ(set(onKey[0]->footprint.writes), set({i.key, i.coin, i.gem}));

    // Code that does not describe itself may do anything.
    const auto plain = room.on(m.lamp);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(plain[0]->footprint.everything);

    // A puzzle may change its parts and its markers, and what it runs when solved.
    const auto wheel = room.on(room.lock->wheel);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_FALSE(wheel[0]->footprint.everything);
    auto expected = set({room.lock->wheel, room.lock->wheelA, room.lock->wheelB, m.door});
    // The markers are no display object, so they can't go into the list above and are added by
    // hand.
    expected.insert(Footprint::markers());
    EXPECT_EQ(set(wheel[0]->footprint.writes), expected);
}

TEST(Footprint, PlainCallablesReadBackAsEverything) {
    EXPECT_TRUE(footprintOf(std::function<void()>([] {})).everything);
    // An empty function differs from an unknown one: it can't run, so it has no effects to assume.
    EXPECT_FALSE(footprintOf(std::function<void()>()).everything) << "no callback does nothing";
    Footprint f;
    // The address serves only as a distinct value to find again; nothing is read through it.
    f.write(&f);
    const auto d = footprintOf(described<bool>(f, [] { return true; }));
    EXPECT_EQ(d.writes, f.writes);
    EXPECT_EQ(d.reads, f.writes) << "what is written is read";
}

} // namespace
} // namespace velmora::test
