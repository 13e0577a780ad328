/*
 * Builds level 14 around the table, whose books yield the exit key once two missing pieces are
 * back. One piece lies in the drawer behind the plate puzzle, the other behind the ring puzzle in
 * the picture. The lamp found at the exit uncovers a solution on the table, and the viewer, mended
 * with a lens, opens a hint. The table's objects record how far the player has come, and bindings
 * in other scenes change them.
 */
#include "game/levels/Room14.h"

#include "documents/Room14/Room14Books.h"
#include "documents/Room14/Room14Drawer.h"
#include "documents/Room14/Room14Exit.h"
#include "documents/Room14/Room14Floor.h"
#include "documents/Room14/Room14Hint.h"
#include "documents/Room14/Room14InsideDrawer.h"
#include "documents/Room14/Room14Items.h"
#include "documents/Room14/Room14Main.h"
#include "documents/Room14/Room14Pic.h"
#include "documents/Room14/Room14Rug.h"
#include "documents/Room14/Room14Sink.h"
#include "documents/Room14/Room14Table.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom14.h"

#include <memory>

namespace velmora {

Room14::Room14(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom14>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room14Items>();
    auto main = createScene<Room14Main>();
    auto drawer = createScene<Room14Drawer>();
    auto floor = createScene<Room14Floor>();
    auto hint = createScene<Room14Hint>();
    auto insideDrawer = createScene<Room14InsideDrawer>();
    auto pic = createScene<Room14Pic>();
    auto rug = createScene<Room14Rug>();
    auto books = createScene<Room14Books>();
    auto sink = createScene<Room14Sink>();
    auto table = createScene<Room14Table>();
    auto exit = createScene<Room14Exit>();

    // The broken viewer lies under the floor and the lens inside the drawer, so two separate
    // puzzles have to be solved before the hint can be opened.
    actionCombination(items->viewerBroken, items->lens, items->viewer);
    actionShowZoom(items->viewer, hint);

    actionMove(main->rug, rug);
    actionMove(main->sink, sink);
    actionMove(main->table, table);
    actionMove(main->exit, exit);

    // The table trades its closed drawer for the open one, so the next tap leads to insideDrawer
    // and no longer to the plates.
    actionSwapInteraction(
        drawer->plateCollection, drawer->platesMarker, {},
        actionMultiple({actionToggle({table->drawer, table->insideDrawer}), actionPopScene()}));

    actionRotationInteraction(floor->qCollection, 4, {}, actionToggle({floor->opened, floor->viewerBroken}));
    actionTake(floor->viewerBroken, items->viewerBroken);

    // Taking the piece is what brings up the closed lid, so the lens can only be reached after it.
    actionTake(insideDrawer->piece2, items->piece2, {}, actionToggle({insideDrawer->lidClosed}));
    actionFlip(insideDrawer->lidClosed, insideDrawer->lidOpen, predicateItem(items->drawerThingy),
               actionToggle({insideDrawer->lens}));
    actionTake(insideDrawer->lens, items->lens);

    // One solve gives two unrelated things: the tool for the lid inside the drawer and the third
    // piece for the books.
    actionRotationInteraction(pic->ringCollection, 8, {},
                              actionToggle({pic->opened, pic->drawerThingy, pic->piece3}));
    actionTake(pic->drawerThingy, items->drawerThingy);
    actionTake(pic->piece3, items->piece3);

    actionMove(rug->floor, floor);
    // The flip uncovers rug->floor, the object that the move above is bound to.
    actionFlip(rug->rug, rug->floor);

    // The only way in is table->books, which wants piece2 and piece3 enabled, so toggling them
    // here turns both off. books is in the list as well, which shuts the puzzle once it is solved.
    actionSwapInteraction(
        books->pieceCollection, books->piecesMarker, {},
        actionMultiple({actionToggle({table->doorsOpen, table->key, table->books, table->newSymbols,
                                      table->oldSymbols, table->piece2, table->piece3}),
                        actionPopScene()}));

    actionMove(sink->pic, pic);
    actionDiamond(13, sink->diamond);

    actionMove(table->drawer, drawer);
    actionMove(table->insideDrawer, insideDrawer);
    // Three bindings on the books: the move runs first, so placing the second piece opens the row
    // only on the next tap.
    actionMove(table->books, books,
               predicateMultiple({table->piece2, table->piece3}, &Room::predicateEnabled));
    // Each piece has its own binding and item, so they can be placed in either order. With piece2
    // placed and piece3 not, the move above still refuses.
    actionUse(table->books, actionEnable({table->piece2}), predicateItem(items->piece2));
    actionUse(table->books, actionEnable({table->piece3}), predicateItem(items->piece3));
    // Nothing replaces the slot; placing the lamp toggles the darkness and the solution together.
    actionFlip(table->lampSlot, nullptr, predicateItem(items->lamp),
               actionToggle({table->dark, table->solution}));
    actionTake(table->key, items->key);

    actionExit(exit->exit);
    actionTake(exit->lamp, items->lamp);
    actionFlip(exit->door, exit->exit, predicateItem(items->key));

    startRoom(main);
}

} // namespace velmora
