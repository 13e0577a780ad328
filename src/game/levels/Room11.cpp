/*
 * Builds level 11 by creating its scenes and then binding their objects to actions, so the whole
 * puzzle is laid out in one constructor. Three chains meet at the mainframe: the pipes from the
 * generator, the wires from the server, and the fuel, which takes the key, the coolant and the
 * screwdriver to reach. Each chain ends in the same pair of screen actions. The class keeps no
 * progress of its own; it is read back from which objects are enabled.
 */
#include "game/levels/Room11.h"

#include "documents/Room11/Room11Cooling.h"
#include "documents/Room11/Room11Desk.h"
#include "documents/Room11/Room11Generator.h"
#include "documents/Room11/Room11HackPuzzle.h"
#include "documents/Room11/Room11Items.h"
#include "documents/Room11/Room11Main.h"
#include "documents/Room11/Room11Mainframe.h"
#include "documents/Room11/Room11PipePuzzle.h"
#include "documents/Room11/Room11Server.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom11.h"

#include <memory>

namespace velmora {

// packageBacking is moved into the base, so the body must not use it.
Room11::Room11(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom11>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room11Items>();
    auto main = createScene<Room11Main>();
    auto cooling = createScene<Room11Cooling>();
    auto desk = createScene<Room11Desk>();
    auto generator = createScene<Room11Generator>();
    auto hackPuzzle = createScene<Room11HackPuzzle>();
    auto mainframe = createScene<Room11Mainframe>();
    auto pipePuzzle = createScene<Room11PipePuzzle>();
    auto server = createScene<Room11Server>();

    // The shaft is taken at the mainframe and the handle at the desk, so both scenes have to be
    // visited before the generator's screws can be undone.
    actionCombination(items->shaft, items->handle, items->screwdriver);
    actionMove(main->desk, desk);
    actionMove(main->server, server);
    actionMove(main->mainframe, mainframe);
    actionMove(main->generator, generator);
    actionMove(main->cooling, cooling);

    // Each of the three tasks ends with both: the first brings up the warning, the last the final screen.
    auto warningScreen =
        actionMultiple({actionDisable({mainframe->screenNormal}), actionEnable({mainframe->warning})});
    // Wherever both are used, this goes after warningScreen, because it disables what that one
    // enables; the other way round, the last task would leave the warning on together with the
    // final screen. With the hack and the pipes solved but no fuel tank in place, only the warning
    // shows.
    auto finalScreen =
        actionMultiple({actionEnable({mainframe->screenFinal}), actionDisable({mainframe->warning})},
                       predicateMultiple({hackPuzzle->solved, pipePuzzle->solved, cooling->fuelTank},
                                         &Room::predicateEnabled));

    actionFlip(cooling->panelSkewed, cooling->metalStraps, {}, actionToggle({cooling->panelOpened}));
    actionFlip(cooling->metalStraps, cooling->coolant, predicateItem(items->key));
    actionTake(cooling->coolant, items->coolant, {}, actionToggle({cooling->tankPlace}));
    // The enabled fuelTank doubles as the done flag of this task, so there is no separate solved
    // object as in the two puzzles.
    actionFlip(cooling->tankPlace, cooling->fuelTank, predicateItem(items->fuel),
               actionMultiple({warningScreen, finalScreen}));
    actionUse(cooling->piping, actionToggle({cooling->puzzle, cooling->piping}), predicateItem(items->pipes));
    actionMove(cooling->puzzle, pipePuzzle);

    // bruteForce is in its own toggle list, which makes this a single use; a second toggle would
    // turn the drawer and the key back.
    actionUse(desk->bruteForce, actionToggle({desk->drawer, desk->key, desk->bruteForce}));
    actionFlip(desk->pc, desk->screenFinished, {},
               actionMultiple({actionEnable({desk->handle, desk->screenFinished}),
                               actionDisable({desk->screenConfirm})}));
    actionTake(desk->handle, items->handle);
    actionTake(desk->key, items->key);

    // Diamond numbers run on from level to level: 9 and 10 are here, 11 is in Room12 and 12 in
    // Room13.
    actionDiamond(10, generator->diamond);
    actionTake(generator->pipe, items->pipes);
    actionUse(generator->screws, actionToggle({generator->screws, generator->skewedPanel}),
              predicateItem(items->screwdriver));
    actionFlip(generator->skewedPanel, generator->straps, {}, actionToggle({generator->panelRemoved}));
    actionUse(generator->straps, actionToggle({generator->straps, generator->tank}),
              predicateItem(items->coolant));
    actionTake(generator->tank, items->fuel);

    // solved has to be toggled ahead of finalScreen, which tests it. The lock toggled
    // mainframe->puzzle once already, so toggling it again here closes the way back into the
    // puzzle.
    actionSwapInteraction(hackPuzzle->buttonCollection, hackPuzzle->buttonMarker, {},
                          actionMultiple({actionToggle({hackPuzzle->solved, mainframe->puzzle}),
                                          actionPopScene(), warningScreen, finalScreen}));
    actionDiamond(9, mainframe->diamond);
    actionTake(mainframe->shaft, items->shaft);
    actionUse(mainframe->lock,
              actionToggle({mainframe->lock, mainframe->wires, mainframe->puzzle, mainframe->panel}),
              predicateItem(items->wires));
    actionMove(mainframe->puzzle, hackPuzzle);
    // The exit belongs to main, not to the mainframe, so the pop brings the player back to where
    // it can be used.
    actionFlip(mainframe->screenFinal, main->exit, {}, actionPopScene());
    actionExit(main->exit);

    // No pop here, unlike the hack puzzle: the player stays with the solved pipes while the way in
    // from the cooling scene is closed.
    actionRotationInteraction(
        pipePuzzle->rotationPuzzle_sliceCollection, 4, {},
        actionMultiple({actionToggle({pipePuzzle->solved, cooling->puzzle}), warningScreen, finalScreen}));
    actionTake(server->wires, items->wires);

    startRoom(main);
}

} // namespace velmora
