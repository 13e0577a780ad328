/*
 * Turns the one-line calls of a level script into tap bindings, callbacks and item definitions on
 * the room. Binders check a gate when the tap comes, do their work, then run the completion
 * callback; most go through actionUse, which ends in assignClickEvent. Makers return a callback
 * that does its work only when run, so they can be nested and handed to binders. Most also build a
 * Footprint of what they may read or change, and this has to happen before predicates and
 * callbacks are moved into the lambda. Handlers refer to tapped objects weakly and look them up
 * again when they run. Scene stack and inventory are null once the room is disposed, so code that
 * runs later tests them first.
 */
#include "escapes/Room.h"

#include "core/Configuration.h"
#include "escapes/DiamondFoundEvent.h"
#include "escapes/FlippableRef.h"
#include "escapes/ZoomRecord.h"
#include "language/Language.h"
#include "runtime/App.h"
#include "runtime/DrawToImage.h"
#include "util/Assert.h"
#include "util/Duration.h"
#include "util/Transition.h"
#include "util/Utility.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
// The object whose extent stands for a scene object: its hit area when it has one.
rt::DisplayObject& extentOf(InteractiveSprite& object) {
    // Dummies and oddly shaped objects can be tapped through a separate hit area, so zooms centre
    // on that area when there is one.
    rt::DisplayObject* area = object.hitArea();
    return area ? *area : object;
}

// The result is in the coordinates of the object's parent: x 100 and width 50 give 125.
rt::Point middleOf(const rt::DisplayObject& o) {
    return {o.x() + o.width() / 2, o.y() + o.height() / 2};
}

// Makers keep these references in their callbacks and must test get() for null on each run.
std::vector<FlippableRef> refs(const Room::Flippables& list) {
    std::vector<FlippableRef> out;
    for (const auto& f : list)
        out.emplace_back(f);
    return out;
}

// A binder's own objects, its gate and what it runs after.
Footprint binding(std::initializer_list<const void*> written, const Room::Predicate& predicate,
                  std::initializer_list<const Room::Callback*> callbacks) {
    // Callbacks come in as pointers because an initializer_list holds const elements, and passing
    // std::function by value would copy each one.
    Footprint f;
    for (const void* o : written)
        f.write(o);
    f.add(footprintOf(predicate), true);
    for (const auto* c : callbacks)
        f.add(footprintOf(*c));
    return f;
}

// Call this before the predicate is moved into a lambda, since a moved-from std::function no
// longer describes anything dependable.
Footprint changing(const Room::Flippables& list, const Room::Predicate& predicate) {
    Footprint f;
    for (const auto& o : list)
        f.write(Footprint::of(o));
    return f.add(footprintOf(predicate));
}
} // namespace

// The gate runs first and once per tap, then the action, then onComplete. A gate may have effects
// of its own, such as using up the selected item, so it must not be evaluated a second time to
// peek at the answer.
void Room::actionUse(const InteractiveSpritePtr& area, TargetAction action, Predicate predicate,
                     Callback onComplete) {
    // The binders that end here describe themselves.
    std::optional<Describing> scope;
    // A binder that calls this one with its own Describing in place keeps its more exact
    // footprint. Without one, the action describes itself here: a Callback brings its own
    // footprint, any other callable counts as touching everything. The optional has to live until
    // assignClickEvent has returned.
    if (_describing.empty())
        scope.emplace(
            *this, binding({}, predicate, {&onComplete}).add(action.footprint()).read(Footprint::of(area)));
    // The handler is kept by the room, so a strong pointer here would let the binding itself keep
    // the object alive.
    std::weak_ptr<InteractiveSprite> weak = area;
    assignClickEvent(area, [weak, action = std::move(action), predicate = std::move(predicate),
                            onComplete = std::move(onComplete)] {
        auto target = weak.lock();
        if (!target || !evaluatePredicate(predicate)) return;
        action(target);
        Utility::execute(onComplete);
    });
}

// Unlike actionUse this adds no Describing, so the footprint is whatever an enclosing binder has
// set up.
void Room::actionUseWhenIdle(const InteractiveSpritePtr& area, Predicate busy, TargetAction action,
                             Predicate predicate, Callback onComplete) {
    std::weak_ptr<InteractiveSprite> weak = area;
    assignClickEvent(area, [this, weak, busy = std::move(busy), action = std::move(action),
                            predicate = std::move(predicate), onComplete = std::move(onComplete)] {
        auto target = weak.lock();
        if (!target) return;
        // Busy is asked before the predicate, so a refused tap cannot use up an item through its
        // gate.
        if (busy && busy()) {
            withdrawTapRecord(*target);
            return;
        }
        if (!evaluatePredicate(predicate)) return;
        action(target);
        Utility::execute(onComplete);
    });
}

// Removes the last two replay bytes, but only if they are exactly the record of a tap on this
// target. For document 3 and object index 17 the replay must end in 5, 17, because codes 0 and 1
// are taken by the back button and the actor and documents start at 2.
void Room::withdrawTapRecord(const InteractiveSprite& target) {
    // With other bindings on the object the record is theirs as well and must stay.
    auto bindings = _bindings.find(&target);
    if (bindings == _bindings.end() || !bindings->second || bindings->second->size() != 1) return;
    const int document = documentIndex(target.documentName());
    // With fewer than four bytes nothing is removed, so at least two bytes remain after a
    // withdrawal.
    if (document < 0 || _replay.size() < 4) return;
    const std::size_t n = _replay.size();
    // If something else was recorded last, cutting two bytes would damage that record instead.
    if (_replay[n - 2] != static_cast<std::uint8_t>(document + REPLAY_SPECIAL_CODE_OFFSET) ||
        _replay[n - 1] != static_cast<std::uint8_t>(target.index()))
        return;
    _replay.resize(n - 2);
    dispatchRoomChanged(); // the stored replay must lose the record too
}

// Both switches are needed: turning off mouseEnabled alone would still let the children receive
// pointer input.
void Room::makeUntappable(const InteractiveSpritePtr& object) {
    if (!object) return;
    object->setMouseEnabled(false);
    object->setMouseChildren(false);
}

// An empty predicate counts as passing, which is why binders and makers can leave it out.
bool Room::evaluatePredicate(const Predicate& predicate) {
    return !predicate || predicate();
}

void Room::debugTrigger(const InteractiveSpritePtr& sprite, Callback callback) {
    if (!sprite || !rt::App::instance().debugRuntime) return;
    // The listener sits on the sprite, which may outlive the room. The weak flag tells whether the
    // room still exists and must be tested before _disposed, because reading that member already
    // needs a living room.
    std::weak_ptr<bool> alive = _alive;
    sprite->addEventListener(rt::events::RIGHT_CLICK,
                             [this, alive, callback = std::move(callback)](rt::Event&) {
                                 if (alive.expired() || _disposed) return;
                                 // Timers and tweens the callback starts then belong to the room's
                                 // scope and end with it.
                                 rt::ScopeGuard guard(scopeId());
                                 Utility::execute(callback);
                             });
}

// The area is hidden before the action runs, so the action already sees it disabled. The wrapping
// lambda is not a Callback, so unless an outer binder describes the tap, its footprint is
// everything.
void Room::actionRemove(const InteractiveSpritePtr& area, TargetAction action, Predicate predicate) {
    actionUse(
        area,
        [this, action = std::move(action)](const InteractiveSpritePtr& target) {
            changeEnabledState(*target, false);
            action(target);
        },
        std::move(predicate));
}

void Room::actionFlip(const InteractiveSpritePtr& target, const FlippablePtr& newTarget, Predicate predicate,
                      Callback onComplete, bool animated) {
    // Described here because the lambda passed below cannot describe itself and would count as
    // changing everything.
    Describing scope(*this,
                     binding({Footprint::of(target), Footprint::of(newTarget)}, predicate, {&onComplete}));
    actionUse(
        target,
        [this, ref = FlippableRef(newTarget), animated](const InteractiveSpritePtr& t) {
            changeEnabledState(*t, false, animated);
            // Without a new target the tap only hides the old one.
            if (auto newTarget = ref.get()) changeEnabledState(*newTarget, true, animated);
        },
        std::move(predicate), std::move(onComplete));
}

// Each target hides itself and shows the next, and the last gets no binding. With three targets,
// taps on the first and second are bound, and the second (1 + 2 == 3) carries onComplete. The
// predicate is copied because every step is gated by it separately.
void Room::actionFlipMultiple(const Sprites& targets, Predicate predicate, Callback onComplete) {
    Assert(targets.size() >= 2);
    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
        std::weak_ptr<InteractiveSprite> weakNext = targets[i + 1];
        actionUse(
            targets[i],
            [this, weakNext](const InteractiveSpritePtr& t) {
                changeEnabledState(*t, false, true);
                if (auto next = weakNext.lock()) changeEnabledState(*next, true, false);
            },
            predicate, i + 2 == targets.size() ? onComplete : Callback{});
    }
}

void Room::actionMove(const InteractiveSpritePtr& target, const IDocumentPtr& scene, Predicate predicate,
                      bool transparent, Callback onComplete, Callback onPop, bool disablesBackButton) {
    std::weak_ptr<IDocument> weakScene = scene; // scenes lead to each other
    // onPop runs long after the tap, when the scene is popped, yet it is counted in as a
    // consequence of that tap.
    Footprint footprint = binding({}, predicate, {&onComplete, &onPop});
    footprint.read(Footprint::of(target));
    if (scene) footprint.opens.push_back(scene->name());
    if (disablesBackButton) footprint.write(Footprint::backButton());
    Describing scope(*this, std::move(footprint));
    actionUse(
        target,
        [this, weakScene, transparent, onPop, disablesBackButton](const InteractiveSpritePtr& t) {
            auto scene = weakScene.lock();
            // A missing stack or scene skips only the push; actionUse still runs onComplete
            // afterwards.
            if (!_sceneStack || !scene) return;
            // The zoom starts from the middle of the tapped extent, so the scene below appears to
            // close in on what was touched.
            const rt::Point centre = middleOf(extentOf(*t));
            const ZoomRecord below = ZoomRecord::makeCenteredRecord(
                centre.x, centre.y, 3, Configuration::sceneWidth, Configuration::sceneHeight);
            _sceneStack->push(scene, transparent, below, onPop, disablesBackButton);
        },
        std::move(predicate), std::move(onComplete));
}

// Hides the tapped object, puts the item into the inventory, and only then lets a faded copy of
// the item fly there. The copy is decoration: the game state is complete before it is made, so the
// returns below lose nothing but the picture.
void Room::actionTake(const InteractiveSpritePtr& target, const InteractiveSpritePtr& itemToAdd,
                      Predicate predicate, Callback onComplete) {
    std::weak_ptr<InteractiveSprite> weakItem = itemToAdd;
    Footprint footprint =
        binding({Footprint::of(target), Footprint::of(itemToAdd)}, predicate, {&onComplete});
    footprint.items.push_back(Footprint::of(itemToAdd));
    Describing scope(*this, std::move(footprint));
    actionUse(
        target,
        [this, weakItem, onComplete = std::move(onComplete)](const InteractiveSpritePtr& t) {
            auto item = weakItem.lock();
            changeEnabledState(*t, false);
            if (_inventory && item) _inventory->addItem(item, true);
            // Run here and not handed to actionUse, so that it follows the pickup directly and
            // comes before the flight is set up.
            Utility::execute(onComplete);

            const double seconds = Duration::itemPickup();
            if (!(seconds > 0) || !item || !_inventory) return; // the copy would come off at once
            // A dummy is placed by its hit area, so the flight starts from there.
            const rt::DisplayObject& origin =
                t->isDummy() && t->hitArea() ? *t->hitArea() : static_cast<rt::DisplayObject&>(*t);
            // The bounds are in the item's own coordinates and the texture spans from its origin
            // to the far edge, rounded up. A left edge of 4 and a width of 30.5 give 35 pixels.
            const rt::Rect local = item->getBounds(item.get());
            const int w = static_cast<int>(std::ceil(local.x + local.width));
            const int h = static_cast<int>(std::ceil(local.y + local.height));
            // An item with nothing to the right of or below its origin yields no texture to show.
            if (w <= 0 || h <= 0) return;
            auto copy = rt::make<rt::Bitmap>(rt::drawToTexture(*item, w, h), true);
            copy->setAlpha(0);
            // The copy is a child of the room, not of the inventory, so it takes on the
            // inventory's scale to match the size the item has there.
            copy->setScaleX(_inventory->scaleX());
            copy->setScaleY(_inventory->scaleY());
            // Both ends of the flight pass through global coordinates, as the tapped object, the
            // item and the room may have different parents.
            const rt::Point from =
                globalToLocal(origin.localToGlobal({origin.width() / 2, origin.height() / 2}));
            copy->setX(from.x);
            copy->setY(from.y);
            addChild(copy);
            // Read after addItem has run, so this is the item's place as part of the inventory.
            const rt::Point to = globalToLocal(item->localToGlobal({0, 0}));
            // The end callback holds the copy weakly and checks its parent, since the copy may
            // have been taken off before the tween is done.
            std::weak_ptr<rt::DisplayObject> weakCopy = copy;
            Transition::to(copy, seconds, {{"x", to.x}, {"y", to.y}, {"alpha", 1.0}}, [weakCopy] {
                auto c = weakCopy.lock();
                if (c && c->parent()) c->parent()->removeChild(c.get());
            });
        },
        std::move(predicate));
}

void Room::actionExit(const InteractiveSpritePtr& target, Predicate predicate, Callback onComplete,
                      const std::string& exitEvent) {
    Footprint footprint = binding({}, predicate, {&onComplete});
    Describing scope(*this, std::move(footprint.read(Footprint::of(target))));
    actionUse(
        target,
        [this, exitEvent](const InteractiveSpritePtr& t) {
            // Raised before finishRoom, while the room is still running; the default event gives
            // "room.exit.roomFinished".
            raiseGameplayMessage("room.exit." + exitEvent);
            if (Duration::lowCostAnimationEnabled() && _sceneStack) {
                const rt::Point centre = middleOf(extentOf(*t));
                _sceneStack->zoomIn(ZoomRecord::makeCenteredRecord(
                    centre.x, centre.y, 2, Configuration::sceneWidth, Configuration::sceneHeight));
            }
            // The onComplete handed to actionUse runs after this call has returned.
            finishRoom(exitEvent);
        },
        std::move(predicate), std::move(onComplete));
}

// Forwards the tap as a mouse-up event, so the other object's own bindings run with their own
// gates. The predicate here decides only whether the tap is passed on. The final true marks the
// binding as a redirect for assignClickEvent.
void Room::actionRedirect(const InteractiveSpritePtr& target, const InteractiveSpritePtr& redirectedTarget,
                          Predicate predicate) {
    std::weak_ptr<InteractiveSprite> weak = redirectedTarget;
    assignClickEvent(
        target,
        [weak, predicate = std::move(predicate)] {
            auto redirected = weak.lock();
            if (!redirected || !evaluatePredicate(predicate)) return;
            rt::MouseEvent tap(rt::events::MOUSE_UP, 0, 0);
            redirected->dispatchEvent(tap);
        },
        true);
}

void Room::actionCombination(const InteractiveSpritePtr& itemA, const InteractiveSpritePtr& itemB,
                             const InteractiveSpritePtr& resultItem, Callback onCombine) {
    if (!_inventory) return;
    Footprint footprint =
        binding({Footprint::of(itemA), Footprint::of(itemB), Footprint::of(resultItem)}, {}, {&onCombine});
    footprint.readsHand = true;
    footprint.items.insert(footprint.items.end(),
                           {Footprint::of(itemA), Footprint::of(itemB), Footprint::of(resultItem)});
    // Both directions are one combination and share an id. If it is 7, the list gets an entry for
    // itemA that needs itemB and one for itemB that needs itemA, both with id 7.
    const int id = ++_lastBindingId;
    for (const auto& [trigger, other] : {std::pair{itemA, itemB}, std::pair{itemB, itemA}}) {
        Footprint one = footprint;
        one.needs.push_back(Footprint::of(other));
        _footprints.push_back({trigger.get(), id, true, std::move(one)});
    }
    // Comes last because it moves onCombine away, which the footprint above still had to read.
    _inventory->defineCombination(itemA, itemB, resultItem, std::move(onCombine));
}

// While the zoom is open the item is out of the inventory; popping the scene puts it back and then
// runs onHide. Unlike actionMove, the trigger holds the zoom document strongly.
void Room::actionShowZoom(const InteractiveSpritePtr& item, const IDocumentPtr& zoom, Callback onShow,
                          Callback onHide) {
    if (!_inventory) return;
    Footprint footprint = binding({}, {}, {&onShow, &onHide});
    if (zoom) footprint.opens.push_back(zoom->name());
    footprint.items.push_back(Footprint::of(item));
    _footprints.push_back({item.get(), ++_lastBindingId, false, std::move(footprint)});
    std::weak_ptr<InteractiveSprite> weakItem = item;
    _inventory->defineTrigger(item,
                              [this, weakItem, zoom, onShow = std::move(onShow), onHide = std::move(onHide)] {
                                  auto shown = weakItem.lock();
                                  if (!shown || !_sceneStack || !_inventory) return;
                                  _sceneStack->push(zoom, true, std::nullopt, [this, weakItem, onHide] {
                                      auto back = weakItem.lock();
                                      // The room may have been disposed while the zoom was open,
                                      // so the inventory is tested again.
                                      if (back && _inventory) _inventory->addItem(back, false);
                                      Utility::execute(onHide);
                                  });
                                  _inventory->removeItem(shown);
                                  Utility::execute(onShow);
                              },
                              {});
}

Room::Callback Room::actionMultiple(std::vector<Callback> actions, Predicate predicate) {
    // Taken before the actions and the predicate move into the lambda. It covers every action,
    // although a failing predicate runs none of them.
    Footprint footprint = footprintOf(predicate);
    for (const auto& action : actions)
        footprint.add(footprintOf(action));
    return described<void>(std::move(footprint),
                           [actions = std::move(actions), predicate = std::move(predicate)] {
                               // The predicate is asked once for the whole list, so an action that
                               // changes its answer does not stop those after it.
                               if (!evaluatePredicate(predicate)) return;
                               for (const auto& action : actions)
                                   Utility::execute(action);
                           });
}

Room::Callback Room::actionOnce(Callback callback, Predicate predicate) {
    // Shared, because copying a std::function copies its captures: with a plain bool each copy of
    // the callback could run once. Its address also stands for this state in the footprint.
    auto spent = std::make_shared<bool>(false);
    Footprint footprint = footprintOf(callback);
    footprint.add(footprintOf(predicate)).write(spent.get());
    return described<void>(std::move(footprint),
                           [callback = std::move(callback), predicate = std::move(predicate), spent] {
                               // A call refused by the predicate leaves the callback unspent, so
                               // it can still run later.
                               if (!evaluatePredicate(predicate) || *spent) return;
                               Utility::execute(callback);
                               *spent = true;
                           });
}

// The predicate gates the whole list and is asked once, when the callback runs; objects that are
// gone by then are skipped.
Room::Callback Room::actionEnable(Flippables toShow, Predicate predicate) {
    Footprint footprint = changing(toShow, predicate);
    return described<void>(std::move(footprint),
                           [this, list = refs(toShow), predicate = std::move(predicate)] {
                               if (!evaluatePredicate(predicate)) return;
                               for (const auto& r : list)
                                   if (auto f = r.get()) changeEnabledState(*f, true);
                           });
}

Room::Callback Room::actionDisable(Flippables toHide, Predicate predicate) {
    Footprint footprint = changing(toHide, predicate);
    return described<void>(std::move(footprint),
                           [this, list = refs(toHide), predicate = std::move(predicate)] {
                               if (!evaluatePredicate(predicate)) return;
                               for (const auto& r : list)
                                   if (auto f = r.get()) changeEnabledState(*f, false);
                           });
}

// Each object flips from its own current state, so a mixed list stays mixed: on, off becomes off,
// on.
Room::Callback Room::actionToggle(Flippables toToggle, Predicate predicate) {
    Footprint footprint = changing(toToggle, predicate);
    return described<void>(std::move(footprint),
                           [this, list = refs(toToggle), predicate = std::move(predicate)] {
                               if (!evaluatePredicate(predicate)) return;
                               for (const auto& r : list)
                                   if (auto f = r.get()) changeEnabledState(*f, !f->enabled());
                           });
}

Room::Callback Room::actionAddItem(const InteractiveSpritePtr& itemPtr) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    Footprint footprint;
    footprint.write(Footprint::of(itemPtr)).items.push_back(Footprint::of(itemPtr));
    return described<void>(std::move(footprint), [this, weak] {
        auto item = weak.lock();
        if (_inventory && item) _inventory->addItem(item, true);
    });
}

Room::Callback Room::actionRemoveItem(const InteractiveSpritePtr& itemPtr, Predicate predicate) {
    std::weak_ptr<InteractiveSprite> weak = itemPtr;
    Footprint footprint = footprintOf(predicate);
    footprint.write(Footprint::of(itemPtr)).items.push_back(Footprint::of(itemPtr));
    return described<void>(std::move(footprint), [this, weak, predicate = std::move(predicate)] {
        auto item = weak.lock();
        if (!evaluatePredicate(predicate) || !_inventory || !item) return;
        // An item that is not held is left alone, so the callback may run more than once.
        if (_inventory->hasItem(item)) _inventory->removeItem(item);
    });
}

Room::Callback Room::actionPopScene() {
    return described<void>({}, [this] {
        if (_sceneStack) _sceneStack->pop();
    });
}

Room::Callback Room::actionBackButtonState(bool enabled) {
    return described<void>(Footprint().write(Footprint::backButton()),
                           [this, enabled] { setBackButtonEnabled(enabled); });
}

// Which branch runs is known only at the time of the call, so the footprint includes both.
Room::Callback Room::actionGate(Predicate predicate, Callback success, Callback fail) {
    Footprint footprint = footprintOf(predicate);
    footprint.add(footprintOf(success)).add(footprintOf(fail));
    return described<void>(std::move(footprint), [predicate = std::move(predicate),
                                                  success = std::move(success), fail = std::move(fail)] {
        Utility::execute(evaluatePredicate(predicate) ? success : fail);
    });
}

// Runs the action of the first pair whose predicate passes, and later predicates are not even
// asked, which matters when they use up an item. If the second of three passes, the third is
// untouched. An empty predicate passes, so a last pair without one serves as the default; with no
// match nothing happens.
Room::Callback Room::actionGateMapping(std::vector<std::pair<Predicate, Callback>> predicatesAndActions) {
    Footprint footprint;
    for (const auto& [predicate, action] : predicatesAndActions)
        footprint.add(footprintOf(predicate)).add(footprintOf(action));
    return described<void>(std::move(footprint), [pairs = std::move(predicatesAndActions)] {
        for (const auto& [predicate, action] : pairs) {
            if (!evaluatePredicate(predicate)) continue;
            Utility::execute(action);
            return;
        }
    });
}

void Room::actionDiamond(int id, const InteractiveSpritePtr& target, Predicate predicate,
                         Callback onComplete) {
    // Registered under the id so that markDiamondAsFound can also hide the target, without any
    // tap.
    actionDiamondWasFoundBefore(id, actionDisable({target}));
    // onComplete follows the find within one actionMultiple, and runs even if the diamond was
    // already found.
    actionRemove(target, actionMultiple({actionDiamondFound(id, target), std::move(onComplete)}),
                 std::move(predicate));
}

// One id may have several listeners; they run in the order registered. Registering after the
// diamond was found does not run the callback.
void Room::actionDiamondWasFoundBefore(int id, Callback onFound) {
    _foundListeners.push_back({id, std::move(onFound)});
}

Room::Callback Room::actionDiamondFound(int id, const InteractiveSpritePtr& target) {
    std::weak_ptr<InteractiveSprite> weak = target;
    const bool hasTarget = static_cast<bool>(target);
    return [this, id, weak, hasTarget] {
        // A second find of the same id does nothing, so the event is not sent twice.
        if (wasDiamondFound(id)) return;
        std::optional<rt::Point> location;
        // The location is the target's centre in global coordinates: a 40 by 20 target uses its
        // local point (20, 10). It stays empty when there is no target or it is gone.
        if (auto t = weak.lock(); t && hasTarget)
            location = t->localToGlobal({t->width() / 2, t->height() / 2});
        DiamondFoundEvent found(id, location);
        dispatchEvent(found);
        // Iterates over a copy, as a callback may register another listener, and growing the
        // vector would invalidate the loop.
        const auto listeners = _foundListeners;
        for (const auto& entry : listeners)
            if (entry.id == id) Utility::execute(entry.callback);
        // Recorded after the event and the listeners, so wasDiamondFound still answers false while
        // they run.
        _found.push_back(id);
    };
}

// Brings the room into the found state by running the same listeners, but sends no
// DiamondFoundEvent and keeps sounds off meanwhile.
void Room::markDiamondAsFound(int id) {
    if (wasDiamondFound(id)) return;
    // The earlier value is put back rather than false, so a room that was already muted stays
    // muted.
    const bool saved = _soundsDisabled;
    _soundsDisabled = true;
    const auto listeners = _foundListeners;
    for (const auto& entry : listeners)
        if (entry.id == id) Utility::execute(entry.callback);
    _found.push_back(id);
    _soundsDisabled = saved;
}

bool Room::wasDiamondFound(int id) const {
    return std::find(_found.begin(), _found.end(), id) != _found.end();
}

// Chooses the line ids now, but fetches their text only when each line is spoken. For the prefix
// "intro", a line "intro" is used alone; otherwise "intro_1", "intro_2" and so on are taken up to
// the first gap, so "intro_4" is not reached without "intro_3".
Room::Callback Room::actionActorDeliverLines(const std::string& linePrefix, bool tapToContinue,
                                             Callback onComplete) {
    std::vector<std::string> lines;
    Language& language = Language::shared();
    if (language.activeLanguage()) {
        if (language.lineExists(linePrefix)) {
            lines.push_back(linePrefix);
        } else {
            for (int n = 1; language.lineExists(linePrefix + "_" + std::to_string(n)); ++n)
                lines.push_back(linePrefix + "_" + std::to_string(n));
        }
    }

    auto single = [this](const std::string& lineId, bool waits, Callback done) -> Callback {
        return [this, lineId, waits, done] {
            Assert(_actor, "The room must have been made with an actor to deliver the line " + lineId + ".");
            // The actor may be hidden or off the display list, so it is called up by message
            // before it speaks.
            if (!_actor->visible() || !_actor->parent()) raiseGameplayMessage("actor.show");
            // done runs before the used message. For a line in the middle, done starts the next
            // one, so delivery of "intro_2" is requested before "actor.used.intro_1" is raised.
            _actor->deliverLine(Language::shared().getText(lineId), waits, [this, lineId, done] {
                Utility::execute(done);
                raiseGameplayMessage("actor.used." + lineId);
            });
        };
    };

    // Also the case when no language is active. The error text takes the place of a line id, and
    // the return keeps lines.back() below from being called on an empty list.
    if (lines.empty())
        return single("[Error] Line not found: " + linePrefix, tapToContinue, std::move(onComplete));
    // The chain is built from the end, because each line needs the callback of its successor. Only
    // this last line follows tapToContinue and carries onComplete.
    Callback next = single(lines.back(), tapToContinue, std::move(onComplete));
    // The test comes before the decrement takes effect, which suits an unsigned index: three lines
    // give k = 1, then 0, and a single line skips the loop. These earlier lines are all passed
    // true for waiting.
    for (std::size_t k = lines.size() - 1; k-- > 0;)
        next = single(lines[k], true, next);
    return next;
}

} // namespace velmora
