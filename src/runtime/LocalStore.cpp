/*
 * Stores records in an SQLite file and keeps them readable when it cannot be written. open() tries
 * a read-write connection through openAt(), replaces a damaged file once, and falls back to
 * reading alone. Success leaves one connection and four prepared statements, which reads and
 * writes reuse, so calls on one store must not overlap. Writes pass through writable(), which
 * retries a failed or read-only open and, for the shared store, demands the folder lock. close()
 * keeps the path, so a later read or write opens the database again.
 */
#include "runtime/LocalStore.h"

#include "runtime/Files.h"
#include "runtime/Trace.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora::rt {

namespace {
bool exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Trace::warning("store", sql, ": ", (err ? err : "error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// SQLite's word that the file itself is bad, as opposed to busy, locked, read-only, full or unreadable.
bool isDamage(int rc) {
    // The low byte is the primary code: the extended code 267, SQLITE_CORRUPT_VTAB, masks to 11,
    // SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Renames without ever replacing an existing file: link the new name, then drop the old one.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // link() fails when the target name exists, where rename() would overwrite it; until the
    // unlink both names lead to the same file.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Must run with the connection closed, as openAt() leaves it when it reports damage. The journals
// take the same suffix before their own ending, so the kept copy still finds its "-wal" by name
// and the fresh database does not meet the old one.
void moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::error_code ec;
    // A name no earlier move used, for the database and its journals alike.
    std::string suffix;
    for (int k = 0;; ++k) {
        suffix = std::string(".damaged-").append(std::to_string(stamp));
        if (k) suffix.append("-").append(std::to_string(k));
        bool free = true;
        for (const char* ext : {"", "-wal", "-shm"})
            free = free && !fs::exists(fs::symlink_status(path + suffix + ext, ec));
        if (free) break;
    }
    for (const char* ext : {"", "-wal", "-shm"}) {
        fs::path p = path + ext;
        if (fs::exists(p, ec) && !renameNoReplace(p, path + suffix + ext))
            Trace::warning("store", "could not move ", p.filename().string(),
                           " aside: ", std::strerror(errno));
    }
    Trace::warning("store", "the database ", fs::path(path).filename().string(), " is damaged; kept as ",
                   fs::path(path + suffix).filename().string(), ", starting a fresh one");
}
} // namespace

LocalStore::~LocalStore() {
    close();
}

namespace {
// Kept apart from shared() so that closeShared() can reach the store without opening it.
LocalStore& sharedInstance() {
    static LocalStore store;
    return store;
}

struct SharedLock {
    int fd = -1;
    bool held = false; // this process may write the shared store
    bool warned = false;
};
SharedLock& sharedLock() {
    static SharedLock lock;
    return lock;
}

// For SQLite's URI names: the characters that would end or escape the path.
std::string uriPath(const std::string& path) {
    // The byte becomes % and two hex digits, high half first: "a?b" gives "a%3Fb".
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool isBusy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}
} // namespace

// Each call tries again while the store is closed, so a process that was refused the lock gets the
// database once the other one lets go. The reference is returned even when nothing opened;
// isOpen() tells.
LocalStore& LocalStore::shared() {
    LocalStore& store = sharedInstance();
    store._needsLock = true;
    if (!store.isOpen() && lockShared()) store.open(defaultPath());
    return store;
}

bool LocalStore::lockShared() {
    SharedLock& lock = sharedLock();
    if (lock.held) return true;
    const std::string path = lockPath();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int createError = errno;
    // flock() needs no write access, so an existing lock file still serves where it can only be
    // read.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No lock file, and none can be made: nobody can write this folder now.
        if (!lock.warned)
            Trace::warning("store",
                           "no lock file can be made in the storage folder: ", std::strerror(createError));
        lock.warned = true;
        // True without held: the store may be opened, but writable() asks again and refuses writes
        // until the lock is really taken.
        return true;
    }
    // LOCK_NB returns at once instead of waiting for the other process. The lock lives as long as
    // the descriptor, which is why fd is kept open below.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            ::close(fd);
            return false;
        }
        // A file system without locks: nothing to guard with, so the store is used as before.
        Trace::warning("store", "the storage folder cannot be locked: ", std::strerror(error));
    }
    if (lock.fd >= 0) ::close(lock.fd);
    lock.fd = fd;
    lock.held = true;
    lock.warned = false;
    return true;
}

// The database closes before the lock goes, so that another process cannot start writing while
// this one still has the file open. Resetting the struct lets lockShared() start over.
void LocalStore::closeShared() {
    sharedInstance().close();
    SharedLock& lock = sharedLock();
    if (lock.fd >= 0) ::close(lock.fd);
    lock = SharedLock();
}

std::string LocalStore::defaultPath() {
    return (std::filesystem::path(Files::storageDirectory()) / "save.db").string();
}

std::string LocalStore::lockPath() {
    return (std::filesystem::path(Files::storageDirectory()) / "save.lock").string();
}

void LocalStore::finalizeStatements() {
    for (sqlite3_stmt** s : {&_get, &_put, &_del, &_clear}) {
        if (*s) sqlite3_finalize(*s);
        *s = nullptr;
    }
}

// Statements go first: sqlite3_close refuses a connection that still has some. Works on a store
// never opened or already closed; _path and _quiet stay for later retries.
void LocalStore::close() {
    finalizeStatements();
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    _readOnly = false;
}

LocalStore::OpenResult LocalStore::openAt(const std::string& path, Mode mode) {
    // The message is read before close() since it belongs to the connection. _busy lets open()
    // tell a passing lock from a file that should be opened for reading.
    auto fail = [this](const char* step, int rc) {
        if (!_quiet) Trace::warning("store", step, ": ", (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)));
        close();
        if (isDamage(rc)) return OpenResult::Damaged;
        _busy = isBusy(rc);
        return OpenResult::Unavailable;
    };
    _busy = false;
    int flags = mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    std::string name = path;
    // Immutable: read with no journal files at all, for a folder where none can be made.
    if (mode == Mode::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + uriPath(path) + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) return fail("cannot open", rc);
    // A file that refuses writes opens for reading only, silently: it is opened as such, below.
    if (mode == Mode::ReadWrite && sqlite3_db_readonly(_db, "main") == 1)
        return fail("cannot open for writing", SQLITE_READONLY);
    sqlite3_busy_timeout(_db, 2000);
    // A damaged file often opens fine and fails here.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    bool damaged = false;
    // quick_check answers a single row, "ok", for a sound file; otherwise the first row describes
    // a problem. SQLITE_ROW is then turned into SQLITE_OK, so the test further down sees only real
    // errors.
    if (rc == SQLITE_ROW) {
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        damaged = !answer || std::string(answer) != "ok";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (damaged) {
        Trace::warning("store", "the database fails its check");
        close();
        return OpenResult::Damaged;
    }
    if (rc != SQLITE_OK) return fail("cannot check", rc);
    if (mode == Mode::ReadWrite) {
        // Incremental vacuum must be chosen before the first table; a store made without it is
        // rebuilt with it once, so that the space of a replaced long replay goes back to the disk.
        for (const char* sql :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA auto_vacuum=INCREMENTAL",
              "CREATE TABLE IF NOT EXISTS records (store TEXT NOT NULL, field TEXT NOT NULL, value BLOB, "
              "PRIMARY KEY (store, field))"}) {
            rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(sql, rc);
        }
        if (pragmaNumber("PRAGMA auto_vacuum") != 2) {
            if (exec(_db, "VACUUM")) exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)");
        }
    }
    if (!prepare()) return fail("cannot prepare", sqlite3_errcode(_db));
    return OpenResult::Ok;
}

// -1 stands for no answer. For reclaim() that is below the threshold, so nothing is vacuumed; in
// openAt() it differs from 2 and leads to VACUUM.
int LocalStore::pragmaNumber(const char* sql) {
    sqlite3_stmt* q = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(_db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        value = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return value;
}

bool LocalStore::openReadOnly(const std::string& path) {
    std::error_code ec;
    const bool journal = std::filesystem::file_size(path + "-wal", ec) > 0 && !ec;
    // Without the journal's own files the journal cannot be read, and one that holds anything must be.
    // The read-write attempt has told why the store cannot be used as it is.
    const bool quiet = _quiet;
    _quiet = true;
    const bool read = openAt(path, Mode::ReadOnly) == OpenResult::Ok ||
                      (!journal && openAt(path, Mode::Immutable) == OpenResult::Ok);
    _quiet = quiet;
    if (!read) return false;
    _readOnly = true;
    if (!_quiet)
        Trace::warning("store",
                       "the store cannot be written now; it is read, and what changes is written once "
                       "it takes writes again");
    // Stays set until a read-write open succeeds, so a store stuck in this state warns once, not
    // on each write.
    _quiet = true;
    return true;
}

// Gets the store ready for a write; put(), remove() and clearStore() go no further when it says
// false. While the store is read-only each call closes and reopens it, database check included, so
// an attempted write then costs far more than usual.
bool LocalStore::writable() {
    if (!_db && !_path.empty()) open(_path); // retry after an earlier failure
    if (!_db) return false;
    if (_needsLock && !sharedLock().held && !(lockShared() && sharedLock().held)) return false;
    if (!_readOnly) return true;
    const std::string path = _path;
    close();
    if (openAt(path, Mode::ReadWrite) == OpenResult::Ok) {
        _quiet = false;
        Trace::info("store", "the store takes writes again");
        return true;
    }
    openReadOnly(path);
    return false;
}

// Runs after changes, as deleted or replaced rows leave free pages: 15 wait for reuse, 16 set it
// off. The checkpoint is needed because in WAL mode the main file shrinks only when the journal is
// copied back.
void LocalStore::reclaim() {
    if (pragmaNumber("PRAGMA freelist_count") < RECLAIM_PAGES) return;
    if (exec(_db, "PRAGMA incremental_vacuum")) exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

bool LocalStore::prepare() {
    return sqlite3_prepare_v2(_db, "SELECT value FROM records WHERE store = ?1 AND field = ?2", -1, &_get,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO records (store, field, value) VALUES (?1, ?2, ?3)",
                              -1, &_put, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(_db, "DELETE FROM records WHERE store = ?1 AND field = ?2", -1, &_del,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(_db, "DELETE FROM records WHERE store = ?1", -1, &_clear, nullptr) == SQLITE_OK;
}

bool LocalStore::open(const std::string& path) {
    close();
    _path = path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    OpenResult result = openAt(path, Mode::ReadWrite);
    if (result == OpenResult::Damaged && std::filesystem::exists(path, ec)) {
        moveAside(path);
        result = openAt(path, Mode::ReadWrite);
    }
    if (result == OpenResult::Ok) {
        _quiet = false;
        return true;
    }
    // Read-only, full or unreadable: read what is there, and write nothing until writes work.
    if (result == OpenResult::Unavailable && !_busy && std::filesystem::exists(path, ec) &&
        openReadOnly(path))
        return true;
    // Busy or locked, or not even readable: the file is left as it is and tried again later.
    if (!_quiet)
        Trace::warning("store",
                       "the store cannot be used now; it is tried again with the next read or write");
    return false;
}

// An empty optional means either no such row or a failed read; lastReadFailed() tells which. The
// flag starts true so that the early return counts as a failure, and only a row or a clean end
// clears it.
std::optional<std::vector<std::uint8_t>> LocalStore::get(const std::string& store, const std::string& field) {
    _lastReadFailed = true;
    if (!_db && !_path.empty()) open(_path);
    if (!_db) return std::nullopt;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_get, 2, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
    std::optional<std::vector<std::uint8_t>> out;
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) {
        // A zero-length value gives a null pointer and n = 0, which makes an empty vector, not a
        // missing one. The bytes are copied here, as the pointer does not outlive the reset.
        auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(_get, 0));
        int n = sqlite3_column_bytes(_get, 0);
        out.emplace(p, p + n);
        _lastReadFailed = false;
    } else if (rc == SQLITE_DONE) {
        _lastReadFailed = false;
    } else {
        Trace::warning("store", "read failed: ", sqlite3_errmsg(_db));
    }
    // Ends the read at once; a statement left on its row would hold its snapshot and keep the
    // journal from being reset.
    sqlite3_reset(_get);
    return out;
}

std::optional<std::string> LocalStore::getText(const std::string& store, const std::string& field) {
    auto bytes = get(store, field);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> LocalStore::getBytes(const std::string& store,
                                                              const std::string& field) {
    return get(store, field);
}

// SQLITE_TRANSIENT has SQLite copy each argument, so the caller's buffers need not outlive the
// call. The result tells of the write alone, whatever reclaim() manages afterwards.
bool LocalStore::put(const std::string& store, const std::string& field, const void* data, std::size_t size,
                     bool blob) {
    if (!writable()) return false;
    sqlite3_reset(_put);
    sqlite3_bind_text(_put, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_put, 2, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
    // A null pointer would be stored as NULL, and an empty vector's data() may be null, so size 0
    // passes a real pointer to keep an empty BLOB.
    if (blob)
        sqlite3_bind_blob(_put, 3, size ? data : "", static_cast<int>(size), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(_put, 3, static_cast<const char*>(data), static_cast<int>(size), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_put);
    sqlite3_reset(_put);
    if (rc != SQLITE_DONE) {
        Trace::error("store", "write of ", store, "/", field, " failed: ", sqlite3_errmsg(_db));
        return false;
    }
    reclaim();
    return true;
}

bool LocalStore::putText(const std::string& store, const std::string& field, const std::string& value) {
    return put(store, field, value.data(), value.size(), false);
}

bool LocalStore::putBytes(const std::string& store, const std::string& field,
                          const std::vector<std::uint8_t>& value) {
    return put(store, field, value.data(), value.size(), true);
}

// Deleting a row that is not there also succeeds.
bool LocalStore::remove(const std::string& store, const std::string& field) {
    if (!writable()) return false;
    sqlite3_reset(_del);
    sqlite3_bind_text(_del, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_del, 2, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_del);
    sqlite3_reset(_del);
    if (rc != SQLITE_DONE) return false;
    reclaim();
    return true;
}

bool LocalStore::clearStore(const std::string& store) {
    if (!writable()) return false;
    sqlite3_reset(_clear);
    sqlite3_bind_text(_clear, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_clear);
    sqlite3_reset(_clear);
    if (rc != SQLITE_DONE) return false;
    reclaim();
    return true;
}

// PASSIVE copies what it can without waiting for other connections, so true does not promise an
// empty journal. A closed store gives false and is not reopened.
bool LocalStore::flush() {
    return _db && exec(_db, "PRAGMA wal_checkpoint(PASSIVE)");
}

} // namespace velmora::rt
