#pragma once
// Saved progress in a SQLite file. Reads come from a cache filled at open;
// every write goes through to the file and is on disk when the call returns.
//
// The store never throws and never stops the game: a damaged or foreign file
// is set aside as <path>.damaged-<UTC time> and a fresh one started; a value
// that cannot be read is moved to the table progress_damaged and the rest
// kept; a file that can only be read (or that another running copy of the
// game holds) is loaded and left alone; and if the file cannot be used at all
// the values live in memory for the run. Each such event is reported as one
// line through the log callback, and so is progress that could not be saved
// by the time the store closes.
//
// Not thread-safe: use it from one thread.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fl {

// $XDG_DATA_HOME/fletcher/progress.db, else ~/.local/share/fletcher/progress.db
// (the account's home when HOME is unset); empty when there is no home.
std::string defaultProgressPath();

class SqliteStore final : public KeyValueStore {
public:
    using Log = std::function<void(const std::string&)>;

    // Written into the file header so that a file of ours can be told apart
    // from any other SQLite database ("FLET").
    static constexpr int32_t kApplicationId = 0x464C4554;
    static constexpr int32_t kFormatVersion = 1;

    // Never returns null. ":memory:" opens a SQLite database that is not saved.
    // Without a log callback, the lines go to stderr.
    static std::unique_ptr<SqliteStore> open(const std::string& path, Log log = {});

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    void setInt(std::string_view key, int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool has(std::string_view key) const override;
    std::map<std::string, StoredValue> all() const override;

    // False when nothing outlives this run: ":memory:", or the file could not be used.
    bool persistent() const;

    // How files are moved when a damaged store is set aside; tests replace
    // it to stop the move half-way, as a kill would.
    using Rename = std::function<void(const std::string& from, const std::string& to, std::error_code& ec)>;
    static Rename& renameForSettingAside();
    const std::string& path() const { return path_; }

private:
    enum class Outcome { Ok, Damaged, Failed };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    SqliteStore(std::string path, Log log);

    Attempt attach(MemoryStore& loaded);
    Attempt attachChecked(MemoryStore& loaded);
    // Loads what a file holds without writing to it; the store stays in memory.
    Attempt loadReadOnly(MemoryStore& loaded);
    // Reads the progress table into `loaded`; keys whose value cannot be read go to `unreadable`.
    int readValues(MemoryStore& loaded, std::vector<std::string>& unreadable);
    void setAsideValues(const std::vector<std::string>& keys);
    bool lockAgainstOtherCopies();
    void saveWhatIsLeft();
    void detach(bool keepEvidence);
    bool setAside(std::string& kept, std::string& error);
    int persist(std::string_view key, const StoredValue& value);
    void write(std::string_view key, StoredValue value);
    void recoverWhileRunning(const std::string& reason);
    void say(const std::string& line) const;

    std::string path_;
    Log log_;
    MemoryStore cache_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // Keys whose last write did not reach the file; retried after the next good write.
    std::set<std::string, std::less<>> unsaved_;
    std::string lastError_;
    bool failing_ = false;
    bool recoveryTried_ = false;
    int lockFd_ = -1;  // <path>.lock, held while this copy of the game may write
};

}  // namespace fl
