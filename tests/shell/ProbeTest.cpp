// The game's switch for the whole-process benchmarks, run as they run it: the game itself, in a process.
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

TEST(ProbeTest, TheCoverProbeTellsTheFirstCoverFrameAndLeaves) {
    if (!std::filesystem::exists("velm_escape")) GTEST_SKIP() << "the game is not built beside the tests";
    velmora::test::ScratchDirectory data("velmora_probe");
    // Home and data directories point into the scratch directory, so the run starts without a
    // player's save and leaves none behind. The timeout command ends a hanging game with status
    // 124.
    const std::string command = "env HOME=" + data.path() + " XDG_DATA_HOME=" + data.path() +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VELM_ESCAPE_PROBE=cover"
                                " timeout 120 ./velm_escape 2>/dev/null";
    FILE* game = ::popen(command.c_str(), "r");
    ASSERT_NE(game, nullptr);
    std::string out;
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), game))
        out += chunk.data();
    // pclose() waits for the shell and returns a wait status, so WIFEXITED must hold before the
    // exit code is taken out of it.
    const int status = ::pclose(game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "124: the probe never saw the cover";
    long long ns = 0;
    // sscanf() returns the number of converted values; 1 means the line was found with its number.
    EXPECT_EQ(std::sscanf(out.c_str(), "first cover frame at %lld ns", &ns), 1) << out;
    EXPECT_GT(ns, 0);
}

} // namespace
