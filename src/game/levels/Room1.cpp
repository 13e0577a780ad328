/*
 * Builds the tutorial level as a chain of stored actions. Each spoken passage ends by toggling the
 * markers and states that open the next step, and the bindings below the passages start them when
 * the player moves, takes, flips or combines something. The path runs from the bag to the window
 * for the code, back to the bag's lock, to the stand for two pieces, to the bag again for pillow
 * and diamond, and ends at the bed. Nothing plays until the constructor's last lines start the
 * room and call the first passage.
 */
#include "game/levels/Room1.h"

#include "documents/Room1/Room1Bed.h"
#include "documents/Room1/Room1Code.h"
#include "documents/Room1/Room1Floor.h"
#include "documents/Room1/Room1Items.h"
#include "documents/Room1/Room1Main.h"
#include "documents/Room1/Room1Stand.h"
#include "documents/Room1/Room1Window.h"
#include "escapes/HintMarker.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom1.h"

#include <memory>

namespace velmora {

Room1::Room1(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {
    setSoundHandlers({std::make_shared<SoundsRoom1>(), std::make_shared<SoundsCommon>()});

    auto items = createScene<Room1Items>();
    auto main = createScene<Room1Main>();
    auto bed = createScene<Room1Bed>();
    auto code = createScene<Room1Code>();
    auto floor = createScene<Room1Floor>();
    auto stand = createScene<Room1Stand>();
    auto window = createScene<Room1Window>();

    // States are kept apart from the markers because a marker is toggled again once its place has
    // been visited, while the state is toggled just once and leaves the place open for later
    // visits.
    auto stateVisitBag = createStateBoolean(false);
    auto stateWindowUnlocked = createStateBoolean(false);
    auto stateCodeFound = createStateBoolean(false);
    auto stateVisitStand = createStateBoolean(false);

    auto markerBag = HintMarker::create(main->bag);
    auto markerWindow = HintMarker::create(main->window);
    auto markerStand = HintMarker::create(main->stand);
    auto markerPiece1 = HintMarker::create(stand->piece1);
    auto markerPiece2 = HintMarker::create(stand->piece2);
    auto markerPillow = HintMarker::create(floor->pillow);
    auto markerFeather = HintMarker::create(floor->diamond);
    auto markerBed = HintMarker::create(main->bed);
    auto markerBedPillow = HintMarker::create(bed->pillow);
    auto markerOpenBag = HintMarker::create(floor->code);

    // Builds an action without running it. The follow-ups are copied into it, so a passage has to
    // be defined before the one that leads to it. waits is true for the passages that are followed
    // directly by another: dIntro, dBagLocked and dFeather.
    auto lines = [this](const char* prefix, bool waits, std::vector<Callback> then) {
        return actionActorDeliverLines(prefix, waits, actionMultiple(std::move(then)));
    };

    auto tutorialLookBag = lines("dLookBag", false, {});
    auto tutorialIntro = lines("dIntro", true, {actionToggle({markerBag, stateVisitBag}), tutorialLookBag});
    auto tutorialOpenBag = lines("dOpenBag", false, {actionToggle({markerBag, markerOpenBag})});
    // The lock closes as the companion sends the player to the window, so one tap on the arrow leads
    // back to the room, as the line says.
    auto tutorialFindCode = lines(
        "dFindCode", false,
        {actionPopScene(), actionToggle({stateWindowUnlocked, markerWindow}), actionBackButtonState(true)});
    auto tutorialBagLocked = lines("dBagLocked", true, {actionToggle({markerOpenBag}), tutorialFindCode});
    auto tutorialCodeFound = lines("dCodeFound", false, {actionToggle({markerWindow, stateCodeFound})});
    auto tutorialBagOpened = lines("dBagOpened", false, {actionToggle({markerStand, stateVisitStand})});
    // The back button goes off here and on again in tutorialShapesCombined, so the player stays at
    // the stand until the two pieces are joined.
    auto tutorialShapeFound =
        lines("dShapeFound", false,
              {actionToggle({markerStand, markerPiece1, markerPiece2}), actionBackButtonState(false)});
    auto tutorialCombineShapes = lines("dCombineShapes", false, {});
    auto tutorialShapesCombined = lines("dShapesCombined", false, {actionBackButtonState(true)});
    auto tutorialTakePillow = lines("dTakePillow", false, {actionToggle({markerPillow})});
    auto tutorialTakeFeather = lines("dTakeFeather", false, {});
    auto tutorialFeather = lines("dFeather", true, {actionToggle({markerFeather}), tutorialTakeFeather});
    auto tutorialGoToBed = lines("dGoToBed", false, {actionToggle({markerBed})});
    auto tutorialPlacePillow = lines("dPlacePillow", false, {actionBackButtonState(false)});
    auto tutorialEnd = lines("dEnd", false, {actionToggle({markerBedPillow})});

    // Both takes at the stand end with this action, so their order does not matter. The predicate
    // wants every piece of the collection disabled: after the first take one is still there and
    // the line is held back, after the second it is spoken.
    Flippables standPieces(stand->pieceCollection.begin(), stand->pieceCollection.end());
    auto customCombineAction =
        actionMultiple({tutorialCombineShapes}, predicateMultiple(standPieces, &Room::predicateDisabled));

    actionCombination(items->piece1, items->piece2, items->fixed, tutorialShapesCombined);
    // actionOnce matters because the bag can be visited again: a second run of the passage would
    // toggle its markers back. The moves to the window, the stand and the bed are guarded the same
    // way.
    actionMove(main->bag, floor,
               {.predicate = predicateEnabled(stateVisitBag), .onComplete = actionOnce(tutorialOpenBag)});
    actionMove(
        main->window, window,
        {.predicate = predicateEnabled(stateWindowUnlocked), .onComplete = actionOnce(tutorialCodeFound)});
    actionMove(
        main->stand, stand,
        {.predicate = predicateEnabled(stateVisitStand), .onComplete = actionOnce(tutorialShapeFound)});
    // The bed's marker serves as its own condition. It is toggled just once, by tutorialGoToBed,
    // so the way to the bed stays open.
    actionMove(main->bed, bed,
               {.predicate = predicateEnabled(markerBed), .onComplete = actionOnce(tutorialPlacePillow)});
    actionMove(floor->code, code, {.transparent = true, .onComplete = actionOnce(tutorialBagLocked)});
    actionFlip(floor->bagOpen, floor->boxOpen, predicateItem(items->fixed),
               actionMultiple({actionToggle({floor->pillow}), tutorialTakePillow}));
    actionTake(floor->pillow, items->pillow, {},
               actionMultiple({actionToggle({floor->diamond, markerPillow}), tutorialFeather}));
    // The diamond shows as soon as the pillow is taken, but can be collected only after
    // tutorialFeather has switched its marker on, which keeps the passages in order.
    actionDiamond(0, floor->diamond, predicateEnabled(markerFeather),
                  actionMultiple({tutorialGoToBed, actionToggle({markerFeather})}));
    // The lock depends on stateCodeFound, which the first visit to the window sets, so knowing the
    // combination beforehand does not skip that step. Solving it leaves the close-up and swaps the
    // code area for the open bag.
    actionCombinationLock(
        code->lockCollection, code->lockCollection_sCollection,
        actionMultiple({actionPopScene(), actionToggle({floor->code, floor->bagOpen}), tutorialBagOpened}),
        "Combination", predicateEnabled(stateCodeFound));
    actionTake(stand->piece1, items->piece1, predicateEnabled(markerPiece1),
               actionMultiple({actionToggle({markerPiece1}), customCombineAction}));
    actionTake(stand->piece2, items->piece2, predicateEnabled(markerPiece2),
               actionMultiple({actionToggle({markerPiece2}), customCombineAction}));
    actionFlip(bed->placePillow, bed->pillow, predicateItem(items->pillow), tutorialEnd);
    actionExit(bed->pillow);

    // The trailing parentheses run these actions at once; everywhere above they are only stored.
    // The back button starts off and comes on in tutorialFindCode.
    startRoom(main);
    tutorialIntro();
    actionBackButtonState(false)();
}

} // namespace velmora
