// Two copies of the game on one storage folder: the second leaves at once and touches nothing.
#include "runtime/LocalStore.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Returns the child's process id, or -1 when the fork fails. The caller has to end and reap the
// child.
pid_t startGame(const std::string& data, const std::string& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // The redirected error stream survives execl, so the game's own messages end up in the
        // log.
        if (std::FILE* out = std::fopen(log.c_str(), "w")) ::dup2(::fileno(out), STDERR_FILENO);
        ::execl("./velm_escape", "velm_escape", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The child's exit status within `seconds`, or -1 when it still runs.
int exitWithin(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // The status is asked for before the time is checked, so 0 seconds still makes one query. A
    // child ended by a signal gives 128 plus its number, for example 143 for SIGTERM (15). Unlike
    // a timeout that kills, this leaves the child running.
    do {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

// A file that cannot be opened reads as an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TwoCopiesTest, ASecondCopyOnTheSameStoreLeavesWithoutTouchingIt) {
    ASSERT_TRUE(fs::exists("velm_escape")) << "run from the build folder";
    const ScratchDirectory scratch("velm_two");
    const fs::path folder = fs::path(scratch.path()) / "velm_escape";
    const fs::path db = folder / "save.db";
    const pid_t first = startGame(scratch.path(), scratch.at("first.log"));
    ASSERT_GT(first, 0);
    // Waits up to 600 * 50 ms = 30 seconds for the database to appear.
    for (int k = 0; k < 600 && !fs::exists(db); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Gives the first copy time to finish its start-up writes, which would otherwise look like
    // changes made by the second.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Keeps the write time beside the contents, so rewriting a file with the same bytes is noticed
    // too. A file added or removed changes the keys.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> before;
    for (const auto& e : fs::directory_iterator(folder))
        before[e.path().filename().string()] = {contents(e.path()), fs::last_write_time(e.path())};
    const pid_t second = startGame(scratch.path(), scratch.at("second.log"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(exitWithin(second, 20), 1);
    EXPECT_NE(contents(scratch.at("second.log")).find("Another copy of the game is using"), std::string::npos)
        << contents(scratch.at("second.log"));
    std::map<std::string, std::pair<std::string, fs::file_time_type>> after;
    for (const auto& e : fs::directory_iterator(folder))
        after[e.path().filename().string()] = {contents(e.path()), fs::last_write_time(e.path())};
    EXPECT_TRUE(before == after) << "the second copy changed the storage folder";

    // Zero seconds only asks whether the first copy is still running.
    EXPECT_EQ(exitWithin(first, 0), -1) << "the first copy plays on";
    ::kill(first, SIGTERM);
    // The status must be 0, a regular exit, and not the 143 of a process that the signal ended.
    EXPECT_EQ(exitWithin(first, 10), 0);
    // With the first copy gone, the store is free again.
    rt::LocalStore::closeShared();
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer only
    // tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    // Takes the lock in the test process itself, which needs the first copy to have let go of it.
    EXPECT_TRUE(rt::LocalStore::lockShared());
    rt::LocalStore::closeShared();
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace velmora::test
