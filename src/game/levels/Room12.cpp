/*
 * Builds level 12, in which two rotation puzzles open the way to further scenes and a sequence
 * lock yields the exit key. The lock piece from cont1 makes the first puzzle playable, and the
 * power cable has to join cont2 with cont3. That frees the batteries, which light the lamp, which
 * in turn uncovers the manifest with the order for the lock. Several bindings reach into other
 * scenes, so renaming or moving an object affects more than its own block.
 */
#include "game/levels/Room12.h"

#include "documents/Room12/Room12Cont1.h"
#include "documents/Room12/Room12Cont2.h"
#include "documents/Room12/Room12Cont3.h"
#include "documents/Room12/Room12Items.h"
#include "documents/Room12/Room12Main.h"
#include "documents/Room12/Room12Manifest.h"
#include "documents/Room12/Room12Puzzle1.h"
#include "documents/Room12/Room12Puzzle2.h"
#include "documents/Room12/Room12Puzzle3.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom12.h"

#include <memory>

namespace velmora {

Room12::Room12(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom12>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room12Items>();
    auto main = createScene<Room12Main>();
    auto cont1 = createScene<Room12Cont1>();
    auto cont2 = createScene<Room12Cont2>();
    auto cont3 = createScene<Room12Cont3>();
    auto manifest = createScene<Room12Manifest>();
    auto puzzle1 = createScene<Room12Puzzle1>();
    auto puzzle2 = createScene<Room12Puzzle2>();
    auto puzzle3 = createScene<Room12Puzzle3>();

    // The batteries come from cont2 and the unlit lamp from cont3; the lit one is used up in
    // cont1.
    actionCombination(items->batteries, items->lightOff, items->lightOn);
    actionShowZoom(items->manifest, manifest);

    actionMove(main->moveCont1, cont1);
    actionMove(main->moveCont2, cont2);
    actionMove(main->moveCont3, cont3);
    actionMove(main->movePuzzle1, puzzle1);
    actionMove(main->movePuzzle2, puzzle2);

    actionDiamond(11, cont1->diamond);
    actionTake(cont1->cable, items->powerCable);
    actionTake(cont1->piece, items->lockPiece);
    actionTake(cont1->manifest, items->manifest);
    actionFlip(cont1->dark, cont1->light, predicateItem(items->lightOn), actionToggle({cont1->manifest}));

    // The cable goes in at either end first; the plug and the socket each carry one flip per end, and
    // the flip that hides its dummy silences the other.
    actionTake(cont2->batteries, items->batteries);
    // Starting here spends powerCable and hands over female, which fits only the socket in cont3.
    // Starting at the socket hands over male instead, which fits only this plug.
    actionFlip(cont2->plug, cont2->cable, predicateItem(items->powerCable), actionAddItem(items->female));
    actionFlip(cont2->plug, cont2->light, predicateItem(items->male),
               actionMultiple({actionToggle({cont2->batteries, main->cable})}));

    actionMove(cont3->puzzle, puzzle3);
    actionTake(cont3->lightOff, items->lightOff);
    actionFlip(cont3->socket, cont3->cable, predicateItem(items->powerCable), actionAddItem(items->male));
    // cont2->light is toggled here because the plug was already flipped to its cable; in the other
    // order the plug's second flip shows the light itself, so its toggle list leaves it out.
    actionFlip(cont3->socket, cont3->cable, predicateItem(items->female),
               actionMultiple({actionToggle({cont2->batteries, cont2->light, main->cable})}));
    actionFlip(cont3->keySlot, cont3->exit, predicateItem(items->key));
    actionExit(cont3->exit);

    // Fitting the piece only hides the incomplete mark, and the rotation below tests for that
    // before it lets anything turn.
    actionFlip(puzzle1->incomplete, nullptr, predicateItem(items->lockPiece));
    actionRotationInteraction(
        puzzle1->hexCollection, 6, predicateDisabled(puzzle1->incomplete),
        actionMultiple({actionToggle({main->door2, main->movePuzzle1, main->moveCont2}), actionPopScene()}));
    // There is no pop, so the player stays in the scene and sees done, while main swaps the way
    // into this puzzle for the way into cont3.
    actionRotationInteraction(puzzle2->part_sliceCollection, 4, {},
                              actionToggle({main->door3, main->movePuzzle2, main->moveCont3, puzzle2->done}));

    // The key can be taken once the sequence lock below toggles it in along with the lid. The lock
    // counts buttons from zero, so each entry is the manifest's number less one: 7 becomes 6, 1
    // becomes 0. The manifest skips 4, so button 3 is not part of the sequence.
    actionTake(puzzle3->key, items->key);
    // The order the manifest lists: 7 1 5 9 3 8 2 6.
    actionSequenceLock(puzzle3->buttonCollection, {6, 0, 4, 8, 2, 7, 1, 5},
                       actionToggle({puzzle3->lid, puzzle3->key}), {}, puzzle3->blinkCollection, 1, false);

    startRoom(main);
}

} // namespace velmora
