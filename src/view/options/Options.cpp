/*
 * Connects the options screen to the saved settings. Each switch flips its stored value, reads it
 * back, and applies the result to the check mark and to the running game. The constructor sets
 * only the marks, so volumes and the animation flag change here only when a switch is tapped.
 */
#include "view/options/Options.h"

#include "core/Configuration.h"
#include "documents/Menu/OptionsScreen.h"
#include "menu/Menu.h"
#include "runtime/SoundLibrary.h"
#include "save/Save.h"
#include "util/Platform.h"
#include "view/MoreGames.h"
#include "view/options/Bonus.h"
#include "view/options/Help.h"
#include "view/walkthroughs/Walkthroughs.h"

namespace velmora {

namespace {
// Accepts a null object, so a button missing from the document is skipped.
void show(const std::shared_ptr<InteractiveSprite>& object, bool shown) {
    if (object) object->setVisible(shown);
}
} // namespace

// _screen is only weak, so the document must be handed to setView before the local pointer goes.
// The derived constructors lock _screen straight afterwards and use it unchecked.
Options::Options(Menu& menu) : ViewManager(menu) {
    auto screen = std::make_shared<OptionsScreen>(menu.menuPackage());
    _screen = screen;
    auto& s = *screen;
    registerButton(s.backButton, [this] { removeMyView(); });
    registerButton(s.bonusButton, actionAddNewViewMenu<Bonus>());
    registerButton(s.walkthroughsButton, actionAddNewViewMenu<Walkthroughs>());
    registerButton(s.moreGamesButton, actionAddNewViewMenu<MoreGames>());
    registerButton(s.howToPlayButton, actionAddNewViewMenu<Help>());
    registerButton(s.soundsButton, [this] { switchSounds(); });
    registerButton(s.musicButton, [this] { switchMusic(); });
    registerButton(s.animationButton, [this] { switchAnimation(); });
    show(s.bonusButton, Platform::isAppStore() || Platform::isGooglePlay());
    show(s.moreGamesButton, Platform::isAmazon());
    syncChecks();
    setView(screen);
    catchTaps(screen);
}

// Brings all three marks in line with the save, for a screen that has just been built.
void Options::syncChecks() {
    auto screen = _screen.lock();
    if (!screen) return;
    show(screen->musicButton_check, Save::isMusicEnabled());
    show(screen->soundsButton_check, Save::areSoundsEnabled());
    show(screen->animationButton_check, Save::isAnimationEnabled());
}

// Each switch reads the option back after storing it, so the mark and the volume follow the record.
void Options::switchSounds() {
    Save::setSoundsOn(!Save::areSoundsEnabled());
    const bool on = Save::areSoundsEnabled();
    if (auto screen = _screen.lock()) show(screen->soundsButton_check, on);
    // The group is muted by volume, 1 or 0, and nothing is stopped.
    rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, on ? 1 : 0);
}

void Options::switchMusic() {
    Save::setMusicOn(!Save::isMusicEnabled());
    const bool on = Save::isMusicEnabled();
    if (auto screen = _screen.lock()) show(screen->musicButton_check, on);
    // The loop keeps playing underneath; only its group's volume changes.
    rt::SoundLibrary::setGroupVolume(Configuration::musicGroup, on ? 1 : 0);
}

// Has no sound group to adjust; the result goes into a global configuration flag instead.
void Options::switchAnimation() {
    Save::setAnimationOn(!Save::isAnimationEnabled());
    const bool on = Save::isAnimationEnabled();
    if (auto screen = _screen.lock()) show(screen->animationButton_check, on);
    Configuration::expensiveAnimation = on;
}

} // namespace velmora
