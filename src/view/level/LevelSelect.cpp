/*
 * Pages through the levels with a fixed set of reused buttons, and carries the player from a
 * tapped level into its room. A tap passes through startLevel, which may ask about a stored
 * replay, to showRoom, which fades in a black cover, drops the previous room and asks the factory
 * for the next. roomLoaded then swaps the views behind the cover, fades it out and attaches the
 * listeners that save progress and lead on to the next level. One static pointer holds the current
 * room for all instances, and the cover's place in the overlay layer tells whether a start is
 * still wanted.
 */
#include "view/level/LevelSelect.h"

#include "core/Configuration.h"
#include "documents/Menu/LevelSelectScreen.h"
#include "escapes/DiamondFoundEvent.h"
#include "escapes/Room.h"
#include "menu/GameSetup.h"
#include "menu/Menu.h"
#include "runtime/Trace.h"
#include "runtime/Tweens.h"
#include "save/Levels.h"
#include "save/Save.h"
#include "util/Duration.h"
#include "util/Platform.h"
#include "util/Quad.h"
#include "util/Transition.h"
#include "util/Utility.h"
#include "view/DiamondsTease.h"
#include "view/Finish.h"
#include "view/InGameMenu.h"
#include "view/LoadSave.h"
#include "view/MoreGames.h"
#include "view/Rate.h"
#include "view/SecretRoom.h"
#include "view/level/LevelButton.h"
#include "view/level/LevelDebug.h"
#include "view/options/Bonus.h"

namespace velmora {

namespace {

constexpr double BLACK_FADE = 0.25;
constexpr int DIAMOND_COUNT = 15;

// Returns a reference to the one strong hold on the current room, so that callers can replace or
// reset it in place.
std::shared_ptr<Room>& current() {
    static std::shared_ptr<Room> room;
    return room;
}

// What one start carries across the fade, the asynchronous load and the room's listeners. These
// callbacks share ownership, so the view manager stays alive until the last of them is gone. An
// empty save means a fresh start.
struct LevelStart {
    std::shared_ptr<ViewManager> viewManager;
    int level = 0;
    std::optional<LevelSelect::ReplayData> save;
    std::shared_ptr<Quad> quad;
};

void listenToRoom(const std::shared_ptr<LevelStart>& start, Room& room,
                  const std::shared_ptr<InGameMenu>& overlay) {
    // The listeners below are stored on this room, so a raw pointer is valid whenever they run. A
    // shared pointer would make the room own itself and never be freed.
    Room* r = &room;
    auto replaying = std::make_shared<bool>(false);
    room.addEventListener(Room::ROOM_FINISHED, [start, r](rt::Event&) {
        const int level = start->level;
        // The finish is recorded before the next level's availability is asked for, so the answer
        // reflects it. After the last level, or when the next one is not available, the finish
        // view opens instead of a room.
        Save::finishLevel(level);
        if (level + 1 <= Levels::maximumLevel() && Save::isLevelAvailable(level + 1)) {
            LevelSelect::showRoom(start->viewManager, level + 1);
        } else {
            auto finish = std::make_shared<Finish>(start->viewManager->menu());
            start->viewManager->addNewViewMenu(finish->view());
        }
        (void)r;
    });
    std::weak_ptr<InGameMenu> weakOverlay = overlay;
    room.addEventListener(DiamondFoundEvent::FOUND, [weakOverlay](rt::Event& e) {
        auto* found = dynamic_cast<DiamondFoundEvent*>(&e);
        if (!found) return;
        // The discovery is saved before the overlay is looked up, so it counts even if the overlay
        // is gone. Only the display and the animation need the overlay.
        Save::addDiamondDiscovery(found->id);
        auto o = weakOverlay.lock();
        if (!o) return;
        o->syncDiamonds();
        if (found->location) o->diamondAnimation(found->location->x, found->location->y);
    });
    room.addEventListener(Room::ROOM_CHANGED, [start, r, replaying](rt::Event&) {
        if (*replaying) return;
        Save::storeRoomReplay(start->level, r->replay());
    });
    // A playback writes the store once, when it ends, not once per replayed record.
    if (start->save) {
        *replaying = true;
        const bool whole = room.loadFromReplay(*start->save);
        *replaying = false;
        // If the replay did not load whole, its original bytes are set aside first, because the
        // next line can store the room's own replay for the same level.
        if (!whole) Save::setAsideRoomReplay(start->level, *start->save);
        if (room.replay().size() > 2) Save::storeRoomReplay(start->level, room.replay());
    }
}

void roomLoaded(const std::shared_ptr<LevelStart>& start, const std::shared_ptr<Room>& room) {
    if (!room) return;
    Menu& menu = start->viewManager->menu();
    auto overlayLayer = menu.viewOverlay();
    // The Back key cleared the layers while the room was loading: the cover stays, the room never shows.
    if (start->quad->parent() != overlayLayer.get()) {
        // The room is not yet current at this point, so nobody else would dispose of it.
        room->dispose();
        return;
    }
    // Clearing the views empties the overlay layer too, so the cover is put back at once and the
    // rest of the swap happens behind black.
    menu.removeAllViews();
    overlayLayer->addChild(start->quad);

    // showRoom has normally cleared this already, which leaves a room that became current while
    // this one was loading. The comparison keeps the new room from being disposed if it is the
    // same object.
    if (auto& old = current()) {
        if (old != room) old->dispose();
        old.reset();
        Utility::runGC();
    }
    current() = room;

    auto overlay = std::make_shared<InGameMenu>(menu, start->level);
    room->addChild(overlay->view());

    // Ids run from 0 to 14. The room's listeners are attached only at the end, so nothing
    // dispatched while marking is saved as a new discovery.
    for (int id = 0; id < DIAMOND_COUNT; ++id)
        if (Save::wasDiamondFound(id)) room->markDiamondAsFound(id);

    start->viewManager->addNewViewGame(room);

    // The rating view comes up only on a fresh start of level 4, not when a stored replay is
    // continued.
    if (!start->save && start->level == 4 && Rate::isOffered()) {
        auto rate = std::make_shared<Rate>(menu);
        start->viewManager->addNewViewMenu(rate->view());
        Save::markRatingAsShown();
    }
    if (Configuration::debugMenuControls) overlayLayer->addChild(std::make_shared<LevelDebug>(room));

    auto quad = start->quad;
    rt::TweenOptions fadeOut;
    // The cover may already have been taken off by the time the fade ends, hence the weak pointer
    // and the parent check.
    fadeOut.onComplete = [weakQuad = std::weak_ptr<Quad>(quad)] {
        auto q = weakQuad.lock();
        if (q && q->parent()) q->parent()->removeChild(q.get());
    };
    rt::Tweens::to(quad, BLACK_FADE, {{"alpha", 0}}, fadeOut);

    // Comes last because it may play back a stored replay at once, and the room should by then be
    // in the view manager with its diamonds marked.
    listenToRoom(start, *room, overlay);
}

} // namespace

// A page of zero or less, the default being -1, opens the page of the last played level. The
// choice between the two views behind the secret room button is made here and does not change
// while this screen lives.
LevelSelect::LevelSelect(Menu& menu, int page) : ViewManager(menu) {
    auto document = std::make_shared<LevelSelectScreen>(menu.menuPackage());
    _screen = document.get();
    auto& s = *_screen;
    registerButton(s.backButton, [this] { removeMyView(); });
    if (Platform::isAmazon() && !Save::isLastLevelFinished())
        registerButton(s.secretRoomButton, actionAddNewViewMenu<DiamondsTease>());
    else
        registerButton(s.secretRoomButton, actionAddNewViewMenu<SecretRoom>());
    registerButton(s.bonusButton, actionAddNewViewMenu<Bonus>());
    registerButton(s.moreGamesButton, actionAddNewViewMenu<MoreGames>());
    registerButton(s.leftButton, [this] { moveToPageTransition(_page - 1); });
    registerButton(s.rightButton, [this] { moveToPageTransition(_page + 1); });
    if (s.bonusButton) s.bonusButton->setVisible(Platform::isAppStore() || Platform::isGooglePlay());
    if (s.moreGamesButton) s.moreGamesButton->setVisible(Platform::isAmazon());

    for (std::size_t i = 0; i < _levelButtons.size(); ++i) {
        auto button = std::make_shared<LevelButton>(menu.menuPackage());
        if (i < s.levelButtonPositionCollection.size()) {
            const auto& position = s.levelButtonPositionCollection[i];
            button->view()->setX(position->x());
            button->view()->setY(position->y());
        }
        s.addChild(button->view());
        _levelButtons[i] = button;
        // The raw pointer is enough, as _levelButtons owns the button for as long as this screen
        // lives. A shared one would let the button's own view hold the button.
        registerButton(button->view(), [this, b = button.get()] { actionLevelButtonClick(*b); });
    }
    setView(document);
    catchTaps(document);
    // Needs the whole array filled, since it dereferences every entry. The animated variant can't
    // be used here because it calls shared_from_this, which needs a shared pointer that already
    // owns the object.
    moveToPage(page > 0 ? page : Save::lastPlayedLevelPage());
}

LevelSelect::~LevelSelect() = default;

void LevelSelect::setButtonState(LevelButton& button) {
    const int level = button.level();
    // Finished is tested first, so a level that is both finished and available shows as finished.
    if (Save::isLevelFinished(level))
        button.setState(LevelButton::STATE_FINISHED);
    else if (Save::isLevelAvailable(level))
        button.setState(LevelButton::STATE_AVAILABLE);
    else
        button.setState(LevelButton::STATE_DISABLED);
}

// Hiding the arrow at either end is what keeps the page in range, as moveToPageTransition does not
// clamp the number it is given.
void LevelSelect::syncArrows() {
    if (_screen->leftButton) _screen->leftButton->setVisible(_page > 1);
    if (_screen->rightButton) _screen->rightButton->setVisible(_page < Levels::maximumPages());
}

void LevelSelect::setArrowsTakeTaps(bool take) {
    for (const auto& arrow : {_screen->leftButton, _screen->rightButton}) {
        if (!arrow) continue;
        // Both flags are needed: the first covers only the arrow itself, and its children could
        // still receive taps.
        arrow->setMouseEnabled(take);
        arrow->setMouseChildren(take);
    }
}

void LevelSelect::moveToPage(int page) {
    _page = page;
    // Pages count from 1. With 3 levels a page, page 2 gives an offset of 3, so the buttons show
    // levels 4, 5 and 6.
    const int offset = (page - 1) * Levels::levelsPerPage;
    for (std::size_t i = 0; i < _levelButtons.size(); ++i) {
        _levelButtons[i]->setLevel(offset + static_cast<int>(i) + 1);
        setButtonState(*_levelButtons[i]);
    }
    syncArrows();
}

// Reuses the same buttons for both halves of the slide. Going from page 1 to 2, direction is 1:
// each button leaves to home - width, jumps unseen to home + width and slides back to home. The
// callback between the halves sets the new state and the arrows.
void LevelSelect::moveToPageTransition(int page) {
    const int direction = page > _page ? 1 : (page < _page ? -1 : 0);
    _page = page;
    // Taps on the arrows are ignored until the outward half ends, so _page can't be moved on by
    // them while the buttons are leaving.
    setArrowsTakeTaps(false);
    const double width = Configuration::gameWidth;
    for (std::size_t i = 0; i < _levelButtons.size(); ++i) {
        auto button = _levelButtons[i];
        button->setLevel((page - 1) * Levels::levelsPerPage + static_cast<int>(i) + 1);
        // The resting place is read from the document because the arrows work again during the
        // inward half, when a button's own x may be somewhere on the way.
        const double home = i < _screen->levelButtonPositionCollection.size()
                                ? _screen->levelButtonPositionCollection[i]->x()
                                : button->view()->x();
        std::weak_ptr<LevelSelect> weakSelf = std::static_pointer_cast<LevelSelect>(shared_from_this());
        Transition::to(button->view(), Duration::levelButtonMove(), {{"x", home - width * direction}},
                       [weakSelf, button, home, width, direction] {
                           auto self = weakSelf.lock();
                           if (!self) return;
                           self->setButtonState(*button);
                           self->setArrowsTakeTaps(true);
                           self->syncArrows();
                           button->view()->setX(home + width * direction);
                           Transition::to(button->view(), Duration::levelButtonMove(), {{"x", home}});
                       });
    }
}

void LevelSelect::actionLevelButtonClick(LevelButton& button) {
    // A locked level never reaches startLevel from here; the tap only shakes the padlock.
    if (button.state() == LevelButton::STATE_DISABLED) {
        button.shakeLock();
        return;
    }
    startLevel(shared_from_this(), button.level());
}

void LevelSelect::startLevel(const std::shared_ptr<ViewManager>& viewManager, int level) {
    if (!viewManager) return;
    if (Save::getRoomReplayData(level)) {
        std::weak_ptr<ViewManager> weakScreen = viewManager;
        auto dialog = std::make_shared<LoadSave>(
            viewManager->menu(),
            [viewManager, level] { showRoom(viewManager, level, Save::getRoomReplayData(level)); },
            [viewManager, level] {
                Save::eraseRoomReplay(level);
                showRoom(viewManager, level);
            });
        viewManager->addNewViewMenu(dialog->view());
    } else {
        showRoom(viewManager, level);
    }
}

// Only starts the fade; the old room stays in place until the screen is fully black. Everything
// after that runs in the fade's completion callback, so the caller gets control back before any
// room exists.
void LevelSelect::showRoom(const std::shared_ptr<ViewManager>& viewManager, int level,
                           std::optional<ReplayData> save) {
    if (!viewManager) return;
    // The fades and the load belong to no room: the room that finished is disposed halfway through.
    rt::ScopeGuard unowned(0);
    if (level == GameSetup::SPECIAL_ROOM) Save::setSecretRoomOpened(true);
    auto start = std::make_shared<LevelStart>();
    start->viewManager = viewManager;
    start->level = level;
    start->save = std::move(save);
    start->quad = std::make_shared<Quad>(Configuration::screenWidth, Configuration::screenHeight, 0x000000);
    start->quad->setAlpha(0);
    viewManager->addNewViewOverlay(start->quad);

    rt::TweenOptions fadeIn;
    fadeIn.onComplete = [start] {
        Menu& menu = start->viewManager->menu();
        if (start->quad->parent() != menu.viewOverlay().get()) return; // cleared by the Back key
        // The last room goes behind the black before the next is built: never two rooms in memory.
        if (current()) {
            clearCurrentRoom();
            Utility::runGC();
        }
        if (!GameSetup::createRoom) {
            rt::Trace::error("room", "no room factory is set up: level ", start->level, " can't be built");
            return;
        }
        // The factory answers through a callback, possibly much later, which is why roomLoaded
        // checks the cover's parent once more.
        GameSetup::createRoom(start->level, [start](std::shared_ptr<Room> room) { roomLoaded(start, room); });
    };
    rt::Tweens::to(start->quad, BLACK_FADE, {{"alpha", 1}}, fadeIn);
}

const std::shared_ptr<Room>& LevelSelect::currentRoom() {
    return current();
}

// Detaches the room from the display before disposing of it, then drops the static hold. Does
// nothing when there is no current room.
void LevelSelect::clearCurrentRoom() {
    if (auto& room = current()) {
        if (room->parent()) room->parent()->removeChild(room.get());
        room->dispose();
        room.reset();
    }
}

} // namespace velmora
