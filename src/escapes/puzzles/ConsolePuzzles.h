#pragma once
#include "escapes/puzzles/PuzzleSupport.h"

#include <memory>
#include <vector>

namespace velmora {

class Room;

// A keypad writing one glyph per key into the next slot of a display.
class ConsolePuzzle : public std::enable_shared_from_this<ConsolePuzzle> {
  public:
    struct Parts {
        std::vector<InteractiveSpritePtr> buttons;
        puzzles::SpriteLists display; // slots; glyph k of a slot belongs to button k
        InteractiveSpritePtr ok, cancel, backspace, failIndicator, successIndicator;
    };

    ConsolePuzzle(Room& room, Parts parts, puzzles::Predicate predicate, puzzles::Callback onComplete);

    const Parts& parts() const { return _parts; }
    // True while a clearing delay or a fail blink runs.
    bool locked() const { return _locked > 0; }
    bool accepts() const { return !_solved && puzzles::passes(_predicate) && _locked == 0; }
    bool solved() const { return _solved; }
    int consolePointer() const { return _consolePointer; }

    void press(int key);
    void pressOk() { check(); }
    void pressCancel() { clear(0); }
    void pressBackspace();
    // Debugging runtime: empties the display and types the right code with taps on the keys.
    void debugSolve();

  private:
    void check();
    bool rightCode() const;
    void clear(double delay);
    void hideSlot(const std::vector<InteractiveSpritePtr>& slot);
    void successBlink();
    void failBlink();

    Room* _room;
    Parts _parts;
    puzzles::Predicate _predicate;
    puzzles::Callback _onComplete;
    bool _solved = false;
    int _consolePointer = 0;
    int _locked = 0;
};

// Wires between a row of sources and a row of destinations; connections[s][d] joins source s to destination
// d.
class WiringPuzzle {
  public:
    WiringPuzzle(Room& room, std::vector<InteractiveSpritePtr> sources,
                 std::vector<InteractiveSpritePtr> destinations, puzzles::SpriteLists connections,
                 InteractiveSpritePtr marker, puzzles::Predicate predicate, puzzles::Callback onComplete);

    bool accepts() const { return !_solved && puzzles::passes(_predicate); }
    void tap(const InteractiveSpritePtr& end);
    bool solved() const { return _solved; }
    const InteractiveSpritePtr& selected() const { return _selected; }
    // Wires every source as its correct flags say, by taps through the bindings.
    void debugSolve();

  private:
    int sourceOf(const InteractiveSpritePtr& end) const { return puzzles::positionOf(_sources, end.get()); }
    int destinationOf(const InteractiveSpritePtr& end) const {
        return puzzles::positionOf(_destinations, end.get());
    }
    bool hasWire(const InteractiveSpritePtr& end) const;
    void removeWires(const InteractiveSpritePtr& end);
    void hideRow(int source);
    void solvedTest();
    void hideMarker();

    Room* _room;
    std::vector<InteractiveSpritePtr> _sources, _destinations;
    puzzles::SpriteLists _connections;
    InteractiveSpritePtr _marker;
    puzzles::Predicate _predicate;
    puzzles::Callback _onComplete;
    bool _solved = false;
    InteractiveSpritePtr _selected;
};

} // namespace velmora
