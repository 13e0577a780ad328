#include "Main.h"
#include "game/GameMain.h"

#include "AdsGooglePlay.h"
#include "SpecificsGooglePlay.h"
#include "menu/Menu.h"
#include "runtime/SoundLibrary.h"
#include "util/Platform.h"
#include "util/Publisher.h"
#include "view/Cover.h"

namespace velmora {

namespace {
// Names the cover, so that it and the hooks it installs on the root view are part of the program.
[[gnu::used]] std::shared_ptr<Cover> (*const makeCoverScreen)(Menu&) = [](Menu& menu) {
    return std::make_shared<Cover>(menu);
};
} // namespace

Main::Main() {
    _addedListener = addEventListener(rt::events::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() == this) onAddedToStage();
    });
}

std::shared_ptr<Main> Main::start(rt::Stage& stage) {
    rt::SoundLibrary::init();
    GameMain::registerLevelScripts();
    auto main = std::make_shared<Main>();
    stage.addChild(main);
    return main;
}

void Main::onAddedToStage() {
    removeEventListener(_addedListener);
    _addedListener = 0;
    Platform::init(STORE_BUILD);
    Publisher::setAds(std::make_unique<AdsGooglePlay>(*stage()));
    Publisher::setSpecifics(std::make_unique<SpecificsGooglePlay>());
    _menu = std::make_shared<Menu>();
    addChild(_menu);
}

} // namespace velmora
