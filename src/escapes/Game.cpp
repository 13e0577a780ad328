/*
 * Creates rooms by class prefix and number. createRoom loads the room's package if there is one
 * and builds the room when loading completes, or builds it at once without a package. makeRoom
 * then looks up the registered constructor, falls back to a plain Room, and sets number, level
 * display, End key and skin before the callback receives it. Room classes must therefore be
 * registered before the build takes place.
 */
#include "escapes/Game.h"

#include "runtime/App.h"
#include "runtime/Trace.h"
#include "util/FileUtility.h"
#include "util/Platform.h"
#include "util/packageFormats/SwfPackage.h"

#include <set>

namespace velmora {

namespace {
// Drops the namespaces: "a::b::Room" gives "Room", and a prefix without "::" is returned whole.
std::string classNameOf(const std::string& prefix) {
    const auto at = prefix.rfind("::");
    return at == std::string::npos ? prefix : prefix.substr(at + 2);
}

// Packages still loading; their "complete" listener cannot own them without a cycle.
std::set<IPackagePtr>& loadingPackages() {
    // createRoom adds a package before loading it, and the listener removes it on completion; in
    // between, this set keeps it alive.
    static std::set<IPackagePtr> loading;
    return loading;
}

// With a debugging runtime, End finishes the room while it is on the stage.
void arrangeEndKey(const RoomPtr& room) {
    // The listeners hold the room weakly, since a strong pointer stored in the room's own listener
    // would keep it alive for good. The listener id and the stage are shared between the adding
    // and the removing listener.
    std::weak_ptr<Room> weakRoom = room;
    auto keyListener = std::make_shared<rt::ListenerId>(0);
    auto stage = std::make_shared<std::weak_ptr<rt::DisplayObject>>();
    room->addEventListener(rt::events::ADDED_TO_STAGE, [weakRoom, keyListener, stage](rt::Event& e) {
        auto r = weakRoom.lock();
        // Ignores events whose target is another object, and a non-zero id means the key listener
        // is already installed, so it is never added twice.
        if (!r || e.target() != r.get() || !r->stage() || *keyListener) return;
        *stage = r->stage()->weak_from_this();
        *keyListener = r->stage()->addEventListener(rt::events::KEY_DOWN, [weakRoom](rt::Event& key) {
            auto room = weakRoom.lock();
            auto* k = dynamic_cast<rt::KeyboardEvent*>(&key);
            if (room && k && k->keyCode == rt::keys::END && rt::App::instance().debugRuntime &&
                !room->wasDisposed())
                room->finishRoom();
        });
    });
    room->addEventListener(rt::events::REMOVED_FROM_STAGE, [weakRoom, keyListener, stage](rt::Event& e) {
        auto r = weakRoom.lock();
        if (!r || e.target() != r.get() || !*keyListener) return;
        // The stage may be gone by now; the id is cleared regardless, so the room can be put on a
        // stage again.
        if (auto s = stage->lock()) s->removeEventListener(*keyListener);
        *keyListener = 0;
    });
}
} // namespace

std::map<std::string, Game::RoomConstructor>& Game::registry() {
    // Created on first use, so registration works even during static initialisation.
    static std::map<std::string, RoomConstructor> classes;
    return classes;
}

void Game::registerRoomClass(const std::string& fullName, RoomConstructor construct) {
    // Registering a name again replaces the earlier constructor.
    registry()[fullName] = std::move(construct);
}

void Game::unregisterAllRoomClasses() {
    registry().clear();
}

bool Game::roomClassExists(const std::string& prefix, int roomNumber) {
    auto it = registry().find(prefix + std::to_string(roomNumber));
    // A name registered with an empty function counts as missing, so makeRoom never calls one.
    return it != registry().end() && it->second;
}

// onRoomReady may run before this returns, as it does when there is no package, so callers must
// not rely on either order. Prefix "a::Room" with number 7 looks for "Rooms/Room7".
void Game::createRoom(const std::string& prefix, int roomNumber, const std::shared_ptr<Skin>& skin,
                      std::function<void(RoomPtr)> onRoomReady) {
    const std::string path = "Rooms/" + classNameOf(prefix) + std::to_string(roomNumber);
    if (FileUtility::isSupported() && Platform::fileExists(path)) {
        auto package = std::make_shared<SwfPackage>();
        loadingPackages().insert(package);
        std::weak_ptr<SwfPackage> weakPackage = package;
        // Shared by all runs of the listener, so a second "complete" cannot build the room twice.
        auto fired = std::make_shared<bool>(false);
        package->addEventListener(rt::events::COMPLETE, [=](rt::Event&) {
            // This lock keeps the package alive through build, after the erase below has dropped
            // the set's reference.
            auto p = weakPackage.lock();
            if (!p || *fired) return;
            *fired = true;
            IPackagePtr keep = p;
            loadingPackages().erase(keep);
            build(prefix, roomNumber, keep, skin, onRoomReady);
        });
        package->load(Platform::resolvePath(path));
        return;
    }
    rt::Trace::warning("room", "NOTE(Brannoc): Room package not found: ", path);
    build(prefix, roomNumber, nullptr, skin, onRoomReady);
}

void Game::build(const std::string& prefix, int roomNumber, const IPackagePtr& packageBacking,
                 const std::shared_ptr<Skin>& skin, const std::function<void(RoomPtr)>& onRoomReady) {
    RoomPtr room = makeRoom(prefix, roomNumber, packageBacking, skin);
    if (onRoomReady) onRoomReady(room);
}

RoomPtr Game::makeRoom(const std::string& prefix, int roomNumber, const IPackagePtr& packageBacking,
                       const std::shared_ptr<Skin>& skin) {
    const std::string className = classNameOf(prefix);
    const std::string fullName = prefix + std::to_string(roomNumber);
    const bool special = className == "RoomSpecial";
    // Special rooms get seeds from 100 up, so RoomSpecial 3 uses 103 while Room 3 uses 3.
    const int seed = special ? 100 + roomNumber : roomNumber;

    RoomPtr room;
    if (roomClassExists(prefix, roomNumber)) {
        room = registry()[fullName](packageBacking, seed);
    } else {
        rt::Trace::warning("room", "NOTE(Brannoc): Room class doesn't exist - ", fullName);
        // The caller still gets a usable room object, without the behaviour of a class of its own.
        room = std::make_shared<Room>(packageBacking, seed);
    }
    room->setRoomNumber(roomNumber);
    room->levelNumber()->setLevel(special ? LevelNumber::LEVEL_SPECIAL : roomNumber);
    // Must come before the room is put on the stage, or its ADDED_TO_STAGE event would be missed
    // and the End key would do nothing.
    arrangeEndKey(room);
    room->setSkin(skin);
    return room;
}

} // namespace velmora
