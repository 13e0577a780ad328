// The preinstalled catalogue and icons as the build writes them beside the tests.
#include "moreGames/GameIconManager.h"
#include "runtime/Files.h"
#include "runtime/Image.h"
#include "runtime/Texture.h"
#include "support/LoopbackServer.h"
#include "support/TempPath.h"
#include "util/Platform.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Runs the manager on the real Data directory beside the tests. Platform and application directory
// are process-wide, so TearDown puts them back.
class CatalogueContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a wrong working directory gives this
        // one message instead of many later ones.
        ASSERT_TRUE(fs::exists("Data/IconsForOtherGames/moregames.xml")) << "run from the build directory";
        // An empty storage directory: the preinstalled copy is the catalogue in force.
        storage.emplace("velmora-catalogue");
        // Remembered before a test swaps the platform, so TearDown can restore it even when a test
        // stops halfway.
        oldPlatform = Platform::platform();
        Platform::setApplicationDirectory(fs::current_path().string());
        // The manager is shared between tests, so it is reset before init gives it the catalogue
        // name.
        GameIconManager::shared().reset();
        GameIconManager::shared().init("moregames.xml");
    }
    void TearDown() override {
        GameIconManager::shared().reset();
        Platform::setApplicationDirectory("");
        Platform::swapPlatform(oldPlatform);
        // Released last, after the manager has been reset and no longer works on this storage.
        storage.reset();
    }

    // The icon as the screens get it: drawn, not the white placeholder, so dark at its corner.
    static void expectDrawnIcon(const std::string& file) {
        // The placeholder is requested at 1 x 1, so a file that cannot be decoded also misses the
        // size check below. The bitmap arrives on a later frame, hence the frame loop.
        std::shared_ptr<rt::Bitmap> icon;
        GameIconManager::decodeStoredImage(file, 1, 1,
                                           [&](std::shared_ptr<rt::Bitmap> b) { icon = std::move(b); });
        ASSERT_TRUE(test::runFramesUntil([&] { return icon != nullptr; }));
        ASSERT_TRUE(icon->texture());
        const rt::Image& image = icon->texture()->image();
        EXPECT_EQ(image.width, GameIconManager::ICON_SIZE_LARGE);
        EXPECT_EQ(image.height, GameIconManager::ICON_SIZE_LARGE);
        // A white placeholder would read 255 in this channel; a drawn icon has to stay below half
        // of that.
        EXPECT_LT(image.at(4, 4)[0], 128);
    }

    std::optional<test::ScopedStorageDirectory> storage;
    std::string oldPlatform;
};

} // namespace

TEST_F(CatalogueContentTest, HoldsReleaseZeroAtTheCurrentFormat) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file("Data/IconsForOtherGames/moregames.xml"));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Tallyvane");
    EXPECT_STREQ(root.child_value("Version"), "0");
    EXPECT_STREQ(root.child_value("APIVersion"), "2");
    // Ties the path the manager uses to the file read directly above.
    EXPECT_EQ(GameIconManager::preinstalledCataloguePath(),
              Platform::resolvePath("IconsForOtherGames/moregames.xml"));
}

TEST_F(CatalogueContentTest, EveryStoreBuildOffersLoadingAndFeaturesLoadingFeature) {
    for (const char* store : {Platform::APP_STORE, Platform::GOOGLE_PLAY, Platform::AMAZON}) {
        SCOPED_TRACE(store);
        // Swapped without a new init: the lists and the game data must follow the platform in
        // force at the time of each call.
        Platform::swapPlatform(store);
        GameIconManager& m = GameIconManager::shared();
        EXPECT_EQ(m.moreGamesCandidates(), std::vector<std::string>{"loading"});
        EXPECT_EQ(m.featuredCandidates(), std::vector<std::string>{"loadingFeature"});
        for (const char* id : {"loading", "loadingFeature"}) {
            const GameIconManager::GameData data = m.gameData(id);
            EXPECT_EQ(data.link, "") << id;
            EXPECT_EQ(data.titleText, "") << id;
            // The empty storage directory holds no icon, so the path must point into the
            // installation.
            EXPECT_EQ(data.iconFile,
                      Platform::resolvePath(std::string("IconsForOtherGames/") + id + "/Icon.jpg"));
            EXPECT_EQ(data.titleFile, "") << id;
            expectDrawnIcon(data.iconFile);
        }
    }
}

// For the test platform both lists must be empty, even though the same catalogue serves three
// stores in the test above.
TEST_F(CatalogueContentTest, TheTestBuildHasNoListsOfItsOwn) {
    Platform::swapPlatform(Platform::TEST);
    EXPECT_TRUE(GameIconManager::shared().moreGamesCandidates().empty());
    EXPECT_TRUE(GameIconManager::shared().featuredCandidates().empty());
}

TEST_F(CatalogueContentTest, IconsAreJpegsOfTheLargeIconSize) {
    for (const char* id : {"loading", "loadingFeature"}) {
        SCOPED_TRACE(id);
        const std::string path = std::string("Data/IconsForOtherGames/") + id + "/Icon.jpg";
        auto bytes = rt::Files::readBytes(path);
        // The length check guards the two index reads below, and the assertion ends the test
        // before a missing file is dereferenced.
        ASSERT_TRUE(bytes && bytes->size() > 2);
        // FF D8 is the marker that opens a JPEG stream, so a PNG renamed to .jpg fails here
        // although it might decode.
        EXPECT_EQ((*bytes)[0], 0xFF);
        EXPECT_EQ((*bytes)[1], 0xD8);
        const rt::Image image = rt::decodeImage(bytes->data(), bytes->size(), path);
        EXPECT_EQ(image.width, GameIconManager::ICON_SIZE_LARGE);
        EXPECT_EQ(image.height, GameIconManager::ICON_SIZE_LARGE);
    }
}
