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

    // The game's database in the storage directory, opened on first use.
    static LocalStore& shared();
    // Closes the game's database if it was opened, without opening it.
    static void closeShared();
    static std::string defaultPath();

    // Opens (creating) the database. One that SQLite finds damaged (corrupt, not a database, failing its
    // check) is moved aside under a new ".damaged-<time>" name with a trace, and a fresh one starts; one
    // that is only busy, locked, read-only or on a full disk is left alone and tried again later.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return _db != nullptr; }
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

  private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult openAt(const std::string& path);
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
};

} // namespace velmora::rt
