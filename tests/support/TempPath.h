#pragma once
#include <gtest/gtest.h>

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

} // namespace velmora::test
