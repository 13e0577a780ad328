/*
 * Keeps one sprite of a list selected and makes the scene follow that choice. Every change goes
 * through the same order: hide the sprite at the old index, move the index, show the sprite at the
 * new one. Hiding must come first because it finds its sprite through _index. Stepping and
 * setSelected also raise a message on the room, built from the series name, while setIndex and
 * swap stay silent.
 */
#include "escapes/puzzles/Series.h"

#include "escapes/GameplayEvent.h"
#include "escapes/Room.h"

#include <algorithm>

namespace velmora {

namespace {
int positionOf(const std::vector<InteractiveSpritePtr>& list, const InteractiveSpritePtr& value) {
    // Without this a null value would match an empty entry of the list.
    if (!value) return -1;
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
} // namespace

Series::Series(std::string name, const std::vector<InteractiveSpritePtr>& series,
               const InteractiveSpritePtr& selected, bool repeat)
    : _series(series), _repeat(repeat), _name(std::move(name)) {
    if (selected) {
        // A given sprite that is not in the list leaves the index at -1; visibility is not
        // consulted then.
        _index = positionOf(_series, selected);
        return;
    }
    for (std::size_t i = 0; i < _series.size(); ++i) {
        if (_series[i] && _series[i]->visible()) {
            _index = static_cast<int>(i);
            break;
        }
    }
}

bool Series::seriesCorrect(const std::vector<Series*>& seriesCollection) {
    // An empty collection counts as correct, a null entry does not.
    return std::all_of(seriesCollection.begin(), seriesCollection.end(),
                       [](const Series* s) { return s && s->correct(); });
}

InteractiveSpritePtr Series::selected() const {
    if (_index < 0 || _index >= static_cast<int>(_series.size())) return nullptr;
    return _series[_index];
}

bool Series::correct() const {
    auto s = selected();
    return s && s->isCorrect();
}

void Series::raise(Room& room, const std::string& message) {
    GameplayEvent e(message);
    room.dispatchEvent(e);
}

void Series::hideSelected(Room& room) {
    if (auto s = selected()) room.changeEnabledState(*s, false);
}

void Series::showSelected(Room& room) {
    if (auto s = selected()) room.changeEnabledState(*s, true);
}

void Series::next(Room& room) {
    const int count = static_cast<int>(_series.size());
    if (count == 0) return;
    hideSelected(room);
    const int old = _index;
    if (_index == -1)
        _index = 0;
    else if (_repeat)
        _index = (_index + 1) % count;
    else
        _index = std::min(_index + 1, count - 1);
    showSelected(room);
    // No message when the index stayed put, as at the end of a series that does not repeat.
    if (selected() && _index != old) raise(room, _name + ".next");
}

void Series::previous(Room& room) {
    const int count = static_cast<int>(_series.size());
    if (count == 0) return;
    hideSelected(room);
    const int old = _index;
    if (_index == -1)
        _index = 0;
    else if (_repeat)
        _index = (_index - 1 + count) % count;
    else
        _index = std::max(0, _index - 1);
    showSelected(room);
    if (selected() && _index != old) raise(room, _name + ".previous");
}

void Series::setSelected(Room& room, const InteractiveSpritePtr& value) {
    hideSelected(room);
    _index = positionOf(_series, value);
    showSelected(room);
    if (selected()) raise(room, _name + ".set");
}

void Series::setIndex(Room& room, int value) {
    hideSelected(room);
    // Stored unchecked; selected() returns null for an index outside the list, so nothing is shown
    // then.
    _index = value;
    showSelected(room);
}

void Series::swap(Room& room, Series& other) {
    // Saved first because the next call overwrites it. Only indices are exchanged, each series
    // keeps its own sprites.
    const int remembered = other._index;
    other.setIndex(room, _index);
    setIndex(room, remembered);
}

} // namespace velmora
