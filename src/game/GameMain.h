#pragma once
#include "escapes/Room.h"
#include "menu/GameSetup.h"

#include <functional>

namespace velmora {

// Start-up preparation and the way from a level number to a room.
class GameMain {
  public:
    static constexpr const char* CLASS_PREFIX = "velmora.game::Room";
    static constexpr const char* CLASS_SPECIAL_PREFIX = "velmora.game::RoomSpecial";
    static constexpr int SPECIAL_ROOM = GameSetup::SPECIAL_ROOM;
    static constexpr int DIAMOND_1 = 0, DIAMOND_2 = 1, DIAMOND_3 = 2, DIAMOND_4 = 3, DIAMOND_5 = 4,
                         DIAMOND_6 = 5, DIAMOND_7 = 6, DIAMOND_8 = 7, DIAMOND_9 = 8, DIAMOND_10 = 9,
                         DIAMOND_11 = 10, DIAMOND_12 = 11, DIAMOND_13 = 12, DIAMOND_14 = 13, DIAMOND_15 = 14;

    // Language, text styles and configuration.
    static void init();
    // Loads the language file for the device's language code; English when it has none. Returns the
    // name of the language made active, or empty when none is.
    static std::string chooseLanguage(const std::string& code);

    // Fills the room factory with every level script (explicit, so the linker keeps them all) and tells
    // the save record the highest level.
    static void registerLevelScripts();

    static void createRoom(int roomNumber, std::function<void(RoomPtr)> onRoomReady);
    static bool doesRoomExist(int roomNumber);
    static bool doesRoomSpecialExist(int roomNumber);

  private:
    // Generated from the level scripts' folder.
    static void registerLevelScriptClasses();
};

} // namespace velmora
