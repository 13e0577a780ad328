/*
 * Runs the overlay over a room: its buttons open other menus, and its counter follows the diamond
 * count in Save. Polling starts when the overlay is added to the stage and stops when it is
 * removed or the controller is destroyed. diamondAnimation is separate from the count and only
 * plays the flight and the shines, starting from positions stored at construction.
 */
#include "view/InGameMenu.h"

#include "documents/Views/OverlayView.h"
#include "menu/Menu.h"
#include "runtime/Tweens.h"
#include "save/Save.h"
#include "util/Platform.h"
#include "util/Utility.h"
#include "view/DiamondsTease.h"
#include "view/MoreGames.h"
#include "view/SecretRoom.h"
#include "view/Watch.h"
#include "view/options/InGameOptions.h"

namespace velmora {

namespace {
constexpr double FLY = 1.0, FLY_FADE = 0.5, SHINE_TURN = 4.0, SHINE_HALF = 2.0;
constexpr double SHINE_TURNS[3] = {180, -360, 270};
constexpr double SHINE_PEAKS[3] = {0.4, 0.3, 0.5};
} // namespace

InGameMenu::InGameMenu(Menu& menu, int level) : ViewManager(menu), _level(level) {
    auto document = std::make_shared<OverlayView>();
    _overlay = document.get();
    auto& o = *_overlay;
    registerButton(o.buttonHelp, actionAddNewViewMenu<Watch>(level));
    registerButton(o.buttonMenu, actionAddNewViewMenu<InGameOptions>());
    // The choice is made once, at construction: finishing the last level later does not rewire
    // this button.
    if (Platform::isAmazon() && !Save::isLastLevelFinished())
        registerButton(o.buttonDiamonds, actionAddNewViewMenu<DiamondsTease>());
    else
        registerButton(o.buttonDiamonds, actionAddNewViewMenu<SecretRoom>());
    registerButton(o.buttonMoreGames, actionAddNewViewMenu<MoreGames>());

    o.addEventListener(rt::events::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() != _overlay) return;
        // Clearing first means that a second ADDED_TO_STAGE cannot leave two intervals running.
        stopSync();
        _syncTimer = rt::Timers::setInterval(
            100, [this] { syncDiamonds(); }, 0);
    });
    o.addEventListener(rt::events::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == _overlay) stopSync();
    });
    // diamondAnimation moves the shines, so their layout positions are kept here as its fixed
    // starting point.
    const auto& shines = o.buttonDiamonds_shines_shineCollection;
    for (std::size_t i = 0; i < shines.size() && i < _shinePositions.size(); ++i)
        _shinePositions[i] = {shines[i]->x(), shines[i]->y()};
    setView(document);
    // Shows the right number at once instead of waiting for the first tick.
    syncDiamonds();
}

InGameMenu::~InGameMenu() {
    stopSync();
}

void InGameMenu::stopSync() {
    if (_syncTimer) rt::Timers::clear(_syncTimer);
    _syncTimer = 0;
}

void InGameMenu::syncDiamonds() {
    const int n = Save::diamondsCollected();
    const auto& faces = _overlay->buttonDiamonds_numberCollection;
    // Exactly the face whose index equals the count is visible: a count of 4 shows face 4, and a
    // count past the last face shows none.
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces[i]->setVisible(static_cast<int>(i) == n);
}

void InGameMenu::diamondAnimation(double originX, double originY) {
    auto& o = *_overlay;
    const auto& shines = o.buttonDiamonds_shines_shineCollection;
    auto fly = o.buttonDiamonds_flyingDiamond;
    if (!fly || !o.buttonDiamonds || !o.buttonDiamonds_shines || !o.buttonDiamonds_target) return;
    for (std::size_t i = 0; i < shines.size() && i < 3; ++i) {
        auto& shine = shines[i];
        // Centres the picture on the shine's origin so that it rotates about its middle. With a
        // width of 40 and a stored x of 100, the picture goes to -20 and the shine to 120, leaving
        // the left edge at 100. Using the stored position keeps repeated calls from drifting.
        if (auto* picture = shine->getChildAt(0)) {
            const double w = picture->width(), h = picture->height();
            picture->setX(-w / 2);
            picture->setY(-h / 2);
            shine->setX(_shinePositions[i].x + w / 2);
            shine->setY(_shinePositions[i].y + h / 2);
        }
    }
    // Earlier tweens are finished before anything is shown again: completing the third glow hides
    // the shines and the diamond, which would undo the setVisible calls below.
    for (const auto& shine : shines)
        rt::Tweens::stop(shine.get(), {}, true);
    rt::Tweens::stop(fly.get(), {}, true);
    // Completing the move starts its fade-out: finish that too, or it would fade the new diamond.
    rt::Tweens::stop(fly.get(), {}, true);

    // The origin is given in stage coordinates but the diamond is placed within the button; half
    // its size is subtracted to centre it on that point.
    const rt::Point local = o.buttonDiamonds->globalToLocal({originX, originY});
    fly->setX(local.x - fly->width() / 2);
    fly->setY(local.y - fly->height() / 2);
    o.buttonDiamonds_shines->setVisible(true);
    fly->setVisible(true);
    fly->setAlpha(1);

    rt::TweenOptions arrive;
    arrive.owner = 0;
    arrive.onComplete = [fly] {
        rt::TweenOptions fade;
        fade.owner = 0;
        rt::Tweens::to(fly, FLY_FADE, {{"alpha", 0}}, fade);
    };
    rt::Tweens::to(fly, FLY, {{"x", o.buttonDiamonds_target->x()}, {"y", o.buttonDiamonds_target->y()}},
                   arrive);

    for (std::size_t i = 0; i < shines.size() && i < 3; ++i) {
        auto shine = shines[i];
        const double start = Utility::random() * 360;
        shine->setRotation(start);
        rt::TweenOptions turn;
        turn.linear = true;
        turn.owner = 0;
        // The turn is relative to the random start: from 90 degrees the second shine ends at 90 -
        // 360 = -270.
        rt::Tweens::to(shine, SHINE_TURN, {{"rotation", start + SHINE_TURNS[i]}}, turn);
        shine->setAlpha(0);
        rt::TweenOptions glow;
        glow.repeat = 1;
        glow.reflect = true;
        glow.owner = 0;
        // Only the third glow carries the cleanup. The diamond has long faded by then: its flight
        // and fade take 1.0 + 0.5 seconds, while one glow phase alone takes 2.
        if (i == 2) {
            std::weak_ptr<InteractiveSprite> shinesBox = o.buttonDiamonds_shines, weakFly = fly;
            glow.onComplete = [shinesBox, weakFly] {
                if (auto s = shinesBox.lock()) s->setVisible(false);
                if (auto f = weakFly.lock()) f->setVisible(false);
            };
        }
        rt::Tweens::to(shine, SHINE_HALF, {{"alpha", SHINE_PEAKS[i]}}, glow);
    }
}

} // namespace velmora
