// The game killed right after a tap in a room keeps that tap: started again, its continued room
// shows the same state.
#include "Main.h"
#include "documents/Menu/CoverScreen.h"
#include "documents/Menu/LevelButtonView.h"
#include "documents/Menu/LevelSelectScreen.h"
#include "documents/Menu/LoadSaveScreen.h"
#include "escapes/Room.h"
#include "menu/Menu.h"
#include "runtime/App.h"
#include "runtime/LocalStore.h"
#include "runtime/sdl/SdlPlatform.h"
#include "save/Save.h"
#include "support/ReplayHarness.h"
#include "support/TempPath.h"
#include "view/level/LevelSelect.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Ends the child's report. It is sent as a line of its own, and the reader stops there without
// storing it.
constexpr const char* END = "#end";

// Two digits per byte, high half first, so 10 becomes "0a". The pipe carries text split at
// newlines, and a raw byte of 10 would cut a replay in two.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The last child lies on top of the others. The result is null while the layer is empty, which the
// callers' dynamic_cast passes on as null.
rt::DisplayObject* topMenuView(Menu& menu) {
    auto& layer = *menu.viewMenu();
    return layer.numChildren() ? layer.getChildAt(layer.numChildren() - 1) : nullptr;
}

// Depth-first search that returns the first button whose text is exactly the number, so "1" does
// not match "10". A null object is accepted and gives null, because both casts then fail; the
// level select step relies on this while another view is on top.
LevelButtonView* levelButton(rt::DisplayObject* o, const std::string& number) {
    if (auto* b = dynamic_cast<LevelButtonView*>(o); b && b->number && b->number->text() == number) return b;
    if (auto* s = dynamic_cast<rt::Sprite*>(o))
        for (const auto& child : s->children())
            if (auto* b = levelButton(child.get(), number)) return b;
    return nullptr;
}

// A press and release at the centre of the object or of its hit area, through the hit test as the
// pointer does it.
void clickOn(const rt::DisplayObject& o) {
    rt::Rect b = (o.hitArea() ? *o.hitArea() : o).getBounds(nullptr);
    auto& app = rt::App::instance();
    app.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    app.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
}

// One step of a scripted player: waits until `ready` has held for `settleMs`, then acts once.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
    // Counted on the game's frame clock. A single frame in which ready() is false starts the wait
    // again.
    double settleMs = 300;
};

// The game from its start-up in a forked child, on the SDL offscreen driver with its own frame loop
// and clock; the script's lines reach the parent through a pipe. After the last step the child
// quits when `quitAtEnd`, else it keeps running until it is killed.
class GameProcess {
  public:
    // Stays -1 when the pipe or the fork fails, so a test must check it before it sends a signal.
    pid_t pid = -1;

    GameProcess(
        const std::string& storage, bool quitAtEnd,
        const std::function<std::vector<Step>(Menu*&, std::function<void(const std::string&)>)>& script) {
        int fds[2];
        if (pipe(fds) != 0) return;
        // Output still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // _exit keeps the child from returning into the test runner and from running the exit
            // handlers copied from the parent.
            _exit(runChild(fds[1], storage, quitAtEnd, script));
        }
        // The parent must give up its copy of the write end, or read() would not report end of
        // file when the child dies.
        close(fds[1]);
        _fd = fds[0];
    }
    ~GameProcess() {
        // Once the child has been reaped its number may belong to another process, so it must not
        // be signalled again.
        if (pid > 0 && !_reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (_fd >= 0) close(_fd);
    }

    // The lines written up to the end mark; false on a timeout or when the child stops first.
    bool readUntilEnd(std::vector<std::string>& lines,
                      std::chrono::seconds timeout = std::chrono::seconds(120)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string pending;
        while (std::chrono::steady_clock::now() < deadline) {
            // Waiting in slices of 200 ms lets the loop look at the deadline even when the child
            // stays silent.
            pollfd p{_fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[4096];
            ssize_t n = read(_fd, buf, sizeof buf);
            // Zero means that the child's end is closed: it stopped before it sent the end mark.
            if (n <= 0) return false;
            pending.append(buf, static_cast<std::size_t>(n));
            // One read may hold several lines or stop inside one. From "ab\ncd" this takes "ab"
            // and keeps "cd" for the next read to complete.
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                if (line == END) return true;
                lines.push_back(line);
            }
        }
        return false;
    }
    // Blocks without a limit, so call it only after killing the child or when the child quits by
    // itself. It also tells the destructor that nothing is left to reap.
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        _reaped = true;
        return status;
    }

  private:
    int _fd = -1;
    bool _reaped = false;

    // The child's whole life; the result becomes its exit status: 0 after a normal quit, 2 without
    // a window, 3 after an exception. The script is asked for its steps before the menu exists,
    // which is why it receives the pointer by reference and its steps read it later.
    static int runChild(
        int fd, const std::string& storage, bool quitAtEnd,
        const std::function<std::vector<Step>(Menu*&, std::function<void(const std::string&)>)>& script) {
        auto write = [fd](const std::string& line) {
            std::string s = line + "\n";
            // A pipe may accept only part of the data, so the rest is offered again until all of
            // it is written.
            for (std::size_t done = 0; done < s.size();) {
                ssize_t n = ::write(fd, s.data() + done, s.size() - done);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        };
        try {
            // These are set in the child only, and before init(), because SDL chooses its video
            // and audio drivers from the environment at that point.
            setenv("XDG_DATA_HOME", storage.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The fork copied the parent's App instance along with whatever earlier tests left in
            // it.
            rt::App::instance().reset();
            rt::SdlPlatform platform;
            if (!platform.init("Velm Escape", 1136, 720)) {
                write("no window");
                return 2;
            }
            auto game = Main::start(rt::App::instance().stage());
            Menu* menu = nullptr;
            auto steps = script(menu, write);
            std::size_t next = 0;
            double readySince = -1;
            // Runs at most one step per frame. With settleMs 300, a step first ready at 1000 ms
            // acts on the first frame at or after 1300 ms, and the next step starts its own wait
            // from nothing.
            rt::App::instance().onEnterFrame([&](double time, double) {
                if (!menu) menu = game->menu();
                if (next >= steps.size()) return;
                const double now = time * 1000;
                // The menu is tested first because the steps dereference it in ready().
                if (!menu || !steps[next].ready()) {
                    readySince = -1;
                    return;
                }
                if (readySince < 0) readySince = now;
                if (now - readySince < steps[next].settleMs) return;
                steps[next].act();
                readySince = -1;
                if (++next == steps.size()) {
                    // Sent after the last step has written its lines, so a parent that sees the
                    // mark has the full report.
                    write(END);
                    if (quitAtEnd) platform.quit();
                }
            });
            platform.runMainLoop();
        } catch (const std::exception& e) {
            write(std::string("error: ") + e.what());
            return 3;
        }
        // No destructors of a half-torn-down game: the parent only reads the pipe and the store.
        return 0;
    }
};

// Cover, Play, the level 1 button: the steps up to the level's start or its continue-or-reset dialog.
std::vector<Step> toLevelOne(Menu*& menu) {
    // Each act() dereferences its casts without a check. That holds because the matching ready()
    // has just found the same view in the same frame.
    return {
        {[&menu] {
             auto* cover = dynamic_cast<CoverScreen*>(topMenuView(*menu));
             return cover && cover->alpha() == 1;
         },
         [&menu] { clickOn(*dynamic_cast<CoverScreen&>(*topMenuView(*menu)).playButton); }},
        {[&menu] {
             return levelButton(dynamic_cast<LevelSelectScreen*>(topMenuView(*menu)), "1") != nullptr;
         },
         [&menu] { clickOn(*levelButton(topMenuView(*menu), "1")); }, 1000},
    };
}

// The room of level 1 is up: the black quad has faded out.
bool roomShowing(Menu& menu) {
    auto& room = LevelSelect::currentRoom();
    return room && room->roomNumber() == 1 && room->stage() && menu.viewOverlay()->numChildren() == 0;
}

// A newline at the very end adds no empty line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The first run reports the record count before and after the tap, then the replay and the digest,
// and is killed. The second run continues the room and reports only replay and digest, so its
// lines are compared with the first report from index 2 on.
TEST(KillTest, ATapInLevelOneSurvivesASigkillAndContinuesToTheSameState) {
    const velmora::test::ScratchDirectory scratch("kill_test_storage");
    const std::string& storage = scratch.path();

    std::vector<std::string> before;
    {
        GameProcess game(storage, false, [](Menu*& menu, std::function<void(const std::string&)> write) {
            auto steps = toLevelOne(menu);
            steps.push_back({[&menu] { return roomShowing(*menu); },
                             [write] {
                                 auto& room = *LevelSelect::currentRoom();
                                 write("records " + std::to_string(room.replay().size()));
                                 clickOn(*ReplayHarness::find(room, "Room1Main.bag"));
                                 write("records " + std::to_string(room.replay().size()));
                                 // Taken in the same frame as the tap. The parent kills the game
                                 // as soon as it has read the report, so the tap must reach the
                                 // store without waiting for a regular exit.
                                 write("replay " + hex(room.replay()));
                                 for (const auto& line : lines(ReplayHarness::digest(room)))
                                     write(line);
                             },
                             1500});
            return steps;
        });
        ASSERT_GT(game.pid, 0);
        const bool ended = game.readUntilEnd(before);
        // The child is killed and reaped before any assertion can leave the block.
        kill(game.pid, SIGKILL);
        const int status = game.wait();
        ASSERT_TRUE(ended);
        // A child that had crashed or quit by itself before the signal would show another status
        // here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "killed while running, status " << status;
    }
    ASSERT_GE(before.size(), 3u);
    EXPECT_NE(before[0], before[1]) << "the tap added to the room's replay";
    const std::string storedReplay = before[2];

    {
        // Opened only after the first game has been reaped, and closed before the second one
        // starts on the same storage.
        rt::LocalStore store;
        ASSERT_TRUE(store.open((fs::path(storage) / "velm_escape" / "save.db").string()));
        auto bytes = store.getBytes(Save::roomStoreName(1), Save::REPLAY_FIELD);
        ASSERT_TRUE(bytes) << "the replay reached the database before the kill";
        EXPECT_EQ("replay " + hex(*bytes), storedReplay);
        store.close();
    }

    std::vector<std::string> after;
    {
        GameProcess game(storage, true, [](Menu*& menu, std::function<void(const std::string&)> write) {
            auto steps = toLevelOne(menu);
            // The stored replay makes the level button lead to the continue-or-reset dialog, and
            // loadButton continues.
            steps.push_back(
                {[&menu] { return dynamic_cast<LoadSaveScreen*>(topMenuView(*menu)) != nullptr; },
                 [&menu] { clickOn(*dynamic_cast<LoadSaveScreen&>(*topMenuView(*menu)).loadButton); }});
            steps.push_back({[&menu] { return roomShowing(*menu); },
                             [write] {
                                 auto& room = *LevelSelect::currentRoom();
                                 write("replay " + hex(room.replay()));
                                 for (const auto& line : lines(ReplayHarness::digest(room)))
                                     write(line);
                             },
                             1500});
            return steps;
        });
        ASSERT_GT(game.pid, 0);
        const bool ended = game.readUntilEnd(after);
        const int status = game.wait();
        ASSERT_TRUE(ended) << ::testing::PrintToString(after);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<std::string> expected(before.begin() + 2, before.end());
    EXPECT_EQ(after, expected) << "the continued room differs from the one killed";
}

} // namespace
} // namespace velmora::test
