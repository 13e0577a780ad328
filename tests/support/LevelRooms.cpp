/*
 * Builds rooms through the game's own factory, either with a picture package over several frames
 * or bare in one call. The test fixture puts such a room on the stage, gathers its messages and
 * finish events, and keeps it in a list until it is finished. Level scripts must be registered
 * before a room is built, which start() does itself.
 */
#include "support/LevelRooms.h"

#include "escapes/Game.h"
#include "escapes/Inventory.h"
#include "escapes/SceneStack.h"
#include "game/GameMain.h"
#include "support/GameplayMessages.h"
#include "support/NoPictures.h"
#include "support/WalkthroughRow.h"
#include "util/Platform.h"

#include <algorithm>
#include <utility>

namespace velmora::test {

void LevelRooms::registerLevels() {
    GameMain::registerLevelScripts();
}

bool LevelRooms::exists(int level) {
    return level == GameMain::SPECIAL_ROOM ? GameMain::doesRoomSpecialExist(1)
                                           : GameMain::doesRoomExist(level);
}

RoomPtr LevelRooms::withPackage(int level, TestPlatform& platform, std::string* why) {
    const std::string package = "Rooms/" + WalkthroughRow::nameOfLevel(level);
    if (!Platform::fileExists(package)) {
        if (why) *why = "the build has no picture package " + package;
        return nullptr;
    }
    // The callback shares ownership of this holder, so a delivery after this function has returned
    // still writes to live memory.
    auto room = std::make_shared<RoomPtr>();
    GameMain::createRoom(level, [room](RoomPtr made) { *room = std::move(made); });
    // A room delivered inside createRoom costs no frame here; otherwise at most 30 frames run.
    for (int frame = 0; !*room && frame < 30; ++frame)
        platform.frame();
    if (!*room && why) *why = "the room factory never delivered " + WalkthroughRow::nameOfLevel(level);
    // The package's listener keeps this holder; the room must not stay in it.
    return std::exchange(*room, nullptr);
}

RoomPtr LevelRooms::bare(int level) {
    const bool special = level == GameMain::SPECIAL_ROOM;
    // The special room has its own class prefix and is number 1 under it, so its level number is
    // not passed on.
    return Game::makeRoom(special ? GameMain::CLASS_SPECIAL_PREFIX : GameMain::CLASS_PREFIX,
                          special ? 1 : level, std::make_shared<NoPictures>(), nullptr);
}

RoomPtr LevelRoomTest::start(int level, LevelRoomOptions options) {
    LevelRooms::registerLevels();
    std::string why;
    RoomPtr room =
        options.pictures ? LevelRooms::withPackage(level, platform, &why) : LevelRooms::bare(level);
    if (!room) {
        ADD_FAILURE() << why;
        return nullptr;
    }
    room->addEventListener(Room::ROOM_FINISHED, [this](rt::Event&) { ++finished; });
    auto listen = [&] {
        hearGameplay(*room, messages);
        if (options.inventory) hearGameplay(*room->inventory(), messages);
        if (options.sceneStack) hearGameplay(*room->sceneStack(), messages);
    };
    // Listening before addChild catches what the room says while it starts and settles; listening
    // after settle() leaves those messages out.
    if (options.startUp) listen();
    platform.stage().addChild(room);
    harness.settle();
    if (!options.startUp) listen();
    _rooms.push_back(room);
    return room;
}

void LevelRoomTest::finish(RoomPtr room) {
    if (!room) return;
    // Leaving the list first keeps TearDown from disposing the room a second time; a room that is
    // not listed passes through unchanged.
    _rooms.erase(std::remove(_rooms.begin(), _rooms.end(), room), _rooms.end());
    platform.stage().removeChild(room.get());
    room->dispose();
}

void LevelRoomTest::TearDown() {
    // Each finish() erases the last entry, which is what ends this loop.
    while (!_rooms.empty())
        finish(_rooms.back());
}

} // namespace velmora::test
