/*
 * Wires the shore level, whose goal is a boat fitted with flag, cloth and oar. The slider lock
 * opens the hut, which holds the oar, a string and the shovel. The shovel digs up the hook, and
 * hook and string together bring down the cloth. Progress on the boat is kept in the enabled state
 * of its parts, and the main view shows the same parts.
 */
#include "game/levels/Room7.h"

#include "documents/Room7/Room7Boat.h"
#include "documents/Room7/Room7Hut.h"
#include "documents/Room7/Room7Items.h"
#include "documents/Room7/Room7Lock.h"
#include "documents/Room7/Room7Main.h"
#include "documents/Room7/Room7Map.h"
#include "documents/Room7/Room7Water.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom7.h"

#include <memory>

namespace velmora {

Room7::Room7(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom7>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room7Items>();
    auto main = createScene<Room7Main>();
    auto boat = createScene<Room7Boat>();
    auto hut = createScene<Room7Hut>();
    auto lock = createScene<Room7Lock>();
    auto map = createScene<Room7Map>();
    auto water = createScene<Room7Water>();

    actionShowZoom(items->bottle, map);
    // The cloth in the main view yields only to this joined item, so both the hut and the dig spot
    // come before the sail.
    actionCombination(items->hook, items->string, items->hookOnString);
    actionTake(main->cloth, items->cloth, predicateItem(items->hookOnString));
    actionMove(main->moveBoat, boat);
    actionMove(main->moveCottage, hut);
    actionMove(main->moveLock, lock);
    actionMove(main->moveWater, water);
    actionDiamond(5, boat->diamond);
    // The boat is rigged in order: flag, then sail, then away with the oar. Each binding sees the one before.
    actionUse(boat->boat, actionToggle({boat->boatFlag, main->boatFlag}), predicateItem(items->flag));
    // The toggle covers the copy in main as well, so both views agree about the sail.
    actionUse(boat->boat, actionToggle({boat->boatCloth, main->boatCloth}),
              predicateAnd({predicateEnabled(boat->boatFlag), predicateItem(items->cloth)}));
    actionExit(boat->boat, predicateAnd({predicateEnabled(boat->boatCloth), predicateItem(items->oar)}));
    actionTake(hut->oar, items->oar);
    actionTake(hut->string, items->string);
    actionTake(hut->shovel, items->shovel);
    // Solving the lock swaps moveLock for moveCottage in main, and the pop returns the player
    // there, since the lock view has nothing left to do.
    actionCombinationLock(
        lock->lockCollection, lock->lockCollection_sCollection,
        actionMultiple(
            {actionToggle({main->moveLock, main->moveCottage, main->cottageDoor}), actionPopScene()}));
    actionTake(water->flag, items->flag);
    actionTake(water->bottle, items->bottle);
    // The hook goes straight into the inventory, so digHole needs no take binding of its own.
    actionFlip(water->digSpot, water->digHole, predicateItem(items->shovel), actionAddItem(items->hook));

    startRoom(main);
}

} // namespace velmora
