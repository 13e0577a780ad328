#pragma once
#include "runtime/LocalStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace velmora::test {

// A scratch path of this test alone: CTest runs tests in parallel processes, and other builds
// may run the same tests at the same time. Outside a test (a suite's set-up) the suite names it.
inline std::string uniqueTempPath(const std::string& stem) {
    const auto& unit = *::testing::UnitTest::GetInstance();
    std::string name = "test";
    if (const auto* info = unit.current_test_info())
        name = std::string(info->test_suite_name()) + "_" + info->name();
    else if (const auto* suite = unit.current_test_suite())
        name = suite->name();
    return ::testing::TempDir() + stem + "_" + name + "_" + std::to_string(::getpid());
}

// A fresh, empty folder at uniqueTempPath(stem), removed with the object.
class ScratchDirectory {
  public:
    explicit ScratchDirectory(const std::string& stem) : _path(uniqueTempPath(stem)) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return _path; }
    std::string at(const std::string& relative) const { return _path + "/" + relative; }

  private:
    std::string _path;
};

// An empty storage directory for the game while it lives: XDG_DATA_HOME points at it.
class ScopedStorageDirectory {
  public:
    // The game's shared store lives in the storage folder: one opened in an earlier folder is closed, so
    // it opens again in this one, and it is closed before this folder goes.
    explicit ScopedStorageDirectory(const std::string& stem) : _directory(stem) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) _old = old;
        setenv("XDG_DATA_HOME", path().c_str(), 1);
        rt::LocalStore::closeShared();
    }
    ~ScopedStorageDirectory() {
        rt::LocalStore::closeShared();
        if (_old)
            setenv("XDG_DATA_HOME", _old->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    ScopedStorageDirectory(const ScopedStorageDirectory&) = delete;
    ScopedStorageDirectory& operator=(const ScopedStorageDirectory&) = delete;
    const std::string& path() const { return _directory.path(); }
    std::string at(const std::string& relative) const { return _directory.at(relative); }

  private:
    ScratchDirectory _directory;
    std::optional<std::string> _old;
};

} // namespace velmora::test
