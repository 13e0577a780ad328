/*
 * Checks the sound generator at both ends: the finished waves built into the game, and the recipe
 * parser and renderer that work on text. A recipe goes through parseRecipe() to render(), which
 * yields samples as doubles, and then through toPcm16() to analyse(), which reports peak, clipping
 * and step sizes. The tests measure the samples instead of comparing them with stored audio, so a
 * changed waveform passes as long as length, level and loop seam hold.
 */
#include "sounds/BuiltinSounds.h"

#include "../../tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace velmora::soundgen;

namespace {

// Puts four little-endian bytes together: 44 AC 00 00 in hex gives 0xAC44 = 44100. The last byte
// is made unsigned before the shift, since a set top bit would otherwise land in the sign of an
// int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Largest magnitude on either side of zero, and 0 for an empty list.
double peakOf(const std::vector<double>& v) {
    double p = 0.0;
    for (double x : v)
        p = std::max(p, std::abs(x));
    return p;
}

} // namespace

TEST(Soundgen, BuiltinSoundsArePcmWavesAndUnknownIdsAreEmpty) {
    auto click = velmora::builtinSound("Menu_ButtonClick");
    // The header takes 44 bytes, so a larger size means that there is sound data and that the
    // fixed offsets below can be read.
    ASSERT_GT(click.size(), 44u);
    EXPECT_EQ(std::memcmp(click.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(click.data() + 8, "WAVE", 4), 0);
    // The RIFF size field leaves out the tag and the field itself, 8 bytes together.
    EXPECT_EQ(le32(click.data() + 4), click.size() - 8);
    EXPECT_EQ(le16(click.data() + 20), 1);  // PCM
    EXPECT_EQ(le16(click.data() + 22), 1);  // mono
    EXPECT_EQ(le16(click.data() + 34), 16); // bits
    std::uint32_t rate = le32(click.data() + 24);
    // The data size is divided by 2 bytes for a mono 16-bit sample and then by the rate: 4410
    // bytes at 44100 Hz would be 0.05 seconds.
    double seconds = le32(click.data() + 40) / 2.0 / rate;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 0.08);

    EXPECT_TRUE(velmora::builtinSound("Menu_NoSuchSound").empty());
    EXPECT_TRUE(velmora::builtinSound("").empty());

    auto ids = velmora::builtinSoundIds();
    for (const char* id :
         {"Common_ItemSelect", "Common_DiamondPickup", "Common_PickUpItem", "Common_PickUpItem2",
          "Common_LevelComplete", "Menu_ButtonClick", "Menu_VaultOpen", "Music_Background"}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        EXPECT_FALSE(velmora::builtinSound(id).empty()) << id;
    }
}

TEST(Soundgen, RecipeErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // Lines count from 1 and blank ones count too. Faults in a single setting or note carry their
    // own line, while those of a whole block, such as a missing end or length, carry the line that
    // opens it.
    const Case cases[] = {
        {"kind effect\nvolume 3\n", 2, "unknown setting \"volume\""},
        {"kind effect\nvoice a\n  pitch 440\n  env decay 0 nine\nend\n", 4, "expected a number"},
        {"kind effect\n\nvoice a\n  pitch 440\n  env adsr 1ms 1ms 0.5 1ms\nend\n", 3, "needs a length"},
        {"kind effect\nvoice a\n  pitch 440\n  env decay 0 10ms\n", 2, "not closed"},
        {"kind effect\nvoice a\n  wave organ\nend\n", 3, "unknown wave"},
        {"kind effect\nvoice a\n  pitch H4\nend\n", 3, "bad note name"},
        {"kind music\ntempo 60\nbars 1\ninstrument i\n  env decay 0 1s\nend\npart i\n  A4:1 X:1\nend\n", 8,
         "bad note name"},
        {"kind music\ntempo 60\nbars 1\ninstrument i\n  env decay 0 1s\nend\npart i\n  A4:3\nend\n", 7,
         "does not divide"},
        {"kind effect\ntempo 60\npart ghost\n  A4:1\nend\n", 3, "unknown instrument"},
        {"kind effect\necho 10ms 1.5 0.2\n", 2, "feedback"},
        {"kind effect\nvoice a\n  pitch 440\n  env decay 0 1e9\nend\n", 4, "at most"},
        {"kind effect\ntempo 60\ninstrument i\n  env decay 0 1s\nend\npart i\n  A4:1e6\nend\n", 6,
         "longer than"},
    };
    for (const auto& c : cases) {
        try {
            parseRecipe(c.text, "bad.sound", "bad");
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.sound:" + std::to_string(c.line) + ": "),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Soundgen, EffectIsNormalisedToItsPeakAndKeepsItsLength) {
    Recipe r =
        parseRecipe("kind effect\nlength 120ms\n"
                    "voice a\n  wave square\n  pitch 880 to 220 over 50ms\n  env decay 1ms 20ms\n"
                    "  filter lowpass 3000 q 2\n  gain 4\nend\n"
                    "voice b\n  wave pink\n  env adsr 5ms 5ms 0.5 10ms\n  length 30ms\n  at 40ms\nend\n",
                    "fx.sound", "fx");
    auto samples = render(r);
    // 0.12 s at 44100 Hz is 5292 samples; the added 0.5 makes the cast round instead of cutting
    // off. Voice b ends at 40 + 30 = 70 ms, so the set length decides.
    EXPECT_EQ(samples.size(), std::size_t(0.12 * 44100 + 0.5));
    // -6 dB is a peak of about 0.501, reached in spite of the voice's gain of 4.
    EXPECT_NEAR(20.0 * std::log10(peakOf(samples)), -6.0, 0.01);
    EXPECT_NEAR(samples.back(), 0.0, 1e-9); // cut with a fade, not a step

    auto stats = analyse(toPcm16(samples), r.rate);
    EXPECT_EQ(stats.clipped, 0u);
    // The tolerance is wider than above because the samples have been rounded to 16 bits.
    EXPECT_NEAR(stats.peakDb, -6.0, 0.05);
}

TEST(Soundgen, MusicLoopHasExactLengthAndItsTailsWrapToTheStart) {
    // A chord held to the very end of the loop: its release must sound at the start, with no jump at the
    // seam.
    Recipe r =
        parseRecipe("kind music\nrate 22050\ntempo 120\nmeter 4\nbars 2\n"
                    "instrument pad\n  wave saw\n  env adsr 100ms 0 1 400ms\n  filter lowpass 1200\nend\n"
                    "part pad\n  r:4 A3+E4:4\nend\n",
                    "loop.sound", "loop");
    // The rest fills beats 0 to 4 and the chord beats 4 to 8, so its 400 ms release lies wholly
    // past the end and has to be added at the start.
    auto samples = render(r);
    ASSERT_EQ(samples.size(), 4u * 22050u); // 8 beats at 120 bpm
    EXPECT_NEAR(20.0 * std::log10(peakOf(samples)), -12.0, 0.01);

    auto rmsOf = [&](std::size_t from, std::size_t to) {
        double s = 0.0;
        for (std::size_t i = from; i < to; ++i)
            s += samples[i] * samples[i];
        return std::sqrt(s / double(to - from));
    };
    double tail = rmsOf(0, 2205);            // first 100 ms: the wrapped release
    // The release is over after 0.4 s, and this window runs from 1 s to 2 s, where the chord
    // begins.
    double silent = rmsOf(22050, 2 * 22050); // beat 2 to 4: nothing sounds
    // The small constant keeps the check meaningful when the silent part is exactly zero.
    EXPECT_GT(tail, 20.0 * silent + 1e-3);

    auto stats = analyse(toPcm16(samples), r.rate);
    // The step from the last sample to the first may not exceed the largest step inside the loop,
    // or the repeat would click.
    EXPECT_LE(stats.seamStep, stats.maxStep);
}
