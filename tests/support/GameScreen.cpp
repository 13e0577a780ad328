/*
 * Puts the global screen configuration, the stage and the language into one fixed state for a
 * test; the destructor restores the configuration values.
 */
#include "support/GameScreen.h"

#include "core/Configuration.h"
#include "game/GameMain.h"
#include "language/Language.h"
#include "support/LevelRooms.h"

namespace velmora::test {

GameScreen::GameScreen(TestPlatform& platform)
    : _oldWidth(Configuration::screenWidth), _oldHeight(Configuration::screenHeight),
      _oldAdArea(Configuration::reserveAdArea) {
    // The initialiser list has already saved the old values, so these writes must stay in the
    // body.
    Configuration::reserveAdArea = false;
    Configuration::screenWidth = 1136;
    Configuration::screenHeight = 720;
    platform.stage().resize(1136, 720);
    GameMain::chooseLanguage("en");
    LevelRooms::registerLevels();
}

GameScreen::~GameScreen() {
    Language::shared().reset();
    Configuration::screenWidth = _oldWidth;
    Configuration::screenHeight = _oldHeight;
    Configuration::reserveAdArea = _oldAdArea;
}

} // namespace velmora::test
