/*
 * Wires the camp level in one constructor: the scenes are created first, because the bindings link
 * objects across them, and startRoom shows main once the bindings are in place. Items then carry
 * progress from scene to scene. Stick, wire and rusty blade become the axe, the axe opens up the
 * tree, and the bottle from the strongbox is filled there. Wood, belt, lighter and filled bottle
 * all end up at the machine in the tent, whose last step uncovers the exit.
 */
#include "game/levels/Room5.h"

#include "documents/Room5/Room5Car.h"
#include "documents/Room5/Room5Items.h"
#include "documents/Room5/Room5Lock.h"
#include "documents/Room5/Room5Main.h"
#include "documents/Room5/Room5Table.h"
#include "documents/Room5/Room5Tent.h"
#include "documents/Room5/Room5Tree.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom5.h"

#include <memory>

namespace velmora {

Room5::Room5(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom5>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room5Items>();
    auto main = createScene<Room5Main>();
    auto car = createScene<Room5Car>();
    auto lock = createScene<Room5Lock>();
    auto table = createScene<Room5Table>();
    auto tree = createScene<Room5Tree>();
    auto tent = createScene<Room5Tent>();

    // The result of the first recipe is an ingredient of the second, so the blade has no use until
    // stick and wire are joined.
    actionCombination(items->stick, items->wire, items->wireStick);
    actionCombination(items->wireStick, items->rustyBlade, items->axe);

    actionMove(main->tent, tent);
    actionMove(main->tree, tree);
    actionMove(main->car, car);

    actionMove(car->lockClosed, lock);
    actionTake(car->belt, items->belt);
    actionTake(car->rustyBlade, items->rustyBlade);

    // The strongbox stays reachable from the car until both the bottle and the lighter are taken,
    // so leaving the lock view early cannot strand either of them.
    actionCombinationLock(lock->lockCollection, lock->lockCollection_sCollection,
                          actionToggle({lock->unlocked, lock->bottle, lock->lighter}));
    // If the bottle goes first, the lighter is still enabled and car->lockClosed stays; taking the
    // lighter then finds the bottle gone and disables it.
    actionTake(lock->bottle, items->bottle, {},
               actionDisable({car->lockClosed}, predicateDisabled(lock->lighter)));
    actionTake(lock->lighter, items->lighter, {},
               actionDisable({car->lockClosed}, predicateDisabled(lock->bottle)));

    actionTake(table->stick, items->stick);
    actionDiamond(3, table->diamond);

    // The axe swaps the tree for two separate finds: wood to pick up and water to fill the bottle
    // with.
    actionUse(tree->tree, actionToggle({tree->tree, tree->wood, tree->treeWater}), predicateItem(items->axe));
    actionUse(tree->treeWater,
              actionMultiple({actionAddItem(items->waterBottle), actionDisable({tree->treeWater})}),
              predicateItem(items->bottle));
    actionTake(tree->wood, items->wood);
    actionTake(tree->wire, items->wire);

    // The machine's four bindings run in this order on every tap; each step uses its item up, so the
    // later ones find nothing selected.
    actionMove(tent->table, table);
    actionUse(tent->machine, actionEnable({tent->wood}), predicateItem(items->wood));
    actionUse(tent->machine, actionEnable({tent->belt}), predicateItem(items->belt));
    // Lighting turns tent->wood off as tent->fire comes on, so the last step has to test the fire
    // and not the wood. The belt may go in before or after the lighting; the water is refused
    // until both are there.
    actionUse(tent->machine, actionMultiple({actionDisable({tent->wood}), actionEnable({tent->fire})}),
              predicateAnd({predicateEnabled(tent->wood), predicateItem(items->lighter)}));
    actionUse(tent->machine,
              actionMultiple({actionDisable({tent->machine}), actionEnable({tent->elevatorUp})}),
              predicateAnd({predicateEnabled(tent->fire), predicateEnabled(tent->belt),
                            predicateItem(items->waterBottle)}));
    actionExit(tent->elevatorUp);

    startRoom(main);
}

} // namespace velmora
