#include "Main.h"

#include "AdsGooglePlay.h"
#include "SpecificsGooglePlay.h"
#include "menu/Menu.h"
#include "runtime/SoundLibrary.h"
#include "util/Platform.h"
#include "util/Publisher.h"

namespace velmora {

Main::Main() {
    _addedListener = addEventListener(rt::events::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() == this) onAddedToStage();
    });
}

std::shared_ptr<Main> Main::start(rt::Stage& stage) {
    rt::SoundLibrary::init();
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
