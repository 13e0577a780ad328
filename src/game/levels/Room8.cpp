/*
 * Wires a level in which water has to flow again before the flowers can be revived. Torch and
 * lighter light up the shed, which gives the bucket and the wrench; the shovel from the exit view
 * digs up the pipe at the table. The fountain's lock opens the pipes view, and solving the lock
 * there starts the water. The filled bucket then revives the flower bed, a hint for the button
 * sequence that uncovers the exit.
 */
#include "game/levels/Room8.h"

#include "documents/Room8/Room8Exit.h"
#include "documents/Room8/Room8Fountain.h"
#include "documents/Room8/Room8Items.h"
#include "documents/Room8/Room8Main.h"
#include "documents/Room8/Room8Note.h"
#include "documents/Room8/Room8Pipes.h"
#include "documents/Room8/Room8Right.h"
#include "documents/Room8/Room8Shed.h"
#include "documents/Room8/Room8Table.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom8.h"

#include <memory>

namespace velmora {

Room8::Room8(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom8>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room8Items>();
    auto main = createScene<Room8Main>();
    auto exit = createScene<Room8Exit>();
    auto fountain = createScene<Room8Fountain>();
    auto note = createScene<Room8Note>();
    auto pipes = createScene<Room8Pipes>();
    auto right = createScene<Room8Right>();
    auto shed = createScene<Room8Shed>();
    auto table = createScene<Room8Table>();

    actionCombination(items->torch, items->lighter, items->litTorch);
    actionShowZoom(items->digNote, note);

    actionMove(main->moveFountain, fountain);
    actionMove(main->moveTable, table);
    actionMove(main->moveRight, right);

    // This pair makes the note turn over on every tap, as each side flips to the other.
    actionFlip(note->back, note->front);
    actionFlip(note->front, note->back);

    actionDiamond(7, exit->diamond);
    actionExit(exit->exit);
    actionTake(exit->shovel, items->shovel);
    actionTake(exit->horseshoe, items->horseshoe1);
    // The gate's flowers, pressed in the order the note and the watered bed show them.
    actionSequenceLock(exit->buttonCollection, {2, 5, 0, 6, 3}, actionToggle({exit->exit}), {},
                       exit->blinkCollection, 1, false);

    actionMove(fountain->movePipes, pipes);
    actionUse(fountain->slot, actionToggle({fountain->horseshoe1}), predicateItem(items->horseshoe1),
              actionDisable({fountain->slot}, predicateDisabled(fountain->horseshoe2)));
    actionUse(fountain->slot, actionToggle({fountain->horseshoe2}), predicateItem(items->horseshoe2),
              actionDisable({fountain->slot}, predicateDisabled(fountain->horseshoe1)));
    // The lock stays dead while fountain->slot is enabled. Solving it toggles movePipes on, and
    // the lock in the pipes view toggles it off again.
    actionCombinationLock(fountain->lockCollection, fountain->lockCollection_sCollection,
                          actionToggle({fountain->pipes, fountain->movePipes, fountain->fountainLid}),
                          "HorseshoeCombination", predicateDisabled(fountain->slot));
    // The null action leaves the water as it is; the whole effect is the exchange of the empty
    // bucket for the full one.
    actionUse(fountain->water, nullptr, predicateItem(items->emptyBucket), actionAddItem(items->fullBucket));

    actionFlip(pipes->pipeSlot, pipes->pipe, predicateItem(items->pipe));
    // The wrench must be in use for the lock to respond, and the multi-use test lets it last
    // through many moves. It is removed on success together with the note, and the pop leads back
    // to the fountain, where the water now shows.
    actionCombinationLock(
        pipes->lockCollection, pipes->lockCollection_sCollection,
        actionMultiple({actionToggle({fountain->fountainWater, fountain->water, fountain->movePipes}),
                        actionRemoveItem(items->wrench), actionRemoveItem(items->digNote), actionPopScene()}),
        "Combination", predicateItemMultiUse(items->wrench));

    actionMove(right->moveExit, exit);
    actionMove(right->moveShed, shed);
    actionTake(right->torch, items->torch);
    // The full bucket is used up here, and the fresh flowers take the place of the dry ones for
    // good.
    actionFlip(right->dryFlowers, right->newFlowers, predicateItem(items->fullBucket));

    // Bucket and wrench appear only with the light, so the torch has to be lit before the water
    // puzzle can be finished.
    actionFlip(shed->dark, shed->light, predicateItem(items->litTorch),
               actionToggle({shed->bucket, shed->wrench}));
    actionTake(shed->bucket, items->emptyBucket);
    actionTake(shed->wrench, items->wrench);
    actionTake(shed->horseshoeShed, items->horseshoe2);

    actionDiamond(6, table->diamond);
    actionTake(table->note, items->digNote);
    actionTake(table->lighter, items->lighter);
    actionTake(table->pipe, items->pipe);
    // The pipe is toggled into view by the digging, so the take binding above has nothing to act
    // on before that.
    actionFlip(table->digSpot, table->digHole, predicateItem(items->shovel), actionToggle({table->pipe}));

    startRoom(main);
}

} // namespace velmora
