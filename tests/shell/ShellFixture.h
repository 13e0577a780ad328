#pragma once
#include "runtime/LocalStore.h"
#include "save/Save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velmora::test {

// A save record on a database of its own, fresh for each test.
class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::temp_directory_path() /
               ("velm_shell_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        ASSERT_TRUE(store.open(dbPath()));
        Save::useStore(&store);
        Save::reset();
    }
    void TearDown() override {
        Save::useStore(nullptr);
        Save::reset();
        store.close();
        std::filesystem::remove_all(_dir);
    }
    std::string dbPath() const { return (_dir / "save.db").string(); }
    // Closes and opens the database again, as a restart does, and reads the record afresh.
    void restart() {
        store.close();
        ASSERT_TRUE(store.open(dbPath()));
        Save::reset();
        Save::load();
    }
    void storeRecord(const std::string& json) { ASSERT_TRUE(store.putText("Zorvanel", "save", json)); }

    rt::LocalStore store;

private:
    std::filesystem::path _dir;
};

} // namespace velmora::test
