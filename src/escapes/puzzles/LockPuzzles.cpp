/*
 * Wires a room's sprites into locks that open by turning wheels, pressing buttons in order or
 * using inventory items in order. Each Room method here puts its progress in an object held by
 * shared_ptr, and the tap handlers it registers through actionUse capture that pointer, so all
 * handlers of one lock work on the same state. Debug triggers solve a lock by sending synthetic
 * taps, which run through the same handlers and gates as a player's taps. The single sequence lock
 * adds its ending and its debug trigger, then hands over to the multi-sequence lock.
 */
#include "escapes/Room.h"

#include "runtime/Event.h"
#include "util/Duration.h"
#include "util/Transition.h"
#include "util/Utility.h"

#include <algorithm>
#include <memory>

namespace velmora {

namespace {
void syntheticTap(const InteractiveSpritePtr& target) {
    if (!target) return;
    rt::MouseEvent tap(rt::events::MOUSE_UP, 0, 0);
    target->dispatchEvent(tap);
}

// A callback list may be shorter than the list of solutions: an index past its end does nothing.
void runAt(const std::vector<Room::Callback>& callbacks, std::size_t k) {
    if (k < callbacks.size()) Utility::execute(callbacks[k]);
}

// Wheels of a combination lock: per wheel its symbols and the position of the one shown.
struct Wheels {
    std::vector<Room::Sprites> symbols;
    // Entry i is a position in symbols[i], counted from 0, and must change together with the
    // symbol that is shown.
    std::vector<int> current;

    // The size test has to come first, because std::equal reads as many entries from positions as
    // current holds. With current {2, 0, 1}, a list {2, 0} is refused before the comparison
    // starts.
    bool matches(const std::vector<int>& positions) const {
        return positions.size() == current.size() &&
               std::equal(current.begin(), current.end(), positions.begin());
    }
};

struct CombinationState {
    Wheels wheels;
    std::vector<int> correct;
    bool solved = false;
};

struct SequenceState {
    std::vector<std::vector<int>> sequences;
    // Newest press last; -1 marks a slot that holds no press.
    std::vector<int> patternSoFar;
};

struct ItemSequenceState {
    // Doubles as the index of the item expected next, so it must stay below the sequence's length
    // while the target takes taps.
    int successfulAttempts = 0;
};

// Every wheel's position of its first shown symbol, or of its first correct one.
std::vector<int> positionsWhere(const std::vector<Room::Sprites>& combinations, bool correct) {
    std::vector<int> out;
    // Null symbols are skipped but still count towards the position: {null, A, B} with B shown
    // gives 2. Callers index the result by wheel, which needs one match in each wheel.
    for (const auto& symbols : combinations)
        for (std::size_t s = 0; s < symbols.size(); ++s)
            if (symbols[s] && (correct ? symbols[s]->isCorrect() : symbols[s]->enabled()))
                out.push_back(int(s));
    return out;
}
} // namespace

void Room::actionCombinationLock(const Sprites& locks, const std::vector<Sprites>& combinations,
                                 Callback onSolved, const std::string& name, Predicate predicate,
                                 bool animate) {
    Sprites parts = locks;
    for (const auto& symbols : combinations)
        parts.insert(parts.end(), symbols.begin(), symbols.end());
    Describing scope(*this, partsOf(parts).add(footprintOf(predicate), true).add(footprintOf(onSolved)));
    auto state = std::make_shared<CombinationState>();
    state->wheels.symbols = combinations;
    state->wheels.current = positionsWhere(combinations, false);
    state->correct = positionsWhere(combinations, true);
    std::vector<std::weak_ptr<InteractiveSprite>> wheels(locks.begin(), locks.end());

    for (std::size_t i = 0; i < locks.size() && i < combinations.size(); ++i) {
        // An empty wheel gets no handler, since the modulo in the handler would divide by zero. A
        // wheel without a start position has nothing to advance.
        if (combinations[i].empty() || i >= state->wheels.current.size()) continue;
        actionUse(
            locks[i],
            [this, state, i, name, animate, wheels, onSolved] {
                auto& current = state->wheels.current;
                const Sprites& symbols = state->wheels.symbols[i];
                const int old = current[i];
                // The last symbol leads back to the first: with 10 symbols, position 9 gives (9 +
                // 1) % 10 = 0.
                const int next = (old + 1) % int(symbols.size());
                current[i] = next;
                raiseGameplayMessage(name + ".next");
                changeEnabledState(*symbols[old], false, animate);
                changeEnabledState(*symbols[next], true, animate);
                if (state->solved || !state->wheels.matches(state->correct)) return;
                // Set before the callback runs, so that a tap sent from inside onSolved already
                // meets a closed gate.
                state->solved = true;
                for (const auto& w : wheels)
                    makeUntappable(w.lock());
                Utility::execute(onSolved);
            },
            predicateAnd({[state] { return !state->solved; }, predicate}));

        // The trigger on one wheel solves the whole lock. With 10 symbols, a wheel at 8 whose
        // correct position is 1 gets three taps, passing 9 and 0.
        debugTrigger(locks[i], [state, wheels] {
            // At most one turn of every wheel: a refusing gate must not make it loop.
            for (std::size_t k = 0; k < wheels.size() && k < state->correct.size(); ++k) {
                const std::size_t count = state->wheels.symbols[k].size();
                for (std::size_t step = 0; step < count && state->wheels.current[k] != state->correct[k];
                     ++step)
                    syntheticTap(wheels[k].lock());
            }
        });
    }
}

// Nothing here records a solution as found, so the wheels go on turning and each callback can run
// again whenever its positions come up.
void Room::actionMultiCombinationLock(const Sprites& locks, const std::vector<Sprites>& combinations,
                                      const InteractiveSpritePtr& button,
                                      std::vector<std::vector<int>> solutions, std::vector<Callback> onSolved,
                                      std::vector<Callback> onChangeTo, std::vector<Callback> onChangeFrom,
                                      const std::string& name, Predicate predicate, bool animate) {
    auto wheels = std::make_shared<Wheels>();
    wheels->symbols = combinations;
    wheels->current = positionsWhere(combinations, false);
    // Every copy of runMatching below shares this one list instead of carrying its own.
    auto shared = std::make_shared<const std::vector<std::vector<int>>>(std::move(solutions));
    auto runMatching = [wheels, shared](const std::vector<Callback>& callbacks) {
        // The loop does not stop at the first match: if two solutions hold the same positions,
        // both of their callbacks run.
        for (std::size_t k = 0; k < shared->size(); ++k)
            if (wheels->matches((*shared)[k])) runAt(callbacks, k);
    };

    for (std::size_t i = 0; i < locks.size() && i < combinations.size(); ++i) {
        if (combinations[i].empty() || i >= wheels->current.size()) continue;
        actionUse(
            locks[i],
            [this, wheels, i, name, animate, runMatching, onChangeTo, onChangeFrom] {
                // Has to run before the position changes. Turning {1, 2} into {1, 3} runs
                // onChangeFrom for solution {1, 2} here and onChangeTo for {1, 3} at the end.
                runMatching(onChangeFrom);
                const Sprites& symbols = wheels->symbols[i];
                const int old = wheels->current[i];
                const int next = (old + 1) % int(symbols.size());
                wheels->current[i] = next;
                raiseGameplayMessage(name + ".next");
                changeEnabledState(*symbols[old], false, animate);
                changeEnabledState(*symbols[next], true, animate);
                runMatching(onChangeTo);
            },
            predicate);
    }
    // Reaching a solution with the wheels does not run onSolved; that waits for the button.
    actionUse(button, [runMatching, onSolved = std::move(onSolved)] { runMatching(onSolved); });
}

// Keeps a sliding window of the latest presses and compares its end with each sequence. For
// sequences {1, 2} and {0, 3, 2} the window has three slots; presses 1 and 2 make it {-1, 1, 2},
// and from offset 3 - 2 = 1 it equals the first sequence. Wrong presses need no reset, as they
// slide out.
void Room::actionMultiSequenceLock(const Sprites& locks, std::vector<std::vector<int>> combinationsList,
                                   std::vector<Callback> onSolvedList, Predicate predicate, Sprites blinks,
                                   double blinkTimeMultiplier, bool blinkStayVisible) {
    auto state = std::make_shared<SequenceState>();
    state->sequences = std::move(combinationsList);
    std::size_t longest = 0;
    for (const auto& s : state->sequences)
        longest = std::max(longest, s.size());
    // As long as the longest sequence, so the unsigned offset computed in the handler cannot wrap
    // below zero.
    state->patternSoFar.assign(longest, -1);
    std::vector<std::weak_ptr<InteractiveSprite>> lights(blinks.begin(), blinks.end());

    for (std::size_t i = 0; i < locks.size(); ++i) {
        actionUse(
            locks[i],
            [state, i, lights, onSolvedList, blinkTimeMultiplier, blinkStayVisible] {
                auto& pattern = state->patternSoFar;
                // The window is empty when there are no sequences or only empty ones, and then
                // begin() + 1 would be out of range.
                if (!pattern.empty()) {
                    // Moves the oldest press to the back, where the new one overwrites it: {4, 1,
                    // 2} and press 0 give {1, 2, 0}.
                    std::rotate(pattern.begin(), pattern.begin() + 1, pattern.end());
                    pattern.back() = int(i);
                }
                if (i < lights.size()) {
                    if (blinkStayVisible) {
                        // All lights go off first, so only the one for the latest press stays lit.
                        for (const auto& l : lights)
                            if (auto light = l.lock()) light->setEnabled(false);
                        if (auto light = lights[i].lock()) light->setEnabled(true);
                    } else if (auto light = lights[i].lock()) {
                        // A press during a running blink starts over from dark instead of adding
                        // to the old blink.
                        Transition::stop(light);
                        light->setAlpha(0);
                        light->setEnabled(true);
                        const double seconds = Duration::sequenceBlink() * blinkTimeMultiplier;
                        // A blink of no time (a replay) ends dark as a real one does, not lit.
                        std::weak_ptr<InteractiveSprite> weak = light;
                        Transition::blink(light, seconds, {{"alpha", light->startAlpha()}}, 1, [weak] {
                            if (auto l = weak.lock()) l->setAlpha(0);
                        });
                    }
                }
                // List order decides when several sequences fit: with {1, 2} ahead of {0, 1, 2},
                // presses 0, 1, 2 run the first one's callback, and the loop ends there.
                for (std::size_t k = 0; k < state->sequences.size(); ++k) {
                    const auto& sequence = state->sequences[k];
                    if (sequence.empty()) continue;
                    const std::size_t offset = pattern.size() - sequence.size();
                    if (!std::equal(sequence.begin(), sequence.end(), pattern.begin() + long(offset)))
                        continue;
                    // Cleared before the callback, so the presses of one solution cannot count
                    // towards the next.
                    std::fill(pattern.begin(), pattern.end(), -1);
                    runAt(onSolvedList, k);
                    break;
                }
            },
            predicate);
    }
}

void Room::actionSequenceLock(const Sprites& locks, std::vector<int> combinations, Callback onSolved,
                              Predicate predicate, Sprites blinks, double blinkTimeMultiplier,
                              bool blinkStayVisible) {
    Sprites parts = locks;
    parts.insert(parts.end(), blinks.begin(), blinks.end());
    Describing scope(*this, partsOf(parts).add(footprintOf(predicate), true).add(footprintOf(onSolved)));
    std::vector<std::weak_ptr<InteractiveSprite>> buttons(locks.begin(), locks.end());
    auto solved = std::make_shared<bool>(false);
    // Making every button untappable is what ends the puzzle, as the multi-sequence lock has no
    // end of its own. The flag only tells the debug trigger to stop.
    Callback finish = [buttons, solved, onSolved = std::move(onSolved)] {
        *solved = true;
        for (const auto& b : buttons)
            makeUntappable(b.lock());
        Utility::execute(onSolved);
    };
    for (const auto& lock : locks) {
        debugTrigger(lock, [buttons, combinations, solved] {
            // One pass over the sequence, however the gate answers.
            for (int position : combinations) {
                // Earlier presses can complete the sequence before the pass ends: for {1, 1} after
                // one press of 1, the first tap solves it and the second is left out.
                if (*solved) return;
                if (position >= 0 && std::size_t(position) < buttons.size())
                    syntheticTap(buttons[position].lock());
            }
        });
    }
    // Must stay last, because the debug triggers above copy combinations before it is moved away.
    actionMultiSequenceLock(locks, {std::move(combinations)}, {std::move(finish)}, std::move(predicate),
                            std::move(blinks), blinkTimeMultiplier, blinkStayVisible);
}

void Room::actionItemSequence(const InteractiveSpritePtr& target, Sprites items,
                              std::vector<int> combinations, Callback onSolved, Predicate predicate,
                              Callback onFail) {
    auto state = std::make_shared<ItemSequenceState>();
    std::vector<std::weak_ptr<InteractiveSprite>> puzzleItems(items.begin(), items.end());
    auto itemAt = [puzzleItems](int position) -> InteractiveSpritePtr {
        return position >= 0 && std::size_t(position) < puzzleItems.size() ? puzzleItems[position].lock()
                                                                           : nullptr;
    };

    actionUse(
        target,
        [this, state, puzzleItems, itemAt, combinations, onSolved, onFail](const InteractiveSpritePtr& t) {
            // An empty sequence has no expected item, and indexing it below would be out of range.
            if (!_inventory || combinations.empty()) return;
            const InteractiveSpritePtr selected = _inventory->selectedItem();
            const bool ours = selected && std::any_of(puzzleItems.begin(), puzzleItems.end(),
                                                      [&](const auto& w) { return w.lock() == selected; });
            // An item foreign to the puzzle neither fails nor resets the attempt.
            if (!ours) return;
            if (selected == itemAt(combinations[std::size_t(state->successfulAttempts)])) {
                ++state->successfulAttempts;
                if (state->successfulAttempts == int(combinations.size())) {
                    // Needed before anything else: the counter now equals the sequence's length,
                    // and one more use would read past its end.
                    makeUntappable(t);
                    for (const auto& w : puzzleItems)
                        if (auto item = w.lock(); item && _inventory->hasItem(item))
                            _inventory->removeItem(item);
                    Utility::execute(onSolved);
                    return;
                }
            } else {
                Utility::execute(onFail);
                // The wrong item is not taken as a new first step. For {0, 1, 2}, using item 0
                // twice leaves the counter at 0, so 0 must be used once more.
                state->successfulAttempts = 0;
            }
            // Right or wrong, the item returns to the inventory until the whole sequence is done,
            // so a sequence such as {0, 1, 0} can ask for it again.
            _inventory->removeItem(selected);
            _inventory->addItem(selected, true);
        },
        std::move(predicate));

    std::weak_ptr<InteractiveSprite> weakTarget = target;
    debugTrigger(target, [this, puzzleItems, itemAt, combinations, weakTarget] {
        // Nothing is tapped unless all the puzzle's items are held, so a sequence is not begun
        // that lacks an item.
        if (!_inventory) return;
        for (const auto& w : puzzleItems)
            if (!_inventory->hasItem(w.lock())) return;
        for (int position : combinations) {
            auto item = itemAt(position);
            if (!item || !_inventory->hasItem(item)) return;
            // Chosen by a tap on the item, so the replay holds the choice too.
            if (_inventory->selectedItem() != item) syntheticTap(item);
            if (_inventory->selectedItem() != item) return;
            syntheticTap(weakTarget.lock());
        }
    });
}

} // namespace velmora
