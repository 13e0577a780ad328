/*
 * Opens the cover against a game catalogue, preinstalled or written to disk by the test, and
 * follows its featured game button. The button starts invisible, gets its icon on a later frame,
 * fades in, and opens the game's store link when tapped. A test that needs a downloaded catalogue
 * writes it before opening the cover. The later tests check when the button is refreshed and that
 * a closed cover lets its game go.
 */
#include "view/Cover.h"
#include "documents/Menu/CoverScreen.h"
#include "moreGames/GameIconManager.h"
#include "moreGames/GameIconManagerEvent.h"
#include "options/OptionsFixture.h"
#include "runtime/Texture.h"
#include "support/TempPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// The cover over the preinstalled catalogue, or over a downloaded one written into an empty
// storage directory; no network.
class CoverTest : public OptionsTest {
  protected:
    std::optional<velmora::test::ScopedStorageDirectory> storage;

    // The empty storage directory exists before the base set-up runs, so nothing started there can
    // work with another directory.
    void SetUp() override {
        storage.emplace("cover_storage");
        OptionsTest::SetUp();
    }
    // Reverse order of SetUp: the base is torn down while its storage directory still exists.
    void TearDown() override {
        OptionsTest::TearDown();
        storage.reset();
    }

    // A downloaded catalogue whose Google Play featured list holds `featured` (empty: no list entry).
    void downloadCatalogue(const std::string& featured) {
        fs::path dir = fs::path(GameIconManager::downloadDirectory());
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a cover reads it. The Amazon list names "other" in either case and its link
        // differs, so reading the wrong store's data would show up in the tests.
        std::ofstream(dir / "moregames.xml")
            << "<Tallyvane><Version>3</Version><APIVersion>2</APIVersion><Games>"
               "<Game Id=\"other\"><Title text=\"Other Game\"/><Icon link=\"other.png\"/>"
               "<AppStore link=\"https://apps.example/other\"/><GooglePlay "
               "link=\"https://play.example/other\"/>"
               "<Amazon link=\"https://amazon.example/other\"/></Game></Games>"
               "<FeaturedGames_GooglePlay>"
            << (featured.empty() ? "" : "<Game> " + featured + " </Game>")
            << "</FeaturedGames_GooglePlay><FeaturedGames_Amazon><Game>other</Game></FeaturedGames_Amazon>"
               "</Tallyvane>";
    }

    // Counts by name among the direct children, which shows both a missing icon and one left
    // behind by a refresh. The argument must be a Sprite, as the cast is unchecked.
    static int featuredIcons(const rt::DisplayObject& button) {
        int n = 0;
        for (const auto& child : static_cast<const rt::Sprite&>(button).children())
            n += child->name() == Cover::FEATURED_ICON_NAME;
        return n;
    }
};

TEST_F(CoverTest, ThePreinstalledFeaturedGameShowsWithoutNetwork) {
    auto cover = open<Cover>();
    auto& s = *cover->screen();
    auto& button = *s.outNowButton;
    EXPECT_EQ(button.alpha(), 0);
    EXPECT_FALSE(cover->gameIcon()) << "the icon is decoded on a later frame";
    EXPECT_FALSE(s.outNowButton_icon->visible()) << "only a placeholder for the position";
    clickOn(*s.outNowButton_background);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(played->count("Menu_ButtonClick"), 1) << "invisible, yet it takes the tap";

    // Long enough for the icon to be decoded, but short of the 0.6 s fade, so alpha is caught
    // between 0 and 1.
    settle(100);
    const auto& game = cover->gameIcon();
    ASSERT_TRUE(game);
    ASSERT_EQ(featuredIcons(button), 1);
    auto* icon = button.getChildByName(Cover::FEATURED_ICON_NAME);
    EXPECT_EQ(icon, game->icon.get());
    EXPECT_EQ(button.getChildAt(button.numChildren() - 1), icon) << "above the texts";
    EXPECT_DOUBLE_EQ(icon->x(), s.outNowButton_icon->x());
    EXPECT_DOUBLE_EQ(icon->y(), s.outNowButton_icon->y());
    // The icon is scaled to a width of 180 whatever its texture: one 90 wide would get scale 2.
    EXPECT_DOUBLE_EQ(icon->scaleX() * game->icon->texture()->width(), 180);
    EXPECT_EQ(s.outNowButton_title->text(), "") << "the preinstalled game's empty title";
    EXPECT_EQ(button.blendMode(), rt::BlendMode::Layer);
    EXPECT_GT(button.alpha(), 0);
    EXPECT_LT(button.alpha(), 1) << "fading over 0.6 s";
    settle(600);
    EXPECT_DOUBLE_EQ(button.alpha(), 1);

    clickOn(*s.outNowButton_background);
    EXPECT_TRUE(opened.empty()) << "the preinstalled game has no store link";
}

TEST_F(CoverTest, ADownloadedFeaturedGameGivesItsTitleAndOpensItsLink) {
    downloadCatalogue("other");
    auto cover = open<Cover>();
    auto& s = *cover->screen();
    // Covers both the decoding of the icon and the whole 0.6 s fade.
    settle(800);
    ASSERT_TRUE(cover->gameIcon());
    EXPECT_EQ(s.outNowButton_title->text(), "Other Game");
    EXPECT_EQ(featuredIcons(*s.outNowButton), 1) << "a white placeholder where no icon is stored";
    clickOn(*s.outNowButton_background);
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.example/other"}) << "the store build's link";
}

TEST_F(CoverTest, WithoutAFeaturedGameTheButtonStaysInvisibleAndOpensNothing) {
    // The Google Play list is present but has no entry, while the Amazon list still features a
    // game that must not be used here.
    downloadCatalogue("");
    auto cover = open<Cover>();
    auto& s = *cover->screen();
    settle(800);
    EXPECT_FALSE(cover->gameIcon());
    EXPECT_EQ(s.outNowButton->alpha(), 0);
    EXPECT_EQ(featuredIcons(*s.outNowButton), 0);
    clickOn(*s.outNowButton_background);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(played->count("Menu_ButtonClick"), 1);
}

TEST_F(CoverTest, OpeningAScreenAndTheFirstSyncFadeTheButtonInAnew) {
    auto cover = open<Cover>();
    auto& s = *cover->screen();
    auto& button = *s.outNowButton;
    settle(800);
    ASSERT_DOUBLE_EQ(button.alpha(), 1);

    // Opening another screen restarts the button: alpha drops to 0 at once, then a new icon fades
    // in.
    TestPlatform::tap(*s.optionsButton);
    EXPECT_NE(topMenuView(), cover->view().get()) << "the options opened over the cover";
    EXPECT_EQ(button.alpha(), 0);
    settle(100);
    EXPECT_EQ(featuredIcons(button), 1) << "the earlier icon was replaced";
    EXPECT_LT(button.alpha(), 1);
    settle(700);
    EXPECT_DOUBLE_EQ(button.alpha(), 1);

    // The first sync sets alpha to 0 and fades in again; the second leaves it at 1. After either
    // one there is still exactly one icon, so a refresh does not stack them.
    for (int sync = 1; sync <= 2; ++sync) {
        SCOPED_TRACE(sync);
        GameIconManagerEvent event(GameIconManagerEvent::SYNC);
        GameIconManager::shared().dispatchEvent(event);
        EXPECT_EQ(button.alpha(), sync == 1 ? 0 : 1) << "only the first sync refreshes";
        settle(800);
        EXPECT_DOUBLE_EQ(button.alpha(), 1);
        EXPECT_EQ(featuredIcons(button), 1);
    }
}

// A cover closed before the catalogue ever syncs takes its featured game with it: the player returns to
// a new cover after every room.
TEST_F(CoverTest, AClosedCoverLeavesNothingOnTheCatalogue) {
    auto cover = open<Cover>();
    settle(800);
    // Held weakly, so that the test itself does not keep the game alive.
    std::weak_ptr<GameIcon> featured = cover->gameIcon();
    ASSERT_FALSE(featured.expired());
    // Both holds on the cover have to go: its view on the layer and the test's own pointer.
    menu->viewMenu()->removeChild(cover->view().get());
    cover.reset();
    settle(100);
    EXPECT_TRUE(featured.expired());
}

} // namespace
} // namespace velmora::test
