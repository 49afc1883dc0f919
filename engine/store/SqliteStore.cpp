#include "engine/store/SqliteStore.h"

#include "engine/platform/XdgDirs.h"

#include <sqlite3.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

namespace fl {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMemoryPath = ":memory:";
constexpr int kBusyTimeoutMs = 2000;
// The write-ahead log is folded into the file once it holds this many pages
// (4 KiB each), and cut back to this size after: on a nearly full disk the
// log must not take the room the progress needs.
constexpr int kWalCheckpointPages = 16;
constexpr int kWalSizeLimit = 256 * 1024;
// Column `type`: what `value` holds.
constexpr int kTypeInt = 1;
constexpr int kTypeText = 2;
// The side files SQLite keeps next to a database; they belong to it and must
// move with it, or a stale WAL would be replayed into the fresh file.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string errorOf(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement returning one integer (a pragma or a count).
int queryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out.assign(text ? reinterpret_cast<const char*>(text) : "",
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string columnString(sqlite3_stmt* stmt, int col) {
    const auto* text = sqlite3_column_text(stmt, col);
    return {text ? reinterpret_cast<const char*>(text) : "",
            static_cast<size_t>(sqlite3_column_bytes(stmt, col))};
}

// SQLite takes a file that is short or empty for a new database and would
// write into it. An empty or missing file is new; anything else must be a
// SQLite file of whole pages, or it is not ours to reuse: a file cut inside
// its first page would otherwise pass for a fresh, empty store. The reason
// when it is not; empty when SQLite may decide.
std::string shapeProblem(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0) return {};  // missing, empty or not a regular file: SQLite decides
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    unsigned char head[100] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() < static_cast<std::streamsize>(sizeof kMagic) ||
        !std::equal(kMagic, kMagic + sizeof kMagic, reinterpret_cast<const char*>(head)))
        return "file is not a database";
    if (in.gcount() < static_cast<std::streamsize>(sizeof head)) return "file is cut short inside its header";
    // Bytes 16 and 17: the page size, big-endian, 1 meaning 65536.
    const unsigned raw = (head[16] << 8) | head[17];
    const uint64_t page = raw == 1 ? 65536 : raw;
    if (page < 512 || (page & (page - 1)) != 0) return "its header names no valid page size";
    if (size % page != 0)
        return "file is cut short (" + std::to_string(size) + " bytes, not a whole number of " +
               std::to_string(page) + "-byte pages)";
    return {};
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool anyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : kSideSuffixes)
        if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    return false;
}

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

// A file: URI for a path, so that query options can follow it; characters
// that mean something in a URI are escaped, and no other option can slip in.
std::string fileUri(const std::string& path, const char* options) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return *options ? uri + "?" + options : uri;
}

// SQLite says "unable to open database file" for several causes a player
// can mend; the ones found are named.
std::string explainFailure(const std::string& path, const std::string& reason) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (fs::is_symlink(fs::symlink_status(side, ec)))
            return "its side file " + fileName(side) + " is a symbolic link, which SQLite will not use; " + reason;
    }
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    struct statvfs vfs{};
    // Root may still write into the blocks kept back for it.
    if (::statvfs(folder.c_str(), &vfs) == 0 && (::geteuid() == 0 ? vfs.f_bfree : vfs.f_bavail) == 0)
        return "the disk is full; " + reason;
    return reason;
}

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "\"" : ", \"") + k + "\"";
    return out;
}

}  // namespace

std::string defaultProgressPath() {
    return platform::xdgPath("XDG_DATA_HOME", ".local/share", "fletcher/progress.db");
}

SqliteStore::SqliteStore(std::string path, Log log) : path_(std::move(path)), log_(std::move(log)) {}

SqliteStore::~SqliteStore() {
    saveWhatIsLeft();
    detach(false);
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SqliteStore::lockAgainstOtherCopies() {
    // Held for the store's life; the system lets go of it when the process ends.
    // Beside the file the path resolves to: the same store reached through
    // a symlink is the same store, and takes the same lock.
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(path_, ec);
    const std::string lockPath = (ec ? fs::path(path_) : resolved).string() + ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) return true;  // a folder we cannot write to: opening will find that out
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(lockFd_);
    lockFd_ = -1;
    return errno != EWOULDBLOCK;
}

void SqliteStore::saveWhatIsLeft() {
    if (!db_ || unsaved_.empty()) return;
    // A last try, with the log folded in first to free what room it took.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    for (auto it = unsaved_.begin(); it != unsaved_.end();)
        it = persist(*it, *cache_.find(*it)) == SQLITE_OK ? unsaved_.erase(it) : std::next(it);
    if (unsaved_.empty()) return;
    say("saved progress: could not save " + joined({unsaved_.begin(), unsaved_.end()}) + " to " + path_ + " (" +
        lastError_ + "); that progress is lost with this run");
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, Log log) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(log)));
    SqliteStore& s = *store;
    try {
        if (path != kMemoryPath) {
            const fs::path parent = fs::path(path).parent_path();
            std::error_code ec;
            if (!parent.empty()) fs::create_directories(parent, ec);
            if (ec) {
                s.say("saved progress: cannot create folder " + parent.string() + " (" + ec.message() +
                      "); progress will not be saved this run");
                return store;
            }
        }

        MemoryStore loaded;
        if (path != kMemoryPath && !s.lockAgainstOtherCopies()) {
            const Attempt shared = s.loadReadOnly(loaded);
            s.cache_ = std::move(loaded);
            s.say("saved progress: " + path + " is open in another copy of the game; " +
                  (shared.outcome == Outcome::Ok ? "read what it holds; " : "") +
                  "this copy will not save its progress");
            return store;
        }
        Attempt first = s.attach(loaded);
        if (first.outcome == Outcome::Failed && path != kMemoryPath) first.reason = explainFailure(path, first.reason);
        if (first.outcome == Outcome::Ok) {
            s.cache_ = std::move(loaded);
            return store;
        }
        if (first.outcome == Outcome::Failed && path != kMemoryPath) {
            // Perhaps it can still be read: a read-only file or folder, or another user's file.
            MemoryStore readable;
            if (s.loadReadOnly(readable).outcome == Outcome::Ok) {
                const size_t count = readable.values().size();
                s.cache_ = std::move(readable);
                s.say("saved progress: " + path + " can only be read (" + first.reason + "); loaded " +
                      std::to_string(count) + " values, and new progress will not be kept this run");
                return store;
            }
        }
        if (first.outcome == Outcome::Failed || path == kMemoryPath) {
            s.say("saved progress: cannot open " + path + " (" + first.reason +
                  "); progress will not be saved this run");
            return store;
        }

        const std::string damaged = "saved progress: " + path + " is damaged (" + first.reason + ")";
        std::string kept, error;
        if (!s.setAside(kept, error)) {
            s.say(damaged + " and could not be set aside (" + error +
                  "); progress will not be saved this run");
            return store;
        }
        MemoryStore fresh;
        const Attempt second = s.attach(fresh);
        if (second.outcome == Outcome::Ok) {
            s.cache_ = std::move(fresh);
            s.say(damaged + "; kept it as " + fileName(kept) + " and started a fresh store");
        } else {
            s.say(damaged + "; kept it as " + fileName(kept) + " but could not start a fresh store (" +
                  second.reason + "); progress will not be saved this run");
        }
    } catch (const std::exception& e) {
        s.detach(true);
        s.say("saved progress: cannot open " + path + " (" + e.what() + "); progress will not be saved this run");
    } catch (...) {
        s.detach(true);
        s.say("saved progress: cannot open " + path + "; progress will not be saved this run");
    }
    return store;
}

SqliteStore::Attempt SqliteStore::attach(MemoryStore& loaded) {
    Attempt result = attachChecked(loaded);
    if (result.outcome != Outcome::Ok) {
        // Leave a damaged file exactly as found: no checkpoint on close.
        detach(true);
        loaded = MemoryStore();
    }
    return result;
}

SqliteStore::Attempt SqliteStore::attachChecked(MemoryStore& loaded) {
    const bool inMemory = path_ == kMemoryPath;
    if (!inMemory)
        if (const std::string problem = shapeProblem(path_); !problem.empty()) return {Outcome::Damaged, problem};

    // Always as a URI of our own making: the path is a file's name, never
    // a URI of the player's ("file:x.db?mode=memory" would keep nothing).
    const std::string name = inMemory ? path_ : fileUri(path_, "");
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    auto failure = [&](int code) {
        return Attempt{isDamage(code) ? Outcome::Damaged : Outcome::Failed, errorOf(db_, code)};
    };
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite quietly opens a file it may not write as read-only.
    if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Failed, "the file is read-only"};

    // Identify the file before changing anything in it: a foreign database
    // must be set aside untouched, not converted to WAL.
    int64_t appId = 0, version = 0, objects = 0;
    if ((rc = queryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK) return failure(rc);
    if ((rc = queryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK) return failure(rc);
    if ((rc = queryInt(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return failure(rc);

    std::error_code sizeError;
    const bool nonEmpty = !inMemory && fs::file_size(path_, sizeError) > 0 && !sizeError;
    if (appId == 0 && version == 0 && objects == 0 && nonEmpty) {
        // Looks new, but holds bytes: checked like any store before a write.
        std::string check;
        if ((rc = queryText(db_, "PRAGMA quick_check(1)", check)) != SQLITE_OK) return failure(rc);
        if (check != "ok") return {Outcome::Damaged, "integrity check failed: " + check};
    }
    if (appId == 0 && version == 0 && objects == 0) {
        // New (or empty) file. Tag and shape it in one transaction so a crash
        // cannot leave a tagged file without its table.
        rc = exec(db_,
                  "BEGIN IMMEDIATE;"
                  "CREATE TABLE IF NOT EXISTS progress("
                  "  key TEXT PRIMARY KEY NOT NULL,"
                  "  type INTEGER NOT NULL CHECK (type IN (1, 2)),"
                  "  value NOT NULL);"
                  "PRAGMA application_id = 1179403604;"
                  "PRAGMA user_version = 1;"
                  "COMMIT;");
        static_assert(kApplicationId == 1179403604 && kFormatVersion == 1, "keep the SQL above in step");
        if (rc != SQLITE_OK) {
            const Attempt a = failure(rc);
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
            return a;
        }
    } else {
        if (appId != kApplicationId) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(appId));
            return {Outcome::Damaged, appId == 0 ? std::string("it is some other program's database")
                                                 : "it belongs to another application, id " + std::string(hex)};
        }
        if (version != kFormatVersion)
            return {Outcome::Damaged, "unknown format version " + std::to_string(version)};
        std::string check;
        if ((rc = queryText(db_, "PRAGMA quick_check(1)", check)) != SQLITE_OK) return failure(rc);
        if (check != "ok") return {Outcome::Damaged, "integrity check failed: " + check};
    }

    auto layoutFailure = [&](int code) {
        if ((code & 0xff) == SQLITE_ERROR)
            return Attempt{Outcome::Damaged, "unexpected table layout: " + errorOf(db_, code)};
        return failure(code);
    };
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO progress(key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return layoutFailure(rc);

    std::vector<std::string> unreadable;
    if ((rc = readValues(loaded, unreadable)) != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR) return layoutFailure(rc);
        return failure(rc);
    }
    Attempt result{Outcome::Ok, {}};

    // Only now that the file is known to be ours may its header change.
    if (!inMemory) {
        // WAL keeps each durable write to one sync of the log. Should the file
        // system refuse WAL, the rollback journal with FULL sync is still durable.
        std::string mode;
        if ((rc = queryText(db_, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return failure(rc);
        const std::string limits = "PRAGMA wal_autocheckpoint = " + std::to_string(kWalCheckpointPages) +
                                   "; PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimit);
        if ((rc = exec(db_, limits.c_str())) != SQLITE_OK) return failure(rc);
    }
    if ((rc = exec(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK) return failure(rc);
    if (!unreadable.empty()) setAsideValues(unreadable);
    return result;
}

int SqliteStore::readValues(MemoryStore& loaded, std::vector<std::string>& unreadable) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM progress", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = columnString(select, 0);
        const int64_t type = sqlite3_column_int64(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            const int64_t v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                loaded.setInt(key, static_cast<int32_t>(v));
                continue;
            }
        } else if (type == kTypeText && storage == SQLITE_TEXT) {
            loaded.setString(key, columnString(select, 2));
            continue;
        }
        unreadable.push_back(std::move(key));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(select);
    return rc;
}

void SqliteStore::setAsideValues(const std::vector<std::string>& keys) {
    // Moved, not dropped: the table keeps what was found for a look later.
    int rc = exec(db_,
                  "BEGIN IMMEDIATE;"
                  "CREATE TABLE IF NOT EXISTS progress_damaged(key TEXT NOT NULL, type, value, found TEXT NOT NULL);");
    sqlite3_stmt* move = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO progress_damaged SELECT key, type, value, datetime('now') FROM progress "
                                "WHERE key = ?1",
                                -1, &move, nullptr);
    sqlite3_stmt* remove = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM progress WHERE key = ?1", -1, &remove, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < keys.size(); ++i) {
        for (sqlite3_stmt* stmt : {move, remove}) {
            sqlite3_bind_text(stmt, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            sqlite3_reset(stmt);
            if (rc != SQLITE_OK) break;
        }
    }
    sqlite3_finalize(move);
    sqlite3_finalize(remove);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    const std::string why = rc == SQLITE_OK ? std::string() : errorOf(db_, rc);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    say("saved progress: " + path_ + ": the value of " + joined(keys) + " could not be read; " +
        (rc == SQLITE_OK ? "moved it to the table progress_damaged" : "left it in place (" + why + ")") +
        " and kept the rest");
}

SqliteStore::Attempt SqliteStore::loadReadOnly(MemoryStore& loaded) {
    // immutable=1 as well when even the -shm file cannot be made (a read-only folder).
    for (const char* options : {"mode=ro", "mode=ro&immutable=1"}) {
        detach(true);
        loaded = MemoryStore();
        const std::string uri = fileUri(path_, options);
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        int64_t appId = 0;
        if (rc == SQLITE_OK) rc = queryInt(db_, "PRAGMA application_id", appId);
        if (rc != SQLITE_OK) continue;
        if (appId != kApplicationId) break;  // not ours: nothing to read
        std::vector<std::string> unreadable;
        if (readValues(loaded, unreadable) != SQLITE_OK) continue;
        if (!unreadable.empty())
            say("saved progress: " + path_ + ": the value of " + joined(unreadable) + " could not be read; left out");
        detach(true);
        return {Outcome::Ok, {}};
    }
    detach(true);
    loaded = MemoryStore();
    return {Outcome::Failed, "cannot be read"};
}

void SqliteStore::detach(bool keepEvidence) {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) {
        if (keepEvidence) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

SqliteStore::Rename& SqliteStore::renameForSettingAside() {
    static Rename rename = [](const std::string& from, const std::string& to, std::error_code& ec) {
        fs::rename(from, to, ec);
    };
    return rename;
}

bool SqliteStore::setAside(std::string& kept, std::string& error) {
    const std::string base = path_ + ".damaged-" + utcStamp();
    std::string target = base;
    for (int n = 2; anyExists(target); ++n) target = base + "-" + std::to_string(n);

    // The side files go first: killed half-way, the main file is still in
    // place with the log already kept beside the copy. (The other way round,
    // SQLite would find a log without its file and delete it.)
    std::error_code ec;
    for (const char* suffix : kSideSuffixes) {
        const std::string side = path_ + suffix;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        renameForSettingAside()(side, target + suffix, ec);
        if (ec) fs::remove(side, ec);
        if (ec) {
            error = "cannot move " + fileName(side) + ": " + ec.message();
            return false;
        }
    }
    renameForSettingAside()(path_, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    kept = target;
    return true;
}

int SqliteStore::persist(std::string_view key, const StoredValue& value) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    auto text = [](std::string_view s) { return s.data() ? s.data() : ""; };
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, text(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kTypeInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kTypeText);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    // Some I/O errors leave the transaction open; never let later writes join it.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return rc;
}

void SqliteStore::write(std::string_view key, StoredValue value) {
    try {
        cache_.set(key, std::move(value));
        if (!db_) return;
        int rc = persist(key, *cache_.find(key));
        if (rc != SQLITE_OK && !isDamage(rc)) {
            // Disk full, most likely: fold the log into the file to free its
            // room, and try once more.
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            rc = persist(key, *cache_.find(key));
        }
        if (rc == SQLITE_OK) {
            failing_ = false;
            if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
            // Catch up on what earlier failures left only in memory.
            while (!unsaved_.empty()) {
                auto it = unsaved_.begin();
                if (persist(*it, *cache_.find(*it)) != SQLITE_OK) break;
                unsaved_.erase(it);
            }
            return;
        }
        unsaved_.emplace(key);
        if (isDamage(rc) && !recoveryTried_) {
            recoveryTried_ = true;
            recoverWhileRunning(lastError_);
            return;
        }
        // One line per run of failures, not one per write.
        if (!failing_) {
            failing_ = true;
            say("saved progress: could not save to " + path_ + " (" + lastError_ +
                "); keeping progress in memory and retrying with the next save");
        }
    } catch (...) {
        // Out of memory at worst; the game goes on with what the cache holds.
    }
}

void SqliteStore::recoverWhileRunning(const std::string& reason) {
    const std::string damaged = "saved progress: " + path_ + " turned out damaged while saving (" + reason + ")";
    const std::string lost = "; progress will not be saved for the rest of this run";
    detach(true);
    std::string kept, error;
    if (!setAside(kept, error)) {
        say(damaged + " and could not be set aside (" + error + ")" + lost);
        return;
    }
    MemoryStore ignored;
    const Attempt fresh = attach(ignored);
    if (fresh.outcome != Outcome::Ok) {
        say(damaged + "; kept it as " + fileName(kept) + " but could not start a fresh store (" + fresh.reason +
            ")" + lost);
        return;
    }
    // All of this run's values go into the new file at once, or none do.
    int rc = exec(db_, "BEGIN IMMEDIATE");
    for (auto it = cache_.values().begin(); rc == SQLITE_OK && it != cache_.values().end(); ++it)
        rc = persist(it->first, it->second);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        const std::string why = errorOf(db_, rc);
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        detach(false);
        say(damaged + "; kept it as " + fileName(kept) + " but could not rewrite progress into a fresh store (" + why +
            ")" + lost);
        return;
    }
    unsaved_.clear();
    failing_ = false;
    say(damaged + "; kept it as " + fileName(kept) + " and rewrote this run's progress into a fresh store");
}

void SqliteStore::say(const std::string& line) const {
    try {
        if (log_)
            log_(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    } catch (...) {
    }
}

bool SqliteStore::persistent() const { return db_ != nullptr && path_ != kMemoryPath; }

int32_t SqliteStore::getInt(std::string_view key) const { return cache_.getInt(key); }
std::string SqliteStore::getString(std::string_view key) const { return cache_.getString(key); }
bool SqliteStore::has(std::string_view key) const { return cache_.has(key); }
std::map<std::string, StoredValue> SqliteStore::all() const { return cache_.all(); }

void SqliteStore::setInt(std::string_view key, int32_t value) { write(key, StoredValue(value)); }
void SqliteStore::setString(std::string_view key, std::string_view value) {
    write(key, StoredValue(std::in_place_type<std::string>, value));
}

}  // namespace fl
