#pragma once
#include "support/TestPlatform.h"

namespace velmora::test {

// The game's screen for a test, as a player at 1136 x 720 has it: the configured size and the stage
// at that size, no area kept for ads (the desktop shows none), English, the level scripts registered.
// The old size and ad area come back, and the language goes, with it.
class GameScreen {
  public:
    explicit GameScreen(TestPlatform& platform);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

  private:
    int _oldWidth;
    int _oldHeight;
    bool _oldAdArea;
};

} // namespace velmora::test
