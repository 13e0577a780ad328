#include "escapes/Room.h"

#include "escapes/FlippableRef.h"

#include <algorithm>

namespace velmora {

namespace {
std::vector<std::weak_ptr<InteractiveSprite>> weakList(const Room::Sprites& items) {
    return {items.begin(), items.end()};
}
bool listed(const std::vector<std::weak_ptr<InteractiveSprite>>& items, const InteractiveSpritePtr& item) {
    for (const auto& w : items)
        if (w.lock() == item) return true;
    return false;
}
} // namespace

Room::Predicate Room::predicateItem(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return [this, weak] {
        auto item = weak.lock();
        if (!_inventory || !item || _inventory->selectedItem() != item) return false;
        _inventory->removeItem(item);
        return true;
    };
}

Room::Predicate Room::predicateAnyOfItems(Sprites list) {
    return [this, items = weakList(list)] {
        if (!_inventory || !_inventory->selectedItem()) return false;
        const InteractiveSpritePtr selected = _inventory->selectedItem();
        if (!listed(items, selected)) return false;
        _inventory->removeItem(selected);
        return true;
    };
}

Room::Predicate Room::predicateItemMultiUse(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return [this, weak] {
        auto item = weak.lock();
        return _inventory && item && _inventory->selectedItem() == item;
    };
}

Room::Predicate Room::predicateNotItem(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return [this, weak] {
        auto item = weak.lock();
        return !_inventory || !item || _inventory->selectedItem() != item;
    };
}

Room::Predicate Room::predicateNoneOfItems(Sprites list) {
    return [this, items = weakList(list)] {
        if (!_inventory || !_inventory->selectedItem()) return true;
        return !listed(items, _inventory->selectedItem());
    };
}

Room::Predicate Room::predicateInInventory(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return [this, weak] {
        auto item = weak.lock();
        return _inventory && item && _inventory->hasItem(item);
    };
}

Room::Predicate Room::predicateNotInInventory(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return [this, weak] {
        auto item = weak.lock();
        return !_inventory || !item || !_inventory->hasItem(item);
    };
}

Room::Predicate Room::predicateEnabled(const FlippablePtr& target) {
    return [ref = FlippableRef(target)] {
        auto f = ref.get();
        return f && f->enabled();
    };
}

Room::Predicate Room::predicateDisabled(const FlippablePtr& target) {
    return [ref = FlippableRef(target)] {
        auto f = ref.get();
        return f && !f->enabled();
    };
}

Room::Predicate Room::predicateCorrect(const InteractiveSpritePtr& element) {
    std::weak_ptr<InteractiveSprite> weak = element;
    return [weak] {
        auto e = weak.lock();
        return e && e->isCorrect();
    };
}

Room::Predicate Room::predicateAnd(std::vector<Predicate> predicates) {
    return [predicates = std::move(predicates)] {
        for (const auto& p : predicates)
            if (!evaluatePredicate(p)) return false;
        return true;
    };
}

Room::Predicate Room::predicateMultiple(const Flippables& elements,
                                        const std::function<Predicate(const FlippablePtr&)>& maker) {
    std::vector<Predicate> made;
    if (maker)
        for (const auto& e : elements) made.push_back(maker(e));
    return predicateAnd(std::move(made));
}

Room::Predicate Room::predicateMultiple(const Flippables& elements, Predicate (Room::*maker)(const FlippablePtr&)) {
    return predicateMultiple(elements, [this, maker](const FlippablePtr& e) { return (this->*maker)(e); });
}

} // namespace velmora
