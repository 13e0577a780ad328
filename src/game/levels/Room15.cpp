/*
 * Builds level 15, where two lines of play meet at the exit in the cargo bay. One sends the toy
 * airplane off: it needs the airplane, a charged controller and the cargo out of the way. The
 * other powers the locker's console for the card that releases the parachute. The cargo bay is
 * reached through first class and the elevator, whose pass lies behind a dirty window. Items go
 * back and forth between the two ends, so neither can be finished in a single visit.
 */
#include "game/levels/Room15.h"

#include "documents/Room15/Room15CargoBay.h"
#include "documents/Room15/Room15CargoBayLocker.h"
#include "documents/Room15/Room15Console.h"
#include "documents/Room15/Room15Elevator.h"
#include "documents/Room15/Room15FirstClass.h"
#include "documents/Room15/Room15Hydraulic.h"
#include "documents/Room15/Room15Items.h"
#include "documents/Room15/Room15Main.h"
#include "documents/Room15/Room15SuitcaseCode.h"
#include "documents/Room15/Room15SuitcasePanel.h"
#include "documents/Room15/Room15Window.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom15.h"

#include <memory>

namespace velmora {

Room15::Room15(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom15>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room15Items>();
    auto main = createScene<Room15Main>();
    auto cargoBay = createScene<Room15CargoBay>();
    auto cargoBayLocker = createScene<Room15CargoBayLocker>();
    auto console = createScene<Room15Console>();
    auto elevator = createScene<Room15Elevator>();
    auto firstClass = createScene<Room15FirstClass>();
    auto hydraulic = createScene<Room15Hydraulic>();
    auto suitcaseCode = createScene<Room15SuitcaseCode>();
    auto suitcasePanel = createScene<Room15SuitcasePanel>();
    auto window = createScene<Room15Window>();

    // The battery comes out of the suitcase and the controller from behind the panel in first
    // class, which takes the crowbar from the cargo bay.
    actionCombination(items->battery, items->remoteController, items->remoteControllerCharged);
    actionMove(main->firstClass, firstClass);
    actionMove(main->suitcasePanel, suitcasePanel);
    actionTake(main->cloth, items->cloth);
    actionDiamond(14, main->diamond);

    actionMove(cargoBay->cargoLocker, cargoBayLocker);
    actionTake(cargoBay->crowbar, items->crowbar);
    // The controller can be used only after the airplane is in place. airplanePlaced is shown by
    // this flip and toggled again when the controller is used, which takes the airplane away.
    actionFlip(cargoBay->airplanePlace, cargoBay->airplanePlaced, predicateItem(items->airplane),
               actionToggle({cargoBay->airplaneController}));
    // The cargo is checked first, so the charged controller is used up only once the way is clear.
    actionFlip(
        cargoBay->airplaneController, nullptr,
        predicateAnd({predicateEnabled(cargoBay->cargoMoved), predicateItem(items->remoteControllerCharged)}),
        actionToggle({cargoBay->airplanePlaced, cargoBay->greenLight, cargoBay->exit}));
    // An open exit is not enough: without the parachute from the elevator's locker the level does
    // not end.
    actionExit(cargoBay->exit, predicateItem(items->parachute));

    // Power comes up in steps, each toggling in the next: the cable brings the switch, and the
    // switch brings consoleOn.
    actionFlip(cargoBayLocker->powerCable, cargoBayLocker->powerCablePluged, predicateItem(items->powerCable),
               actionToggle({cargoBayLocker->consolePowerSwitch}));
    actionFlip(cargoBayLocker->consolePowerSwitch, cargoBayLocker->consolePowerOn, {},
               actionToggle({cargoBayLocker->consoleOn}));
    // The console is bound from the start but does not open until consoleOn is enabled, so the
    // cable and the switch cannot be skipped.
    actionMove(cargoBayLocker->console, console, predicateEnabled(cargoBayLocker->consoleOn));
    actionTake(cargoBayLocker->parachuteCard, items->parachuteCard);
    actionMove(cargoBayLocker->hydraulicCargo, hydraulic);
    // Success removes the way into the console and in the same step opens the locker, offering the
    // card and the hydraulics.
    actionConsoleInteraction(
        console->buttonCollection, console->displayCollection_sCollection, nullptr, nullptr, nullptr,
        console->failIndicator, console->successIndicator, {},
        actionMultiple({actionPopScene(),
                        actionToggle({cargoBayLocker->console, cargoBayLocker->lockerOpen,
                                      cargoBayLocker->parachuteCard, cargoBayLocker->hydraulicCargo})}));

    // The pass is used up on the card reader, but the open elevator stays as a plain move, so the
    // cargo bay can be visited again and again.
    actionFlip(elevator->elevatorCard, elevator->elevatorOpen, predicateItem(items->passElevator));
    actionMove(elevator->elevatorOpen, cargoBay);
    actionFlip(elevator->parachuteLocker, elevator->parachuteLockerOpened,
               predicateItem(items->parachuteCard), actionToggle({elevator->parachute}));
    actionTake(elevator->parachute, items->parachute);

    actionMove(firstClass->window, window);
    actionMove(firstClass->elevator, elevator);
    // The panel gives both the controller and the power cable, one for each line of play.
    actionFlip(firstClass->panel2nd, firstClass->panel2ndOpened, predicateItem(items->crowbar),
               actionToggle({firstClass->remoteController, firstClass->powerCable}));
    actionTake(firstClass->remoteController, items->remoteController);
    actionTake(firstClass->powerCable, items->powerCable);

    // Solved, the levers leave the panel and the locker at once, back in the hold beside the moved cargo.
    actionRotationInteraction(
        hydraulic->leverCollection, 5, {},
        actionMultiple({actionPopScene(), actionPopScene(),
                        actionToggle({cargoBayLocker->hydraulicCargo, cargoBay->cargoMoved})}));
    // suitcaseLock is toggled twice in all: the flip of the suitcase panel brings it up, and this
    // solve takes it away, so the code view cannot be entered again. The airplane and the battery
    // appear in the same step.
    actionCombinationLock(
        suitcaseCode->lockCollection, suitcaseCode->lockCollection_sCollection,
        actionMultiple(
            {actionPopScene(), actionToggle({suitcasePanel->suitcaseOpen, suitcasePanel->airplane,
                                             suitcasePanel->battery, suitcasePanel->suitcaseLock})}));
    actionFlip(suitcasePanel->suitcasePanel, suitcasePanel->suitcaseHalfOpenPanel, {},
               actionToggle({suitcasePanel->suitcaseLock}));
    actionMove(suitcasePanel->suitcaseLock, suitcaseCode);
    actionTake(suitcasePanel->battery, items->battery);
    actionTake(suitcasePanel->airplane, items->airplane);

    // Cleaning the window hides the dirt; the elevator pass has its own binding and is taken in
    // this scene.
    actionFlip(window->dirtWindow, window->windowClean, predicateItem(items->cloth));
    actionTake(window->passElevator, items->passElevator);

    startRoom(main);
}

} // namespace velmora
