/*
 * Wires puzzle objects to the sprites that drive them. An action method typically builds a puzzle,
 * hands it to keepPuzzle and captures the returned raw pointer in the tap handlers, so those
 * handlers all work on one shared state and depend on the room keeping the puzzle. Taps go to the
 * puzzle's step methods, while a gate, either the puzzle's own accepts() or the caller's
 * predicate, is passed alongside. Many sprites also get a debugTrigger that solves the puzzle.
 */
#include "escapes/Room.h"

#include "escapes/puzzles/ConsolePuzzles.h"
#include "escapes/puzzles/MemoryPuzzle.h"
#include "escapes/puzzles/PiecePuzzles.h"
#include "escapes/puzzles/RotationPuzzles.h"
#include "escapes/puzzles/Series.h"
#include "util/Assert.h"
#include "util/Utility.h"

#include <cstdio>

namespace velmora {

using puzzles::positionOf;

// Correctness is checked after the step, so onCorrect runs every time a step ends on a correct
// state, not just the first time.
Room::Callback Room::actionSeriesNext(const SeriesPtr& series, Callback onCorrect) {
    Series* s = keepPuzzle(series);
    return [this, s, onCorrect = std::move(onCorrect)] {
        s->next(*this);
        if (s->correct()) Utility::execute(onCorrect);
    };
}

Room::Callback Room::actionSeriesSet(const SeriesPtr& series, const InteractiveSpritePtr& target,
                                     Callback onCorrect) {
    Series* s = keepPuzzle(series);
    std::weak_ptr<InteractiveSprite> weak = target;
    return [this, s, weak, onCorrect = std::move(onCorrect)] {
        // The target is held weakly, so setSelected receives null if the sprite has gone by the
        // time this runs.
        s->setSelected(*this, weak.lock());
        if (s->correct()) Utility::execute(onCorrect);
    };
}

Room::Callback Room::actionSeriesPrevious(const SeriesPtr& series, Callback onCorrect) {
    Series* s = keepPuzzle(series);
    return [this, s, onCorrect = std::move(onCorrect)] {
        s->previous(*this);
        if (s->correct()) Utility::execute(onCorrect);
    };
}

Room::Predicate Room::predicateSeriesSelection(const SeriesPtr& series,
                                               const InteractiveSpritePtr& selection) {
    Series* s = keepPuzzle(series);
    std::weak_ptr<InteractiveSprite> weak = selection;
    return [s, weak] {
        auto selected = s->selected();
        // The null check comes first because an expired selection also locks to null; without it,
        // a series with nothing selected would match a vanished sprite.
        return selected && selected == weak.lock();
    };
}

void Room::actionMemory(const Sprites& cardsX, const std::vector<Sprites>& combinationsX,
                        const Sprites& cardsY, const std::vector<Sprites>& combinationsY, Callback onSolved,
                        const std::string& name, Predicate predicate, bool hard) {
    MemoryPuzzle* memory =
        keepPuzzle(std::make_shared<MemoryPuzzle>(*this, cardsX, combinationsX, cardsY, combinationsY,
                                                  std::move(onSolved), name, std::move(predicate), hard));
    // Indices refer to memory->cards(), the puzzle's own list, and not to cardsX or cardsY. The
    // handlers capture c by value, so each card keeps its own index after the loop ends.
    for (int c = 0; c < static_cast<int>(memory->cards().size()); ++c) {
        const InteractiveSpritePtr& card = memory->cards()[c].sprite;
        actionUseWhenIdle(
            card, [memory] { return memory->blocked(); }, [memory, c] { memory->turn(c); },
            [memory, c] { return memory->accepts(c); }, [memory, c] { memory->pairStep(c); });
        debugTrigger(card, [memory] { memory->debugSolve(); });
    }
}

void Room::actionRotationInteraction(const Sprites& elements, int turns, Predicate predicate,
                                     Callback onComplete, int seed, bool animate, int symmetryLevel) {
    // The predicate moves into the puzzle, so the taps below are gated through rotation->accepts()
    // instead of testing it directly.
    RotationInteraction* rotation = keepPuzzle(std::make_shared<RotationInteraction>(
        *this, elements, turns, std::move(predicate), std::move(onComplete), seed, animate, symmetryLevel));
    for (const auto& tile : elements) {
        actionUse(
            tile, [rotation](const InteractiveSpritePtr& t) { rotation->turn(*t); },
            [rotation] { return rotation->accepts(); });
        debugTrigger(tile, [rotation] { rotation->debugSolve(); });
    }
}

// Both side controls drive the same dial, left with -1 and right with +1, so one tap on each
// passes opposite steps. The lock sprite gets no handler of its own.
void Room::actionRotationLock(const InteractiveSpritePtr& left, const InteractiveSpritePtr& right,
                              const InteractiveSpritePtr& lock, int turns, std::vector<int> combinations,
                              Predicate predicate, Callback onComplete) {
    RotationLock* dial = keepPuzzle(std::make_shared<RotationLock>(
        left, right, lock, turns, std::move(combinations), std::move(predicate), std::move(onComplete)));
    actionUse(
        left, [dial] { dial->turn(-1); }, [dial] { return dial->accepts(); });
    actionUse(
        right, [dial] { dial->turn(+1); }, [dial] { return dial->accepts(); });
}

void Room::actionRotationSequence(const Sprites& buttons, const InteractiveSpritePtr& rotatingElement,
                                  std::vector<int> sequence, Predicate predicate, Callback onComplete) {
    RotationSequence* puzzle = keepPuzzle(std::make_shared<RotationSequence>(
        buttons, rotatingElement, std::move(sequence), std::move(predicate), std::move(onComplete)));
    for (const auto& button : buttons) {
        // The handler receives the tapped button as its argument, so one closure shape serves
        // every button without capturing an index.
        actionUse(
            button, [puzzle](const InteractiveSpritePtr& b) { puzzle->press(*b); },
            [puzzle] { return puzzle->accepts(); });
        debugTrigger(button, [puzzle] { puzzle->debugSolve(); });
    }
}

void Room::actionConsoleInteraction(const Sprites& buttons, const std::vector<Sprites>& display,
                                    const InteractiveSpritePtr& ok, const InteractiveSpritePtr& cancel,
                                    const InteractiveSpritePtr& backspace,
                                    const InteractiveSpritePtr& failIndicator,
                                    const InteractiveSpritePtr& successIndicator, Predicate predicate,
                                    Callback onComplete) {
    // Gathers every sprite the console touches, including display sprites and indicators that are
    // never bound to a tap, so the footprint below covers them as well.
    Sprites all = buttons;
    for (const auto& d : display)
        all.insert(all.end(), d.begin(), d.end());
    all.insert(all.end(), {ok, cancel, backspace, failIndicator, successIndicator});
    // Must come before the moves of predicate and onComplete, since it reads both footprints. As a
    // local, the scope stays alive until the method returns and so spans all the bind calls.
    Describing scope(*this, partsOf(all).add(footprintOf(predicate), true).add(footprintOf(onComplete)));
    ConsolePuzzle::Parts parts{buttons, display, ok, cancel, backspace, failIndicator, successIndicator};
    ConsolePuzzle* console = keepPuzzle(std::make_shared<ConsolePuzzle>(
        *this, std::move(parts), std::move(predicate), std::move(onComplete)));
    auto bind = [this, console](const InteractiveSpritePtr& button, std::function<void()> action) {
        // A console may lack some controls: a null ok, cancel or backspace is skipped here and
        // gets no handler.
        if (!button) return;
        actionUseWhenIdle(
            button, [console] { return console->locked(); }, std::move(action),
            [console] { return console->accepts(); });
        debugTrigger(button, [console] { console->debugSolve(); });
    };
    // The button's position is the value passed to press, so the first button gives press(0) and
    // reordering the list changes what is entered.
    for (int k = 0; k < static_cast<int>(buttons.size()); ++k)
        bind(buttons[k], [console, k] { console->press(k); });
    bind(ok, [console] { console->pressOk(); });
    bind(cancel, [console] { console->pressCancel(); });
    bind(backspace, [console] { console->pressBackspace(); });
}

void Room::actionConnectionInteraction(const Sprites& sources, const Sprites& destinations,
                                       const std::vector<Sprites>& connections,
                                       const InteractiveSpritePtr& marker, Predicate predicate,
                                       Callback onComplete) {
    WiringPuzzle* wiring = keepPuzzle(std::make_shared<WiringPuzzle>(
        *this, sources, destinations, connections, marker, std::move(predicate), std::move(onComplete)));
    auto bind = [this, wiring](const InteractiveSpritePtr& end) {
        actionUse(
            end, [wiring](const InteractiveSpritePtr& e) { wiring->tap(e); },
            [wiring] { return wiring->accepts(); });
        debugTrigger(end, [wiring] { wiring->debugSolve(); });
    };
    // The loop runs over sources and binds a destination only where one exists at that index.
    // Three sources and two destinations give five bound ends, the third source standing alone.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        bind(sources[i]);
        if (i < destinations.size()) bind(destinations[i]);
    }
}

void Room::actionListLayers(const Sprites& layers, const InteractiveSpritePtr& area, Predicate predicate) {
    Sprites parts = layers;
    parts.push_back(area);
    // Reads the predicate's footprint before the predicate is moved into actionUse at the end.
    Describing scope(*this, partsOf(parts).add(footprintOf(predicate), true));
    ListLayers* list = keepPuzzle(std::make_shared<ListLayers>(*this, layers));
    actionUse(
        area, [list] { list->tap(); }, std::move(predicate));
}

// Here the predicate gates the tap directly through actionUse, while the puzzle receives only the
// completion callback.
void Room::actionExpand(const InteractiveSpritePtr& target, const Sprites& pieces, Predicate predicate,
                        Callback onComplete) {
    Expand* expand = keepPuzzle(std::make_shared<Expand>(*this, target, pieces, std::move(onComplete)));
    actionUse(
        target, [expand] { expand->step(); }, std::move(predicate));
    debugTrigger(target, [expand] { expand->debugSolve(); });
}

void Room::actionSpotDifference(const Sprites& spots, const Sprites& markers, Predicate predicate,
                                Callback onComplete) {
    // The loop below indexes markers with positions from spots, so the two lists must match in
    // length.
    Assert(spots.size() == markers.size(), "spots.length != markers.length");
    // The handlers run after this call returns, when the caller's list may be gone, so they read a
    // copy kept by the room.
    const Sprites* all = keepPuzzle(std::make_shared<Sprites>(spots));
    // Completion is worked out afresh from the spots: any spot still enabled means not finished.
    // With three spots of which two are disabled, the scan meets the third and returns without
    // running onComplete.
    Callback test = [all, onComplete = std::move(onComplete)] {
        for (const auto& spot : *all)
            if (spot->enabled()) return;
        Utility::execute(onComplete);
    };
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // predicate and test are copied, not moved, because every pass of the loop needs them
        // again.
        actionFlip(spots[i], markers[i], predicate, test);
        debugTrigger(spots[i], [all] {
            for (const auto& spot : *all)
                if (spot->enabled()) puzzles::syntheticTap(*spot);
        });
    }
}

void Room::actionExchangePuzzle(const Sprites& spots, const std::vector<Sprites>& individualElements,
                                const Sprites& itemCollection, Callback onComplete, Predicate predicate) {
    ExchangePuzzle* exchange = keepPuzzle(std::make_shared<ExchangePuzzle>(
        *this, individualElements, itemCollection, std::move(onComplete), std::move(predicate)));
    // Stops at the shorter list, so five spots with four element groups bind only indices 0 to 3,
    // and tap never gets an index without a group.
    for (int i = 0; i < static_cast<int>(spots.size()) && i < static_cast<int>(individualElements.size());
         ++i)
        actionUse(
            spots[i], [exchange, i] { exchange->tap(i); }, [exchange] { return exchange->accepts(); });
}

void Room::actionPile(const Sprites& surroundingParts, const Sprites& partsOnPile,
                      const InteractiveSpritePtr& pileArea, const InteractiveSpritePtr& marker,
                      Predicate predicate, Callback onComplete) {
    PilePuzzle* pile = keepPuzzle(std::make_shared<PilePuzzle>(
        *this, surroundingParts, partsOnPile, pileArea, marker, std::move(predicate), std::move(onComplete)));
    // One gate closure is copied into every binding, so the surrounding parts and the pile area
    // all ask the same puzzle whether input is accepted.
    auto gate = [pile] { return pile->accepts(); };
    for (int i = 0; i < static_cast<int>(surroundingParts.size()); ++i) {
        actionUse(
            surroundingParts[i], [pile, i] { pile->select(i); }, gate);
        debugTrigger(surroundingParts[i], [pile] { pile->debugSolve(); });
    }
    actionUse(
        pileArea, [pile] { pile->pileStep(); }, gate);
    debugTrigger(pileArea, [pile] { pile->debugSolve(); });
}

// Piece taps call select and spot taps call place, each with its index in the list passed in, so
// placing relies on the state the puzzle shares between them. The final constructor argument,
// false here, is true in actionPutSequence.
void Room::actionPutBackPieces(const Sprites& pieces, const Sprites& spots,
                               const std::vector<Sprites>& placedPieces, const InteractiveSpritePtr& marker,
                               Predicate predicate, Callback onComplete, bool animate) {
    PutBackPieces* puzzle = keepPuzzle(
        std::make_shared<PutBackPieces>(*this, pieces, spots, placedPieces, marker, std::move(predicate),
                                        std::move(onComplete), animate, false));
    auto gate = [puzzle] { return puzzle->accepts(); };
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        actionUse(
            pieces[i], [puzzle, i] { puzzle->select(i); }, gate);
    for (int s = 0; s < static_cast<int>(spots.size()); ++s)
        actionUse(
            spots[s], [puzzle, s] { puzzle->place(s); }, gate);
}

void Room::actionPutSequence(const Sprites& pieces, const InteractiveSpritePtr& spot,
                             const std::vector<Sprites>& placedPieces, const InteractiveSpritePtr& marker,
                             Predicate predicate, Callback onComplete, bool animate) {
    // Uses the same puzzle class with a one-element spot list, which is why the spot's handler
    // always calls place(0).
    PutBackPieces* puzzle = keepPuzzle(
        std::make_shared<PutBackPieces>(*this, pieces, Sprites{spot}, placedPieces, marker,
                                        std::move(predicate), std::move(onComplete), animate, true));
    auto gate = [puzzle] { return puzzle->accepts(); };
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        actionUse(
            pieces[i], [puzzle, i] { puzzle->select(i); }, gate);
    actionUse(
        spot, [puzzle] { puzzle->place(0); }, gate);
}

} // namespace velmora
