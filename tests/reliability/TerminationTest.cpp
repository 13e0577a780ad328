// The headless game asked to stop by a signal ends promptly, cleanly, with its store closed.
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Waits for the child up to `seconds`; its exit status, or -1 when it was still running (then killed).
int waitFor(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(TerminationTest, SigtermAndSigintEndTheHeadlessGameWithTheStoreClosed) {
    ASSERT_TRUE(fs::exists("velm_escape")) << "run from the build folder";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        const ScratchDirectory scratch("velm_term_" + std::to_string(sig));
        const std::string& data = scratch.path();
        const fs::path db = fs::path(data) / "velm_escape" / "save.db";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl("./velm_escape", "velm_escape", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        // Started once its store is open; then a few frames more.
        for (int k = 0; k < 600 && !fs::exists(db); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::kill(pid, sig);
        EXPECT_EQ(waitFor(pid, 10), 0);
        EXPECT_TRUE(fs::exists(db));
        EXPECT_FALSE(fs::exists(db.string() + "-wal"))
            << "the last connection closed checkpoints and removes it";
    }
}

} // namespace
} // namespace velmora::test
