#pragma once
#include "escapes/Room.h"
#include "escapes/Skin.h"

#include <functional>
#include <memory>

namespace velmora {

// What the shell asks of the game's set-up, which sits above it and fills these in as the program starts
// (GameMain): the shell reaches the level scripts only through the room factory behind createRoom.
struct GameSetup {
    // The level number of secret room 1; secret room n is level SPECIAL_ROOM + n - 1.
    static constexpr int SPECIAL_ROOM = 666;

    // Language, text styles and configuration, when the root view is made.
    static inline std::function<void()> init;
    // A new skin of the game's own, for the menu's companion.
    static inline std::function<std::shared_ptr<Skin>()> makeSkin;
    // The room of a level number; returns at once, the room arrives through onRoomReady.
    static inline std::function<void(int level, std::function<void(RoomPtr)> onRoomReady)> createRoom;
};

} // namespace velmora
