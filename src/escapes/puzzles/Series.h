/*
 * Declares a selection over a list of sprites that is held as an index, with the room passed into
 * each call that changes what is shown, so a series stores no reference to it.
 */
#pragma once
#include "export/objects/InteractiveSprite.h"

#include <string>
#include <vector>

namespace velmora {

class Room;

// A cyclic selection over scene objects: stepping hides the selected one and shows the next.
class Series {
  public:
    Series(std::string name, const std::vector<InteractiveSpritePtr>& series,
           const InteractiveSpritePtr& selected = nullptr, bool repeat = true);

    static bool seriesCorrect(const std::vector<Series*>& seriesCollection);

    void next(Room& room);
    void previous(Room& room);
    void setSelected(Room& room, const InteractiveSpritePtr& value);
    void setIndex(Room& room, int value);
    void swap(Room& room, Series& other);

    InteractiveSpritePtr selected() const;
    bool correct() const;
    int index() const { return _index; }
    const std::string& name() const { return _name; }
    const std::vector<InteractiveSpritePtr>& series() const { return _series; }

  private:
    void hideSelected(Room& room);
    void showSelected(Room& room);
    static void raise(Room& room, const std::string& message);

    // -1 means nothing is selected; the first next() or previous() then goes to entry 0.
    int _index = -1;
    std::vector<InteractiveSpritePtr> _series;
    // When false, stepping stops at either end instead of wrapping round.
    bool _repeat = true;
    std::string _name;
};

} // namespace velmora
