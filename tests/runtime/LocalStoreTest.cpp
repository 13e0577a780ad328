/*
 * Checks a key-value store kept in one SQLite file, where a store name and a field name together
 * address a value. The tests cover persistence across a reopen, recovery from a file that is no
 * database, and the return of disk space after large values go. Each works in its own scratch
 * directory, declared before the store so that the store is destroyed first.
 */
#include "runtime/LocalStore.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

using velmora::rt::LocalStore;
namespace fs = std::filesystem;

TEST(LocalStore, TextAndBytesSurviveReopen) {
    velmora::test::ScratchDirectory dir("velmora-store");
    std::string path = dir.at("save.db");
    {
        // The inner scope destroys this store, so the second one below can only find what reached
        // the disk.
        LocalStore s;
        ASSERT_TRUE(s.open(path));
        EXPECT_TRUE(s.putText("Zorvanel", "save", "{\"a\":1}"));
        // Holds a zero byte and 255, so a value treated as a C string would come back shorter.
        EXPECT_TRUE(s.putBytes("Zorvanel_Room_4", "saveData", {1, 2, 0, 255}));
        // An empty value is still a record: getBytes must later return a present, empty vector,
        // unlike the missing Room_6.
        EXPECT_TRUE(s.putBytes("Zorvanel_Room_5", "saveData", {}));
        // Same store and field as the first write, so it replaces that value.
        EXPECT_TRUE(s.putText("Zorvanel", "save", "{\"a\":2}"));
    }
    LocalStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ("{\"a\":2}", s.getText("Zorvanel", "save").value_or(""));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 0, 255}), s.getBytes("Zorvanel_Room_4", "saveData").value());
    EXPECT_TRUE(s.getBytes("Zorvanel_Room_5", "saveData").has_value());
    EXPECT_FALSE(s.getText("Zorvanel_Room_6", "saveData").has_value());
    EXPECT_TRUE(s.clearStore("Zorvanel_Room_4"));
    EXPECT_FALSE(s.getBytes("Zorvanel_Room_4", "saveData").has_value());
}

TEST(LocalStore, DamagedDatabaseIsMovedAsideNotDeleted) {
    velmora::test::ScratchDirectory dir("velmora-store");
    std::string path = dir.at("save.db");
    {
        std::ofstream f(path, std::ios::binary);
        f << "this is not a database, just some bytes that went wrong";
    }
    LocalStore s;
    // Opening succeeds in spite of the damage, with a usable database at the same path.
    ASSERT_TRUE(s.open(path));
    EXPECT_TRUE(s.putText("Zorvanel", "save", "{}"));
    int kept = 0;
    // The old file is looked for in the same directory by its name prefix; find returning 0 means
    // the name starts with it.
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find("save.db.damaged-") == 0) ++kept;
    EXPECT_EQ(1, kept);
}

// A long replay replaced by a short one gives its space back, also in a store made before this was so.
TEST(LocalStore, SpaceOfAReplacedValueIsGivenBack) {
    // Adds the write-ahead log to the main file, since space merely moved there is not given back.
    // A file that does not exist sets the error code and counts as zero.
    auto size = [](const std::string& path) {
        std::uintmax_t total = 0;
        for (const char* ext : {"", "-wal"}) {
            std::error_code ec;
            const auto n = fs::file_size(path + ext, ec);
            if (!ec) total += n;
        }
        return total;
    };
    const std::vector<std::uint8_t> big(10 * 1024 * 1024, 7);
    for (const bool madeBefore : {false, true}) {
        SCOPED_TRACE(madeBefore ? "a store made without reclaiming" : "a new store");
        velmora::test::ScratchDirectory dir("velmora-store");
        const std::string path = dir.at("save.db");
        if (madeBefore) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            // Writes and deletes a 10 MiB value with plain SQLite. Deleted pages normally stay in
            // the file for reuse, so the file remains large though it holds a single tiny record.
            ASSERT_EQ(sqlite3_exec(
                          db,
                          "PRAGMA journal_mode=WAL; CREATE TABLE records (store TEXT NOT NULL, field TEXT "
                          "NOT NULL, value BLOB, PRIMARY KEY (store, field)); INSERT INTO records "
                          "VALUES ('Zorvanel_Room_3', 'saveData', zeroblob(10485760)); DELETE FROM records;"
                          "INSERT INTO records VALUES ('Zorvanel', 'save', '{}');",
                          nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            // Confirms the starting point: without a file above 10 MiB the size check after
            // opening would prove nothing.
            ASSERT_GT(size(path), big.size());
        }
        LocalStore s;
        ASSERT_TRUE(s.open(path));
        // For the older store, opening alone must already have shrunk the file from over 10 MiB to
        // under 1 MiB.
        EXPECT_LT(size(path), 1024 * 1024u);
        ASSERT_TRUE(s.putBytes("Zorvanel_Room_3", "saveData", big));
        ASSERT_TRUE(s.putBytes("Zorvanel_Room_3", "saveData", {1, 2, 3}));
        // Measured before any close, so neither the file nor its log may wait for that to shrink.
        EXPECT_LT(size(path), 1024 * 1024u) << "while the store is open";
        ASSERT_TRUE(s.putBytes("Zorvanel_Room_4", "saveData", big));
        ASSERT_TRUE(s.clearStore("Zorvanel_Room_4"));
        EXPECT_LT(size(path), 1024 * 1024u);
        // The older store must still hold its record, so a loss yields the empty fallback and
        // fails. The new store never had one, and its fallback equals the expected text.
        EXPECT_EQ(s.getText("Zorvanel", "save").value_or(madeBefore ? "" : "{}"), "{}");
        EXPECT_EQ(s.getBytes("Zorvanel_Room_3", "saveData"), (std::vector<std::uint8_t>{1, 2, 3}));
    }
}
