// The whole game as a player plays it: the shell started on a fresh store, every level's walkthrough
// row tapped into the room the shell built, with its overlay buttons, item column and dialog box,
// whatever the shell shows between levels answered by taps, then the diamond door and the secret room.
#include "Main.h"
#include "documents/Menu/CoverScreen.h"
#include "documents/Menu/DiamondDoorScreen.h"
#include "documents/Menu/FinishScreen.h"
#include "documents/Menu/LevelButtonView.h"
#include "documents/Menu/LevelSelectScreen.h"
#include "documents/Menu/LoadSaveScreen.h"
#include "documents/Menu/MoreGamesScreen.h"
#include "documents/Menu/RateScreen.h"
#include "escapes/Room.h"
#include "game/GameMain.h"
#include "menu/Menu.h"
#include "runtime/LocalStore.h"
#include "runtime/TraceCapture.h"
#include "save/Save.h"
#include "support/GameScreen.h"
#include "support/GameShutdown.h"
#include "support/ReplayHarness.h"
#include "support/ScreenTaps.h"
#include "support/TempPath.h"
#include "support/TestPlatform.h"
#include "support/WalkthroughRow.h"
#include "util/Publisher.h"
#include "view/level/LevelSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

template <class T> T* findShown(rt::DisplayObject* o, const std::function<bool(T&)>& match = {}) {
    if (!o || !o->visible()) return nullptr;
    if (auto* t = dynamic_cast<T*>(o); t && (!match || match(*t))) return t;
    if (auto* s = dynamic_cast<rt::Sprite*>(o))
        for (const auto& child : s->children())
            if (auto* t = findShown<T>(child.get(), match)) return t;
    return nullptr;
}

class PlaythroughTest : public ::testing::Test {
  protected:
    ScopedStorageDirectory storage{"velm_playthrough"};
    rt::TraceCapture traces;
    std::optional<TestPlatform> platform;
    std::optional<GameScreen> screen;
    std::shared_ptr<Main> game;

    void SetUp() override {
        // The game's own store, opened afresh in the scratch folder, whatever earlier tests left open.
        Save::useStore(nullptr);
        stop();
    }
    void TearDown() override {
        EXPECT_EQ(errors(), "") << "nothing traced as an error on the way";
        stop();
        Publisher::setAds(nullptr);
        Publisher::setSpecifics(nullptr);
        Publisher::resetSettings();
    }

    // As the program's entry point starts the game once its window is open.
    void start() {
        platform.emplace();
        screen.emplace(*platform);
        game = Main::start(platform->stage());
        ASSERT_TRUE(waitFor([&] { return topAs<CoverScreen>() && topAs<CoverScreen>()->alpha() == 1; }))
            << "the cover never comes up";
    }
    void stop() { shutDownGame(game, screen, platform); }

    Menu& menu() const { return *game->menu(); }
    rt::DisplayObject* top() const {
        auto& layer = *menu().viewMenu();
        return layer.numChildren() ? layer.getChildAt(layer.numChildren() - 1) : nullptr;
    }
    template <class T> T* topAs() const { return game && game->menu() ? dynamic_cast<T*>(top()) : nullptr; }
    // What the player sees: the top menu screen, the room, the black quad.
    std::string shown() const {
        auto* t = top();
        const auto& room = LevelSelect::currentRoom();
        return "menu layer " + (t ? ScreenTaps::pathOf(t) : std::string("empty")) + ", room " +
               (room && room->stage() ? std::to_string(room->roomNumber()) : std::string("none")) + ", " +
               std::to_string(menu().viewOverlay()->numChildren()) + " over them";
    }

    // Frames until `ready` holds, as long as a slow fade may take.
    bool waitFor(const std::function<bool()>& ready, double ms = 10000) {
        for (double waited = 0; waited < ms; waited += 100) {
            if (ready()) return true;
            platform->advance(100, 100);
        }
        return ready();
    }
    void settle() { ReplayHarness(*platform).settle(); }

    void tap(const rt::DisplayObject* object, const std::string& what) {
        const std::string failure = ScreenTaps(*platform).tapOn(object, what);
        ASSERT_TRUE(failure.empty()) << failure;
        settle();
    }

    // The room the shell holds now, to tell the next one from it. Held weakly, so the room may go, but
    // not by its address: the next room may be built in the freed room's memory.
    static std::weak_ptr<Room> currentRoom() { return LevelSelect::currentRoom(); }
    // A room other than `previous` built by the shell and shown: in the game layer, the black quad gone.
    bool roomUp(const std::weak_ptr<Room>& previous) const {
        const auto& room = LevelSelect::currentRoom();
        const bool same = !previous.owner_before(room) && !room.owner_before(previous);
        return room && !same && room->parent() == menu().viewGame().get() &&
               menu().viewOverlay()->numChildren() == 0;
    }

    LevelButtonView* levelButton(int level) const {
        return findShown<LevelButtonView>(top(), [level](LevelButtonView& b) {
            return b.number && b.number->text() == std::to_string(level);
        });
    }
    // From the level select, the level's button by taps: the arrows to its page, then the button, then
    // "continue" when the level was left halfway.
    void startFromLevelSelect(int level, bool expectContinue = false) {
        auto* select = topAs<LevelSelectScreen>();
        ASSERT_TRUE(select) << "the level select is not on top: " << shown();
        for (int turns = 0; !levelButton(level) && turns < 6; ++turns) {
            auto* first = findShown<LevelButtonView>(select);
            ASSERT_TRUE(first && first->number);
            const bool forward = std::stoi(first->number->text()) < level;
            ASSERT_NO_FATAL_FAILURE(
                tap((forward ? select->rightButton : select->leftButton).get(), "the page arrow"));
        }
        const auto before = currentRoom();
        ASSERT_NO_FATAL_FAILURE(tap(levelButton(level), "the button of level " + std::to_string(level)));
        auto* dialog = topAs<LoadSaveScreen>();
        ASSERT_EQ(dialog != nullptr, expectContinue) << "the continue-or-reset dialog for level " << level;
        if (dialog) {
            ASSERT_NO_FATAL_FAILURE(tap(dialog->loadButton.get(), "continue"));
        }
        ASSERT_TRUE(waitFor([&] { return roomUp(before); })) << "level " << level << " never comes up";
    }

    // Steps [first, end) of the row as taps on the room the shell shows, the rating prompt answered
    // first; the last step must reach the exit.
    void play(const WalkthroughRow& row, std::size_t first = 0, std::size_t end = std::string::npos) {
        end = std::min(end, row.steps.size());
        if (auto* rate = topAs<RateScreen>()) {
            ASSERT_NO_FATAL_FAILURE(tap(rate->skipButton.get(), "not now"));
        }
        ASSERT_EQ(menu().viewMenu()->numChildren(), 0) << "over level " << row.level << ": " << shown();
        auto room = LevelSelect::currentRoom();
        ASSERT_TRUE(room);
        if (row.level != GameMain::SPECIAL_ROOM) {
            ASSERT_EQ(room->roomNumber(), row.level);
        }
        auto finished = std::make_shared<int>(0);
        room->addEventListener(Room::ROOM_FINISHED, [finished](rt::Event&) { ++*finished; });
        ScreenTaps taps(*platform);
        for (std::size_t k = first; k < end; ++k) {
            ASSERT_EQ(*finished, 0) << "level " << row.level << " ended before step " << k + 1;
            const std::string failure = taps.tap(*room, row.steps[k]);
            ASSERT_TRUE(failure.empty())
                << "level " << row.level << " step " << k + 1 << " \"" << row.steps[k] << "\": " << failure;
            settle();
        }
        if (end < row.steps.size()) return;
        ASSERT_EQ(*finished, 1) << "level " << row.level << " did not end at its exit";
        for (int id : row.diamonds)
            EXPECT_TRUE(Save::wasDiamondFound(id)) << "level " << row.level << " diamond " << id;
    }
    // The next level's room comes up, or the finish screen after the last level.
    void expectNextRoom(int level, const std::weak_ptr<Room>& previous) {
        ASSERT_TRUE(waitFor([&] { return roomUp(previous) || topAs<FinishScreen>(); }))
            << "after level " << level << " the shell shows " << shown();
        if (level < 15) {
            ASSERT_TRUE(roomUp(previous)) << "after level " << level << ": " << shown();
            EXPECT_EQ(LevelSelect::currentRoom()->roomNumber(), level + 1);
        }
    }

    std::string errors() const {
        std::string out;
        for (const auto& line : traces.lines())
            if (line.level == rt::Trace::Level::Error)
                out += rt::Trace::format(line.level, line.channel, line.message) + "\n";
        return out;
    }
};

TEST_F(PlaythroughTest, FromTheCoverThroughEveryLevelAndTheDiamondDoorToTheSecretRoomsEnd) {
    // A deployment with a rating link: the prompt comes up on the first start of level 4.
    Publisher::applySettings({{"rateLinkGooglePlay", "https://play.example/store?id=zorvanel"}});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(tap(topAs<CoverScreen>()->playButton.get(), "play"));
    ASSERT_NO_FATAL_FAILURE(startFromLevelSelect(1));

    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto row = WalkthroughRow::read(WalkthroughRow::nameOfLevel(level));
        ASSERT_TRUE(row && row->error.empty()) << "no row for level " << level;
        if (level == 4) {
            EXPECT_TRUE(topAs<RateScreen>()) << "the rating prompt on level 4's first start";
        }
        std::size_t resumeAt = 0;
        if (level == 6) {
            // Progress never lost: the game closed halfway through level 6 and started again on the same
            // store.
            resumeAt = row->steps.size() / 2;
            ASSERT_NO_FATAL_FAILURE(play(*row, 0, resumeAt));
            ASSERT_NO_FATAL_FAILURE(stop());
            ASSERT_NO_FATAL_FAILURE(start());
            ASSERT_NO_FATAL_FAILURE(tap(topAs<CoverScreen>()->playButton.get(), "play"));
            ASSERT_TRUE(levelButton(6))
                << "the level select opens on the page of the next level: " << shown();
            for (int n : {4, 5, 6}) {
                auto* b = levelButton(n);
                ASSERT_TRUE(b);
                EXPECT_EQ(b->finished->visible(), n < 6) << "level " << n;
                EXPECT_FALSE(b->lock->visible()) << "level " << n;
            }
            ASSERT_NO_FATAL_FAILURE(startFromLevelSelect(6, true));
        }
        const auto room = currentRoom();
        ASSERT_NO_FATAL_FAILURE(play(*row, resumeAt));
        ASSERT_NO_FATAL_FAILURE(expectNextRoom(level, room));
    }

    auto* finish = topAs<FinishScreen>();
    ASSERT_TRUE(finish) << "after level 15: " << shown();
    ASSERT_NO_FATAL_FAILURE(tap(finish->secretRoomButton.get(), "the secret room button"));
    auto* door = topAs<DiamondDoorScreen>();
    ASSERT_TRUE(door) << shown();
    EXPECT_EQ(Save::diamondsCollected(), 15);
    ASSERT_TRUE(door->openDoor->visible()) << "every diamond was found on the way: the door stands open";
    const auto before = currentRoom();
    ASSERT_NO_FATAL_FAILURE(tap(door->openDoor.get(), "the open door"));
    ASSERT_TRUE(waitFor([&] { return roomUp(before); })) << "the secret room never comes up: " << shown();
    const auto secret = WalkthroughRow::read(WalkthroughRow::nameOfLevel(GameMain::SPECIAL_ROOM));
    ASSERT_TRUE(secret && secret->error.empty());
    ASSERT_NO_FATAL_FAILURE(play(*secret));
    ASSERT_TRUE(waitFor([&] { return topAs<FinishScreen>() != nullptr; })) << shown();
    finish = topAs<FinishScreen>();
    ASSERT_TRUE(finish->proceedButton->visible());
    ASSERT_NO_FATAL_FAILURE(tap(finish->proceedButton.get(), "proceed"));
    EXPECT_TRUE(topAs<MoreGamesScreen>()) << shown();
    EXPECT_TRUE(findShown<CoverScreen>(menu().viewMenu().get())) << "the cover under it";

    // The record as the next start reads it from the store.
    ASSERT_NO_FATAL_FAILURE(stop());
    Save::load();
    for (int level = 1; level <= 15; ++level)
        EXPECT_TRUE(Save::isLevelFinished(level)) << "level " << level;
    for (int id = 0; id < 15; ++id)
        EXPECT_TRUE(Save::wasDiamondFound(id)) << "diamond " << id;
    EXPECT_TRUE(Save::getSecretRoomOpened());
    rt::LocalStore::closeShared();
}

} // namespace
} // namespace velmora::test
