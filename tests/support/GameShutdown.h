#pragma once
#include "Main.h"
#include "runtime/LocalStore.h"
#include "save/Save.h"
#include "support/GameScreen.h"
#include "support/TestPlatform.h"
#include "view/level/LevelSelect.h"

#include <memory>
#include <optional>

namespace velmora::test {

// What ends with the process: the shell, the stage, the open store and the record in memory.
inline void shutDownGame(std::shared_ptr<Main>& game, std::optional<GameScreen>& screen,
                         std::optional<TestPlatform>& platform) {
    LevelSelect::clearCurrentRoom();
    game.reset();
    screen.reset();
    platform.reset();
    rt::LocalStore::closeShared();
    Save::reset();
}

} // namespace velmora::test
