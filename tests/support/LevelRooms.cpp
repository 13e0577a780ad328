#include "support/LevelRooms.h"

#include "escapes/Game.h"
#include "game/GameMain.h"
#include "support/NoPictures.h"
#include "support/WalkthroughRow.h"
#include "util/Platform.h"

#include <utility>

namespace velmora::test {

void LevelRooms::registerLevels() { GameMain::registerLevelScripts(); }

bool LevelRooms::exists(int level) {
    return level == GameMain::SPECIAL_ROOM ? GameMain::doesRoomSpecialExist(1) : GameMain::doesRoomExist(level);
}

RoomPtr LevelRooms::withPackage(int level, TestPlatform& platform, std::string* why) {
    const std::string package = "Rooms/" + WalkthroughRow::nameOfLevel(level);
    if (!Platform::fileExists(package)) {
        if (why) *why = "the build has no picture package " + package;
        return nullptr;
    }
    auto room = std::make_shared<RoomPtr>();
    GameMain::createRoom(level, [room](RoomPtr made) { *room = std::move(made); });
    for (int frame = 0; !*room && frame < 30; ++frame) platform.frame();
    if (!*room && why) *why = "the room factory never delivered " + WalkthroughRow::nameOfLevel(level);
    // The package's listener keeps this holder; the room must not stay in it.
    return std::exchange(*room, nullptr);
}

RoomPtr LevelRooms::bare(int level) {
    const bool special = level == GameMain::SPECIAL_ROOM;
    return Game::makeRoom(special ? GameMain::CLASS_SPECIAL_PREFIX : GameMain::CLASS_PREFIX, special ? 1 : level,
                          std::make_shared<NoPictures>(), nullptr);
}

} // namespace velmora::test
