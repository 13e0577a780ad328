/*
 * Builds level 13 as a run of three rooms, each opened by a puzzle in the one before. In the
 * first, gum and a stick fetch a key out of the rubble, and the key opens the chest for the
 * hairpin and the note. The second room has the memory game, the hose and the rock; the third has
 * the wires and the pipe for the hammer. The exit depends on both the rock and the wires, in
 * either order.
 */
#include "game/levels/Room13.h"

#include "documents/Room13/Room13Bag.h"
#include "documents/Room13/Room13Clue.h"
#include "documents/Room13/Room13HoseHint.h"
#include "documents/Room13/Room13Items.h"
#include "documents/Room13/Room13Lockpicking.h"
#include "documents/Room13/Room13Main.h"
#include "documents/Room13/Room13Memory.h"
#include "documents/Room13/Room13Room2.h"
#include "documents/Room13/Room13Room3.h"
#include "documents/Room13/Room13Rubble.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom13.h"

#include <memory>

namespace velmora {

Room13::Room13(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom13>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room13Items>();
    auto main = createScene<Room13Main>();
    auto bag = createScene<Room13Bag>();
    auto clue = createScene<Room13Clue>();
    auto hoseHint = createScene<Room13HoseHint>();
    auto lockpicking = createScene<Room13Lockpicking>();
    auto memory = createScene<Room13Memory>();
    auto room2 = createScene<Room13Room2>();
    auto room3 = createScene<Room13Room3>();
    auto rubble = createScene<Room13Rubble>();

    actionShowZoom(items->note, clue);
    actionCombination(items->gum, items->stick, items->stickyStick);
    // One combination gives two items: the hairpin as its result and the note through the extra
    // action. The note is what opens the clue.
    actionCombination(items->chest, items->key, items->hairpin, actionAddItem(items->note));
    actionCombination(items->pipe, items->hammerHead, items->hammer);
    actionMove(main->bag, bag);
    actionMove(main->rubble, rubble);
    // The hairpin is spent only once the pins are set, so backing out of the lock view leaves a way back in.
    actionMove(main->lock, lockpicking, predicateItemMultiUse(items->hairpin));
    actionMove(main->moveRoom2, room2);
    // The gum arrives along with the chest, so the bag is needed both for reaching the key and for
    // using it.
    actionTake(bag->bag, items->chest, {}, actionAddItem(items->gum));
    actionTake(hoseHint->hose, items->hose);
    // The lock view only checks for the hairpin on entry, so it has to be removed here by hand.
    // The note goes too, as its clue has no further use once main->lock is toggled away.
    actionCombinationLock(
        lockpicking->lockCollection, lockpicking->lockCollection_sCollection,
        actionMultiple({actionPopScene(), actionRemoveItem(items->note), actionRemoveItem(items->hairpin),
                        actionToggle({main->solved, main->moveRoom2, main->lock, main->rock})}));
    // Toggling room2->memory and room2->moveRoom3 together trades the way into this puzzle for the
    // way into the third room.
    actionMemory(memory->tileXCollection, memory->tileXCollection_sCollection, memory->tileYCollection,
                 memory->tileYCollection_sCollection,
                 actionMultiple({actionToggle({memory->red, memory->green, room2->memory, room2->moveRoom3,
                                               room2->sideDoor}),
                                 actionPopScene()}));
    actionMove(room2->moveHint, hoseHint);
    actionMove(room2->moveRoom3, room3);
    actionMove(room2->memory, memory);
    // The exit opens on whichever comes last: the broken rock or the finished wires.
    actionFlip(room2->rock, nullptr, predicateItem(items->hammer),
               actionToggle({room2->exit}, predicateEnabled(room3->puzzleSolved)));
    actionExit(room2->exit);
    actionTake(room3->pipe, items->pipe);
    actionDiamond(12, room3->diamond);
    // The hose need only be held while the wires are joined and is removed at the end, so leaving
    // halfway does not cost it. The exit is toggled just once: if the rock breaks first, it finds
    // puzzleSolved off and leaves the exit alone, and then the wires find the rock disabled and
    // toggle it. Without the two checks, the second toggle would undo the first.
    actionConnectionInteraction(
        room3->sourceCollection, room3->destinationCollection, room3->connectionCollection_cCollection,
        room3->marker, predicateInInventory(items->hose),
        actionMultiple({actionToggle({room3->puzzleSolved}), actionRemoveItem(items->hose),
                        actionToggle({room2->exit}, predicateDisabled(room2->rock))}));
    // The key needs the combined stick, whose plain half lies in this same scene while the gum
    // comes from the bag.
    actionTake(rubble->key, items->key, predicateItem(items->stickyStick));
    actionTake(rubble->stick, items->stick);
    actionTake(rubble->hammerHead, items->hammerHead);

    startRoom(main);
}

} // namespace velmora
