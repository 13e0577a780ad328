/*
 * Wires a level with two threads that meet at the locks and the door. In one, ice from the fridge
 * is melted in a bowl on the heated radiator, and the water floats a key up in the sink, which
 * opens the way out. In the other, a page from the book is laid on the x-ray light, whose screws
 * and broken tape must be dealt with first, and traced with the pen. The paper's state follows the
 * lamp, so the order of repair and paper does not matter.
 */
#include "game/levels/Room9.h"

#include "documents/Room9/Room9Book.h"
#include "documents/Room9/Room9Cabinets.h"
#include "documents/Room9/Room9Items.h"
#include "documents/Room9/Room9Main.h"
#include "documents/Room9/Room9Paper.h"
#include "documents/Room9/Room9Radiator.h"
#include "documents/Room9/Room9Sink.h"
#include "documents/Room9/Room9Table.h"
#include "documents/Room9/Room9Xray.h"
#include "documents/Room9/Room9Zoom.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom9.h"

#include <memory>

namespace velmora {

Room9::Room9(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom9>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room9Items>();
    auto main = createScene<Room9Main>();
    auto book = createScene<Room9Book>();
    auto cabinets = createScene<Room9Cabinets>();
    auto paper = createScene<Room9Paper>();
    auto radiator = createScene<Room9Radiator>();
    auto sink = createScene<Room9Sink>();
    auto table = createScene<Room9Table>();
    auto xray = createScene<Room9Xray>();
    auto zoom = createScene<Room9Zoom>();

    actionShowZoom(items->book, book);
    actionShowZoom(items->paperLight, paper);
    actionCombination(items->ice, items->bowl, items->icebowl);

    actionMove(main->sink, sink);
    actionMove(main->radiator, radiator);
    actionMove(main->cabinets, cabinets);
    actionMove(main->xray, xray);
    actionMove(main->table, table);

    // The page comes out of a zoomed inventory item, so taking it also closes the zoom and drops
    // the book.
    actionTake(book->paper, items->paperBlur, {},
               actionMultiple({actionPopScene(), actionRemoveItem(items->book)}));

    actionDiamond(8, cabinets->diamond);
    actionTake(cabinets->screwdriver, items->screwdriver);
    actionTake(cabinets->book, items->book);
    actionMove(cabinets->zoom, zoom);

    actionTake(radiator->pen, items->pen);
    actionTake(radiator->tape, items->tape);
    // The bowl's place on the radiator is toggled in only by the heating, so the ice cannot be
    // melted on a cold radiator.
    actionFlip(radiator->usePliers, radiator->heated, predicateItem(items->pliers),
               actionToggle({radiator->putBowl}));
    // With no replacement object the place simply disappears, and the melted ice comes back as
    // items->bowlWater.
    actionFlip(radiator->putBowl, nullptr, predicateItem(items->icebowl), actionAddItem(items->bowlWater));
    actionFlip(radiator->key, radiator->openDoor, predicateItem(items->keyUp));
    actionExit(radiator->openDoor);

    actionFlip(sink->rust, sink->fillWater, predicateItem(items->acid));
    // The water swaps the key at the bottom for the one that can be reached. The acid has to clear
    // the rust first, because that flip is what brings up fillWater.
    actionFlip(sink->fillWater, sink->waterUp, predicateItem(items->bowlWater),
               actionToggle({sink->keyBottom, sink->keyUp}));
    actionTake(sink->keyUp, items->keyUp);

    actionCombinationLock(table->lockCollection, table->lockCollection_sCollection,
                          actionToggle({table->open, table->acid, table->openFridge}), "tableCombination");
    actionTake(table->acid, items->acid);
    actionFlip(table->openFridge, table->fridgeOpen, {}, actionToggle({table->ice}));
    actionTake(table->ice, items->ice);

    // Each screw comes out on its own; the last one out frees the plate.
    Flippables screws(xray->sCollection.begin(), xray->sCollection.end());
    // Each binding tests the full list of screws, so the screws may come out in any order: with
    // three of them, the first two removals still find one enabled and the third finds none. The
    // screwdriver is multi-use so that it lasts until then, and it goes with the last screw.
    for (const auto& screw : xray->sCollection) {
        actionFlip(screw, nullptr, predicateItemMultiUse(items->screwdriver),
                   actionMultiple(
                       {actionToggle({xray->plate, xray->putDuckTape}), actionRemoveItem(items->screwdriver)},
                       predicateMultiple(screws, &Room::predicateDisabled)));
    }
    // The tape turns the lamp on. If the page is already lying there it must change from paperBlur
    // to paperLight as well; without the guard, an empty plate would gain a page from the toggle.
    actionFlip(
        xray->putDuckTape, xray->tape, predicateItem(items->tape),
        actionMultiple({actionToggle({xray->light}), actionToggle({xray->paperBlur, xray->paperLight},
                                                                  predicateEnabled(xray->paperBlur))}));
    // This binding and the next spend the same item and differ only in the state of the lamp, so
    // just one of them can apply to a tap.
    actionFlip(xray->putPaper, xray->paperBlur,
               predicateAnd({predicateDisabled(xray->light), predicateItem(items->paperBlur)}));
    actionFlip(xray->putPaper, xray->paperLight,
               predicateAnd({predicateEnabled(xray->light), predicateItem(items->paperBlur)}));
    actionFlip(xray->paperBlur, xray->putPaper, {}, actionAddItem(items->paperBlur));
    // Without the pen, a tap gives the page back as items->paperBlur; with the pen, the take below
    // yields items->paperLight. The opposite predicates keep one tap from doing both.
    actionFlip(xray->paperLight, xray->putPaper, predicateNotItem(items->pen),
               actionAddItem(items->paperBlur));
    actionTake(xray->paperLight, items->paperLight, predicateItem(items->pen));

    actionCombinationLock(zoom->lockCollection, zoom->lockCollection_sCollection,
                          actionToggle({zoom->openCabinet, zoom->bowl, zoom->pliers}));
    actionTake(zoom->pliers, items->pliers);
    actionTake(zoom->bowl, items->bowl);

    startRoom(main);
}

} // namespace velmora
