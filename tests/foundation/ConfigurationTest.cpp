/*
 * Checks how settings are read from text and how the platform layer finds its data directory. The
 * fixture gives each test a scratch tree with its own home and application directory, because the
 * settings, the `HOME` variable and the application directory are shared by the whole process.
 * Some tests apply values directly, others write configuration files and call `init`, and trace
 * captures show which settings were complained about. The last test switches between store builds
 * and restores the platform it found.
 */
#include "core/Configuration.h"
#include "runtime/Files.h"
#include "runtime/TraceCapture.h"
#include "support/TempPath.h"
#include "util/Assert.h"
#include "util/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Each test starts from default settings and leaves them at the defaults again, so the order of
// the tests does not matter.
class ConfigurationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Configuration::resetToDefaults();
        fs::create_directories(dir / "bin" / "Data");
        fs::create_directories(dir / "home");
        // `getenv` returns null when the variable is not set, and its pointer may stop being valid
        // after `setenv`. The value is therefore copied into a string first.
        const char* home = std::getenv("HOME");
        savedHome = home ? home : "";
        // Keeps a settings file in the real home directory from changing the results.
        setenv("HOME", (dir / "home").c_str(), 1);
        Platform::setApplicationDirectory((dir / "bin").string());
    }
    void TearDown() override {
        setenv("HOME", savedHome.c_str(), 1);
        Platform::setApplicationDirectory("");
        Configuration::resetToDefaults();
    }
    // Has to stay above `dir`: members are initialised in the order of declaration, and `dir`
    // takes its path from this one.
    velmora::test::ScratchDirectory scratch{"velm_conf"};
    const fs::path dir = scratch.path();
    std::string savedHome;
};

TEST_F(ConfigurationTest, ValuesConvertToTheSettingsType) {
    rt::TraceCapture traces;
    // Text that reads as a number goes through a number even for a text setting, so 007 becomes 7.
    // Fractions are cut off, hexadecimal is understood, and large values wrap at 32 bits:
    // 4294967301-4294967296=5. For a truth value, 0 and the empty text are false, while `False`
    // with a capital counts as ordinary text and so as true.
    Configuration::apply({
        {"soundGroup", "12"},
        {"musicGroup", "007"},
        {"itemHeight", "90.7"},
        {"itemStartOffset", "0x10"},
        {"screenWidth", "4294967301"}, // wraps to 5
        {"screenHeight", "1e400"},     // no integer: 0, not undefined
        {"debugShowSoundList", "1"},
        {"debugSkinWatcher", "False"}, // a text, not a truth value
        {"debugShowLoadMessages", "0"},
        {"debugMenuControls", "true"},
        {"lowCostAnimation", ""},
        {"noSuchSetting", "1"},
    });
    EXPECT_EQ(Configuration::soundGroup, "12");
    EXPECT_EQ(Configuration::musicGroup, "7");
    EXPECT_EQ(Configuration::itemHeight, 90);
    EXPECT_EQ(Configuration::itemStartOffset, 16);
    EXPECT_EQ(Configuration::screenWidth, 5);
    EXPECT_EQ(Configuration::screenHeight, 0);
    EXPECT_TRUE(Configuration::debugShowSoundList);
    EXPECT_TRUE(Configuration::debugSkinWatcher);
    EXPECT_FALSE(Configuration::debugShowLoadMessages);
    EXPECT_TRUE(Configuration::debugMenuControls);
    EXPECT_FALSE(Configuration::lowCostAnimation);
    EXPECT_TRUE(traces.contains("noSuchSetting : Not found in the Configuration class!")) << traces.text();
}

TEST_F(ConfigurationTest, ImpossibleSizesKeepTheDefault) {
    rt::TraceCapture traces;
    // These sizes have to be above zero after conversion. 0.5 is cut to 0 and `false` also becomes
    // 0, so both are refused. The rule does not hold for every setting: screenHeight accepted 0 in
    // the test above.
    Configuration::apply({{"sceneWidth", "wide"},
                          {"sceneHeight", "0"},
                          {"gameWidth", "-960"},
                          {"itemWidth", "false"},
                          {"contentWidth", "0.5"},
                          {"gameHeight", "1e10"}});
    EXPECT_EQ(Configuration::sceneWidth, 860);
    EXPECT_EQ(Configuration::sceneHeight, 540);
    EXPECT_EQ(Configuration::gameWidth, 960);
    EXPECT_EQ(Configuration::itemWidth, 100);
    EXPECT_EQ(Configuration::contentWidth, 1036);
    // 10000000000 less twice 4294967296 leaves 1410065408, which is positive and so accepted.
    EXPECT_EQ(Configuration::gameHeight, 1410065408); // 1e10 wrapped to 32 bits is still a size
    EXPECT_TRUE(traces.contains("sceneWidth")) << traces.text();
    EXPECT_TRUE(traces.contains("gameWidth")) << traces.text();
}

TEST_F(ConfigurationTest, UserFileOverridesProjectFileAndBadValuesAreSkipped) {
    // Three settings are given here and two of them again in the user's file. contentWidth is set
    // only here, which shows that the files are merged and not exchanged.
    ASSERT_TRUE(rt::Files::writeText((dir / "bin" / "Data" / "Configuration.yaml").string(),
                                     "# project\nitemWidth: 90\ncontentWidth: 1000\nsceneWidth: 700\n"));
    // The lines end in \r\n, so a \r left on the value would spoil the number or the truth value.
    ASSERT_TRUE(rt::Files::writeText((dir / "home" / ".velm_escape_rc").string(),
                                     "itemWidth: 80\r\nsceneWidth: lots\r\nexpensiveAnimation: true\r\n"));
    rt::TraceCapture traces;
    Configuration::init();
    EXPECT_EQ(Configuration::itemWidth, 80);
    EXPECT_EQ(Configuration::sceneWidth, 700); // the user's bad value leaves the project's
    EXPECT_TRUE(Configuration::expensiveAnimation);
    EXPECT_EQ(Configuration::contentWidth, 1000);
    // 1136 equals the default widths 1036+100. The loaded widths 1000 and 80 would add up to 1080.
    EXPECT_EQ(Configuration::contentWidthNoInventory, 1136); // derived once, not recomputed
    EXPECT_EQ(Configuration::levelDisplayWidth, 100);
    EXPECT_TRUE(traces.contains("sceneWidth")) << traces.text();
}

TEST_F(ConfigurationTest, MissingFilesChangeNothing) {
    // The fixture made the directories but no configuration file in them, so `init` has nothing to
    // read.
    Configuration::init();
    EXPECT_EQ(Configuration::itemWidth, 100);
    EXPECT_EQ(Configuration::actorHeight, 252);
    EXPECT_EQ(Configuration::soundGroup, "Sound");
}

TEST_F(ConfigurationTest, PlatformAssetDirectoryLayouts) {
    // Installed: "Data" beside the executable wins even when a development tree exists.
    fs::create_directories(dir / "Assets" / "Data");
    // Setting the directory again makes the platform look afresh at what exists. `SetUp` already
    // made bin/Data, so the installed layout is found.
    Platform::setApplicationDirectory((dir / "bin").string());
    EXPECT_FALSE(Platform::isDevelopmentEnvironment());
    EXPECT_EQ(Platform::virtualApplicationDirectory(), (dir / "bin" / "Data").string());

    // Development: no "Data" beside the executable.
    fs::create_directories(dir / "build" / "dev");
    ASSERT_TRUE(rt::Files::writeText((dir / "Assets" / "Data" / "probe.txt").string(), "x"));
    // build/dev lies two levels below the scratch directory, which is why the development path
    // climbs with `../..` before entering Assets/Data.
    Platform::setApplicationDirectory((dir / "build" / "dev").string());
    EXPECT_TRUE(Platform::isDevelopmentEnvironment());
    // The path is joined as text and not shortened, so the `..` parts remain in it.
    EXPECT_EQ(Platform::resolvePath("probe.txt"),
              (dir / "build" / "dev").string() + "/../../Assets/Data/probe.txt");
    EXPECT_TRUE(Platform::fileExists("probe.txt"));
    EXPECT_FALSE(Platform::fileExists("absent.txt"));

    // Decided once: a "Data" made later does not move it.
    fs::create_directories(dir / "build" / "dev" / "Data");
    EXPECT_TRUE(Platform::isDevelopmentEnvironment());
}

TEST(Platform, StoreBuilds) {
    // This test does not use the fixture, so it has to put the platform back itself. `EXPECT_`
    // checks do not end a test when they fail, so the last line is still reached.
    const std::string before = Platform::platform();
    Platform::init(Platform::GOOGLE_PLAY);
    EXPECT_TRUE(Platform::isGooglePlay());
    EXPECT_TRUE(Platform::isAndroid());
    EXPECT_FALSE(Platform::isAppStore());
    Platform::init(Platform::APP_STORE);
    EXPECT_FALSE(Platform::isAndroid());
    Platform::init(Platform::TEST);
    EXPECT_FALSE(Platform::isGooglePlay() || Platform::isAmazon() || Platform::isAppStore());
    // An unknown name is refused before anything changes, as the next line shows: the platform is
    // still TEST.
    EXPECT_THROW(Platform::init("googleplay"), AssertionError);
    EXPECT_EQ(Platform::platform(), Platform::TEST);
    Platform::swapPlatform(Platform::AMAZON);
    EXPECT_TRUE(Platform::isAmazon());
    Platform::swapPlatform(before);
}

} // namespace
