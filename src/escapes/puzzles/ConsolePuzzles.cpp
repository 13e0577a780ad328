/*
 * Runs two puzzles played by tapping sprites: typing a code and joining ends with wires. Both
 * judge the answer from the sprites themselves, by comparing enabled() with isCorrect(). A right
 * answer sets _solved, switches off the taps and runs the completion callback. The debugSolve
 * methods work through synthetic taps instead of setting the answer directly.
 */
#include "escapes/puzzles/ConsolePuzzles.h"

#include "escapes/Room.h"
#include "util/Duration.h"
#include "util/Transition.h"
#include "util/Utility.h"

namespace velmora {

using namespace puzzles;

ConsolePuzzle::ConsolePuzzle(Room& room, Parts parts, Predicate predicate, Callback onComplete)
    : _room(&room), _parts(std::move(parts)), _predicate(std::move(predicate)),
      _onComplete(std::move(onComplete)) {}

// `key` picks the glyph within the current slot. A key without a glyph there still uses up the
// slot, and presses beyond the last slot are ignored.
void ConsolePuzzle::press(int key) {
    const int slots = static_cast<int>(_parts.display.size());
    if (_consolePointer >= slots) return;
    const auto& slot = _parts.display[_consolePointer];
    if (key >= 0 && key < static_cast<int>(slot.size()) && slot[key])
        _room->changeEnabledState(*slot[key], true);
    ++_consolePointer;
    // Without an ok sprite the last slot triggers the check: with four slots, the fourth press
    // does.
    if (!_parts.ok && _consolePointer >= slots) check();
}

void ConsolePuzzle::pressBackspace() {
    if (_consolePointer <= 0) return;
    // The pointer names the next free slot, so it steps back first: at 3, slot 2 is emptied.
    --_consolePointer;
    hideSlot(_parts.display[_consolePointer]);
}

void ConsolePuzzle::debugSolve() {
    if (!accepts()) return;
    auto tap = [this](const InteractiveSpritePtr& key) {
        if (key && !_solved) syntheticTap(*key);
    };
    if (_consolePointer > 0 && _parts.cancel) tap(_parts.cancel);
    while (_consolePointer > 0 && _parts.backspace) {
        const int before = _consolePointer;
        tap(_parts.backspace);
        // Ends the loop when a tap on backspace changed nothing; it would otherwise never end.
        if (_consolePointer == before) break;
    }
    // Typing must start from an empty console, or the digits would land in the wrong slots.
    if (_consolePointer > 0 || !accepts()) return;
    for (const auto& slot : _parts.display) {
        int key = -1;
        // A slot without a correct glyph marks the end of a code shorter than the display. With
        // four slots and correct glyphs in the first three, three buttons are tapped and then ok.
        for (std::size_t k = 0; k < slot.size(); ++k)
            if (slot[k] && slot[k]->isCorrect()) key = static_cast<int>(k);
        if (key < 0 || key >= static_cast<int>(_parts.buttons.size())) break; // the code ends here
        tap(_parts.buttons[key]);
    }
    tap(_parts.ok);
}

// Every glyph counts, so a missing one and an extra one both fail, and a slot without a correct
// glyph must stay empty.
bool ConsolePuzzle::rightCode() const {
    for (const auto& slot : _parts.display)
        for (const auto& glyph : slot)
            if (glyph && glyph->enabled() != glyph->isCorrect()) return false;
    return true;
}

void ConsolePuzzle::check() {
    if (_solved) return;
    if (rightCode()) {
        // Set before the callback, so that a check started from there can't complete the puzzle
        // twice.
        _solved = true;
        for (const auto& button : _parts.buttons)
            setTappable(*button, false);
        for (const auto& extra : {_parts.ok, _parts.cancel, _parts.backspace})
            if (extra) setTappable(*extra, false);
        Utility::execute(_onComplete);
        successBlink();
        return;
    }
    // The wrong code stays visible for two blink lengths before its glyphs are hidden.
    clear(2 * Duration::consoleBlink());
    failBlink();
}

void ConsolePuzzle::hideSlot(const std::vector<InteractiveSpritePtr>& slot) {
    for (const auto& glyph : slot)
        if (glyph) _room->changeEnabledState(*glyph, false);
}

void ConsolePuzzle::clear(double delay) {
    _consolePointer = 0;
    // A counter rather than a flag, because this wait and failBlink overlap: a wrong code with a
    // fail indicator raises it by 2, and each end takes off 1. The pointer is reset at once, the
    // glyphs only after the delay.
    ++_locked;
    std::weak_ptr<ConsolePuzzle> weak = weak_from_this();
    Transition::delay(delay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        --self->_locked;
        for (const auto& slot : self->_parts.display)
            self->hideSlot(slot);
    });
}

void ConsolePuzzle::successBlink() {
    const InteractiveSpritePtr indicator = _parts.successIndicator;
    if (!indicator) return;
    indicator->setEnabled(true);
    indicator->setAlpha(0);
    // The indicator stays lit afterwards, unlike the one for a failure.
    Transition::blink(indicator, Duration::consoleBlink(), {{"alpha", 1}}, 1, [indicator] {
        indicator->setEnabled(true);
        indicator->setAlpha(1);
    });
}

void ConsolePuzzle::failBlink() {
    const InteractiveSpritePtr indicator = _parts.failIndicator;
    if (!indicator) return;
    indicator->setEnabled(true);
    indicator->setAlpha(0);
    ++_locked;
    std::weak_ptr<ConsolePuzzle> weak = weak_from_this();
    // The callback owns the indicator, so it is switched off even if the puzzle is gone by then.
    Transition::blink(indicator, Duration::consoleBlink(), {{"alpha", 1}}, 1, [weak, indicator] {
        indicator->setEnabled(false);
        if (auto self = weak.lock()) --self->_locked;
    });
}

// `connections` is indexed by source, then by destination. An empty entry means that the pair has
// no wire, and rows may be shorter than the destination list.
WiringPuzzle::WiringPuzzle(Room& room, std::vector<InteractiveSpritePtr> sources,
                           std::vector<InteractiveSpritePtr> destinations, SpriteLists connections,
                           InteractiveSpritePtr marker, Predicate predicate, Callback onComplete)
    : _room(&room), _sources(std::move(sources)), _destinations(std::move(destinations)),
      _connections(std::move(connections)), _marker(std::move(marker)), _predicate(std::move(predicate)),
      _onComplete(std::move(onComplete)) {}

void WiringPuzzle::hideRow(int source) {
    if (source < 0 || source >= static_cast<int>(_connections.size())) return;
    for (const auto& wire : _connections[source])
        if (wire) _room->changeEnabledState(*wire, false);
}

bool WiringPuzzle::hasWire(const InteractiveSpritePtr& end) const {
    const int s = sourceOf(end);
    if (s >= 0) {
        if (s >= static_cast<int>(_connections.size())) return false;
        for (const auto& wire : _connections[s])
            if (wire && wire->enabled()) return true;
        return false;
    }
    const int d = destinationOf(end);
    if (d < 0) return false;
    for (const auto& row : _connections)
        if (d < static_cast<int>(row.size()) && row[d] && row[d]->enabled()) return true;
    return false;
}

// From a destination, the whole row of each source wired to it is hidden. tap clears both ends
// before joining them, so a source joined there has just one wire.
void WiringPuzzle::removeWires(const InteractiveSpritePtr& end) {
    const int s = sourceOf(end);
    if (s >= 0) {
        hideRow(s);
        return;
    }
    const int d = destinationOf(end);
    if (d < 0) return;
    for (std::size_t source = 0; source < _connections.size(); ++source) {
        const auto& row = _connections[source];
        if (d < static_cast<int>(row.size()) && row[d] && row[d]->enabled())
            hideRow(static_cast<int>(source));
    }
}

void WiringPuzzle::hideMarker() {
    if (_marker) _room->changeEnabledState(*_marker, false);
}

// Tapping the selected end again deselects it, and tapping a second end joins the two. With
// nothing selected, a wired end loses its wires and a free one becomes selected.
void WiringPuzzle::tap(const InteractiveSpritePtr& end) {
    if (_selected == end) {
        _selected = nullptr;
        hideMarker();
        return;
    }
    if (_selected) {
        const InteractiveSpritePtr other = _selected;
        removeWires(end);
        removeWires(other);
        int source = sourceOf(end), destination = destinationOf(other);
        // The ends may be tapped in either order, so the roles are swapped if the second is no
        // source. Two ends of the same kind leave an index at -1: no wire is drawn, but their old
        // ones are gone and the test still runs.
        if (source < 0) {
            source = sourceOf(other);
            destination = destinationOf(end);
        }
        if (source >= 0 && destination >= 0 && source < static_cast<int>(_connections.size()) &&
            destination < static_cast<int>(_connections[source].size()) && _connections[source][destination])
            _room->changeEnabledState(*_connections[source][destination], true);
        _selected = nullptr;
        hideMarker();
        solvedTest();
        return;
    }
    if (hasWire(end)) {
        removeWires(end);
        return;
    }
    _selected = end;
    if (_marker) {
        // The marker may have another parent than the tapped end, so the position is converted
        // before the marker is shown.
        const rt::Point at = toMarkerSpace(tapShape(*end), {0, 0}, *_marker);
        _marker->setX(at.x);
        _marker->setY(at.y);
        _room->changeEnabledState(*_marker, true);
    }
}

void WiringPuzzle::debugSolve() {
    if (!accepts()) return;
    // Deselects first; otherwise the next tap would be joined to this end.
    if (_selected) syntheticTap(*_selected);
    auto correctOf = [this](std::size_t s) {
        for (std::size_t d = 0; d < _connections[s].size() && d < _destinations.size(); ++d)
            if (_connections[s][d] && _connections[s][d]->isCorrect()) return int(d);
        return -1;
    };
    auto rowIsRight = [this](std::size_t s) {
        for (const auto& wire : _connections[s])
            if (wire && wire->enabled() != wire->isCorrect()) return false;
        return true;
    };
    int lastPair = -1;
    for (std::size_t s = 0; s < _sources.size() && s < _connections.size() && !_solved; ++s) {
        const int d = correctOf(s);
        if (d >= 0) lastPair = int(s);
        if (rowIsRight(s)) continue;
        // On a wired source the first tap only removes its wires; the tap below then selects it. A
        // source without a correct wire is done after the removal.
        if (hasWire(_sources[s])) syntheticTap(*_sources[s]);
        if (d < 0) continue;
        syntheticTap(*_sources[s]);
        syntheticTap(*_destinations[d]);
    }
    if (_solved) return;
    // Only a pair of taps tests the puzzle: join the last right pair again, or pair two sources.
    if (lastPair >= 0) {
        // The first tap removes the wire, the second selects the source, and the third joins it
        // again and so runs the test.
        syntheticTap(*_sources[lastPair]);
        syntheticTap(*_sources[lastPair]);
        syntheticTap(*_destinations[correctOf(lastPair)]);
    } else if (_sources.size() >= 2) {
        // Joining two sources draws nothing but still runs the test, which suits a puzzle whose
        // answer is no wires at all.
        syntheticTap(*_sources[0]);
        syntheticTap(*_sources[1]);
    }
}

void WiringPuzzle::solvedTest() {
    if (_solved) return;
    // Wires that should be off are compared too, so one extra wire keeps the puzzle unsolved.
    for (const auto& row : _connections)
        for (const auto& wire : row)
            if (wire && wire->enabled() != wire->isCorrect()) return;
    _solved = true;
    for (const auto& s : _sources)
        setTappable(*s, false);
    for (const auto& d : _destinations)
        setTappable(*d, false);
    Utility::execute(_onComplete);
}

} // namespace velmora
