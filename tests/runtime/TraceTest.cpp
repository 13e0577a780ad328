/*
 * Checks the trace log through captures that collect its lines: how parts are joined into one
 * line, how the threshold drops lines before their text is built, and which of several captures
 * receives a line. The threshold is shared static state, so the fixture sets it back to Debug
 * after each test. Once no capture is alive, a line is expected on stderr instead.
 */
#include "runtime/Trace.h"
#include "runtime/TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velmora::rt;

namespace {

class TraceTest : public ::testing::Test {
  protected:
    void TearDown() override { Trace::setThreshold(Trace::Level::Debug); }
};

// Counts how often its text is asked for, to show a dropped line builds nothing.
struct Costly {
    int* asked;
    // The count goes through a pointer, so copies of the struct made on the way into Trace still
    // report to the same caller variable.
    operator std::string_view() const {
        ++*asked;
        return "costly";
    }
};

TEST_F(TraceTest, PartsMakeOneLineWithItsLevelAndChannel) {
    TraceCapture traces;
    Trace::warning("store", "write of ", std::string("save"), '/', 7, " failed: ", 2u, " of ", long(3));
    Trace::info("room", "");
    ASSERT_EQ(traces.lines().size(), 2u);
    EXPECT_EQ(traces.lines()[0].level, Trace::Level::Warning);
    EXPECT_EQ(traces.lines()[0].channel, "store");
    EXPECT_EQ(traces.lines()[0].message, "write of save/7 failed: 2 of 3");
    EXPECT_EQ(traces.text(), "[store] warning: write of save/7 failed: 2 of 3\n[room] info: \n");
    EXPECT_EQ(traces.messages(), "write of save/7 failed: 2 of 3\n\n");
    // The message holds "of" twice and the count is 1, so count() gives the number of matching
    // lines, not of matches.
    EXPECT_EQ(traces.count("of"), 1u);
    EXPECT_FALSE(traces.contains("store")) << "the channel is not part of the message";
}

TEST_F(TraceTest, LinesBelowTheThresholdAreDroppedUnbuilt) {
    int asked = 0;
    TraceCapture traces;
    Trace::setThreshold(Trace::Level::Warning);
    EXPECT_FALSE(Trace::enabled(Trace::Level::Info));
    Trace::debug("sound", Costly{&asked});
    Trace::info("sound", Costly{&asked});
    EXPECT_EQ(asked, 0);
    Trace::warning("sound", Costly{&asked});
    Trace::error("sound", Costly{&asked});
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(traces.lines().size(), 2u);
    EXPECT_EQ(traces.lines()[1].level, Trace::Level::Error);
}

TEST_F(TraceTest, TheInnermostCaptureTakesTheLinesAndStderrGetsNone) {
    testing::internal::CaptureStderr();
    {
        TraceCapture outer;
        auto inner = std::make_unique<TraceCapture>();
        Trace::info("menu", "one");
        auto later = std::make_unique<TraceCapture>();
        inner.reset(); // ended out of order: the later one still listens, and the outer after it
        Trace::info("menu", "two");
        later.reset();
        Trace::info("menu", "three");
        EXPECT_EQ(outer.messages(), "three\n");
    }
    // No capture is left here. The exact comparison below also shows that none of the three
    // captured lines reached stderr.
    Trace::error("save", "Loading save file failed!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[save] error: Loading save file failed!\n");
}

} // namespace
