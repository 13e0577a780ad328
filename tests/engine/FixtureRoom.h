/*
 * Provides a small playable level for engine tests, with three documents that serve as inventory
 * items, main scene and drawer close-up. FixtureRoom's constructor creates the scenes, binds the
 * clicks and only then starts the room and queues two actor lines. Clicks change enabled states
 * and the inventory, or leave a record in public counters and lists that a test can read
 * afterwards.
 */
#pragma once
#include "engine/TestDocument.h"
#include "escapes/DiamondFoundEvent.h"
#include "escapes/Room.h"
#include "export/ExporterSupportSound.h"
#include "sounds/SoundsCommon.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// These are the inventory's pictures. Key, lamp and wick also exist as separate objects in the
// scenes, and taking one disables the scene object and adds the one here.
struct FixtureItems : TestDocument {
    explicit FixtureItems(IPackagePtr p) : TestDocument("FixtureItems", std::move(p)) {
        key = quad("key", 10, 12, 80, 60);
        lamp = quad("lamp", 10, 12, 80, 60);
        wick = quad("wick", 10, 12, 80, 60);
        litLamp = quad("litLamp", 10, 12, 80, 60);
    }
    InteractiveSpritePtr key, lamp, wick, litLamp;
};

struct FixtureMain : TestDocument {
    explicit FixtureMain(IPackagePtr p) : TestDocument("FixtureMain", std::move(p)) {
        background = quad("background", 0, 0, 860, 540, true, false);
        drawer = quad("drawer", 100, 300, 120, 80);
        lamp = quad("lamp", 400, 100, 40, 60);
        door = quad("door", 600, 100, 150, 300);
        // Covers the same rectangle as the door and is created with false; the door's handler
        // later enables it in the door's place.
        doorOpen = quad("doorOpen", 600, 100, 150, 300, false);
        bell = quad("bell", 300, 400, 40, 40);
        lever = quad("lever", 360, 400, 40, 40);
        diamond = quad("diamond", 50, 50, 30, 30);
        paint = quad("paint", 800, 10, 40, 40);
        // The drawer scene has a quad with the same name and rectangle, and shares it as well.
        share(paint);
    }
    InteractiveSpritePtr background, drawer, lamp, door, doorOpen, bell, lever, diamond, paint;
};

struct FixtureDrawer : TestDocument {
    explicit FixtureDrawer(IPackagePtr p) : TestDocument("FixtureDrawer", std::move(p)) {
        background = quad("background", 0, 0, 860, 540, true, false);
        key = quad("key", 200, 200, 60, 40);
        wick = quad("wick", 400, 200, 60, 40);
        paint = quad("paint", 800, 10, 40, 40);
        share(paint);
    }
    InteractiveSpritePtr background, key, wick, paint;
};

struct FixtureSounds : ExporterSupportSound {
    FixtureSounds() {
        defineSounds("FixtureMain.bell.used.$", {"Fixture_Bell"});
        // The key has the form of the inventory's change message, "Inventory.add." followed by the
        // item's name.
        defineSounds("Inventory.add.litLamp", {"Fixture_Flame"});
    }
};

// A small level script made of the engine's own calls: a move, takes, a combination, a door that needs
// the key, an exit, bound-many-times objects, a diamond and two actor lines waiting at the start.
class FixtureRoom : public Room {
  public:
    FixtureRoom(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
        setSoundHandlers({std::make_shared<FixtureSounds>(), std::make_shared<SoundsCommon>()});
        // The scenes must exist before the bindings below, which read their members at once.
        items = createScene<FixtureItems>();
        main = createScene<FixtureMain>();
        drawer = createScene<FixtureDrawer>();

        assignClickEvent(main->drawer, [this] {
            sceneStack()->push(drawer, false, ZoomRecord::makeCenteredRecord(160, 340, 3, 860, 540));
        });
        take(drawer->key, items->key);
        take(drawer->wick, items->wick);
        take(main->lamp, items->lamp);
        // The lit lamp has no scene object; it comes only from combining lamp and wick.
        inventory()->defineCombination(items->lamp, items->wick, items->litLamp, [this] { ++combined; });

        assignClickEvent(main->door, [this] {
            // Without the key selected a click changes nothing. With it, the key is used up and
            // the open door takes over, so leaving needs a second click.
            if (inventory()->selectedItem() != items->key) return;
            inventory()->removeItem(items->key);
            changeEnabledState(*main->door, false);
            changeEnabledState(*main->doorOpen, true);
        });
        assignClickEvent(main->doorOpen, [this] { finishRoom(); });

        // Three handlers on one object. Each holds its own copy of i, so bellRuns shows which ones
        // ran and in what order.
        for (int i = 0; i < 3; ++i)
            assignClickEvent(main->bell, [this, i] { bellRuns.push_back(i); });
        // The first of three handlers disables the lever. The other two record whether they still
        // run after that.
        assignClickEvent(main->lever, [this] {
            leverRuns.push_back(0);
            changeEnabledState(*main->lever, false);
        });
        assignClickEvent(main->lever, [this] { leverRuns.push_back(1); });
        assignClickEvent(main->lever, [this] { leverRuns.push_back(2); });

        assignClickEvent(main->diamond, [this] {
            changeEnabledState(*main->diamond, false);
            if (diamondFound) return;
            // Set before the event goes out, so the room reports its diamond at most once.
            diamondFound = true;
            DiamondFoundEvent found(0);
            dispatchEvent(found);
        });
        assignClickEvent(main->paint, [this] { changeEnabledState(*main->paint, false); });

        startRoom(main);
        actor()->deliverLine("first", true, [this] { ++linesDone; });
        actor()->deliverLine("second", true, [this] { ++linesDone; });
    }

    // What the level flow does for a diamond found in an earlier play.
    void markDiamondFound() {
        // Sounds are off only while the diamond is disabled. With the flag already set, a later
        // click raises no event.
        setSoundsDisabled(true);
        diamondFound = true;
        changeEnabledState(*main->diamond, false);
        setSoundsDisabled(false);
    }

    using Room::assignClickEvent;

    std::shared_ptr<FixtureItems> items;
    std::shared_ptr<FixtureMain> main;
    std::shared_ptr<FixtureDrawer> drawer;
    std::vector<int> bellRuns, leverRuns;
    int combined = 0;
    int linesDone = 0;
    bool diamondFound = false;

  private:
    // The handler outlives this call, so it copies both shared pointers instead of keeping the
    // references.
    void take(const InteractiveSpritePtr& target, const InteractiveSpritePtr& item) {
        assignClickEvent(target, [this, target, item] {
            changeEnabledState(*target, false);
            inventory()->addItem(item);
        });
    }
};

} // namespace velmora::test
