/*
 * Builds the conditions that gate room actions, each pairing a test closure with a Footprint of
 * what it reads or writes. The footprint is computed when the predicate is built, while the
 * closure runs later against the inventory or a flippable's current state. Closures hold sprites
 * weakly, so a sprite that has gone is handled inside the test. Those that use the inventory also
 * capture the room, which must outlive them. predicateAnd merges footprints and tests, and
 * predicateMultiple feeds it.
 */
#include "escapes/Room.h"

#include "escapes/FlippableRef.h"

#include <algorithm>

namespace velmora {

namespace {
std::vector<std::weak_ptr<InteractiveSprite>> weakList(const Room::Sprites& items) {
    return {items.begin(), items.end()};
}
// An expired entry locks to null and would equal a null item, so callers check that something is
// selected before asking.
bool listed(const std::vector<std::weak_ptr<InteractiveSprite>>& items, const InteractiveSpritePtr& item) {
    for (const auto& w : items)
        if (w.lock() == item) return true;
    return false;
}
// With used set, items are recorded as written because the test takes them out of the inventory;
// otherwise they are only read. readsHand starts true, and callers that ignore the selection
// switch it off.
Footprint ofItems(const Room::Sprites& items, bool used) {
    Footprint f;
    f.readsHand = true;
    for (const auto& item : items) {
        used ? f.write(Footprint::of(item)) : f.read(Footprint::of(item));
        f.items.push_back(Footprint::of(item));
    }
    return f;
}
Footprint needing(const InteractiveSpritePtr& item, bool used, bool hand) {
    Footprint f = ofItems({item}, used);
    f.readsHand = hand;
    f.needs.push_back(Footprint::of(item));
    return f;
}
} // namespace

// Evaluating this has a side effect: a match removes the item, so a second evaluation fails unless
// the item is back and selected.
Room::Predicate Room::predicateItem(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return described<bool>(needing(itemPtr, true, true), [this, weak] {
        auto item = weak.lock();
        if (!_inventory || !item || _inventory->selectedItem() != item) return false;
        _inventory->removeItem(item);
        return true;
    });
}

Room::Predicate Room::predicateAnyOfItems(Sprites list) {
    return described<bool>(ofItems(list, true), [this, items = weakList(list)] {
        if (!_inventory || !_inventory->selectedItem()) return false;
        // Keeps its own pointer, so the same item is both checked and removed.
        const InteractiveSpritePtr selected = _inventory->selectedItem();
        if (!listed(items, selected)) return false;
        _inventory->removeItem(selected);
        return true;
    });
}

Room::Predicate Room::predicateItemMultiUse(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return described<bool>(needing(itemPtr, false, true), [this, weak] {
        auto item = weak.lock();
        return _inventory && item && _inventory->selectedItem() == item;
    });
}

// Passes on a missing inventory or an expired item too, the opposite default to
// predicateItemMultiUse.
Room::Predicate Room::predicateNotItem(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return described<bool>(ofItems({itemPtr}, false), [this, weak] {
        auto item = weak.lock();
        return !_inventory || !item || _inventory->selectedItem() != item;
    });
}

Room::Predicate Room::predicateNoneOfItems(Sprites list) {
    return described<bool>(ofItems(list, false), [this, items = weakList(list)] {
        if (!_inventory || !_inventory->selectedItem()) return true;
        return !listed(items, _inventory->selectedItem());
    });
}

Room::Predicate Room::predicateInInventory(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    return described<bool>(needing(itemPtr, false, false), [this, weak] {
        auto item = weak.lock();
        return _inventory && item && _inventory->hasItem(item);
    });
}

// ofItems marks the hand as read, but this test asks about possession and not selection, hence the
// reset.
Room::Predicate Room::predicateNotInInventory(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    Footprint footprint = ofItems({itemPtr}, false);
    footprint.readsHand = false;
    return described<bool>(std::move(footprint), [this, weak] {
        auto item = weak.lock();
        return !_inventory || !item || !_inventory->hasItem(item);
    });
}

Room::Predicate Room::predicateEnabled(const FlippablePtr& target) {
    return described<bool>(Footprint().read(Footprint::of(target)), [ref = FlippableRef(target)] {
        auto f = ref.get();
        return f && f->enabled();
    });
}

// Not a plain negation of predicateEnabled: once the target is gone, both return false.
Room::Predicate Room::predicateDisabled(const FlippablePtr& target) {
    return described<bool>(Footprint().read(Footprint::of(target)), [ref = FlippableRef(target)] {
        auto f = ref.get();
        return f && !f->enabled();
    });
}

Room::Predicate Room::predicateCorrect(const InteractiveSpritePtr& element) {
    std::weak_ptr<InteractiveSprite> weak = element;
    return described<bool>(Footprint().read(Footprint::of(element)), [weak] {
        auto e = weak.lock();
        return e && e->isCorrect();
    });
}

Room::Predicate Room::predicateAnd(std::vector<Predicate> predicates) {
    Footprint footprint;
    // Footprints must be gathered before the vector is moved into the closure below.
    for (const auto& p : predicates)
        footprint.add(footprintOf(p), true);
    return described<bool>(std::move(footprint), [predicates = std::move(predicates)] {
        // Stops at the first failure, and an empty list passes. Order matters with consuming
        // predicates: an item removed by an earlier entry is not put back when a later one fails.
        for (const auto& p : predicates)
            if (!evaluatePredicate(p)) return false;
        return true;
    });
}

// The maker runs once per element, at build time. An empty maker or no elements yields a predicate
// that is always true.
Room::Predicate Room::predicateMultiple(const Flippables& elements,
                                        const std::function<Predicate(const FlippablePtr&)>& maker) {
    std::vector<Predicate> made;
    if (maker)
        for (const auto& e : elements)
            made.push_back(maker(e));
    return predicateAnd(std::move(made));
}

Room::Predicate Room::predicateMultiple(const Flippables& elements,
                                        Predicate (Room::*maker)(const FlippablePtr&)) {
    return predicateMultiple(elements, [this, maker](const FlippablePtr& e) { return (this->*maker)(e); });
}

} // namespace velmora
