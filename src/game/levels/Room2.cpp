/*
 * Builds level 2, in which the safe holds the key to the door. The safe is reached through the
 * drawer, and its dial works only after the missing piece found at the door has been fitted. The
 * fuse gets the projector running, and the two handle parts make the handle that lowers the board.
 * These strands are wired independently and can be played in mixed order.
 */
#include "game/levels/Room2.h"

#include "documents/Room2/Room2Board.h"
#include "documents/Room2/Room2Door.h"
#include "documents/Room2/Room2Drawer.h"
#include "documents/Room2/Room2Items.h"
#include "documents/Room2/Room2Main.h"
#include "documents/Room2/Room2Projector.h"
#include "documents/Room2/Room2Safe.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom2.h"

#include <memory>

namespace velmora {

Room2::Room2(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom2>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room2Items>();
    auto main = createScene<Room2Main>();
    auto safe = createScene<Room2Safe>();
    auto projector = createScene<Room2Projector>();
    auto drawer = createScene<Room2Drawer>();
    auto door = createScene<Room2Door>();
    auto board = createScene<Room2Board>();

    // One part is at the door, the other in the drawer, where it appears only when the drawer is
    // opened.
    actionCombination(items->handlePart1, items->handlePart2, items->handleFinal);
    actionMove(main->drawer, drawer);
    actionMove(main->projector, projector);
    actionMove(main->door, door);
    actionMove(main->board, board);
    actionTake(main->fuse, items->fuse);
    actionFlip(safe->putMissingPiece, safe->missingPiece, predicateItem(items->missingPiece));
    // Until missingPiece is enabled the dial stays locked. There is no pop on success, since the
    // key appears in this same scene.
    actionCombinationLock(safe->rCollection, safe->rCollection_rCollection,
                          actionToggle({safe->open, safe->key}), "Combination",
                          predicateEnabled(safe->missingPiece));
    actionTake(safe->key, items->key);
    // The switch toggles nothing but the light, so it can be turned on and off at will. It checks
    // that the fuse is in place and spends no item.
    actionUse(projector->projectorSwitch, actionToggle({projector->Light}),
              predicateEnabled(projector->fusePlaced));
    actionFlip(projector->fusePlace, projector->fusePlaced, predicateItem(items->fuse));
    actionFlip(drawer->drawer, drawer->drawerOpened, {}, actionToggle({drawer->handlePart2}));
    actionTake(drawer->handlePart2, items->handlePart2);
    actionMove(drawer->safe, safe);
    actionTake(door->handlePart1, items->handlePart1);
    actionTake(door->missingPiece, items->missingPiece);
    actionFlip(door->key, door->doorOpen, predicateItem(items->key));
    actionExit(door->doorOpen);
    actionDiamond(1, door->diamond);
    actionFlip(board->handle, board->boardDown, predicateItem(items->handleFinal));

    startRoom(main);
}

} // namespace velmora
