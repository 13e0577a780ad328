#pragma once
#include "runtime/App.h"
#include "runtime/Http.h"
#include "runtime/Timers.h"
#include "support/SourceDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {

// catalogue_server.py on 127.0.0.1 at a free port, serving `root`; stopped with the object.
class LoopbackServer {
  public:
    explicit LoopbackServer(const std::string& root) {
        const std::string script = sourceDir() + "/tests/support/catalogue_server.py";
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        _pid = fork();
        if (_pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execlp("python3", "python3", "-u", script.c_str(), root.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1)
            line += c;
        close(fds[0]);
        _port = std::atoi(line.c_str());
        if (_port <= 0) throw std::runtime_error("catalogue server did not start");
    }
    ~LoopbackServer() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

  private:
    pid_t _pid = -1;
    int _port = 0;
};

// Runs real frames until `done` holds or the deadline passes; answers whether it held. The frames go on
// from the frame loop's clock, wherever an earlier test in the process left it, so timers come due.
inline bool runFramesUntil(const std::function<bool()>& done, double seconds = 15) {
    double clock = rt::now();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        clock += 5;
        rt::App::instance().frame(clock);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace velmora::test
