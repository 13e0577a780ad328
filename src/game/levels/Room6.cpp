/*
 * Wires the dark computer room, where scenes unlock one another through items and through the
 * enabled state of their objects. The light switch by the door opens the way to the computer and
 * both stacks. The wiring panel then yields keycard and cable, these lead to the screwdriver, and
 * the screwdriver leads to the drive. The drive and the matrix disc finish the job at the
 * computer, which wakes the door that leads out.
 */
#include "game/levels/Room6.h"

#include "documents/Room6/Room6Computer.h"
#include "documents/Room6/Room6Door.h"
#include "documents/Room6/Room6Items.h"
#include "documents/Room6/Room6Main.h"
#include "documents/Room6/Room6Middle.h"
#include "documents/Room6/Room6Stack1.h"
#include "documents/Room6/Room6Stack2.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom6.h"

#include <memory>

namespace velmora {

Room6::Room6(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom6>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room6Items>();
    auto main = createScene<Room6Main>();
    auto computer = createScene<Room6Computer>();
    auto door = createScene<Room6Door>();
    auto middle = createScene<Room6Middle>();
    auto stack1 = createScene<Room6Stack1>();
    auto stack2 = createScene<Room6Stack2>();

    // The moves to the computer and the two stacks are toggled twice in a game: on by the light
    // switch, off again by the matrix step. moveDoor is in neither list, so the door can be
    // reached throughout.
    actionMove(main->moveComputer, computer);
    actionMove(main->moveDoor, door);
    actionMove(main->moveMiddle, middle);
    actionMove(main->moveStack1, stack1);
    actionMove(main->moveStack2, stack2);

    actionTake(computer->disk, items->cd);
    // Connecting the drive shows requestDisk, and the matrix step toggles it away again, so the
    // drive has to come first.
    actionFlip(computer->driveSocket, computer->driveConnected, predicateItem(items->drive),
               actionToggle({computer->requestDisk}));
    // The matrix step: the door wakes up and every other way out of the main view closes.
    actionUse(computer->driveConnected,
              actionToggle({computer->requestDisk, computer->diskIn, main->matrix, main->moveComputer,
                            main->moveMiddle, main->moveStack1, main->moveStack2, door->matrix, door->door}),
              predicateItem(items->matrix));

    actionDiamond(4, middle->diamond);
    actionExit(door->exit);
    // The light switch works once; the dark overlays are mirrored, so toggling all three leaves them hidden.
    actionFlip(door->light, nullptr, {},
               actionToggle({main->powerOff, middle->powerOff, door->powerOff, main->moveStack2,
                             main->moveStack1, main->moveComputer}));
    actionFlip(door->door, door->exit);

    // The drive cannot be lifted out while the lid is on; the screwdriver binding below takes the
    // lid off.
    actionTake(middle->drive, items->drive, predicateDisabled(middle->pcLid));
    actionFlip(middle->pcLid, middle->drive, predicateItem(items->screwdriver));
    actionUse(middle->cableSocket, actionToggle({middle->cable, middle->cableSocket}),
              predicateItem(items->cable));

    actionTake(stack1->keycard, items->keycard);
    // Solving the wiring shows the keycard for pickup but puts the cable straight into the
    // inventory.
    actionConnectionInteraction(
        stack1->sourceCollection, stack1->destinationCollection, stack1->connectionCollection_cCollection,
        stack1->marker, {},
        actionMultiple({actionToggle({stack1->light, stack1->keycard}), actionAddItem(items->cable)}));

    actionTake(stack2->screwdriver, items->screwdriver);
    // The keycard is matched without being used up and is removed only after the flip, so trying
    // it before the cable is plugged in does not cost the player the card.
    actionFlip(stack2->cardSlot, stack2->screwdriver,
               predicateAnd({predicateItemMultiUse(items->keycard), predicateEnabled(middle->cable)}),
               actionRemoveItem(items->keycard));
    // The disk from the computer comes here as items->cd and is exchanged for items->matrix, once
    // the rotation puzzle below has toggled stack2->solved.
    actionUse(stack2->solved, actionAddItem(items->matrix), predicateItem(items->cd));
    actionRotationInteraction(stack2->rotationPuzzle_sliceCollection, 4, predicateDisabled(stack2->cardSlot),
                              actionToggle({stack2->solved}));

    startRoom(main);
}

} // namespace velmora
