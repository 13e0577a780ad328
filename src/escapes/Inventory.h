#pragma once
#include "export/IDocument.h"
#include "export/objects/InteractiveSprite.h"
#include "runtime/DisplayObject.h"
#include "runtime/Scope.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace velmora {

// The item column: held items in the order taken, one selection, combinations and triggers.
class Inventory : public rt::Sprite {
  public:
    Inventory();

    void defineCombination(const InteractiveSpritePtr& itemA, const InteractiveSpritePtr& itemB,
                           const InteractiveSpritePtr& resultItem, std::function<void()> callback = {});
    void defineTrigger(const InteractiveSpritePtr& item, std::function<void()> activate,
                       std::function<void()> deactivate);

    void addItem(const InteractiveSpritePtr& item, bool fromScene = true);
    void removeItem(const InteractiveSpritePtr& item);

    const InteractiveSpritePtr& selectedItem() const { return _selectedItem; }
    // Runs combinations and triggers, but raises no message and dispatches no "itemClicked".
    void setSelectedItem(const InteractiveSpritePtr& item);

    bool hasItem(const InteractiveSpritePtr& item) const;
    const std::vector<InteractiveSpritePtr>& items() const { return _items; }
    const IDocumentPtr& view() const { return _view; }
    // Lays the cells out again for what the column now shows (after the skin clipped it anew).
    void relayout();

    // Work started by taps belongs to this owner (the room).
    void setOwnerScope(rt::ScopeId owner) { _owner = owner; }

  private:
    struct Combination {
        InteractiveSpritePtr itemA;
        InteractiveSpritePtr itemB;
        std::function<void()> action;
        bool checkCombination(const InteractiveSpritePtr& first, const InteractiveSpritePtr& second) const;
    };
    struct Trigger {
        InteractiveSpritePtr item;
        std::function<void()> activate;
        std::function<void()> deactivate;
    };

    struct Placement {
        double x, y, scaleX, scaleY;
    };
    // Where cell k lies in the column, and the scale of every cell.
    struct Grid {
        int perSide = 1;
        double scale = 1, left = 0, insetY = 0;
        rt::Point at(int k) const;
    };

    void onItemTapped(const InteractiveSpritePtr& item);
    // Up to the cells the column shows, one below the other; more share those cells, smaller.
    void layoutCells();
    Grid grid() const;
    int cellsShown() const;
    // Shrinks or shifts an item whose drawing reaches past the part of its cell the frame leaves open.
    void fitInCell(const InteractiveSpritePtr& item);
    void refreshHighlights();
    void placeHighlights(const Grid& grid);
    void raise(const std::string& message);
    static void pickUpBlink(const InteractiveSpritePtr& item);

    std::vector<InteractiveSpritePtr> _items;
    InteractiveSpritePtr _selectedItem;
    std::vector<Combination> _combinations;
    std::vector<Trigger> _triggers;
    IDocumentPtr _view;
    rt::Sprite* _container = nullptr;
    std::vector<InteractiveSpritePtr> _highlightBackgrounds; // cell 0 first
    std::vector<InteractiveSpritePtr> _highlightForegrounds;
    std::vector<rt::Point> _highlightHomes; // backgrounds then foregrounds, where the view put them
    std::set<const InteractiveSprite*> _listened;
    std::map<const InteractiveSprite*, Placement> _homes; // each held item's own placement
    rt::ScopeId _owner = 0;
};

} // namespace velmora
