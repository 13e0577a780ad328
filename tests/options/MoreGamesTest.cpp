/*
 * Checks the screen that features another game and the manager that supplies its icons. A stored
 * picture is decoded over later frames, while a placeholder is ready at once, so the tests look at
 * the state both before and after settle(). Taps on the featured game are judged by the links
 * captured in "opened".
 */
#include "view/MoreGames.h"
#include "documents/Menu/MoreGamesScreen.h"
#include "moreGames/GameIcon.h"
#include "moreGames/GameIconManager.h"
#include "options/OptionsFixture.h"
#include "runtime/Texture.h"
#include "support/TempPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace velmora::test {
namespace {

// The preinstalled catalogue of the asset directory, with an empty download cache and no network.
class MoreGamesTest : public OptionsTest {
  protected:
    std::optional<velmora::test::ScopedStorageDirectory> storage;

    void SetUp() override {
        // The scratch storage is in place before the base set-up and goes only after the base
        // tear-down, so the base fixture's work falls entirely within its lifetime.
        storage.emplace("more_games_storage");
        OptionsTest::SetUp();
    }
    void TearDown() override {
        OptionsTest::TearDown();
        storage.reset();
    }
    // Compares every byte of the pixel data, whatever its channel, with 255. The placeholder
    // passes this and the stored picture does not, which is how the tests tell them apart.
    static bool allWhite(const rt::Bitmap& b) {
        const auto& px = b.texture()->image().pixels;
        return std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 255; });
    }
};

TEST_F(MoreGamesTest, ShowsThePreinstalledGameWithoutNetwork) {
    auto screen = open<MoreGames>();
    auto s = screen->screen();
    EXPECT_EQ(s->featuredGameButton->alpha(), 0);
    EXPECT_TRUE(screen->gameIcons().empty()) << "the icon is decoded on a later frame";
    clickOn(*s->featuredGameButton);
    EXPECT_TRUE(opened.empty()) << "a tap before the game arrives opens nothing";

    settle(100);
    ASSERT_EQ(screen->gameIcons().size(), 1u);
    const auto& game = *screen->gameIcons().front();
    // Child 0 is the picture that belongs to the object itself; the decoded icon is added after it
    // and so is drawn on top.
    ASSERT_EQ(s->featuredGameButton_icon->numChildren(), 2);
    EXPECT_EQ(s->featuredGameButton_icon->getChildAt(1), game.icon.get()) << "over the object's own picture";
    EXPECT_EQ(game.icon->texture()->width(), 256);
    EXPECT_FALSE(allWhite(*game.icon)) << "the stored picture, not the placeholder";
    EXPECT_EQ(game.link, "");
    EXPECT_EQ(s->featuredGameButton->blendMode(), rt::BlendMode::Layer);
    // The button starts at alpha 0 and has to be fully opaque after this further wait.
    settle(700);
    EXPECT_DOUBLE_EQ(s->featuredGameButton->alpha(), 1);

    clickOn(*s->featuredGameButton);
    EXPECT_TRUE(opened.empty()) << "the preinstalled game has no store link";
    clickOn(*s->rateNowButton);
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.example/store?id=zorvanel"});
    clickOn(*s->backButton);
    EXPECT_FALSE(s->parent());
}

TEST_F(MoreGamesTest, TestBuildGetsThePlaceholderAtOnce) {
    // The build is chosen before the screen opens, since the icon is expected without any settle()
    // in between. The base tear-down puts the build back.
    Platform::init(Platform::TEST);
    auto screen = open<MoreGames>();
    ASSERT_EQ(screen->gameIcons().size(), 1u) << "nothing to decode";
    const auto& game = *screen->gameIcons().front();
    EXPECT_EQ(game.link, "#");
    EXPECT_EQ(game.titleText, " ");
    EXPECT_TRUE(allWhite(*game.icon));
    clickOn(*screen->screen()->featuredGameButton);
    EXPECT_TRUE(opened.empty()) << "\"#\" is no web link";
}

TEST_F(MoreGamesTest, OneCandidateAndTheDefaultQuantityGivesTheGameAndAPlaceholder) {
    std::vector<GameIcon::Ptr> got;
    // No quantity is passed here. The callback comes once, with the full set, in order of
    // readiness and not of the catalogue: the placeholder at 0 and the decoded game at 1.
    GameIconManager::shared().getMoreGamesIcons(
        [&](std::vector<GameIcon::Ptr> icons) { got = std::move(icons); });
    EXPECT_TRUE(got.empty()) << "waits for the decoded one";
    settle(100);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(allWhite(*got[0]->icon)) << "the placeholder was ready first";
    EXPECT_EQ(got[0]->link, "#");
    EXPECT_FALSE(allWhite(*got[1]->icon));

    bool called = false;
    // A quantity of 0 gets no callback at all, not one with an empty list. The wait is as long as
    // the one that was enough for the decoded icon above.
    GameIconManager::shared().getMoreGamesIcons([&](std::vector<GameIcon::Ptr>) { called = true; }, 0);
    settle(100);
    EXPECT_FALSE(called);

    got.front()->scaleIconForCoverScreen();
    // The scale becomes 180 / 256 = 0.703125, which brings a picture 256 wide down to 180.
    EXPECT_DOUBLE_EQ(got.front()->icon->scaleX() * 256, 180);
}

} // namespace
} // namespace velmora::test
