#pragma once
#include "escapes/Room.h"
#include "escapes/Skin.h"
#include "util/packageFormats/IPackage.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velmora {

// The room factory: loads a room's package and builds the level script registered for its number.
class Game {
  public:
    using RoomConstructor = std::function<RoomPtr(const IPackagePtr& packageBacking, int seed)>;

    // Level scripts are registered by full name ("velmora.game::Room3") at start-up.
    static void registerRoomClass(const std::string& fullName, RoomConstructor construct);
    template <class LevelScript> static void registerRoomClass(const std::string& fullName) {
        registerRoomClass(fullName, [](const IPackagePtr& packageBacking, int seed) -> RoomPtr {
            return std::make_shared<LevelScript>(packageBacking, seed);
        });
    }
    static void unregisterAllRoomClasses();

    static bool roomClassExists(const std::string& prefix, int roomNumber);
    // Returns at once; the room arrives through onRoomReady once its package has loaded.
    static void createRoom(const std::string& prefix, int roomNumber, const std::shared_ptr<Skin>& skin,
                           std::function<void(RoomPtr)> onRoomReady);

    // Builds at once with the package given (null: no pictures, as tests explore rooms).
    static RoomPtr makeRoom(const std::string& prefix, int roomNumber, const IPackagePtr& packageBacking,
                            const std::shared_ptr<Skin>& skin);

  private:
    static std::map<std::string, RoomConstructor>& registry();
    static void build(const std::string& prefix, int roomNumber, const IPackagePtr& packageBacking,
                      const std::shared_ptr<Skin>& skin, const std::function<void(RoomPtr)>& onRoomReady);
};

} // namespace velmora
