/*
 * Runs one level: it owns the scenes, inventory, optional actor and back button, and turns their
 * events into sounds, replay bytes and "roomChanged". Taps on objects bound by assignClickEvent go
 * through onTap, which raises a message, records the tap and runs the handlers; gameplay messages
 * end in onGameplayChange, which picks the sound. The order of addScene calls gives each document
 * its number in the replay, so it has to stay the same for a replay to fit. After dispose the
 * handlers still attached do nothing.
 */
#include "escapes/Room.h"

#include "core/Configuration.h"
#include "escapes/ActorEvent.h"
#include "escapes/GameplayEvent.h"
#include "escapes/InventoryEvent.h"
#include "escapes/ZoomRecord.h"
#include "runtime/App.h"
#include "runtime/SoundLibrary.h"
#include "runtime/Timers.h"
#include "runtime/Trace.h"
#include "util/Assert.h"
#include "util/Transition.h"
#include "util/Utility.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace velmora {

namespace {
std::string documentPart(const InteractiveSprite& object) {
    return object.documentName().empty() ? "null" : object.documentName();
}
} // namespace

Room::Room(IPackagePtr packageBacking, int seed, bool needsActor, int version)
    : _packageBacking(std::move(packageBacking)), _roomSeed(seed), _version(version) {
    rt::ScopeGuard guard(_scope.id());
    setName("#room");
    // The listeners hold a bare this, and their senders may outlive the room; this token tells
    // them whether it still exists without keeping it alive.
    std::weak_ptr<bool> alive = _alive;
    auto onMessage = [this, alive](rt::Event& e) {
        if (alive.expired()) return;
        if (auto* g = dynamic_cast<GameplayEvent*>(&e)) onGameplayChange(g->message);
    };

    _sceneStack = rt::make<SceneStack>();
    _sceneStack->addEventListener(GameplayEvent::GAMEPLAY_CHANGE, onMessage);
    addChild(_sceneStack);

    _backButton = rt::make<rt::Sprite>();
    _backButton->setName("#back");
    _backButton->addEventListener(rt::events::MOUSE_UP, [this, alive](rt::Event&) {
        if (alive.expired() || _disposed) return;
        rt::ScopeGuard g(_scope.id());
        backAction();
    });
    addChild(_backButton);
    _backButtonEnabled = true;
    syncBackButton();

    _inventory = rt::make<Inventory>();
    _inventory->setOwnerScope(_scope.id());
    _inventory->addEventListener(GameplayEvent::GAMEPLAY_CHANGE, onMessage);
    _inventory->addEventListener(InventoryEvent::ITEM_CLICKED, [this, alive](rt::Event& e) {
        if (alive.expired() || _disposed) return;
        auto* clicked = dynamic_cast<InventoryEvent*>(&e);
        if (!clicked || !clicked->item) return;
        // The inventory sends this event before it changes the selection, so "roomChanged"
        // listeners still see the old one here.
        appendClickRecord(*clicked->item);
        dispatchRoomChanged();
    });
    addChild(_inventory);

    _levelNumber = std::make_shared<LevelNumber>();
    addChild(_levelNumber->view()->view().shared_from_this());

    if (needsActor) {
        _actor = rt::make<Actor>();
        _actor->setOwnerScope(_scope.id());
        _actor->setVisible(false);
        _actor->addEventListener(GameplayEvent::GAMEPLAY_CHANGE, onMessage);
        _actor->addEventListener(ActorEvent::ACTOR_CLICKED, [this, alive](rt::Event&) {
            if (alive.expired() || _disposed || !_actor) return;
            // One record per release, however many waiting lines it completes.
            if (_actor->releaseCount() != _actorReleaseRecorded) {
                _actorReleaseRecorded = _actor->releaseCount();
                if (replayHasRoomFor(1)) _replay.push_back(REPLAY_CODE_ACTOR);
            }
            dispatchRoomChanged();
        });
        addChild(_actor);
    }

    // raiseGameplayMessage dispatches on the room itself, so the room listens to itself as well.
    addEventListener(GameplayEvent::GAMEPLAY_CHANGE, onMessage);

    _soundLogs = rt::make<SoundLogs>();
    _soundLogs->setVisible(Configuration::debugShowSoundList);
    addChild(_soundLogs);

    // Two header bytes come before the taps. Just the low eight bits of the version are kept: 258
    // is written as 2.
    _replay = {static_cast<std::uint8_t>(_version & 0xFF), static_cast<std::uint8_t>(REPLAY_SYSTEM_VERSION)};

    rt::App::instance().onEnterFrame(
        [this, alive](double, double) {
            if (alive.expired() || _disposed) return;
            const double time = rt::now() * 0.001;
            // A negative _lastTimer means there was no frame before, and the first step is 0
            // rather than the whole running time.
            const double dt = _lastTimer < 0 ? 0 : time - _lastTimer;
            _lastTimer = time;
            update(time, dt);
        },
        _scope.id());
}

Room::~Room() {
    // A skin that has another root by now is left alone.
    if (_skin && _skin->root() == this) _skin->detach();
    unlinkScenes();
}

void Room::unlinkScenes() {
    // Followers hold each other; the links would keep both alive.
    for (const auto& document : _scenes)
        for (const auto& shared : document->sharedSprites())
            if (shared) shared->followersInternal().clear();
}

void Room::addScene(const IDocumentPtr& document) {
    if (!document) return;
    const SpriteList added = document->sharedSprites();
    // Sprites of the same name follow each other in both directions, across every pair of scenes.
    // If three scenes share a "door", adding the third links it to the first two, and each door
    // ends with two followers.
    for (const auto& earlier : _scenes) {
        for (const auto& theirs : earlier->sharedSprites()) {
            for (const auto& ours : added) {
                if (!theirs || !ours || theirs->name() != ours->name()) continue;
                theirs->followersInternal().push_back(ours);
                ours->followersInternal().push_back(theirs);
            }
        }
    }
    // Added after the loop, so a document isn't linked to itself. Its position here is the index
    // documentIndex finds and the replay stores.
    _scenes.push_back(document);
}

void Room::startRoom(const IDocumentPtr& scene, std::function<void()> onComplete) {
    for (const auto& document : _scenes) {
        // appendClickRecord stores an object's index in one byte, so 255 objects is the most a
        // document may have. Just the scenes added by now are checked, so addScene belongs before
        // this call.
        if (document->allObjects().size() >= 256)
            throw AssertionError("TODO(Brannoc): Too many objects in document (" + document->name() +
                                 ") to save in a byte. Implement VLQ uint saving.");
    }
    rt::ScopeGuard guard(_scope.id());
    const ZoomRecord intro =
        ZoomRecord::makeCenteredRecord(Configuration::sceneWidth / 2.0, Configuration::sceneHeight / 2.0, 1.5,
                                       Configuration::sceneWidth, Configuration::sceneHeight);
    _sceneStack->pushIntro(scene, intro);
    Utility::execute(onComplete);
}

void Room::update(double time, double dt) {
    // A copy, since a scene added or the room disposed during an update would change _scenes under
    // the loop.
    const auto scenes = _scenes;
    for (const auto& document : scenes)
        document->update(time, dt);
}

void Room::changeEnabledState(IFlippable& flippable, bool value, bool animated) {
    if (flippable.enabled() == value) return;
    if (auto* object = dynamic_cast<InteractiveSprite*>(&flippable)) {
        // Raised before the state changes, and not at all when it wouldn't change. Flippables that
        // aren't sprites switch without a message, and animated has no effect on them.
        raiseGameplayMessage(documentPart(*object) + "." + object->name() + (value ? ".show" : ".hide"));
        rt::ScopeGuard guard(_scope.id());
        object->changeEnabledState(value, animated);
    } else {
        flippable.setEnabled(value);
    }
}

std::shared_ptr<StateBoolean> Room::createStateBoolean(bool value) {
    return _stateBooleans.emplace_back(std::make_shared<StateBoolean>(value));
}

void Room::finishRoom(const std::string& exitEvent) {
    rt::Event e(exitEvent);
    dispatchEvent(e);
}

void Room::dispose() {
    if (_disposed) return;
    // Set first, so a second call returns and events sent during the teardown are ignored.
    _disposed = true;
    // Nothing may fire into the room any more: drops its timers, tweens and frame handler unrun.
    _scope.cancel();
    // Walks _scenes, so it must come before they are cleared.
    unlinkScenes();
    _scenes.clear();
    _inventory.reset();
    _actor.reset();
    _levelNumber.reset();
    _sceneStack.reset();
    _bindings.clear();
    if (_packageBacking) _packageBacking->dispose();
    removeChildren();
}

void Room::setBackButtonEnabled(bool enabled) {
    _backButtonEnabled = enabled;
    syncBackButton();
}

void Room::syncBackButton() {
    if (_disposed || !_sceneStack) return;
    // One record is the scene at the bottom, with nothing to go back to.
    _backButton->setVisible(_sceneStack->sceneRecordCount() > 1 && _backButtonEnabled &&
                            !_sceneStack->topSceneDisablesBackButton());
}

void Room::setSkin(const std::shared_ptr<Skin>& skin) {
    if (_skin && _skin->root() == this) _skin->detach();
    _skin = skin;
    // Needs the room to be owned by a shared pointer already, so a constructor can't call this.
    if (_skin) _skin->attach(shared_from_this());
}

void Room::setSoundHandlers(std::vector<std::shared_ptr<ExporterSupportSound>> handlers) {
    _soundHandlers = std::move(handlers);
}

void Room::raiseGameplayMessage(const std::string& message) {
    GameplayEvent e(message);
    dispatchEvent(e);
}

std::string Room::selectedItemName() const {
    if (_inventory && _inventory->selectedItem()) return _inventory->selectedItem()->name();
    return "emptyHanded";
}

int Room::documentIndex(const std::string& documentName) const {
    for (std::size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i]->name() == documentName) return static_cast<int>(i);
    return -1;
}

void Room::dispatchRoomChanged() {
    rt::Event e(ROOM_CHANGED);
    dispatchEvent(e);
}

void Room::assignClickEvent(const InteractiveSpritePtr& clickTarget, std::function<void()> handler,
                            bool redirectsToAnotherTarget) {
    if (!clickTarget) return;
    // One listener serves all bindings of a target: the first call makes the list and attaches it,
    // later calls just append. A listener for each would write several replay records for one tap.
    auto& bindings = _bindings[clickTarget.get()];
    if (!bindings) {
        bindings = std::make_shared<BindingList>();
        std::weak_ptr<bool> alive = _alive;
        InteractiveSprite* target = clickTarget.get(); // the listener lives in the target
        // Handlers often hold their own target: the room owns the list, the listener only sees it.
        std::weak_ptr<BindingList> list = bindings;
        clickTarget->addEventListener(rt::events::MOUSE_UP, [this, alive, target, list](rt::Event&) {
            if (alive.expired()) return;
            if (auto l = list.lock()) onTap(*target, l);
        });
    }
    bindings->push_back({std::move(handler), redirectsToAnotherTarget});
    // Outside a Describing each binding gets an id of its own and counts as touching everything.
    // Inside one, all bindings share the id and footprint of the innermost.
    if (_describing.empty())
        _footprints.push_back({clickTarget.get(), ++_lastBindingId, false, Footprint::all()});
    else
        _footprints.push_back(
            {clickTarget.get(), _describing.back().first, false, _describing.back().second});
}

Room::Describing::Describing(Room& room, Footprint footprint) : _room(room) {
    // In force for as long as this object lives. They have to end in reverse order, since the
    // destructor takes off the last entry, whichever it is.
    _room._describing.emplace_back(++_room._lastBindingId, std::move(footprint));
}

Room::Describing::~Describing() {
    _room._describing.pop_back();
}

Footprint Room::partsOf(const std::vector<InteractiveSpritePtr>& objects) const {
    Footprint out;
    std::unordered_set<const rt::DisplayObject*> parts;
    for (const auto& o : objects)
        if (o) {
            parts.insert(o.get());
            if (o->hitArea()) parts.insert(o->hitArea()); // moves and turns with it
        }
    // Each scene object is taken in if it, or something above it, is among the parts: for a
    // drawer, that adds the key lying inside it. The walk stops at the first hit, so an object is
    // written once per listing.
    for (const auto& scene : _scenes)
        for (const auto& o : scene->allObjects())
            for (const rt::DisplayObject* up = o.get(); up; up = up->parent())
                if (parts.count(up)) {
                    out.write(Footprint::of(o));
                    break;
                }
    out.write(Footprint::markers());
    return out;
}

// Bindings run in the order attached. Each one that still finds the object shown raises the used
// message, signals "roomChanged" and runs its handler; the first non-redirecting one of the tap also
// writes the tap's one replay record, before "roomChanged".
void Room::onTap(InteractiveSprite& target, const std::shared_ptr<BindingList>& bindings) {
    if (_disposed) return;
    rt::ScopeGuard guard(_scope.id());
    // A handler may take the target out of its scene, and the loop still reads it afterwards.
    auto keepAlive = target.shared_from_this();
    const BindingList snapshot = *bindings; // bindings made now wait for the next tap
    bool recorded = false;
    for (const auto& binding : snapshot) {
        // Asked again on each round, as the handler before may have disposed the room.
        if (_disposed) return;
        if (!target.enabled()) continue;
        // The selected item is read anew for each binding, so one that uses it up changes the next
        // message, for example to "hall.door.used.emptyHanded".
        raiseGameplayMessage(documentPart(target) + "." + target.name() + ".used." + selectedItemName());
        if (!binding.redirects && !recorded) {
            appendClickRecord(target);
            recorded = true;
        }
        dispatchRoomChanged();
        Utility::execute(binding.handler);
    }
}

void Room::appendClickRecord(const InteractiveSprite& object) {
    const int index = documentIndex(object.documentName());
    // Both values must fit in a byte. With an offset of 10, object 3 of document 1 would be
    // written as 11, 3.
    if (index < 0 || index + REPLAY_SPECIAL_CODE_OFFSET > 255 || object.index() < 0 || object.index() > 255) {
        rt::Trace::info("replay", "NOTE(Brannoc): Click on ", documentPart(object), ".", object.name(),
                        " can't be recorded: its document is not one of this room's.");
        return;
    }
    // Asks for both bytes at once, so a click is never half written.
    if (!replayHasRoomFor(2)) return;
    _replay.push_back(static_cast<std::uint8_t>(index + REPLAY_SPECIAL_CODE_OFFSET));
    _replay.push_back(static_cast<std::uint8_t>(object.index()));
}

bool Room::replayHasRoomFor(std::size_t bytes) {
    // Filling the replay to exactly MAX_REPLAY_BYTES is still allowed.
    if (_replay.size() + bytes <= MAX_REPLAY_BYTES) return true;
    if (!_replayFullTraced)
        rt::Trace::info("replay", "NOTE(Brannoc): The room replay is full; later taps are not recorded.");
    _replayFullTraced = true;
    return false;
}

void Room::backAction() {
    if (replayHasRoomFor(1)) _replay.push_back(REPLAY_CODE_BACK_BUTTON);
    if (_sceneStack) _sceneStack->pop();
    dispatchRoomChanged();
}

std::optional<std::string> Room::matchSound(const std::string& message) const {
    for (const auto& handler : _soundHandlers) {
        if (!handler) continue;
        const std::vector<std::string>* ids = handler->match(message);
        if (!ids) continue;
        // The first handler that knows the message decides. An empty list means silence on purpose
        // of the match: later handlers aren't asked.
        if (ids->empty()) return std::nullopt;
        // With three ids, 0.5 gives 1.5 and so index 1. A random value of 1 would give 3, one past
        // the end, which the next line brings back to 2.
        std::size_t pick = static_cast<std::size_t>(Utility::random() * double(ids->size()));
        if (pick >= ids->size()) pick = ids->size() - 1;
        return (*ids)[pick];
    }
    return std::nullopt;
}

void Room::onGameplayChange(const std::string& message) {
    // A room that isn't on display makes no sound.
    if (_disposed || !parent() || _soundsDisabled) return;
    const std::optional<std::string> sound = matchSound(message);
    // Volume 0 skips the playing but not the log below, which still notes that a sound matched.
    if (sound && rt::SoundLibrary::groupVolume(Configuration::soundGroup) != 0)
        rt::SoundLibrary::play(*sound, Configuration::soundGroup);
    if (Configuration::debugSoundListEnabled) {
        if (_soundLogs) _soundLogs->add(message, sound.has_value());
        if (Configuration::debugShowSoundList && Configuration::debugSoundMessages)
            rt::Trace::debug("sound", message);
    }
    // Messages from the scene stack arrive here too, so the button keeps up with the number of
    // scenes on it.
    syncBackButton();
}

} // namespace velmora
