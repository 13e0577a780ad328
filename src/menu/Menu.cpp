/*
 * Builds the root view in layers and runs it while it is on a stage. The first arrival on a stage
 * loads the save, starts the sounds and opens the menu package; the cover follows when that load
 * completes, or from a zero timer when there is none to wait for. A resize stores the screen size
 * in Configuration and lays out the menu layer and ad strip from it, and the dialog actors made
 * here watch the same values. Stage listeners are kept by id so that leaving the stage can remove
 * them.
 */
#include "menu/Menu.h"

#include "core/Configuration.h"
#include "documents/Views/ShellPictures.h"
#include "escapes/Actor.h"
#include "escapes/Room.h"
#include "escapes/Skin.h"
#include "export/ExporterSupport.h"
#include "menu/GameSetup.h"
#include "moreGames/GameIconManager.h"
#include "runtime/App.h"
#include "runtime/SoundLibrary.h"
#include "runtime/Timers.h"
#include "runtime/Trace.h"
#include "save/Save.h"
#include "sounds/SoundsMenu.h"
#include "sounds/SoundsMusic.h"
#include "util/FileUtility.h"
#include "util/Platform.h"
#include "util/Publisher.h"
#include "util/packageFormats/SwfPackage.h"
#include "util/packageFormats/VelmEscapePackage.h"

#include <cstdio>
#include <exception>

namespace velmora {

namespace {

const rt::TexturePtr& menuBackground() {
    static const rt::TexturePtr texture = ExporterSupport::decodeBuiltin(ShellPictures::menuBackground_embed);
    return texture;
}

rt::KeyboardEvent* keyEvent(rt::Event& event) {
    return dynamic_cast<rt::KeyboardEvent*>(&event);
}

} // namespace

Menu::Menu() {
    rt::ScopeGuard guard(_scope.id());
    Publisher::specifics().goToFullscreen();
    if (GameSetup::init) GameSetup::init();

    // The order of the addChild calls is the drawing order: game lowest, then menu, overlay and
    // the ad strip on top.
    _viewGame = rt::make<rt::Sprite>();
    addChild(_viewGame);

    _viewMenu = rt::make<rt::Sprite>();
    // The target check keeps a child's arrival from being taken for the layer's own.
    _viewMenu->addEventListener(rt::events::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target() == _viewMenu.get()) onArrival();
    });
    _viewMenu->addEventListener(rt::events::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == _viewMenu.get()) onRemoval();
    });
    // The picture is centred on the canvas: one 200 units wider than the content gets x = -100.
    // Without a texture there is no width to read, so the shift is left out.
    auto backdrop = std::make_shared<rt::Bitmap>(menuBackground(), true);
    // The backdrop runs past both sides of the menu canvas, for wide screens.
    if (menuBackground())
        backdrop->setX(-(menuBackground()->width() - Configuration::contentWidthNoInventory) / 2.0);
    _viewMenu->addChild(backdrop);
    addChild(_viewMenu);

    _viewOverlay = rt::make<rt::Sprite>();
    addChild(_viewOverlay);

    // The size is provisional; syncLayout stretches the quad over the ad strip.
    _adsOverlay = std::make_shared<Quad>(1, 1, 0x000000);
    _adsOverlay->setAlpha(0.65);
    addChild(_adsOverlay);
}

// The stage can outlive this view, and its listeners capture this, so they must go first.
Menu::~Menu() {
    onRemoval();
}

void Menu::onArrival() {
    auto* stage = _viewMenu->stage();
    if (!stage) return;
    // Drops what an earlier arrival registered, so that no listener is held twice.
    onRemoval();
    _stage = stage->weak_from_this();
    _stageListeners.push_back(
        stage->addEventListener(rt::events::KEY_DOWN, [this](rt::Event& e) { onBackKey(e); }));
    _stageListeners.push_back(
        stage->addEventListener(rt::events::RESIZE, [this](rt::Event&) { syncLayout(); }));
    if (!_started) {
        _started = true;
        startUp();
    }
    _stageListeners.push_back(
        stage->addEventListener(rt::events::KEY_DOWN, [this](rt::Event& e) { onDeleteKey(e); }));
    // The stage may have changed size before the RESIZE listener existed, so one layout is made
    // here.
    syncLayout();
}

// May run twice in a row: the second call finds no stage and an empty list. If the stage is
// already gone, the ids are simply forgotten.
void Menu::onRemoval() {
    if (auto stage = _stage.lock())
        for (auto id : _stageListeners)
            stage->removeEventListener(id);
    _stageListeners.clear();
    _stage.reset();
}

void Menu::startUp() {
    rt::ScopeGuard guard(_scope.id());
    // Comes before the settings below, which are read from the save.
    Save::load();
    GameIconManager::shared().init(CATALOGUE_FILE);
    GameIconManager::shared().sync(Publisher::ICONS_LINK(), Publisher::ICONS_GAME_ID);
    SoundsMusic();
    SoundsMenu();
    Configuration::expensiveAnimation = Save::isAnimationEnabled();
    // The music starts whatever the setting; the group volumes set next decide whether it is
    // heard, 1 for on and 0 for off.
    rt::SoundLibrary::play("Music_Background", Configuration::musicGroup, 0.5, true);
    rt::SoundLibrary::setGroupVolume(Configuration::musicGroup, Save::isMusicEnabled() ? 1 : 0);
    rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, Save::areSoundsEnabled() ? 1 : 0);

    auto* stage = _viewMenu->stage();
    _stageListeners.push_back(
        stage->addEventListener(rt::events::DEACTIVATE, [](rt::Event&) { rt::SoundLibrary::mute(); }));
    _stageListeners.push_back(stage->addEventListener(rt::events::ACTIVATE, [](rt::Event&) {
        rt::SoundLibrary::unmute();
        Publisher::specifics().goToFullscreen();
    }));

    loadMenuPackage();
}

// The SWF package wins when both files exist. In both branches the COMPLETE listener is added
// before load, so a load that finishes at once is not missed. With neither file, or after an
// exception, control falls through to the timer, so the cover does not depend on a package.
void Menu::loadMenuPackage() {
    try {
        if (FileUtility::isSupported() && Platform::fileExists(MENU_PACKAGE_SWF)) {
            _package = std::make_shared<SwfPackage>();
            _package->addEventListener(rt::events::COMPLETE, [this](rt::Event&) { showCover(); });
            _package->load(Platform::resolvePath(MENU_PACKAGE_SWF));
            return;
        }
        if (FileUtility::isSupported() && Platform::fileExists(MENU_PACKAGE_VEP)) {
            _package = std::make_shared<VelmEscapePackage>();
            _package->addEventListener(rt::events::COMPLETE, [this](rt::Event&) { showCover(); });
            _package->load(Platform::resolvePath(MENU_PACKAGE_VEP));
            return;
        }
    } catch (const std::exception& error) {
        // Start-up goes on as it does without a package.
        rt::Trace::warning("menu", "The menu package cannot be loaded: ", error.what());
        _package.reset();
    }
    rt::Timers::setTimeout(
        0, [this] { showCover(); }, _scope.id());
}

void Menu::showCover() {
    if (!makeCover) return;
    if (auto cover = makeCover(*this)) _viewMenu->addChild(cover);
}

// Empties the three layers but leaves them and the ad strip in place. The backdrop is a child of
// the menu layer, so it goes too.
void Menu::removeAllViews() {
    _viewGame->removeChildren();
    _viewMenu->removeChildren();
    _viewOverlay->removeChildren();
}

// The tighter side sets the scale. Say the game frame is 1000 x 500 and there are no ads: a 500 x
// 500 screen has ratio 1, below 2, so the width decides and the scale is 500 / 1000 * 1.002 =
// 0.501. The screen must be higher than the ad strip, or h is not positive; syncLayout checks this
// first.
Menu::Layout Menu::computeLayout(double screenWidth, double screenHeight) {
    const double w = screenWidth;
    const double h = screenHeight - Skin::calculateAdsSize();
    const double gameW = Configuration::gameWidth, gameH = Configuration::gameHeight;
    Layout layout;
    layout.scale = (w / h < gameW / gameH ? w / gameW : h / gameH) * LAYOUT_SCALE_FACTOR;
    const double offset = Skin::fullScreenWithAdsOffset(layout.scale);
    const double strip = Skin::adsSizeNoScale();
    // The window is the screen in menu units, centred on the content: content 800 wide in a window
    // of 1000 gives x = -100. The offset moves only the top edge up, since the height grows by the
    // same amount; the strip extends the bottom edge.
    layout.window = rt::Rect{(Configuration::contentWidthNoInventory - w / layout.scale) / 2,
                             (Configuration::contentHeight - h / layout.scale) / 2 - offset, w / layout.scale,
                             h / layout.scale + strip + offset};
    return layout;
}

// With refreshValues false the layout uses the screen size already in Configuration and does not
// ask the stage.
void Menu::syncLayout(bool refreshValues) {
    if (refreshValues) {
        auto* stage = _viewMenu->stage();
        if (!stage) stage = &rt::App::instance().stage();
        // A minimised window has no size to lay out for: keep the last layout.
        if (stage->stageWidth() <= 0 || stage->stageHeight() <= 0) return;
        Configuration::reserveAdArea = false;
        Configuration::screenWidth = static_cast<int>(stage->stageWidth());
        Configuration::screenHeight = static_cast<int>(stage->stageHeight());
    }
    if (Configuration::screenWidth <= 0 || Configuration::screenHeight - Skin::calculateAdsSize() <= 0)
        return;

    if (currentRoom)
        if (auto room = currentRoom(); room && room->skin()) room->skin()->refresh();

    const Layout layout = computeLayout(Configuration::screenWidth, Configuration::screenHeight);
    _viewMenu->setScrollRect(layout.window);
    _viewMenu->setScale(layout.scale);

    Publisher::ads().syncLayout();

    // The quad is a child of the root view, not of the scaled menu layer, so its place and size
    // are in screen units.
    const double strip = Skin::calculateAdsSize();
    _adsOverlay->resize(0, Configuration::screenHeight - strip, Configuration::screenWidth, strip);
}

// With the cover on top the event passes on untouched. In any other state, an empty menu layer
// included, the layers are cleared and the cover is shown anew.
void Menu::onBackKey(rt::Event& event) {
    auto* key = keyEvent(event);
    if (!key || key->keyCode != rt::keys::BACK) return;
    if (_viewMenu->numChildren() > 0) {
        auto* top = _viewMenu->getChildAt(_viewMenu->numChildren() - 1);
        if (top && top->name() == COVER_DOCUMENT) return; // the system handles it
    }
    event.stopPropagation();
    removeAllViews();
    showCover();
}

void Menu::onDeleteKey(rt::Event& event) {
    auto* key = keyEvent(event);
    if (!key || key->keyCode != rt::keys::DELETE) return;
    Save::remove();
}

// The actor comes back unplaced; its listeners dress and position it once it is added to a stage.
// They hold it weakly, because the actor owns them and a shared pointer would keep it alive for
// good.
std::shared_ptr<Actor> Menu::showActor(const std::string& text) {
    auto actor = std::make_shared<Actor>();
    actor->deliverLine(text, false);

    struct Dressing {
        std::shared_ptr<Skin> skin = GameSetup::makeSkin ? GameSetup::makeSkin() : std::make_shared<Skin>();
        int lastWidth = -1, lastHeight = -1;
        rt::ListenerId frame = 0;
    };
    auto dressing = std::make_shared<Dressing>();
    std::weak_ptr<Actor> weak = actor;

    // Runs each frame but does its work only when the screen size has changed since the last time.
    auto synchronise = [weak, dressing] {
        auto a = weak.lock();
        if (!a || !a->parent()) return;
        if (Configuration::screenWidth == dressing->lastWidth &&
            Configuration::screenHeight == dressing->lastHeight)
            return;
        dressing->lastWidth = Configuration::screenWidth;
        dressing->lastHeight = Configuration::screenHeight;
        dressing->skin->refresh();
        a->setScale(1);
        const double w = Configuration::screenWidth;
        const double h = Configuration::screenHeight - Skin::calculateAdsSize();
        const double s = std::min(w / Configuration::gameWidth, h / Configuration::gameHeight);
        // The screen's bottom right corner in the parent's units, so the actor sits there however
        // the parent is scaled.
        const rt::Point corner =
            a->parent()->globalToLocal({w, static_cast<double>(Configuration::screenHeight)});
        // The strip's height is turned from screen to game units: 50 at a scale of 0.5 lifts the
        // actor by 100.
        a->setX(corner.x - Configuration::actorWidth);
        a->setY(corner.y - Configuration::actorHeight - (s > 0 ? Skin::calculateAdsSize() / s : 0));
    };

    actor->addEventListener(rt::events::ADDED_TO_STAGE, [weak, dressing, synchronise](rt::Event& e) {
        auto a = weak.lock();
        if (!a || e.target() != a.get() || !a->parent()) return;
        dressing->skin->attach(a->parent()->shared_from_this());
        // No screen has size -1, so the actor is placed afresh on each arrival, even at an
        // unchanged screen size.
        dressing->lastWidth = dressing->lastHeight = -1;
        synchronise();
        if (!dressing->frame)
            dressing->frame =
                rt::App::instance().onEnterFrame([synchronise](double, double) { synchronise(); }, 0);
    });
    // An expired pointer means the actor is being destroyed; the frame callback must still be
    // removed then. Setting the id to 0 lets a later arrival register a new one.
    actor->addEventListener(rt::events::REMOVED_FROM_STAGE, [weak, dressing](rt::Event& e) {
        auto a = weak.lock();
        if (a && e.target() != a.get()) return;
        if (dressing->frame) rt::App::instance().removeEnterFrame(dressing->frame);
        dressing->frame = 0;
    });
    return actor;
}

} // namespace velmora
