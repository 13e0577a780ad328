/*
 * Wires the scenes of level 10 into one chain of puzzles. Things found in the tent make a ladder,
 * the ladder leads to the platform, and the light switch there opens the way outside. Two weights
 * placed outside give access to a swapping puzzle that opens the door, and inside, film and lens
 * bring the projector to show the code for the exit. Progress is held mostly in which objects are
 * enabled, so a later binding often rests on an object that an earlier one switches on.
 */
#include "game/levels/Room10.h"

#include "documents/Room10/Room10Exit.h"
#include "documents/Room10/Room10Inside.h"
#include "documents/Room10/Room10Items.h"
#include "documents/Room10/Room10Main.h"
#include "documents/Room10/Room10Outside.h"
#include "documents/Room10/Room10Platform.h"
#include "documents/Room10/Room10Projection.h"
#include "documents/Room10/Room10Puzzle.h"
#include "documents/Room10/Room10Tent.h"
#include "documents/Room10/Room10ZoomMap.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom10.h"

#include <memory>

namespace velmora {

Room10::Room10(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom10>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room10Items>();
    auto main = createScene<Room10Main>();
    auto tent = createScene<Room10Tent>();
    auto platform = createScene<Room10Platform>();
    auto outside = createScene<Room10Outside>();
    auto puzzle = createScene<Room10Puzzle>();
    auto inside = createScene<Room10Inside>();
    auto projection = createScene<Room10Projection>();
    auto exit = createScene<Room10Exit>();
    auto zoomMap = createScene<Room10ZoomMap>();

    // The sticks are the result of the first combination and an ingredient of the second, so the
    // ladder takes spears, saw and rope, in that order of work.
    actionCombination(items->spears, items->saw, items->sticks);
    actionCombination(items->sticks, items->rope, items->ladder);
    actionShowZoom(items->map, zoomMap);

    actionMove(main->tent, tent);
    actionMove(main->ladder, platform);
    actionMove(main->lightsOutside, outside);
    // The placed ladder is what leads to the platform, so this flip has to happen before the move
    // bound to it can be used.
    actionFlip(main->ladderNotPlaced, main->ladder, predicateItem(items->ladder));

    actionTake(tent->spears, items->spears);
    actionTake(tent->map, items->map);
    actionTake(tent->rope, items->rope);
    actionTake(tent->saw, items->saw);
    actionTake(tent->weight, items->weight1);

    actionTake(platform->film, items->film);
    // The switch needs no item. Its follow-up toggles the lit view in the main scene, which is the
    // object that leads outside.
    actionFlip(platform->lightSwitch, platform->light, {}, actionToggle({main->lightsOutside}));

    actionMove(outside->door, inside);
    actionTake(outside->weight, items->weight2);
    // Each spot holds both weights' bindings: whichever weight comes first lands on the upper dummy.
    actionFlip(outside->placeWeight1, outside->weight1Placed, predicateItem(items->weight1));
    actionFlip(outside->placeWeight2, outside->weight1Placed, predicateItem(items->weight1));
    actionFlip(outside->placeWeight1, outside->weight2Placed, predicateItem(items->weight2));
    actionFlip(outside->placeWeight2, outside->weight2Placed, predicateItem(items->weight2));
    // Asks for both placed weights, so one alone does not open the puzzle and the order of placing
    // them is free.
    actionMove(outside->weightPuzzle, puzzle,
               predicateMultiple({outside->weight1Placed, outside->weight2Placed}, &Room::predicateEnabled));
    // Solving enables its targets rather than toggling them, so one that is already on stays on.
    // The scene is popped because the puzzle is done, and the map leaves the inventory with it.
    actionSwapInteraction(
        puzzle->weightCollection, puzzle->weightsMarker, {},
        actionMultiple({actionEnable({outside->door, main->lastRoomUnlocked, platform->puzzleSolved}),
                        actionPopScene(), actionRemoveItem(items->map)}));

    // The object is its own condition: it leads to the projection only once the lens step below
    // has switched it on.
    actionMove(inside->projectorSolved, projection, predicateEnabled(inside->projectorSolved));
    actionMove(inside->exit, exit);
    actionTake(inside->lensCamera, items->lens);
    // The film step exchanges projector for projectorFilmInserted, and the lens is bound to the
    // latter, so the film has to go in before the lens.
    actionUse(
        inside->projector,
        actionToggle({inside->film, inside->filmInPlace, inside->projector, inside->projectorFilmInserted}),
        predicateItem(items->film));
    actionUse(inside->projectorFilmInserted,
              actionToggle({inside->lensProjector, inside->projectorSolved, inside->finalProjection}),
              predicateItem(items->lens));

    // The keys 4 8 1 6 9, as the projected film shows them.
    actionSequenceLock(exit->buttonCollection, {3, 7, 0, 5, 8},
                       actionMultiple({actionEnable({exit->doorUnlocked}), actionToggle({exit->numpad})}), {},
                       exit->blinkCollection, 0.2);
    // Only the sequence lock enables this door. Its numbers are button positions counted from 0,
    // one below the key: key 4 is 3, key 1 is 0 and key 9 is 8.
    actionExit(exit->doorUnlocked);

    // Comes last so that every binding is in place when the main scene opens.
    startRoom(main);
}

} // namespace velmora
