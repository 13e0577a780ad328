/*
 * Registers Room1 under the name that CLASS_PREFIX and level number 1 form.
 */
#include "escapes/Game.h"
#include "game/GameMain.h"
#include "game/Room1.h"

namespace velmora {

void GameMain::registerLevelScripts() {
    Game::registerRoomClass<Room1>("velmora.game::Room1");
}

} // namespace velmora
