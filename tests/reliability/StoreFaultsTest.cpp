// Faults of the disk and of other programs: the player's progress must outlive each of them.
#include "../shell/ShellFixture.h"
#include "escapes/Room.h"
#include "runtime/TraceCapture.h"
#include "support/MountedFolder.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace velmora::test {

namespace {

namespace fs = std::filesystem;

// Another connection holding the database under an exclusive lock until it is released, as another
// program would (SQLite keeps connections of one process to the file's locks as it keeps processes).
class LockingProcess {
  public:
    // Both statements are needed for a lasting hold: BEGIN EXCLUSIVE takes the lock at once
    // instead of at the first write, and the locking mode keeps it from being dropped between
    // transactions. The test asserts locked() first, since without the lock it would prove
    // nothing.
    explicit LockingProcess(const std::string& path) {
        _locked = sqlite3_open(path.c_str(), &_db) == SQLITE_OK &&
                  sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                               nullptr) == SQLITE_OK;
    }
    ~LockingProcess() { release(); }
    bool locked() const { return _locked; }
    // Closing the connection rolls back its open transaction and frees the file. The pointer is
    // cleared so that the destructor may call this again.
    void release() {
        if (_db) sqlite3_close(_db);
        _db = nullptr;
    }

  private:
    sqlite3* _db = nullptr;
    bool _locked = false;
};

// rfind with position 0 looks for the prefix at the start of the name only, and each comparison
// adds 0 or 1.
int filesStartingWith(const fs::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

class StoreFaultsTest : public SaveFixture {};

} // namespace

TEST_F(StoreFaultsTest, AStoreLockedByAnotherProgramIsNeitherMovedAsideNorOverwritten) {
    Save::makeLevelFinished(1);
    Save::makeLevelFinished(2);
    Save::addDiamondDiscovery(0);
    Save::addDiamondDiscovery(4);
    store.close();
    {
        LockingProcess other(dbPath());
        ASSERT_TRUE(other.locked());
        // Forgets the progress in memory, so that what is seen below can only come from the store.
        Save::reset();
        rt::TraceCapture traces;
        ASSERT_FALSE(store.open(dbPath())) << "busy, not opened";
        Save::load();
        EXPECT_FALSE(Save::isLevelFinished(1)) << "nothing could be read";
        Save::setMusicOn(false); // a change while the store is locked is not written over the record
        EXPECT_FALSE(traces.contains("damaged")) << traces.text();
        // Busy is not damaged: the file must keep its name while another connection holds it.
        EXPECT_EQ(filesStartingWith(fs::path(dbPath()).parent_path(), "save.db.damaged"), 0);
    }
    // The lock is gone: the next change first reads the stored progress.
    Save::setSoundsOn(false);
    restart();
    EXPECT_TRUE(Save::isLevelFinished(1));
    EXPECT_TRUE(Save::isLevelFinished(2));
    EXPECT_TRUE(Save::wasDiamondFound(4));
    EXPECT_EQ(Save::diamondsCollected(), 2);
}

// A store that can be read but not written, from the start of a run: its progress shows and is played
// from, and what changed is written once the store takes writes again.
TEST_F(StoreFaultsTest, AStoreThatRefusesWritesIsPlayedFromAndWrittenOnceItTakesThemAgain) {
    using Kind = MountedFolder::Kind;
    const std::string folder = fs::path(dbPath()).parent_path().string();
    const std::string filler = folder + "/filler";
    using Bytes = std::vector<std::uint8_t>;
    // The two read-only cases put their mount over a store that is already filled. The full disk
    // needs its small mount first, so that the database is created inside it and can run out of
    // room.
    for (const char* what : {"a read-only folder", "a read-only file", "a full disk"}) {
        SCOPED_TRACE(what);
        const bool full = what == std::string("a full disk");
        store.close();
        // The companions go with the database, as a write-ahead log left behind belongs to the
        // removed file and not to the new one.
        for (const char* ext : {"", "-wal", "-shm"})
            fs::remove(dbPath() + ext);
        // Lives for one round, so the mount is gone before the next case prepares its own. The
        // store is closed at the end of the round, before that happens.
        std::optional<MountedFolder> mount;
        if (full) mount.emplace(folder, Kind::Tiny);
        if (full && !mount->active()) {
            GTEST_SKIP() << "this process may not mount a folder";
        }
        ASSERT_TRUE(store.open(dbPath()));
        Save::reset();
        Save::load();
        Save::finishLevel(1);
        Save::finishLevel(2);
        Save::storeRoomReplay(3, {1, 2, 3, 4});
        store.close();

        if (full) {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            // Flushing after each block makes a full disk show up as a failed stream, which ends
            // the loop.
            while (out.write(block.data(), block.size()) && out.flush()) {
            }
        } else {
            mount.emplace(what == std::string("a read-only file") ? dbPath() : folder, Kind::ReadOnly);
            if (!mount->active()) {
                GTEST_SKIP() << "this process may not mount a folder";
            }
        }
        Save::reset();
        {
            rt::TraceCapture traces;
            ASSERT_TRUE(store.open(dbPath())) << traces.text();
            EXPECT_TRUE(store.isReadOnly());
            Save::load();
            EXPECT_TRUE(Save::isLevelFinished(2));
            EXPECT_TRUE(Save::isLevelAvailable(3));
            EXPECT_EQ(Save::getRoomReplayData(3), (Bytes{1, 2, 3, 4}));
            // Three changes the store cannot take: a longer replay for room 3, the end of level 3,
            // which drops that replay again, and a first replay for room 4. They must be visible
            // from memory at once and must all reach the file later.
            Save::storeRoomReplay(3, {1, 2, 3, 4, 5, 6});
            Save::finishLevel(3);
            Save::storeRoomReplay(4, {1, 2, 7, 7});
            EXPECT_TRUE(traces.contains("cannot be written now")) << traces.text();
            EXPECT_TRUE(Save::isLevelFinished(3));
            EXPECT_FALSE(Save::getRoomReplayData(3));
            EXPECT_EQ(Save::getRoomReplayData(4), (Bytes{1, 2, 7, 7}));
        }

        // Lifts the fault: the filler gives its space back, or the mount becomes writable.
        if (full)
            fs::remove(filler);
        else
            ASSERT_TRUE(mount->setReadOnly(false));
        Save::setSoundsOn(false); // the next write finds the store writable and brings it up to date
        EXPECT_FALSE(store.isReadOnly());
        // Reads everything back from the store. The expected values include changes made while it
        // refused writes, not only the setting that triggered the late write.
        restart();
        EXPECT_TRUE(Save::isLevelFinished(2));
        EXPECT_TRUE(Save::isLevelFinished(3));
        EXPECT_FALSE(Save::areSoundsEnabled());
        EXPECT_FALSE(Save::getRoomReplayData(3));
        EXPECT_EQ(Save::getRoomReplayData(4), (Bytes{1, 2, 7, 7}));
        store.close();
    }
}

TEST_F(StoreFaultsTest, DamagedFilesMovedAsideWithinOneSecondKeepTheirOwnNames) {
    store.close();
    const fs::path dir = fs::path(dbPath()).parent_path();
    // Both rounds normally fall within the same second, so a name built from the time in seconds
    // alone would let the second file replace the first. Each open() must also succeed, with a new
    // database in place of the text.
    for (const char* bytes : {"the first damaged database", "the second damaged database"}) {
        {
            std::ofstream f(dbPath(), std::ios::binary | std::ios::trunc);
            f << bytes;
        }
        ASSERT_TRUE(store.open(dbPath()));
        store.close();
    }
    // Compares contents, not names, which depend on the time. If one file had replaced the other,
    // the set would hold a single entry.
    std::set<std::string> kept;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // The companions of a moved database share its prefix and would add contents of their own.
        if (name.rfind("save.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            std::ifstream f(e.path());
            kept.insert(std::string(std::istreambuf_iterator<char>(f), {}));
        }
    }
    EXPECT_EQ(kept, (std::set<std::string>{"the first damaged database", "the second damaged database"}));
}

TEST_F(StoreFaultsTest, ARecordThatNoLongerParsesIsKeptBeforeAnythingIsWritten) {
    const std::string damaged =
        R"({"musicOn":false,"soundsOn":true,"coreLevels":{"count":15,"shift":0,"availa)";
    storeRecord(damaged);
    restart();
    // Two changes, so that a copy made at each write instead of at the read would be counted
    // twice.
    Save::setMusicOn(true);
    Save::setMusicOn(false);
    int copies = 0;
    sqlite3* db = nullptr;
    // A connection of its own looks at the table directly, past Save and its cached state.
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT value FROM records WHERE store = 'Zorvanel' AND field LIKE 'save.damaged-%'",
                       -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW) {
        ++copies;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))), damaged);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_EQ(copies, 1) << "kept once, at the read";
}

// A kill during the end of a level, after any number of its writes: the database refuses every write
// past the budget, as a killed process would make none.
TEST_F(StoreFaultsTest, AKillAtTheEndOfALevelLeavesItFinishedOrResumable) {
    for (int budget = 0; budget <= 3; ++budget) {
        SCOPED_TRACE("writes before the kill: " + std::to_string(budget));
        store.close();
        fs::remove(dbPath());
        ASSERT_TRUE(store.open(dbPath()));
        Save::reset();
        Save::load();
        Save::makeLevelFinished(1);
        Save::update();
        Save::storeRoomReplay(2, {1, 2, 3, 4});
        sqlite3* db = nullptr;
        // The budget is set up after the preparing writes, so those do not use it up.
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        const std::string limit =
            "CREATE TABLE budget (n INTEGER); INSERT INTO budget VALUES (" + std::to_string(budget) + ");";
        ASSERT_EQ(sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Each write to records first checks the budget and then lowers it by one. With a budget
        // of 2, two writes pass (2 to 1, 1 to 0) and the third is aborted, as are all that follow.
        for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string trigger =
                std::string("CREATE TRIGGER kill_") + op + " BEFORE " + op +
                " ON records BEGIN SELECT RAISE(ABORT, 'killed') WHERE (SELECT n FROM budget) "
                "<= 0; UPDATE budget SET n = n - 1; END;";
            ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
        }
        sqlite3_close(db);

        {
            rt::TraceCapture quiet;
            Save::finishLevel(2);
        }
        restart();
        // Either outcome will do, but losing both will not. If the end of a level removed the
        // replay before it recorded the level as finished, a budget of 1 would leave neither.
        const bool finished = Save::isLevelFinished(2) && Save::isLevelAvailable(3);
        const bool resumable = Save::getRoomReplayData(2) == std::vector<std::uint8_t>{1, 2, 3, 4};
        EXPECT_TRUE(finished || resumable);
        EXPECT_TRUE(Save::isLevelFinished(1));
    }
}

TEST_F(StoreFaultsTest, AStoredReplayLongerThanAnyRoomNeedsIsNotOffered) {
    // Written past Save, straight into the store. The limit itself is still allowed:
    // MAX_REPLAY_BYTES + 1 is refused with a trace, and exactly MAX_REPLAY_BYTES is offered.
    ASSERT_TRUE(store.putBytes(Save::roomStoreName(3), Save::REPLAY_FIELD,
                               std::vector<std::uint8_t>(Room::MAX_REPLAY_BYTES + 1, 0)));
    rt::TraceCapture traces;
    EXPECT_FALSE(Save::getRoomReplayData(3));
    EXPECT_TRUE(traces.contains("treated as damaged")) << traces.text();
    ASSERT_TRUE(store.putBytes(Save::roomStoreName(3), Save::REPLAY_FIELD,
                               std::vector<std::uint8_t>(Room::MAX_REPLAY_BYTES, 0)));
    EXPECT_TRUE(Save::getRoomReplayData(3));
}

} // namespace velmora::test
