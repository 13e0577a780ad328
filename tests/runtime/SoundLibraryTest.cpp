/*
 * Checks the sound library's groups, volumes, channel choice and handles without making a sound.
 * The fixture puts a recording mixer behind the library's static calls, so a test acts through
 * SoundLibrary and then reads the shared log to see which channel plays what, how loud, and how
 * many clips were loaded. Library state outlives a single test, so the fixture shuts it down on
 * both sides of each one. The last test leaves the recorder out: it builds a WAV file in memory
 * and plays it through the backend that init() opens.
 */
#include "runtime/SoundLibrary.h"
#include "support/RecordingMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

using velmora::rt::SoundLibrary;

namespace {

// Arbitrary bytes, not real audio. The recording mixer still accepts them, as the assertion in
// SetUp requires, so tests of playback need no sound file.
const std::vector<std::uint8_t> clip{1, 2, 3, 4};

class SoundLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: clear whatever ran before, install the recorder, then register the
        // clips so that their loads land in this test's log.
        SoundLibrary::shutdown();
        log = velmora::test::useRecordingMixer();
        for (const char* name : {"Click", "Door", "Tune"})
            ASSERT_TRUE(SoundLibrary::registerSound(name, clip));
    }
    void TearDown() override { SoundLibrary::shutdown(); }

    // The channel a handle plays on, found through the mixer's log.
    int channelPlaying(const std::string& name) const {
        // Matches by clip name, not by handle, and returns the first hit. Tests must therefore not
        // have one name playing on two channels when they ask.
        for (auto& [ch, n] : log->playing)
            if (n == name) return ch;
        return -1;
    }

    // Shared with the mixer, which writes it. Tests also edit it, for example to pretend that a
    // sound has ended.
    std::shared_ptr<velmora::test::MixerLog> log;
};

TEST_F(SoundLibraryTest, DefaultGroupsExistAtFullVolume) {
    EXPECT_TRUE(SoundLibrary::hasGroup("Music"));
    EXPECT_TRUE(SoundLibrary::hasGroup("Sound"));
    EXPECT_DOUBLE_EQ(SoundLibrary::groupVolume("Music"), 1.0);
    EXPECT_DOUBLE_EQ(SoundLibrary::groupVolume("Sound"), 1.0);
    // An unknown group reads as silent, not as full volume.
    EXPECT_DOUBLE_EQ(SoundLibrary::groupVolume("Nope"), 0.0);
    // The mixer is asked for exactly as many channels as the two default groups need together.
    EXPECT_EQ(log->channels, SoundLibrary::musicChannels + SoundLibrary::soundChannels);
}

TEST_F(SoundLibraryTest, EffectiveVolumeIsSoundTimesGroupAndFollowsTheGroup) {
    SoundLibrary::setGroupVolume("Sound", 0.8);
    const int h = SoundLibrary::play("Click", "Sound", 0.5);
    ASSERT_GE(h, 0);
    const int music = SoundLibrary::play("Tune", "Music", 1.0, true);
    ASSERT_GE(music, 0);
    const int ch = channelPlaying("Click");
    const int musicCh = channelPlaying("Tune");
    // 0.5 for the sound times 0.8 for the group gives 0.4.
    EXPECT_NEAR(log->volume[ch], 0.4, 1e-9);
    EXPECT_TRUE(log->looping[musicCh]);
    EXPECT_FALSE(log->looping[ch]);

    SoundLibrary::setGroupVolume("Sound", 0.25);
    // The playing channel is adjusted at once, from the sound's own 0.5 and not from the last
    // result: 0.5 * 0.25 = 0.125.
    EXPECT_NEAR(log->volume[ch], 0.125, 1e-9);
    EXPECT_NEAR(log->volume[musicCh], 1.0, 1e-9) << "another group's channel changed";

    // Out-of-range master volumes are clamped; NaN silences.
    for (auto [set, want] :
         std::vector<std::pair<double, double>>{{2.0, 1.0}, {-1.0, 0.0}, {std::nan(""), 0.0}}) {
        // Expected channel volumes are 0.5 for the clamped 2.0, and 0 for both -1.0 and NaN. NaN
        // needs its own case because ordinary comparisons with it are false, so a plain range
        // check can let it through.
        SoundLibrary::setGroupVolume("Sound", set);
        EXPECT_DOUBLE_EQ(SoundLibrary::groupVolume("Sound"), want) << set;
        EXPECT_NEAR(log->volume[ch], 0.5 * want, 1e-9) << set;
    }
}

TEST_F(SoundLibraryTest, MuteSilencesEverythingAndUnmuteRestoresCurrentVolumes) {
    SoundLibrary::play("Click", "Sound", 0.5);
    SoundLibrary::play("Tune", "Music", 1.0, true);
    const int ch = channelPlaying("Click");
    const int musicCh = channelPlaying("Tune");

    SoundLibrary::mute();
    EXPECT_TRUE(SoundLibrary::isMuted());
    EXPECT_DOUBLE_EQ(log->volume[ch], 0.0);
    EXPECT_DOUBLE_EQ(log->volume[musicCh], 0.0);
    EXPECT_EQ(log->playing.size(), 2u) << "muting must not stop the music";

    SoundLibrary::setGroupVolume("Sound", 0.5); // while muted: remembered, still silent
    EXPECT_DOUBLE_EQ(log->volume[ch], 0.0);
    const int late = SoundLibrary::play("Door", "Sound");
    ASSERT_GE(late, 0);
    // A sound started while muted gets a valid handle and a channel, but starts at volume 0 so
    // that unmute() can bring it in.
    EXPECT_DOUBLE_EQ(log->volume[channelPlaying("Door")], 0.0);

    SoundLibrary::unmute();
    EXPECT_FALSE(SoundLibrary::isMuted());
    // Unmuting recomputes from the present group volume: 0.5 * 0.5 = 0.25, not the 0.5 heard
    // before muting. Door was played at the default sound volume of 1.0, so it comes back at 0.5.
    EXPECT_NEAR(log->volume[ch], 0.25, 1e-9);
    EXPECT_NEAR(log->volume[channelPlaying("Door")], 0.5, 1e-9);
    EXPECT_NEAR(log->volume[musicCh], 1.0, 1e-9);
}

TEST_F(SoundLibraryTest, FullGroupTakesItsOldestChannel) {
    // With two channels, the third play is the first that has to take one from a running sound.
    ASSERT_TRUE(SoundLibrary::defineGroup("Pair", 2));
    const int a = SoundLibrary::play("Click", "Pair");
    const int b = SoundLibrary::play("Door", "Pair");
    const int chA = channelPlaying("Click");
    const int chB = channelPlaying("Door");
    ASSERT_NE(chA, chB);

    const int c = SoundLibrary::play("Tune", "Pair");
    ASSERT_GE(c, 0);
    EXPECT_EQ(channelPlaying("Tune"), chA);
    // The channel is busy again, yet the old handle reports false. A handle stands for one call to
    // play(), not for the channel it used.
    EXPECT_FALSE(SoundLibrary::isPlaying(a));
    EXPECT_TRUE(SoundLibrary::isPlaying(b));
    EXPECT_TRUE(SoundLibrary::isPlaying(c));

    SoundLibrary::stop(a); // a stale handle must not stop what took its channel
    EXPECT_TRUE(SoundLibrary::isPlaying(c));

    // A channel whose sound has ended is free again, whatever its age.
    log->playing.erase(chB);
    // Erasing the log entry makes chB look finished to the library. Click can be looked up by name
    // again because its first play was pushed out by Tune.
    SoundLibrary::play("Click", "Pair");
    EXPECT_EQ(channelPlaying("Click"), chB);
    EXPECT_TRUE(SoundLibrary::isPlaying(c));
}

TEST_F(SoundLibraryTest, StopGroupAndStopAll) {
    const int music = SoundLibrary::play("Tune", "Music", 1.0, true);
    const int fx = SoundLibrary::play("Click", "Sound");
    SoundLibrary::stopGroup("Sound");
    EXPECT_FALSE(SoundLibrary::isPlaying(fx));
    EXPECT_TRUE(SoundLibrary::isPlaying(music));
    SoundLibrary::stopAll();
    EXPECT_TRUE(log->playing.empty());
    EXPECT_FALSE(SoundLibrary::isPlaying(music));
}

TEST_F(SoundLibraryTest, FailuresReturnMinusOneAndPlayNothing) {
    EXPECT_EQ(SoundLibrary::play("Missing", "Sound"), -1);
    EXPECT_EQ(SoundLibrary::play("Click", "NoSuchGroup"), -1);
    EXPECT_TRUE(log->playing.empty());

    // Bytes that are present but refused by the mixer must not leave the name registered, so
    // hasSound is checked as well as the result.
    EXPECT_FALSE(SoundLibrary::registerSound("Bad", std::vector<std::uint8_t>{0xFF, 0}));
    EXPECT_FALSE(SoundLibrary::hasSound("Bad"));
    EXPECT_FALSE(SoundLibrary::registerSound("Empty", std::vector<std::uint8_t>{}));
    EXPECT_FALSE(SoundLibrary::registerSound("", clip));
    EXPECT_FALSE(SoundLibrary::defineGroup("Zero", 0));
    // -1 is what a failed play() returns, so callers may pass that result straight on without
    // testing it.
    EXPECT_FALSE(SoundLibrary::isPlaying(-1));
    SoundLibrary::stop(12345); // unknown handle: nothing happens
}

TEST_F(SoundLibraryTest, RegisteringTheSameClipAgainKeepsItPlaying) {
    const int h = SoundLibrary::play("Click", "Sound");
    // SetUp has already loaded three clips, so the checks below compare against this count instead
    // of fixed totals.
    const int loads = log->loads;
    EXPECT_TRUE(SoundLibrary::registerSound("Click", clip));
    EXPECT_EQ(log->loads, loads);
    EXPECT_TRUE(SoundLibrary::isPlaying(h));

    EXPECT_TRUE(SoundLibrary::registerSound("Click", std::vector<std::uint8_t>{9, 9}));
    EXPECT_EQ(log->loads, loads + 1) << "different bytes under the same name replace the sound";

    // A clip in read-only data, registered by every room build: once decoded, never again.
    static const std::vector<std::uint8_t> fixed = clip;
    // The name holds {9, 9} at this point, so the first static registration has to load (loads +
    // 2). The second passes the same pointer and size and adds nothing.
    EXPECT_TRUE(SoundLibrary::registerStaticSound("Click", fixed.data(), fixed.size()));
    EXPECT_TRUE(SoundLibrary::registerStaticSound("Click", fixed.data(), fixed.size()));
    EXPECT_EQ(log->loads, loads + 2);
    EXPECT_TRUE(SoundLibrary::registerSound("Click", std::vector<std::uint8_t>{9, 9}));
    EXPECT_EQ(log->loads, loads + 3) << "other bytes still replace a static clip";
}

TEST_F(SoundLibraryTest, WithoutAMixerVolumesStillCountButNothingPlays) {
    // Removes the mixer after setup. Names and volumes are still kept by the library itself,
    // play() reports -1, and mute() and stopAll() must cope with having nothing to act on.
    SoundLibrary::useBackend(nullptr);
    EXPECT_FALSE(SoundLibrary::isActive());
    EXPECT_TRUE(SoundLibrary::registerSound("Click", clip));
    EXPECT_TRUE(SoundLibrary::hasSound("Click"));
    SoundLibrary::setGroupVolume("Sound", 0.0);
    EXPECT_DOUBLE_EQ(SoundLibrary::groupVolume("Sound"), 0.0);
    EXPECT_EQ(SoundLibrary::play("Click", "Sound"), -1);
    SoundLibrary::mute();
    SoundLibrary::stopAll();
}

// A short 16-bit mono sine as a WAV file.
std::vector<std::uint8_t> makeWav(double seconds = 0.2) {
    // Two bytes per sample: the default 0.2 seconds gives 4410 samples and 8820 data bytes.
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds),
                        dataBytes = samples * 2;
    std::vector<std::uint8_t> w;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order:
    // 16 becomes 10 00 00 00 in hex.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        w.push_back(v & 0xFF);
        w.push_back(v >> 8);
    };
    // Copies exactly four characters and no terminator, which is why "fmt " needs its trailing
    // space.
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is uncompressed PCM, and the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three must agree
    // with 16-bit mono.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // Negative samples pass through int16_t first, because converting a negative double directly
    // to an unsigned type is undefined. -8000 is stored as 0xE0C0.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    return w;
}

TEST(SoundLibrarySdlTest, DummyDriverPlaysARealWav) {
    SoundLibrary::shutdown();
    ASSERT_TRUE(SoundLibrary::init()) << "the dummy driver should always open";
    EXPECT_TRUE(SoundLibrary::registerSound("Beep", makeWav()));
    // 64 equal bytes carry no WAV header, so the real decoder has to refuse them.
    EXPECT_FALSE(SoundLibrary::registerSound("Noise", std::vector<std::uint8_t>(64, 0x5A)));
    const int h = SoundLibrary::play("Beep", "Sound", 0.5);
    EXPECT_GE(h, 0);
    EXPECT_TRUE(SoundLibrary::isPlaying(h));
    // Looped so that it cannot end by itself; isPlaying turning false below is then the work of
    // stopAll().
    const int loop = SoundLibrary::play("Beep", "Music", 1.0, true);
    EXPECT_GE(loop, 0);
    SoundLibrary::mute();
    SoundLibrary::stopAll();
    EXPECT_FALSE(SoundLibrary::isPlaying(loop));

    // A long tune is streamed as it plays; it loops, stops, and gives way to a short sound on its channel.
    EXPECT_TRUE(SoundLibrary::registerSound("Tune", makeWav(20)));
    // The mute from above is still in force, since stopAll() stops sounds but is not asked to lift
    // it.
    SoundLibrary::unmute();
    const int tune = SoundLibrary::play("Tune", "Music", 0.5, true);
    EXPECT_GE(tune, 0);
    EXPECT_TRUE(SoundLibrary::isPlaying(tune));
    SoundLibrary::stopAll();
    EXPECT_FALSE(SoundLibrary::isPlaying(tune));
    // Starts the tune again after a stop and leaves it looping, so the shutdown below happens with
    // a stream still in use.
    EXPECT_GE(SoundLibrary::play("Tune", "Music", 0.5, true), 0);
    SoundLibrary::shutdown();
}

} // namespace
