/*
 * Builds level 3, where the car needs a running engine and fuel before its door opens. The battery
 * from the shop gives access under the hood, where the distributor, the plug wires and the
 * connectors follow in that order. The petrol goes in separately, before or after. Both strands
 * end in a check on the other, and car->underHood and car->petrolFill serve as their flags.
 */
#include "game/levels/Room3.h"

#include "documents/Room3/Room3Car.h"
#include "documents/Room3/Room3CarTrunk.h"
#include "documents/Room3/Room3Items.h"
#include "documents/Room3/Room3Lock.h"
#include "documents/Room3/Room3Main.h"
#include "documents/Room3/Room3ShopDoor.h"
#include "documents/Room3/Room3UnderHood.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom3.h"

#include <memory>

namespace velmora {

Room3::Room3(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom3>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room3Items>();
    auto main = createScene<Room3Main>();
    auto underHood = createScene<Room3UnderHood>();
    auto shopDoor = createScene<Room3ShopDoor>();
    auto lock = createScene<Room3Lock>();
    auto carTrunk = createScene<Room3CarTrunk>();
    auto car = createScene<Room3Car>();

    actionMove(main->car, car);
    actionMove(main->carTrunk, carTrunk);
    actionMove(main->shopDoor, shopDoor);

    // The place for the plug wires is toggled in only now, which forces the distributor to go in
    // first.
    actionFlip(underHood->distributorPlace, underHood->distributor, predicateItem(items->distributor),
               actionToggle({underHood->plugwiresPlace}));
    actionFlip(underHood->plugwiresPlace, underHood->plugwires, predicateItem(items->plugwires));
    // Whichever of the engine and the fuel comes last opens the door.
    actionSwapInteraction(
        underHood->connectorCollection, underHood->marker, predicateEnabled(underHood->plugwires),
        actionMultiple({actionPopScene(), actionEnable({car->doorExit}, predicateDisabled(car->petrolFill)),
                        actionDisable({car->underHood})}));
    actionDiamond(2, underHood->diamond);

    actionMove(shopDoor->lock, lock);
    actionTake(shopDoor->carBattery, items->carBattery);

    // The battery becomes available with the open shop, and the lock is toggled away so that its
    // view is not entered again.
    actionCombinationLock(lock->lockCollection, lock->lockCollection_sCollection,
                          actionMultiple({actionPopScene(), actionToggle({shopDoor->lock, shopDoor->shopOpen,
                                                                          shopDoor->carBattery})}),
                          "Combination");

    // The trunk takes two taps: the first leaves a gap, the second clears it and enables what lies
    // inside.
    actionFlip(carTrunk->trunkClosed, carTrunk->trunkGap);
    actionFlip(carTrunk->trunkGap, nullptr, {}, actionEnable({carTrunk->distributor, carTrunk->petrolTank}));
    actionTake(carTrunk->petrolTank, items->petrolTank);
    actionTake(carTrunk->distributor, items->distributor);

    // The hood stays shut until the battery is fitted, so engine work cannot start before the shop
    // is open.
    actionMove(car->underHood, underHood, predicateEnabled(car->carBattery));
    actionTake(car->plugwires, items->plugwires);
    actionFlip(car->carBatteryPlace, car->carBattery, predicateItem(items->carBattery));
    // Disabling underHood at the end of the engine work is what this check looks for. Engine
    // first: petrolFill is still enabled, so the door waits and this flip opens it. Petrol first:
    // underHood is still enabled, so nothing happens here and the connectors open it.
    actionFlip(car->petrolFill, car->petrolFillFilled, predicateItem(items->petrolTank),
               actionEnable({car->doorExit}, predicateDisabled(car->underHood)));
    actionExit(car->doorExit);

    startRoom(main);
}

} // namespace velmora
