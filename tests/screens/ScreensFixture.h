#pragma once
#include "core/Configuration.h"
#include "engine/FixtureRoom.h"
#include "escapes/Game.h"
#include "menu/Menu.h"
#include "runtime/LocalStore.h"
#include "save/Save.h"
#include "support/TempPath.h"
#include "support/TestPlatform.h"
#include "util/Platform.h"
#include "util/Publisher.h"
#include "util/Transition.h"
#include "view/level/LevelSelect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velmora::test {

// A root view on the stage with the real menu package, a save record in a scratch database and the
// fixture room standing in for levels 1 to 4, 15 and the secret room.
class ScreensTest : public ::testing::Test {
  protected:
    ScopedStorageDirectory storage{
        "velm_screens_storage"}; // the game's storage folder, never the real home's
    TestPlatform tp;
    rt::LocalStore store;
    std::shared_ptr<Menu> menu;

    void SetUp() override {
        Platform::init(Platform::GOOGLE_PLAY);
        path = uniqueTempPath("flow") + ".db";
        removeDatabase();
        store.open(path);
        Save::useStore(&store);
        Save::reset();
        tp.stage().resize(1136, 720);
        menu = std::make_shared<Menu>();
        tp.stage().addChild(menu);
        settle();
        // After start-up, which names the real level scripts.
        Game::unregisterAllRoomClasses();
        for (int n : {1, 2, 3, 4, 15})
            Game::registerRoomClass<FixtureRoom>("velmora.game::Room" + std::to_string(n));
        Game::registerRoomClass<FixtureRoom>("velmora.game::RoomSpecial1");
    }
    void TearDown() override {
        LevelSelect::clearCurrentRoom();
        if (menu) {
            menu->removeAllViews();
            tp.stage().removeChild(menu.get());
        }
        menu.reset();
        Game::unregisterAllRoomClasses();
        Save::useStore(nullptr);
        store.close();
        removeDatabase();
        Transition::enabled = true;
        Configuration::debugMenuControls = false;
        Publisher::resetSettings();
    }
    std::string path;
    void removeDatabase() {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::remove((path + suffix).c_str());
    }
    // Lets loads, fades and timers run out.
    void settle(double ms = 1500) { tp.advance(ms); }

    rt::DisplayObject* topMenuView() const {
        auto& layer = *menu->viewMenu();
        return layer.numChildren() ? layer.getChildAt(layer.numChildren() - 1) : nullptr;
    }
    template <class T> T* topMenuAs() const { return dynamic_cast<T*>(topMenuView()); }
    FixtureRoom* room() const { return dynamic_cast<FixtureRoom*>(LevelSelect::currentRoom().get()); }
    // The stage point at the centre of an object.
    static rt::Point centre(const rt::DisplayObject& o) {
        rt::Rect b = o.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void clickOn(const rt::DisplayObject& o) {
        auto p = centre(o);
        tp.click(p.x, p.y);
    }
};

} // namespace velmora::test
