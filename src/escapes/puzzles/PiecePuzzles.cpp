/*
 * Handles puzzles where taps show, hide, place or stack pieces. Progress is read mostly from the
 * sprites themselves, through their enabled state or their order in the parent, with small
 * counters beside it. The pile and the put-back puzzle share a pattern: one tap selects a part
 * through MarkerSelection, and a second one places it and ends the selection. Where a puzzle can
 * be solved for debugging, it is done with synthetic taps that stop as soon as one has no effect.
 */
#include "escapes/puzzles/PiecePuzzles.h"

#include "escapes/GameplayEvent.h"
#include "escapes/Room.h"
#include "util/Utility.h"

#include <algorithm>

namespace velmora {

using namespace puzzles;

// Hides the first layer still shown. With three layers, two taps leave only the last; the third
// hides it and, in the same tap, brings all three back.
void ListLayers::tap() {
    for (const auto& layer : _layers) {
        if (layer->enabled()) {
            _room->changeEnabledState(*layer, false);
            break;
        }
    }
    if (!_layers.empty() && !_layers.back()->enabled())
        for (const auto& layer : _layers)
            _room->changeEnabledState(*layer, true);
}

// _index counts the pieces shown and is also the next one to show. The check at the top makes
// completion run once, on the tap that shows the last piece.
void Expand::step() {
    if (_index >= static_cast<int>(_pieces.size())) return;
    _room->changeEnabledState(*_pieces[_index], true);
    ++_index;
    if (_index >= static_cast<int>(_pieces.size())) {
        _room->changeEnabledState(*_target, false);
        Utility::execute(_onComplete);
    }
}

void Expand::debugSolve() {
    // Taps, so the replay holds the solution; a refused tap ends it.
    while (_index < static_cast<int>(_pieces.size())) {
        const int before = _index;
        syntheticTap(*_target);
        if (_index == before) return;
    }
}

// Object k of a spot stands for item k. A tap on a filled spot only takes the object back, and
// placing another needs a further tap.
void ExchangePuzzle::tap(int spot) {
    const auto& objects = _elements[spot];
    // Decided before the loop changes anything, so one tap cannot both take an object and place
    // one.
    bool empty = true;
    for (const auto& o : objects)
        if (o->enabled()) empty = false;
    const auto inventory = _room->inventory();
    for (std::size_t k = 0; k < objects.size() && k < _items.size(); ++k) {
        if (empty) {
            if (inventory && inventory->selectedItem() == _items[k]) {
                inventory->removeItem(_items[k]);
                _room->changeEnabledState(*objects[k], true);
            }
        } else if (objects[k]->enabled()) {
            _room->changeEnabledState(*objects[k], false);
            if (inventory) inventory->addItem(_items[k]);
        }
    }
    // Every object must agree with its flag, so a wrong object left on show blocks the solution as
    // much as a missing right one.
    for (const auto& each : _elements)
        for (const auto& o : each)
            if (o->enabled() != o->isCorrect()) return;
    _solved = true;
    Utility::execute(_onComplete);
}

void MarkerSelection::select(int part, const InteractiveSprite& sprite) {
    // A second tap on the selected part drops the selection.
    if (_selected == part) {
        deselect();
        return;
    }
    _selected = part;
    // The selection counts even without a marker; only the display is left out.
    if (!_marker) return;
    const rt::DisplayObject& shape = tapShape(sprite);
    // The marker goes to the middle of the tapped shape: for one of 40 by 20, the point (20, 10),
    // converted to the marker's space.
    const rt::Point at = toMarkerSpace(shape, {shape.width() / 2, shape.height() / 2}, *_marker);
    _marker->setX(at.x);
    _marker->setY(at.y);
    _room->changeEnabledState(*_marker, true);
}

void MarkerSelection::deselect(bool animate) {
    _selected = -1;
    if (_marker) _room->changeEnabledState(*_marker, false, animate);
}

PilePuzzle::PilePuzzle(Room& room, std::vector<InteractiveSpritePtr> surroundingParts,
                       std::vector<InteractiveSpritePtr> partsOnPile, InteractiveSpritePtr pileArea,
                       InteractiveSpritePtr marker, Predicate predicate, Callback onComplete)
    : _room(&room), _surrounding(std::move(surroundingParts)), _onPile(std::move(partsOnPile)),
      _pileArea(std::move(pileArea)), _marker(marker), _predicate(std::move(predicate)),
      _onComplete(std::move(onComplete)), _selection(room, marker) {
    // All parts on the pile are expected to share this parent, because their stacking order is
    // read from its child indices.
    if (!_onPile.empty() && _onPile.front()) _pile = _onPile.front()->parent();
}

namespace {
// Moves `child` to `position`, the child there taking the old place of `child`.
void exchangeInto(rt::Sprite& pile, rt::DisplayObject* child, int position) {
    const int from = pile.getChildIndex(child);
    if (from < 0 || from == position || position < 0 || position >= pile.numChildren()) return;
    // Fetched before the first move, since afterwards this position holds child.
    rt::DisplayObject* other = pile.getChildAt(position);
    pile.setChildIndex(child, position);
    pile.setChildIndex(other, from);
}
} // namespace

// Child indices 0 to _lastVisibleIndex of the pile hold the parts on show. With a part selected,
// the tap puts it on top; with none, it takes the top part off and shows it among the surrounding
// ones again.
void PilePuzzle::pileStep() {
    if (!_pile) return;
    const int n = static_cast<int>(_onPile.size());
    const int part = _selection.selected();
    if (part >= 0) {
        // A full pile takes no more, and the selection stays as it is.
        if (_lastVisibleIndex + 1 >= n) return;
        ++_lastVisibleIndex;
        // The swap puts the part directly above the visible ones, keeping them contiguous from
        // index 0.
        exchangeInto(*_pile, _onPile[part].get(), _lastVisibleIndex);
        _room->changeEnabledState(*_onPile[part], true);
        _room->changeEnabledState(*_surrounding[part], false);
        _selection.deselect();
        // The order is tested only when the pile is full; a wrong one stays until parts are taken
        // off.
        if (_lastVisibleIndex + 1 == n) solvedTest();
        return;
    }
    if (_lastVisibleIndex < 0) return;
    const int top = positionOf(_onPile, _pile->getChildAt(_lastVisibleIndex));
    --_lastVisibleIndex;
    if (top < 0) return;
    _room->changeEnabledState(*_surrounding[top], true);
    _room->changeEnabledState(*_onPile[top], false);
}

void PilePuzzle::lockAll() {
    for (const auto& p : _surrounding)
        setTappable(*p, false);
    for (const auto& p : _onPile)
        setTappable(*p, false);
    setTappable(*_pileArea, false);
}

void PilePuzzle::solvedTest() {
    if (_solved) return;
    const int n = static_cast<int>(_onPile.size());
    // Part 0 must end on top: with three parts, part 2 sits at index 0, part 1 at index 1 and part
    // 0 at index 2.
    for (int k = 0; k < n; ++k)
        if (_pile->getChildIndex(_onPile[k].get()) != n - 1 - k) return;
    _solved = true;
    lockAll();
    Utility::execute(_onComplete);
}

void PilePuzzle::debugSolve() {
    // Taps, so the replay holds the solution: everything off the pile, then each part in its turn.
    if (!accepts() || !_pile || !_pileArea) return;
    // Tapping the selected part again deselects it; otherwise the taps on the pile below would add
    // a part instead of removing one.
    if (const int part = _selection.selected(); part >= 0) syntheticTap(*_surrounding[part]);
    while (_lastVisibleIndex >= 0) {
        const int before = _lastVisibleIndex;
        syntheticTap(*_pileArea);
        if (_lastVisibleIndex == before) return;
    }
    const int n = static_cast<int>(std::min(_onPile.size(), _surrounding.size()));
    // Counts down because the part with the highest number lies at the bottom.
    for (int k = n - 1; k >= 0 && !_solved; --k) {
        syntheticTap(*_surrounding[k]);
        if (_selection.selected() != k) return;
        syntheticTap(*_pileArea);
    }
}

PutBackPieces::PutBackPieces(Room& room, std::vector<InteractiveSpritePtr> pieces,
                             std::vector<InteractiveSpritePtr> spots, SpriteLists placedPieces,
                             InteractiveSpritePtr marker, Predicate predicate, Callback onComplete,
                             bool animate, bool sequence)
    : _room(&room), _pieces(std::move(pieces)), _spots(std::move(spots)), _placed(std::move(placedPieces)),
      _marker(marker), _predicate(std::move(predicate)), _onComplete(std::move(onComplete)),
      _animate(animate), _sequence(sequence), _selection(room, marker) {}

void PutBackPieces::place(int spot) {
    const int piece = _selection.selected();
    if (piece < 0) return;
    // In sequence mode the order of placing picks the row, whichever spot was tapped: with one
    // piece placed already, piece 2 shows _placed[1][2].
    const int row = _sequence ? _piecesPlaced : spot;
    if (row < 0 || row >= static_cast<int>(_placed.size()) || piece >= static_cast<int>(_placed[row].size()))
        return;
    _room->changeEnabledState(*_placed[row][piece], true, _animate);
    GameplayEvent placed(_pieces[piece]->name() + ".placed");
    _room->dispatchEvent(placed);
    _room->changeEnabledState(*_pieces[piece], false);
    _selection.deselect(_animate);
    // A used spot is hidden so that it takes one piece; in sequence mode it must stay for the
    // next.
    if (!_sequence) _room->changeEnabledState(*_spots[spot], false, false);
    ++_piecesPlaced;
    if (_piecesPlaced == static_cast<int>(_pieces.size())) check();
}

void PutBackPieces::check() {
    if (_solved) return;
    bool right = true;
    // Runs once the count of placed pieces is full, so it is enough that no shown piece is wrong.
    for (const auto& row : _placed)
        for (const auto& o : row)
            if (o && o->enabled() && !o->isCorrect()) right = false;
    if (right) {
        _solved = true;
        for (const auto& p : _pieces)
            setTappable(*p, false);
        for (const auto& s : _spots)
            setTappable(*s, false);
        Utility::execute(_onComplete);
        return;
    }
    // A wrong result starts the round over: pieces come back, placed ones are hidden and the count
    // returns to zero.
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        _room->changeEnabledState(*_pieces[i], true, _animate);
        if (!_sequence && i < _spots.size()) _room->changeEnabledState(*_spots[i], true, false);
        if (!_sequence && i < _placed.size())
            for (const auto& o : _placed[i])
                _room->changeEnabledState(*o, false, _animate);
    }
    if (_sequence)
        for (const auto& row : _placed)
            for (const auto& o : row)
                _room->changeEnabledState(*o, false, _animate);
    _piecesPlaced = 0;
}

} // namespace velmora
