#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace velmora::test {

// A scratch path of this test alone: CTest runs tests in parallel processes, and other builds
// may run the same tests at the same time.
inline std::string uniqueTempPath(const std::string& stem) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "test";
    return ::testing::TempDir() + stem + "_" + name + "_" + std::to_string(::getpid());
}

// An empty storage directory for the game while it lives: XDG_DATA_HOME points at it.
class ScopedStorageDirectory {
public:
    explicit ScopedStorageDirectory(const std::string& stem) : _path(uniqueTempPath(stem)) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        if (const char* old = std::getenv("XDG_DATA_HOME")) _old = old;
        setenv("XDG_DATA_HOME", _path.c_str(), 1);
    }
    ~ScopedStorageDirectory() {
        if (_old) setenv("XDG_DATA_HOME", _old->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(_path);
    }
    ScopedStorageDirectory(const ScopedStorageDirectory&) = delete;
    ScopedStorageDirectory& operator=(const ScopedStorageDirectory&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
    std::optional<std::string> _old;
};

} // namespace velmora::test
