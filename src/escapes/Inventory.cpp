/*
 * Keeps the held items in a column of cells and runs what a selection sets off. A new item gets a
 * cell sprite of its own, is shrunk to fit it and joins _items, whose order decides where
 * layoutCells puts each cell. A tap goes through onItemTapped to setSelectedItem, which may run a
 * combination or a trigger; a combination in turn calls removeItem and addItem. Grid and
 * highlights are worked out afresh from _items and _selectedItem, so both must be up to date
 * before layoutCells or refreshHighlights runs.
 */
#include "escapes/Inventory.h"

#include "core/Configuration.h"
#include "escapes/EngineViews.h"
#include "escapes/GameplayEvent.h"
#include "escapes/InventoryEvent.h"
#include "runtime/DrawToImage.h"
#include "runtime/Trace.h"
#include "util/Duration.h"
#include "util/Transition.h"
#include "util/Utility.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora {

namespace {
constexpr int HIGHLIGHT_SLOTS = 6;
constexpr double COLUMN_HEIGHT = 720;
// The column frame's side rails and the dividers between its cells, in column units.
constexpr double FRAME_RAIL = 7;
constexpr double FRAME_DIVIDER = 6;
// The part of a cell the rails, dividers and their shadows leave open, less a small margin.
constexpr rt::Rect ITEM_AREA{10, 9, 80, 69};

// The box around an item's visible pixels in its own units: pictures are often drawn past their
// nominal size (a long tool, a soft shadow).
std::optional<rt::Rect> drawnArea(const rt::DisplayObject& item) {
    // The bounds may start left of or above the item's origin, so the drawing is shifted to put
    // their corner on pixel 0,0 and the result is shifted back. Bounds from x -12 with a first
    // visible column of 2 give an area starting at -10.
    const rt::Rect local = item.getBounds(&item);
    const int w = static_cast<int>(std::ceil(local.width));
    const int h = static_cast<int>(std::ceil(local.height));
    if (w <= 0 || h <= 0) return std::nullopt;
    rt::Matrix shift;
    shift.tx = -local.x;
    shift.ty = -local.y;
    const rt::Image image = rt::drawToImage(item, w, h, shift);
    // Starts inside out, so the first visible pixel sets all four edges and an x1 still at -1
    // means none was found. Pixels with alpha under 48 don't count, so a faint shadow doesn't
    // shrink the item.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y)[3] >= 48) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    return rt::Rect{local.x + x0, local.y + y0, double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

int selectedIndex(const std::vector<InteractiveSpritePtr>& items, const InteractiveSpritePtr& selected) {
    const auto found = selected ? std::find(items.begin(), items.end(), selected) : items.end();
    return found == items.end() ? -1 : int(found - items.begin());
}
} // namespace

bool Inventory::Combination::checkCombination(const InteractiveSpritePtr& first,
                                              const InteractiveSpritePtr& second) const {
    // Without an itemB the combination fires as soon as itemA is selected, whatever was selected
    // before.
    if (!itemB) return itemA == first;
    return (first == itemA && second == itemB) || (first == itemB && second == itemA);
}

Inventory::Inventory() : _view(makeInventoryView()) {
    setName("#inventory");
    addChild(_view->view().shared_from_this());
    if (auto container = findObject(*_view, "container")) {
        _container = container.get();
        _container->setMouseEnabled(false);
        _container->setMouseChildren(true);
    } else {
        // A view without its container still holds the cells, on itself.
        _container = &_view->view();
    }
    // A null from findObject is stored too, so index k means slot k in both lists and
    // refreshHighlights can index all six.
    for (int n = 1; n <= HIGHLIGHT_SLOTS; ++n) {
        _highlightBackgrounds.push_back(findObject(*_view, "selectedItemBackground" + std::to_string(n)));
        _highlightForegrounds.push_back(findObject(*_view, "selectedItemForeground" + std::to_string(n)));
    }
    // Read before the first layout moves the highlights; placeHighlights starts from these points
    // each time, so repeated layouts don't add up.
    for (const auto* list : {&_highlightBackgrounds, &_highlightForegrounds})
        for (const auto& h : *list)
            _highlightHomes.push_back(h ? rt::Point{h->x(), h->y()} : rt::Point{});
}

void Inventory::defineCombination(const InteractiveSpritePtr& itemA, const InteractiveSpritePtr& itemB,
                                  const InteractiveSpritePtr& resultItem, std::function<void()> callback) {
    Combination c;
    c.itemA = itemA;
    c.itemB = itemB;
    // The items go first, so a newly added result comes last in the column, and the callback
    // already finds it held. A null itemB only leaves a trace line in removeItem; with a null
    // resultItem the items are just used up.
    c.action = [this, itemA, itemB, resultItem, callback = std::move(callback)] {
        removeItem(itemA);
        removeItem(itemB);
        addItem(resultItem, false);
        Utility::execute(callback);
    };
    _combinations.push_back(std::move(c));
}

void Inventory::defineTrigger(const InteractiveSpritePtr& item, std::function<void()> activate,
                              std::function<void()> deactivate) {
    _triggers.push_back({item, std::move(activate), std::move(deactivate)});
}

bool Inventory::hasItem(const InteractiveSpritePtr& item) const {
    return item && std::find(_items.begin(), _items.end(), item) != _items.end();
}

void Inventory::raise(const std::string& message) {
    GameplayEvent e(message);
    dispatchEvent(e);
}

void Inventory::addItem(const InteractiveSpritePtr& item, bool fromScene) {
    if (!item) return;
    if (hasItem(item)) {
        // One listing per item: a second cell would stay empty once the item moves into it. The player
        // still picked something up, so the cell blinks and the pick-up is announced (and heard).
        rt::Trace::info("inventory", "NOTE(Brannoc): addItem(", item->name(),
                        "). Item is already in the inventory.");
        std::weak_ptr<InteractiveSprite> weakItem = item;
        Transition::delay(fromScene ? Duration::itemPickup() : 0.0, [weakItem] {
            if (auto i = weakItem.lock()) pickUpBlink(i);
        });
        raise("Inventory.add." + item->name());
        return;
    }
    auto cell = rt::make<rt::Sprite>();
    cell->setName("#item");
    item->setMouseChildren(false);
    _container->addChild(cell);
    cell->addChild(item);
    fitInCell(item);
    item->setHitArea(cell);
    // The listener outlives removeItem, so an item taken again must not get a second one: two
    // would select and deselect it in one tap.
    if (_listened.insert(item.get()).second) {
        std::weak_ptr<Inventory> self = std::static_pointer_cast<Inventory>(shared_from_this());
        std::weak_ptr<InteractiveSprite> weakItem = item;
        item->addEventListener(rt::events::MOUSE_UP, [self, weakItem](rt::Event&) {
            auto inventory = self.lock();
            auto tapped = weakItem.lock();
            if (inventory && tapped) inventory->onItemTapped(tapped);
        });
    }
    // Unseen until it arrives: from a scene it waits out the pick-up time and pickUpBlink shows
    // it, otherwise it fades in over that time and then blinks.
    item->setAlpha(0);

    std::weak_ptr<InteractiveSprite> weakItem = item;
    auto blink = [weakItem] {
        if (auto i = weakItem.lock()) pickUpBlink(i);
    };
    if (fromScene)
        Transition::delay(Duration::itemPickup(), blink);
    else
        Transition::to(item, Duration::itemPickup(), {{"alpha", 1.0}}, blink);

    _items.push_back(item);
    layoutCells();
    refreshHighlights();
    raise("Inventory.add." + item->name());
}

void Inventory::pickUpBlink(const InteractiveSpritePtr& item) {
    // Done before the early returns: an item from a scene is still at alpha 0 here and would stay
    // unseen when there is no blink.
    item->setAlpha(1);
    const double seconds = Duration::itemPickupBlink();
    if (!(seconds > 0)) return; // the overlay would come off at once
    const rt::Rect local = item->getBounds(item.get());
    const int w = static_cast<int>(std::ceil(local.width));
    const int h = static_cast<int>(std::ceil(local.height));
    if (w <= 0 || h <= 0) return;
    rt::ColorMatrix brighter;
    brighter.m[0] = brighter.m[6] = brighter.m[12] = 1.5;
    rt::Matrix shift;
    shift.tx = -local.x;
    shift.ty = -local.y;
    auto overlay = rt::make<rt::Bitmap>(rt::drawToTexture(*item, w, h, shift, &brighter), true);
    overlay->setX(local.x);
    overlay->setY(local.y);
    overlay->setBlendMode(rt::BlendMode::Add);
    overlay->setAlpha(0);
    item->addChild(overlay);
    std::weak_ptr<rt::DisplayObject> weakOverlay = overlay;
    Transition::blink(overlay, seconds, {{"alpha", 1.0}}, 1, [weakOverlay] {
        auto o = weakOverlay.lock();
        if (o && o->parent()) o->parent()->removeChild(o.get());
    });
}

void Inventory::removeItem(const InteractiveSpritePtr& item) {
    if (!hasItem(item)) {
        rt::Trace::info("inventory", "removeItem(item). Item doesn't exist.");
        return;
    }
    // Must come while the item is still listed and selected: letting it go runs its deactivate
    // trigger, if it has one.
    if (_selectedItem == item) setSelectedItem(nullptr);
    item->setHitArea(nullptr);
    if (auto home = _homes.find(item.get()); home != _homes.end()) {
        item->setX(home->second.x);
        item->setY(home->second.y);
        item->setScaleX(home->second.scaleX);
        item->setScaleY(home->second.scaleY);
        _homes.erase(home);
    }
    _items.erase(std::find(_items.begin(), _items.end(), item));
    if (auto* cell = item->parent(); cell && cell->parent() == _container) _container->removeChild(cell);
    layoutCells();
    refreshHighlights();
    raise("Inventory.remove." + item->name());
}

void Inventory::setSelectedItem(const InteractiveSpritePtr& requested) {
    // Selecting the selected item again lets it go.
    InteractiveSpritePtr item = requested == _selectedItem ? nullptr : requested;
    const InteractiveSpritePtr old = _selectedItem;

    const Combination* combination = nullptr;
    // The first match in the order defined wins, and a combination goes before any trigger.
    for (const auto& c : _combinations)
        if (c.checkCombination(item, old)) {
            combination = &c;
            break;
        }
    const Trigger* newTrigger = nullptr;
    const Trigger* oldTrigger = nullptr;
    for (const auto& t : _triggers) {
        if (!newTrigger && item && t.item == item) newTrigger = &t;
        if (!oldTrigger && old && t.item == old) oldTrigger = &t;
    }

    // Set before anything runs, so handlers, and removeItem inside a combination, see the new
    // selection. One branch runs: going from A to B, both with triggers, calls B's activate and
    // not A's deactivate, which runs when B has no trigger or nothing follows A.
    _selectedItem = item;
    if (combination) {
        auto action = combination->action; // the lists may grow while it runs
        action();
        _selectedItem = nullptr;
    } else if (newTrigger) {
        auto activate = newTrigger->activate;
        Utility::execute(activate);
    } else if (oldTrigger) {
        auto deactivate = oldTrigger->deactivate;
        Utility::execute(deactivate);
    }
    refreshHighlights();
}

void Inventory::onItemTapped(const InteractiveSpritePtr& item) {
    // A released item keeps its listener; taps on it count only while it is held.
    if (!hasItem(item)) return;
    rt::ScopeGuard guard(_owner);
    // Goes out before the selection changes, so listeners still find the old one in
    // selectedItem().
    InventoryEvent clicked(InventoryEvent::ITEM_CLICKED, item);
    dispatchEvent(clicked);

    const InteractiveSpritePtr old = _selectedItem;
    setSelectedItem(item);
    // A reference, so it reads what is left after any combination. Combining A with B therefore
    // reports a deselect of A, though both are gone.
    const InteractiveSpritePtr& now = _selectedItem;
    if (old && now)
        raise("Inventory.swap." + old->name() + "." + now->name());
    else if (old)
        raise("Inventory.deselect." + old->name());
    else if (now)
        raise("Inventory.select." + now->name());
}

int Inventory::cellsShown() const {
    // What the screen shows of the column: the skin clips it to the screen's height.
    double bottom = COLUMN_HEIGHT;
    if (const auto& clip = scrollRect()) bottom = std::min(bottom, clip->y + clip->height);
    // A cell cut off at the bottom doesn't count: 700 open units over cells of 90 give 7. At least
    // 1, as the loop in grid() would not end on 0 once an item is held.
    return std::max(1,
                    int((bottom - Configuration::itemStartOffset) / std::max(1, Configuration::itemHeight)));
}

void Inventory::fitInCell(const InteractiveSpritePtr& item) {
    const Placement home{item->x(), item->y(), item->scaleX(), item->scaleY()};
    // Saved even if nothing is drawn, for removeItem to restore. Run again on a held item, this
    // would record the shrunk placement as the item's own.
    _homes[item.get()] = home;
    const auto drawn = drawnArea(*item);
    if (!drawn) return;
    const double w = drawn->width * home.scaleX, h = drawn->height * home.scaleY;
    // Not above 1, so small items keep their size. A drawing of 160 x 69 gets min(1, 80/160,
    // 69/69) = 0.5.
    const double f = std::min({1.0, ITEM_AREA.width / w, ITEM_AREA.height / h});
    // Kept where it was drawn as far as the open part allows, shrunk about its middle.
    const auto within = [f](double start, double size, double lo, double room) {
        // Half of the lost size goes on each side: from 0, a size of 160 at 0.5 wants to start at
        // 40. The far limit is 10 + 80 - 80 = 10, so it lands on 10.
        const double want = start + size * (1 - f) / 2;
        return std::max(lo, std::min(want, lo + room - size * f));
    };
    const double left = within(home.x + drawn->x * home.scaleX, w, ITEM_AREA.x, ITEM_AREA.width);
    const double top = within(home.y + drawn->y * home.scaleY, h, ITEM_AREA.y, ITEM_AREA.height);
    item->setScaleX(home.scaleX * f);
    item->setScaleY(home.scaleY * f);
    // left and top place the visible box, not the item's origin. A box that starts at -20 puts the
    // origin 10 to the right of left at scale 0.5.
    item->setX(left - drawn->x * home.scaleX * f);
    item->setY(top - drawn->y * home.scaleY * f);
}

Inventory::Grid Inventory::grid() const {
    // Past what the column shows, each cell holds a grid of n x n smaller ones, so every item stays in a
    // cell the column draws.
    const int count = int(_items.size());
    const int shown = cellsShown();
    Grid g;
    // With 7 cells shown, 7 items get one each; the eighth makes perSide 2, which holds 28, and
    // the 29th makes it 3.
    while (shown * g.perSide * g.perSide < count)
        ++g.perSide;
    const int n = g.perSide;
    // Small cells keep clear of the frame's rails and dividers.
    const double insetX = n == 1 ? 0 : FRAME_RAIL;
    g.insetY = n == 1 ? 0 : FRAME_DIVIDER;
    // The tighter of width and height rules, so cells keep their shape. Were a cell 100 x 90 and n
    // 2, width gives 86/200 = 0.43 and height 84/180 = 0.47; 0.43 is taken and left becomes 7.
    g.scale = std::min((Configuration::itemWidth - 2 * insetX) / (n * Configuration::itemWidth),
                       (Configuration::itemHeight - g.insetY) / (n * Configuration::itemHeight));
    g.left = (Configuration::itemWidth - n * Configuration::itemWidth * g.scale) / 2;
    return g;
}

rt::Point Inventory::Grid::at(int k) const {
    // Whole division picks the column cell, the remainder the place inside it, row by row. With
    // perSide 2, k 6 lies in the second column cell (6 / 4 = 1) at place 2: second row, first
    // column.
    const int within = k % (perSide * perSide);
    const double w = Configuration::itemWidth * scale, h = Configuration::itemHeight * scale;
    return rt::Point{left + (within % perSide) * w,
                     Configuration::itemStartOffset + insetY +
                         (k / (perSide * perSide)) * Configuration::itemHeight + (within / perSide) * h};
}

void Inventory::layoutCells() {
    const Grid g = grid();
    for (int i = 0; i < int(_items.size()); ++i) {
        auto* cell = _items[i]->parent();
        if (!cell) continue;
        const rt::Point at = g.at(i);
        cell->setScaleX(g.scale);
        cell->setScaleY(g.scale);
        cell->setX(at.x);
        cell->setY(at.y);
    }
    placeHighlights(g);
}

// The slot highlights lie on their cells, whatever their size; the last slot serves every cell from
// its own on, so a selection shows on any cell.
void Inventory::placeHighlights(const Grid& g) {
    const int selected = selectedIndex(_items, _selectedItem);
    // Runs on over both lists, null entries included, to stay in step with _highlightHomes.
    std::size_t home = 0;
    for (auto* list : {&_highlightBackgrounds, &_highlightForegrounds})
        for (int k = 0; k < int(list->size()); ++k, ++home) {
            auto& light = (*list)[k];
            if (!light) continue;
            const rt::Point slot = _highlightHomes[home];
            // With item 8 selected the last slot, k 5, moves to cell 8; with none or an earlier
            // one it stays on cell 5.
            const int served = k == HIGHLIGHT_SLOTS - 1 ? std::max(k, selected) : k;
            const rt::Point cell = g.at(served);
            // Top of the slot's own full-size cell. The highlight's distance from it shrinks with
            // the cell: 4 units become 2 at scale 0.5.
            const double homeY = k * Configuration::itemHeight + Configuration::itemStartOffset;
            light->setScaleX(g.scale);
            light->setScaleY(g.scale);
            light->setX(cell.x + slot.x * g.scale);
            light->setY(cell.y + (slot.y - homeY) * g.scale);
        }
}

void Inventory::relayout() {
    layoutCells();
}

void Inventory::refreshHighlights() {
    const int selected = selectedIndex(_items, _selectedItem);
    // A change of selection alone can move the last slot, so the highlights are placed again
    // before one is shown.
    placeHighlights(grid());
    for (int k = 0; k < HIGHLIGHT_SLOTS; ++k) {
        const bool shown = selected >= 0 && std::min(selected, HIGHLIGHT_SLOTS - 1) == k;
        if (auto& bg = _highlightBackgrounds[k]; bg && bg->enabled() != shown) bg->setEnabled(shown);
        if (auto& fg = _highlightForegrounds[k]; fg && fg->enabled() != shown) fg->setEnabled(shown);
    }
}

} // namespace velmora
