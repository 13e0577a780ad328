#pragma once
#include "escapes/puzzles/PuzzleSupport.h"

#include <memory>
#include <vector>

namespace velmora {

class Room;

// Tiles turned by whole steps of 360 / turns; each tile's data slot holds its step count (int).
class RotationInteraction {
  public:
    RotationInteraction(Room& room, const std::vector<InteractiveSpritePtr>& elements, int turns,
                        puzzles::Predicate predicate, puzzles::Callback onComplete, int seed, bool animate,
                        int symmetryLevel);

    static int steps(const InteractiveSprite& tile);
    // Exact in integers: steps is a multiple of turns / symmetryLevel.
    static bool upright(int steps, int turns, int symmetryLevel);

    bool accepts() const { return !_solved && puzzles::passes(_predicate); }
    void turn(InteractiveSprite& tile);
    bool solved() const { return _solved; }
    // Synthetic taps until each tile is upright; stops on the first tap that changes nothing.
    void debugSolve();

  private:
    std::vector<InteractiveSpritePtr> _elements;
    int _turns;
    puzzles::Predicate _predicate;
    puzzles::Callback _onComplete;
    bool _animate;
    int _symmetryLevel;
    double _rotationDelta;
    bool _solved = false;
};

// A dial turned by a left and a right button; a number counts where the direction reverses.
class RotationLock {
  public:
    RotationLock(InteractiveSpritePtr left, InteractiveSpritePtr right, InteractiveSpritePtr lock, int turns,
                 std::vector<int> combinations, puzzles::Predicate predicate, puzzles::Callback onComplete);

    bool accepts() const { return puzzles::passes(_predicate); }
    void turn(int direction);

    int currentValue() const { return _currentValue; }
    int currentCombination() const { return _currentCombination; }

  private:
    int numberAt(int position) const { return _turns - position; }
    int stepped(int direction) const;

    InteractiveSpritePtr _left, _right, _lock;
    int _turns;
    std::vector<int> _combinations;
    puzzles::Predicate _predicate;
    puzzles::Callback _onComplete;
    double _rotationDelta;
    int _currentValue = 0;
    int _currentDirection = 0;
    int _currentCombination = 0;
};

// Buttons that each turn one element to a fixed angle; solved when the latest presses equal the sequence.
class RotationSequence {
  public:
    RotationSequence(std::vector<InteractiveSpritePtr> buttons, InteractiveSpritePtr rotatingElement,
                     std::vector<int> sequence, puzzles::Predicate predicate, puzzles::Callback onComplete);

    bool accepts() const { return !_solved && puzzles::passes(_predicate); }
    void press(const InteractiveSprite& button);
    void debugSolve();

    const std::vector<int>& lastIndicies() const { return _lastIndicies; }

  private:
    std::vector<InteractiveSpritePtr> _buttons;
    InteractiveSpritePtr _rotatingElement;
    std::vector<int> _sequence;
    puzzles::Predicate _predicate;
    puzzles::Callback _onComplete;
    double _rotationDelta;
    std::vector<int> _lastIndicies;
    int _currentIndex = 0;
    bool _solved = false;
};

} // namespace velmora
