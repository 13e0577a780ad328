/*
 * Runs three puzzles in which taps turn something: tiles that must all stand upright, a dial
 * opened by a number combination, and an element whose buttons must be pressed in sequence. The
 * caller is expected to ask accepts() first, because the turning methods do not evaluate the
 * predicate themselves. Each keeps its logical state in integers and derives the angle from it, so
 * a running animation never influences whether the puzzle is solved. On success input is switched
 * off and then the completion callback runs.
 */
#include "escapes/puzzles/RotationPuzzles.h"

#include "escapes/Room.h"
#include "util/Duration.h"
#include "util/Transition.h"
#include "util/Utility.h"
#include "util/Xorshift.h"

#include <algorithm>

namespace velmora {

using namespace puzzles;

RotationInteraction::RotationInteraction(Room& room, const std::vector<InteractiveSpritePtr>& elements,
                                         int turns, Predicate predicate, Callback onComplete, int seed,
                                         bool animate, int symmetryLevel)
    : _elements(elements), _turns(std::max(1, turns)), _predicate(std::move(predicate)),
      _onComplete(std::move(onComplete)), _animate(animate), _symmetryLevel(std::max(1, symmetryLevel)),
      _rotationDelta(360.0 / _turns) {
    // The start position depends on both seeds together, so the same pair gives the same layout.
    Xorshift xorShift(static_cast<double>(seed) + static_cast<double>(room.roomSeed()));
    for (const auto& tile : _elements) {
        // With 4 turns a draw of 0.6 gives int(2.4) = 2, a start at 180 degrees; the clamp keeps a
        // draw at the upper end from yielding step 4.
        const int start = std::clamp(static_cast<int>(xorShift.generatePercent() * _turns), 0, _turns - 1);
        tile->setData(start);
        tile->setRotation(start * _rotationDelta);
    }
}

int RotationInteraction::steps(const InteractiveSprite& tile) {
    const int* value = std::any_cast<int>(&const_cast<InteractiveSprite&>(tile).data());
    return value ? *value : 0;
}

bool RotationInteraction::upright(int steps, int turns, int symmetryLevel) {
    // steps / (turns / symmetryLevel) is whole exactly when steps * symmetryLevel is a multiple of turns.
    const long long t = std::max(1, turns);
    // Widened before multiplying so a large step count cannot overflow int. With 8 turns and
    // symmetry 2, 4 steps give 8 and count as upright, while 3 steps give 6 and do not.
    const long long product = static_cast<long long>(steps) * std::max(1, symmetryLevel);
    return product % t == 0;
}

void RotationInteraction::turn(InteractiveSprite& tile) {
    // The count is not wrapped at a full turn: with 4 turns, step 3 goes on to 4 and the angle
    // from 270 to 360, whereas wrapping to 0 would make the tile spin backwards.
    const int count = steps(tile) + 1;
    tile.setData(count);
    auto object = tile.shared_from_this();
    Transition::stop(object);
    Transition::to(object, _animate ? Duration::puzzleRotation() : 0.0,
                   {{"rotation", count * _rotationDelta}});
    if (_solved) return;
    for (const auto& each : _elements)
        if (!upright(steps(*each), _turns, _symmetryLevel)) return;
    // Set before the callback, so a turn made from inside it cannot complete the puzzle twice.
    _solved = true;
    for (const auto& each : _elements)
        setTappable(*each, false);
    Utility::execute(_onComplete);
}

void RotationInteraction::debugSolve() {
    for (const auto& tile : _elements) {
        // At most one full turn per tile; a refused tap changes nothing and ends the solver.
        for (int i = 0; i < _turns && !upright(steps(*tile), _turns, _symmetryLevel); ++i) {
            const int before = steps(*tile);
            syntheticTap(*tile);
            if (steps(*tile) == before) return;
        }
    }
}

RotationLock::RotationLock(InteractiveSpritePtr left, InteractiveSpritePtr right, InteractiveSpritePtr lock,
                           int turns, std::vector<int> combinations, Predicate predicate, Callback onComplete)
    : _left(std::move(left)), _right(std::move(right)), _lock(std::move(lock)), _turns(std::max(1, turns)),
      _combinations(std::move(combinations)), _predicate(std::move(predicate)),
      _onComplete(std::move(onComplete)), _rotationDelta(360.0 / _turns) {}

int RotationLock::stepped(int direction) const {
    if (direction < 0 && _currentValue == 0) return _turns - 1;
    // The remainder of a negative number is negative in C++, so _turns is added before the second
    // remainder.
    return ((_currentValue + direction) % _turns + _turns) % _turns;
}

void RotationLock::turn(int d) {
    const int length = static_cast<int>(_combinations.size());
    if (_currentCombination >= length) return; // open already
    // A reversal tests the number the dial rests on: a match advances the combination, a miss
    // restarts it. With 8 turns and combination 5, 2, three steps of +1 reach position 3, which is
    // number 8 - 3 = 5, and the first step of -1 accepts it.
    if (_currentDirection != 0 && _currentDirection != d) {
        if (numberAt(_currentValue) == _combinations[_currentCombination])
            ++_currentCombination;
        else
            _currentCombination = 0;
    }
    // The last number needs no reversal; it counts as soon as the coming step would land on it.
    // The lock then opens without that step being stored or animated.
    if (_currentCombination == length - 1 && numberAt(stepped(d)) == _combinations[length - 1])
        ++_currentCombination;
    if (_currentCombination == length) {
        setTappable(*_left, false);
        setTappable(*_right, false);
        Utility::execute(_onComplete);
        return;
    }
    _currentValue = stepped(d);
    Transition::stop(_lock);
    Transition::to(_lock, 0.25, {{"rotation", _lock->rotation() + d * _rotationDelta}});
    _currentDirection = d;
}

RotationSequence::RotationSequence(std::vector<InteractiveSpritePtr> buttons,
                                   InteractiveSpritePtr rotatingElement, std::vector<int> sequence,
                                   Predicate predicate, Callback onComplete)
    : _buttons(std::move(buttons)), _rotatingElement(std::move(rotatingElement)),
      _sequence(std::move(sequence)), _predicate(std::move(predicate)), _onComplete(std::move(onComplete)),
      _rotationDelta(360.0 / std::max<std::size_t>(1, _buttons.size())) {}

void RotationSequence::press(const InteractiveSprite& button) {
    _currentIndex = positionOf(_buttons, &button);
    _lastIndicies.push_back(_currentIndex);
    // Drops the oldest press so that only the latest ones are compared: for the sequence 2, 0 the
    // presses 1, 2, 0 leave 2, 0 and solve it.
    if (_lastIndicies.size() > _sequence.size()) _lastIndicies.erase(_lastIndicies.begin());
    Transition::stop(_rotatingElement);
    Transition::to(_rotatingElement, Duration::puzzleRotation(),
                   {{"rotation", _currentIndex * _rotationDelta}});
    if (_solved || _lastIndicies != _sequence) return;
    _solved = true;
    for (const auto& each : _buttons)
        setTappable(*each, false);
    Utility::execute(_onComplete);
}

void RotationSequence::debugSolve() {
    for (int position : _sequence)
        if (position >= 0 && position < static_cast<int>(_buttons.size())) syntheticTap(*_buttons[position]);
}

} // namespace velmora
