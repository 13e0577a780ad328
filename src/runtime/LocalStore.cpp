#include "runtime/LocalStore.h"

#include "runtime/Files.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace velmora::rt {

namespace {
void trace(const std::string& what) { std::fprintf(stderr, "LocalStore: %s\n", what.c_str()); }

bool exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        trace(std::string(sql) + ": " + (err ? err : "error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

void moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string suffix = ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    for (const char* ext : {"", "-wal", "-shm"}) {
        fs::path p = path + ext;
        if (fs::exists(p, ec)) fs::rename(p, path + suffix + ext, ec);
    }
    trace("the database " + fs::path(path).filename().string() + " could not be used; kept as " +
          fs::path(path + suffix).filename().string() + ", starting a fresh one");
}
} // namespace

LocalStore::~LocalStore() { close(); }

LocalStore& LocalStore::shared() {
    static LocalStore store;
    if (!store.isOpen()) store.open(defaultPath());
    return store;
}

std::string LocalStore::defaultPath() { return (std::filesystem::path(Files::storageDirectory()) / "save.db").string(); }

void LocalStore::finalizeStatements() {
    for (sqlite3_stmt** s : {&_get, &_put, &_del, &_clear}) {
        if (*s) sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void LocalStore::close() {
    finalizeStatements();
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

bool LocalStore::openAt(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        trace(std::string("cannot open: ") + (_db ? sqlite3_errmsg(_db) : "out of memory"));
        close();
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    // A damaged file often opens fine and fails here.
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok || !exec(_db, "PRAGMA journal_mode=WAL") || !exec(_db, "PRAGMA synchronous=NORMAL") ||
        !exec(_db, "CREATE TABLE IF NOT EXISTS records (store TEXT NOT NULL, field TEXT NOT NULL, value BLOB, "
                   "PRIMARY KEY (store, field))") ||
        !prepare()) {
        close();
        return false;
    }
    return true;
}

bool LocalStore::prepare() {
    return sqlite3_prepare_v2(_db, "SELECT value FROM records WHERE store = ?1 AND field = ?2", -1, &_get,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO records (store, field, value) VALUES (?1, ?2, ?3)", -1,
                              &_put, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(_db, "DELETE FROM records WHERE store = ?1 AND field = ?2", -1, &_del, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(_db, "DELETE FROM records WHERE store = ?1", -1, &_clear, nullptr) == SQLITE_OK;
}

bool LocalStore::open(const std::string& path) {
    close();
    _path = path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (openAt(path)) return true;
    if (std::filesystem::exists(path, ec)) {
        moveAside(path);
        if (openAt(path)) return true;
    }
    trace("running without a persistent store");
    return false;
}

std::optional<std::vector<std::uint8_t>> LocalStore::get(const std::string& store, const std::string& field) {
    if (!_db) return std::nullopt;
    sqlite3_reset(_get);
    sqlite3_bind_text(_get, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_get, 2, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
    std::optional<std::vector<std::uint8_t>> out;
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) {
        auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(_get, 0));
        int n = sqlite3_column_bytes(_get, 0);
        out.emplace(p, p + n);
    } else if (rc != SQLITE_DONE) {
        trace(std::string("read failed: ") + sqlite3_errmsg(_db));
    }
    sqlite3_reset(_get);
    return out;
}

std::optional<std::string> LocalStore::getText(const std::string& store, const std::string& field) {
    auto bytes = get(store, field);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> LocalStore::getBytes(const std::string& store, const std::string& field) {
    return get(store, field);
}

bool LocalStore::put(const std::string& store, const std::string& field, const void* data, std::size_t size,
                     bool blob) {
    if (!_db && !_path.empty()) open(_path); // retry after an earlier failure
    if (!_db) return false;
    sqlite3_reset(_put);
    sqlite3_bind_text(_put, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_put, 2, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
    if (blob)
        sqlite3_bind_blob(_put, 3, size ? data : "", static_cast<int>(size), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(_put, 3, static_cast<const char*>(data), static_cast<int>(size), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_put);
    sqlite3_reset(_put);
    if (rc != SQLITE_DONE) {
        trace("write of " + store + "/" + field + " failed: " + sqlite3_errmsg(_db));
        return false;
    }
    return true;
}

bool LocalStore::putText(const std::string& store, const std::string& field, const std::string& value) {
    return put(store, field, value.data(), value.size(), false);
}

bool LocalStore::putBytes(const std::string& store, const std::string& field, const std::vector<std::uint8_t>& value) {
    return put(store, field, value.data(), value.size(), true);
}

bool LocalStore::remove(const std::string& store, const std::string& field) {
    if (!_db) return false;
    sqlite3_reset(_del);
    sqlite3_bind_text(_del, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_del, 2, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_del);
    sqlite3_reset(_del);
    return rc == SQLITE_DONE;
}

bool LocalStore::clearStore(const std::string& store) {
    if (!_db) return false;
    sqlite3_reset(_clear);
    sqlite3_bind_text(_clear, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_clear);
    sqlite3_reset(_clear);
    return rc == SQLITE_DONE;
}

bool LocalStore::flush() { return _db && exec(_db, "PRAGMA wal_checkpoint(PASSIVE)"); }

} // namespace velmora::rt
