#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora::rt {

// Named records that survive restarts: one SQLite database of (store, field, value) rows.
// Text values hold JSON or plain text; byte values are BLOBs.
class LocalStore {
  public:
    LocalStore() = default;
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // The game's database in the storage directory, opened on first use once this process holds the
    // storage folder's lock (lockShared).
    static LocalStore& shared();
    // Takes the storage folder's lock for the life of the shared store, so that two copies of the game
    // never write one store; false while another process holds it. A folder where no lock file can be
    // made is one nobody can write to: it is read without the lock, and locked before a write.
    static bool lockShared();
    // Closes the game's database if it was opened, without opening it, and gives up the lock.
    static void closeShared();
    static std::string defaultPath();
    static std::string lockPath();

    // Opens (creating) the database. One that SQLite finds damaged (corrupt, not a database, failing its
    // check) is moved aside under a new ".damaged-<time>" name with a trace, and a fresh one starts; one
    // that is only busy or locked is left alone and tried again later. One that can be read but not
    // written (read-only, a full disk) is opened for reading; each write tries read-write again first.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return _db != nullptr; }
    bool isReadOnly() const { return _db && _readOnly; }
    const std::string& path() const { return _path; }

    std::optional<std::string> getText(const std::string& store, const std::string& field);
    std::optional<std::vector<std::uint8_t>> getBytes(const std::string& store, const std::string& field);
    bool putText(const std::string& store, const std::string& field, const std::string& value);
    bool putBytes(const std::string& store, const std::string& field, const std::vector<std::uint8_t>& value);
    bool remove(const std::string& store, const std::string& field);
    bool clearStore(const std::string& store);
    // Moves the journal into the main file.
    bool flush();
    // Whether the last read could not be made (as opposed to finding nothing).
    bool lastReadFailed() const { return _lastReadFailed; }

    // Freed pages are given back to the file system once this many have gathered.
    static constexpr int RECLAIM_PAGES = 16;

  private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    enum class Mode { ReadWrite, ReadOnly, Immutable };
    OpenResult openAt(const std::string& path, Mode mode);
    bool openReadOnly(const std::string& path);
    bool writable();
    void reclaim();
    int pragmaNumber(const char* sql);
    bool prepare();
    void finalizeStatements();
    bool put(const std::string& store, const std::string& field, const void* data, std::size_t size,
             bool blob);
    std::optional<std::vector<std::uint8_t>> get(const std::string& store, const std::string& field);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _del = nullptr;
    sqlite3_stmt* _clear = nullptr;
    std::string _path;
    bool _lastReadFailed = false;
    bool _readOnly = false;
    // The last open failed on another connection's lock, not on the file.
    bool _busy = false;
    // Writes need the storage folder's lock (the shared store).
    bool _needsLock = false;
    // Read-only now: the failures of trying again are not traced each time.
    bool _quiet = false;
};

} // namespace velmora::rt
