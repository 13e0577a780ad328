/*
 * Sends gameplay messages to a room on the stage and checks which sound names reach a recording
 * mixer. The fixture installs the mixer, turns the sound group up and registers the level's own
 * sounds before each test, then shuts the library down and resets the configuration. A separate
 * test covers the on-screen list of messages and its copy in the clipboard.
 */
#include "core/Configuration.h"
#include "engine/FixtureRoom.h"
#include "escapes/GameplayEvent.h"
#include "escapes/SoundLogs.h"
#include "runtime/Clipboard.h"
#include "runtime/SoundLibrary.h"
#include "support/RecordingMixer.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class SoundTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    std::shared_ptr<MixerLog> played;
    std::shared_ptr<FixtureRoom> room;

    void SetUp() override {
        played = useRecordingMixer();
        rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, 1);
        room = std::make_shared<FixtureRoom>(nullptr, 7);
        // The level's own sounds get a single byte as data, since the tests look at the names
        // played and not at what is heard.
        rt::SoundLibrary::registerSound("Fixture_Bell", std::vector<std::uint8_t>{1});
        rt::SoundLibrary::registerSound("Fixture_Flame", std::vector<std::uint8_t>{1});
        tp.stage().addChild(room);
    }
    void TearDown() override {
        rt::SoundLibrary::shutdown();
        // Undoes settings a test has changed, such as debugSoundListEnabled, before the next one
        // starts.
        Configuration::resetToDefaults();
    }
    void say(const std::string& message) {
        GameplayEvent e(message);
        room->dispatchEvent(e);
    }
};

// Inventory.add.litLamp shows the order: it plays the level's Fixture_Flame, while
// Inventory.add.key, for which the level has nothing, falls through to a shared pick-up sound.
TEST_F(SoundTest, TheLevelSetIsAskedBeforeTheSharedOne) {
    struct Case {
        const char* message;
        std::vector<std::string> sounds; // any one of them
    } cases[] = {
        {"FixtureMain.bell.used.emptyHanded", {"Fixture_Bell"}},
        {"Inventory.add.litLamp", {"Fixture_Flame"}},
        {"Inventory.add.key", {"Common_PickUpItem", "Common_PickUpItem2"}},
        {"Room2Door.diamond.hide", {"Common_DiamondPickup"}},
        {"Room2Door.ruby.hide", {"Common_DiamondPickup"}},
        {"Room2Door.diamond2.hide", {"Common_DiamondPickup"}},
        {"Room2Door.diamond.show", {}},
        {"Inventory.swap.a.b", {"Common_ItemSelect"}},
        {"Inventory.select.a", {"Common_ItemSelect"}},
        {"Inventory.deselect.a", {"Common_ItemSelect"}},
        {"Inventory.remove.a", {}},
        {"room.exit.roomFinished", {"Common_LevelComplete"}},
        {"room.exit.other", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The mixer's log keeps growing, so it is emptied to hold the sounds of this message
        // alone.
        played->names.clear();
        say(c.message);
        if (c.sounds.empty()) {
            EXPECT_TRUE(played->names.empty());
        } else {
            // Exactly one name also rules out that the level's sound and the shared one both play;
            // the assertion has to hold before names[0] is read.
            ASSERT_EQ(played->names.size(), 1u);
            EXPECT_NE(std::find(c.sounds.begin(), c.sounds.end(), played->names[0]), c.sounds.end());
        }
    }
}

TEST_F(SoundTest, SilentGroupDisabledSoundsAndARoomOffTheDisplayPlayNothing) {
    Configuration::debugSoundListEnabled = true;
    rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, 0);
    say("Inventory.add.key");
    EXPECT_TRUE(played->names.empty());
    EXPECT_EQ(room->soundLogs()->history(), std::vector<std::string>{"Inventory.add.key"}) << "still logged";

    rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, 1);
    // Disabled sounds and a room off the stage stop a message before it reaches the log, unlike a
    // volume of 0, so the history stays at one line.
    room->setSoundsDisabled(true);
    say("Inventory.add.wick");
    room->setSoundsDisabled(false);
    tp.stage().removeChild(room.get());
    say("Inventory.add.lamp");
    EXPECT_TRUE(played->names.empty());
    EXPECT_EQ(room->soundLogs()->history().size(), 1u) << "neither is logged";

    tp.stage().addChild(room);
    say("Inventory.add.lamp");
    // The message that was silent a moment ago now plays, so the missing stage was what kept it
    // quiet.
    EXPECT_EQ(played->names.size(), 1u);
}

TEST(SoundLogsTest, KeepsFourteenLinesAndTheWholeHistory) {
    TestPlatform tp;
    auto logs = rt::make<SoundLogs>();
    // One line more than fits: the newest stands first, m15 down to m2, and m1 is left to the
    // history alone.
    for (int i = 1; i <= 15; ++i)
        logs->add("m" + std::to_string(i), i % 2 == 0);
    EXPECT_EQ(logs->numChildren(), SoundLogs::SOUND_LINES);
    EXPECT_EQ(logs->shownLines().front(), "m15");
    EXPECT_EQ(logs->shownLines().back(), "m2");
    EXPECT_EQ(logs->history().size(), 15u);
    EXPECT_EQ(logs->getChildAt(1)->y(), 30);
    logs->copySoundLog();
    // The copy runs from the oldest line on, against the order on screen, and includes m1, which
    // is no longer shown.
    EXPECT_EQ(rt::Clipboard::getText().substr(0, 6), "m1\nm2\n");
}

} // namespace
} // namespace velmora::test
