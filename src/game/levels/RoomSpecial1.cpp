/*
 * Wires the largest chain of these levels, from a locked room to a rope out of the window. The
 * console opens the living room, which leads on to the bathroom, the wheelchair, the chess table
 * and the window. In the bathroom a red bulb and two filled tubs turn the black photos into
 * readable ones, and those show the figure's walk for the chess lock. The chess key gives the
 * sheets, which join the handcuffs to form the rope. Scenes share state by testing and toggling
 * each other's objects, so a renamed or moved object can matter far from its own view.
 */
#include "game/levels/RoomSpecial1.h"

#include "documents/RoomSpecial1/RoomSpecial1Bathroom.h"
#include "documents/RoomSpecial1/RoomSpecial1BathroomDoor.h"
#include "documents/RoomSpecial1/RoomSpecial1Chess.h"
#include "documents/RoomSpecial1/RoomSpecial1DrawerZoom.h"
#include "documents/RoomSpecial1/RoomSpecial1Handcuffs.h"
#include "documents/RoomSpecial1/RoomSpecial1HandcuffsHint.h"
#include "documents/RoomSpecial1/RoomSpecial1Items.h"
#include "documents/RoomSpecial1/RoomSpecial1LivingRoom.h"
#include "documents/RoomSpecial1/RoomSpecial1Main.h"
#include "documents/RoomSpecial1/RoomSpecial1Photos.h"
#include "documents/RoomSpecial1/RoomSpecial1Pipes.h"
#include "documents/RoomSpecial1/RoomSpecial1Screen.h"
#include "documents/RoomSpecial1/RoomSpecial1Solitary.h"
#include "documents/RoomSpecial1/RoomSpecial1Tap.h"
#include "documents/RoomSpecial1/RoomSpecial1Wheelchair.h"
#include "documents/RoomSpecial1/RoomSpecial1Window.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoomSpecial1.h"

#include <memory>

namespace velmora {

RoomSpecial1::RoomSpecial1(IPackagePtr packageBacking, int seed)
    : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoomSpecial1>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<RoomSpecial1Items>();
    auto main = createScene<RoomSpecial1Main>();
    auto window = createScene<RoomSpecial1Window>();
    auto wheelchair = createScene<RoomSpecial1Wheelchair>();
    auto tap = createScene<RoomSpecial1Tap>();
    auto solitary = createScene<RoomSpecial1Solitary>();
    auto screen = createScene<RoomSpecial1Screen>();
    auto pipes = createScene<RoomSpecial1Pipes>();
    auto photos = createScene<RoomSpecial1Photos>();
    auto livingRoom = createScene<RoomSpecial1LivingRoom>();
    auto handcuffsHint = createScene<RoomSpecial1HandcuffsHint>();
    auto handcuffs = createScene<RoomSpecial1Handcuffs>();
    auto drawerZoom = createScene<RoomSpecial1DrawerZoom>();
    auto chess = createScene<RoomSpecial1Chess>();
    auto bathroomDoor = createScene<RoomSpecial1BathroomDoor>();
    auto bathroom = createScene<RoomSpecial1Bathroom>();

    actionCombination(items->batteries, items->remote, items->remoteWorking);
    // The drawer's rope object is picked up as items->sheets; items->rope exists only once these
    // are joined with the handcuffs.
    actionCombination(items->handcuffs, items->sheets, items->rope);
    actionShowZoom(items->paperHint, handcuffsHint);
    actionShowZoom(items->photos, photos);

    // The first tub fills once the drain is plugged, the tap fixed and the pipes mended, in any order.
    auto waterCheck = actionEnable(
        {tap->tub1water},
        predicateMultiple({tap->tapFixed, tap->drainPluged, bathroom->pipesFixed}, &Room::predicateEnabled));

    actionMove(main->drawer, drawerZoom);
    // The pin is needed to open this view but is not used up, so the player can leave the lock and
    // come back. The lock removes it when solved.
    actionMove(main->handcuffs, handcuffs, predicateItemMultiUse(items->pin));
    actionMove(main->roomDoor, screen);
    actionMove(main->doorOpen, livingRoom);
    actionTake(main->remote, items->remote);
    actionFlip(main->tvTurnOn, main->tvOn, predicateItem(items->remoteWorking));

    // The window opens only after the wheelchair has been moved, and the rope below only goes out
    // of an open window. wheelchairMoved is switched on from the wheelchair view.
    actionFlip(window->windowClosed, window->windowOpened, predicateEnabled(window->wheelchairMoved));
    // Here the plain bulb is used up and comes back red, ready for the bathroom socket.
    actionFlip(window->redColor, nullptr, predicateItem(items->bulb), actionAddItem(items->redBulb));
    actionFlip(window->putRope, window->rope,
               predicateAnd({predicateEnabled(window->windowOpened), predicateItem(items->rope)}));
    actionExit(window->rope);

    // The wheelchair passes through three states, one per tap after the wheel is fitted:
    // wheelchairPuzzle, wheelchairFixed, wheelchairFixed2. The last flip has its target in another
    // scene, so the chair leaves this view and turns up at the window.
    actionFlip(wheelchair->wheelchairPuzzle, wheelchair->wheelchairFixed, predicateItem(items->wheel));
    actionFlip(wheelchair->wheelchairFixed, wheelchair->wheelchairFixed2, {},
               actionToggle({wheelchair->wheelchairBroken}));
    actionFlip(wheelchair->wheelchairFixed2, window->wheelchairMoved, {},
               actionToggle({wheelchair->tabPart}));
    // The part is held back until wheelchairBroken is off, which happens on the second of those
    // flips. It becomes items->tap, the piece that repairs the tap.
    actionTake(wheelchair->tabPart, items->tap, predicateDisabled(wheelchair->wheelchairBroken));

    // Plugging the drain and fixing the tap both end with waterCheck, as the pipes puzzle does, so
    // whichever is done last finds all three conditions met.
    actionFlip(tap->drainPlug, tap->drainPluged, {}, waterCheck);
    actionFlip(tap->tap, tap->tapFixed, predicateItem(items->tap), waterCheck);

    actionTake(solitary->hairclip, items->pin);
    actionCombinationLock(solitary->bCollection, solitary->bCollection_buttonCollection,
                          actionToggle({solitary->secretDrawer, solitary->paperHint, solitary->chessFigure}));
    actionTake(solitary->paperHint, items->paperHint);
    actionTake(solitary->chessFigure, items->chessFigure);

    // A correct entry replaces roomDoor with doorOpen in main. From then on the door leads to the
    // living room and the console is not reached again.
    actionConsoleInteraction(
        screen->keyCollection, screen->displayCollection_sCollection, nullptr, nullptr, nullptr,
        screen->wrongPass, nullptr, {},
        actionMultiple({actionPopScene(), actionToggle({main->doorOpen, main->roomDoor})}));

    // The toggle must stand before waterCheck in this list, because the check reads
    // bathroom->pipesFixed. In the other order, mending the pipes last would leave the tub dry.
    actionSwapInteraction(pipes->swap_sliceCollection, pipes->marker, {},
                          actionMultiple({actionToggle({bathroom->pipesFixed, bathroom->pipes}), waterCheck,
                                          actionPopScene()}));

    actionListLayers(photos->photoCollection, photos->nextPhoto);

    actionMove(livingRoom->wheelchairZoom, wheelchair);
    actionMove(livingRoom->chess, chess);
    actionMove(livingRoom->bath, bathroomDoor);
    // The photos are picked up undeveloped, as items->blackPhotos, and need both tubs before they
    // can be read.
    actionTake(livingRoom->board, items->blackPhotos, {}, actionToggle({livingRoom->photos}));
    actionMove(livingRoom->window, window);
    actionMove(livingRoom->solitery, solitary);

    // Pin and handcuffs change places in the inventory, and main->handcuffs is toggled off so that
    // the solved lock cannot be opened again.
    actionCombinationLock(handcuffs->lockCollection, handcuffs->lockCollection_lockCollection,
                          actionMultiple({actionPopScene(), actionRemoveItem(items->pin),
                                          actionAddItem(items->handcuffs), actionToggle({main->handcuffs})}),
                          "CombinationHandcuffs");

    actionTake(drawerZoom->bottle1, items->bottle1);
    actionFlip(drawerZoom->drawerOpen, drawerZoom->drawerOpened, {}, actionToggle({drawerZoom->batteries}));
    actionTake(drawerZoom->batteries, items->batteries);
    actionFlip(drawerZoom->key, drawerZoom->drawer2Opened, predicateItem(items->key2),
               actionToggle({drawerZoom->rope}));
    actionTake(drawerZoom->rope, items->sheets);

    // The figure's walk drawn on the first photo: squares 2, 5, 9, 11, 7.
    actionSequenceLock(
        chess->buttonCollection, {1, 4, 8, 10, 6},
        actionMultiple({actionToggle({chess->tableDoors, chess->key}), actionRemoveItem(items->chessFigure)}),
        predicateItemMultiUse(items->chessFigure), chess->chessFigureCollection, 1, true);
    // This key, items->key2, opens the second drawer in drawerZoom, where the sheets are.
    actionTake(chess->key, items->key2);

    actionTake(bathroomDoor->wheelchairPart, items->wheel);
    actionFlip(bathroomDoor->firstAidPickup, bathroomDoor->firstAidOpened, {},
               actionToggle({bathroomDoor->bottle2}));
    actionTake(bathroomDoor->bottle2, items->bottle2);
    actionMove(bathroomDoor->bathDoorOpened, bathroom);

    // Taking the bulb shows the empty socket, which accepts only the red bulb. That flip brings
    // lightBulb back and turns redLight on, and the predicate here then keeps the bulb in place,
    // so the red light cannot be lost before the photos are done.
    actionTake(bathroom->lightBulb, items->bulb, predicateDisabled(bathroom->redLight),
               actionToggle({bathroom->putBulbBack}));
    actionFlip(bathroom->putBulbBack, bathroom->lightBulb, predicateItem(items->redBulb),
               actionToggle({bathroom->redLight, bathroom->redLightHint}));
    actionMove(bathroom->pipes, pipes);
    actionMove(bathroom->tab, tap);
    actionFlip(bathroom->tub1, bathroom->tub1Fluid,
               predicateAnd({predicateEnabled(bathroom->tub1water), predicateItem(items->bottle1)}));
    actionFlip(bathroom->tub2, bathroom->tub2Fluid, predicateItem(items->bottle2));
    // The tubs must be used in this order: the first turns blackPhotos into blackPhotosFluid1, the
    // only form the second accepts. Both steps need the red light, so photos brought in earlier
    // are refused and kept.
    actionUse(bathroom->tub1Fluid, actionAddItem(items->blackPhotosFluid1),
              predicateAnd({predicateEnabled(bathroom->redLight), predicateItem(items->blackPhotos)}));
    actionUse(bathroom->tub2Fluid, actionAddItem(items->photos),
              predicateAnd({predicateEnabled(bathroom->redLight), predicateItem(items->blackPhotosFluid1)}));

    startRoom(main);
}

} // namespace velmora
