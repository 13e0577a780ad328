/*
 * Builds level 4 as one long chain from the broken window to the grill door. The store's counter
 * gives the first key and the crowbar, and the key opens the backroom. There the cart and the
 * crowbar clear the way to the fuse box, which powers the counter's plug. The radio from the shelf
 * is plugged in there, and its lock yields the second key for the exit.
 */
#include "game/levels/Room4.h"

#include "documents/Room4/Room4Backroom.h"
#include "documents/Room4/Room4Counter.h"
#include "documents/Room4/Room4Items.h"
#include "documents/Room4/Room4Main.h"
#include "documents/Room4/Room4RadioMinigame.h"
#include "documents/Room4/Room4Shelf.h"
#include "documents/Room4/Room4Store.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom4.h"

#include <memory>

namespace velmora {

Room4::Room4(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom4>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room4Items>();
    auto backroom = createScene<Room4Backroom>();
    auto counter = createScene<Room4Counter>();
    auto main = createScene<Room4Main>();
    auto radio = createScene<Room4RadioMinigame>();
    auto shelf = createScene<Room4Shelf>();
    auto store = createScene<Room4Store>();

    actionMove(main->brokenWindow, store);
    actionExit(main->exitDoor);
    actionTake(main->extinguisher, items->extinguisher);
    // The extinguisher is spent on the window, and brokenWindow then stays as the way into the
    // store.
    actionUse(main->window,
              actionMultiple({actionEnable({main->brokenWindow}), actionDisable({main->window})}),
              predicateItem(items->extinguisher));
    // Enable and disable are used here in place of a toggle, so the result does not depend on the
    // state the objects were in before.
    actionUse(main->doorGrillLocked,
              actionMultiple({actionDisable({main->doorGrillLocked}), actionEnable({main->exitDoor})}),
              predicateItem(items->key2));

    actionMove(store->counter, counter);
    actionMove(store->doorOpen, backroom);
    actionMove(store->shelf, shelf);
    actionUse(store->door, actionMultiple({actionEnable({store->doorOpen}), actionDisable({store->door})}),
              predicateItem(items->key1));

    actionMove(counter->radioPlugged, radio);
    actionTake(counter->crowbar, items->crowbar);
    actionTake(counter->key1, items->key1);
    actionTake(counter->key2, items->key2);
    // The plug is enabled from the backroom, so the radio can be picked up early but has nowhere
    // to go until the fuse is on.
    actionUse(counter->plug,
              actionMultiple({actionEnable({counter->radioPlugged}), actionDisable({counter->plug})}),
              predicateItem(items->radio));

    // Both toggled objects belong to the counter, so the pop returns the player to where key2 can
    // be taken.
    actionCombinationLock(
        radio->lockCollection, radio->lockCollection_sCollection,
        actionMultiple({actionToggle({counter->radioOpen, counter->key2}), actionPopScene()}));

    actionTake(backroom->cart, items->cart);
    // The boxes go in two stages with different items: the cart moves the stack, then the crowbar
    // opens the closed one, which uncovers the fuse box.
    actionUse(backroom->boxes,
              actionMultiple({actionDisable({backroom->boxes}), actionEnable({backroom->boxClosed})}),
              predicateItem(items->cart));
    actionUse(backroom->boxClosed,
              actionMultiple({actionDisable({backroom->boxClosed}),
                              actionEnable({backroom->fuseBoxOpened, backroom->fuseOff})}),
              predicateItem(items->crowbar));
    // The fuse needs no item, and it disables itself, so it is thrown once. Its effect reaches
    // into the counter scene, where it enables the plug.
    actionUse(backroom->fuseOff,
              actionMultiple({actionDisable({backroom->fuseOff}),
                              actionEnable({backroom->fuseBoxOn, counter->plug, counter->plugActive})}));

    actionTake(shelf->radio, items->radio);

    startRoom(main);
}

} // namespace velmora
