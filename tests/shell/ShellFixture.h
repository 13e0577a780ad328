#pragma once
#include "runtime/LocalStore.h"
#include "save/Save.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora::test {

// A save record on a database of its own, fresh for each test.
class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir.emplace("velm_shell");
        ASSERT_TRUE(store.open(dbPath()));
        Save::useStore(&store);
        Save::reset();
    }
    void TearDown() override {
        Save::useStore(nullptr);
        Save::reset();
        store.close();
        _dir.reset();
    }
    std::string dbPath() const { return _dir->at("save.db"); }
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
    std::optional<ScratchDirectory> _dir;
};

} // namespace velmora::test
