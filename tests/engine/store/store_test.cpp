// Saved progress: the in-memory store, the SQLite store, and what happens
// when the file on disk is missing, damaged, foreign or failing.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace fs = std::filesystem;
using fl::MemoryStore;
using fl::SqliteStore;
using fl::StoredValue;

namespace {

// A new folder for each instance, removed with what it holds when the instance goes. If mkdtemp
// fails, the test is marked failed but goes on with an empty path, and the destructor then skips
// the removal. The removal takes an error code, so it cannot throw out of the destructor.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/fletcher-store-XXXXXX";
        const char* made = mkdtemp(name);
        if (!made) ADD_FAILURE() << "mkdtemp failed";
        path = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Collects the lines a store reports. The sink keeps a pointer to this object, so the capture must
// stay where it is and outlive each store that uses it; a store may still report while it closes.
struct LogCapture {
    std::vector<std::string> lines;
    SqliteStore::Log sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// A file that is missing or cannot be opened reads as an empty string. The tests lean on that when
// they compare a WAL that may not exist.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content and creates the file if needed. The length comes from the string, so
// NUL bytes are written like any others.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic noise, so a failure can be reproduced byte for byte.
std::string noise(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    for (auto& c : s) {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on each run. The top
        // byte is used because the low bits of such a generator repeat after short periods; the
        // lowest one merely alternates here.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

// A database written and closed by the store itself, big enough to span many pages.
std::string makeRealDatabase(const std::string& path, int keys) {
    {
        // The inner scope closes the store before the bytes are read: until then committed rows
        // may sit in the WAL and not in the file. Each value is 120 bytes, so 400 keys make 48,000
        // bytes of values alone, more than eleven pages of 4096 bytes.
        auto store = SqliteStore::open(path);
        for (int i = 0; i < keys; ++i) store->setString("level." + std::to_string(i), std::string(120, 'a' + i % 26));
    }
    return readBytes(path);
}

// Minimal raw access to a file, to look at it without going through the store.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const std::string& path) {
        // A failed open normally still hands back a handle. The message is read from it, and the
        // destructor closes it in either case.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db);
    }
    ~RawDb() { sqlite3_close(db); }
    // Runs one or more statements separated by semicolons. The error text is allocated by SQLite
    // and must go back through sqlite3_free, which accepts the null left by a success.
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) ADD_FAILURE() << sql << ": " << err;
        sqlite3_free(err);
    }
    // Gives the first column of the first row as text. Numbers come back in decimal, which is why
    // callers compare with std::to_string. "<no row>" tells an empty result from a NULL or empty
    // value, both of which give "".
    std::string text(const std::string& sql, std::optional<std::string> bind = {}) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
            return out;
        }
        // Bound with its explicit length, so a key with a NUL inside is looked up whole and not
        // cut at the NUL.
        if (bind) sqlite3_bind_text(st, 1, bind->data(), static_cast<int>(bind->size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            // The byte count is asked for after the text, so it is the length of the converted
            // text, and a NUL inside the value is kept.
            out.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        return out;
    }
};

// <file>.damaged-YYYYMMDD-HHMMSS, with -N added when that name was taken.
bool isKeptName(const std::string& name, const std::string& file) {
    const std::string prefix = file + ".damaged-";
    if (!name.starts_with(prefix)) return false;
    const std::string rest = name.substr(prefix.size());
    // True if n digits start at from. The length is checked first, so a short name gives false
    // instead of reading past its end.
    auto digits = [&](size_t from, size_t n) {
        if (rest.size() < from + n) return false;
        for (size_t i = from; i < from + n; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        return true;
    };
    // Eight digits, a dash and six digits make 15 characters. The length test has to come before
    // rest[8] and rest[15] are looked at.
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    // Either nothing follows the 15 characters, or a dash and at least one digit do: "-2" makes 17
    // characters and passes, a bare "-" makes 16 and is refused.
    return rest.size() == 15 || (rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16));
}

// True for names that end in one of SQLite's side file suffixes. The name must be longer than the
// suffix, so a file called just "-wal" does not count.
bool isSideFile(const std::string& name) {
    for (const char* s : {"-wal", "-shm", "-journal"})
        if (name.size() > std::string(s).size() && name.ends_with(s)) return true;
    return false;
}

// Full paths of the main files set aside in a folder. Their side files carry ".damaged-" in the
// name too and are left out, so the size of the result is the number of stores set aside. The
// order is whatever the directory gives.
std::vector<std::string> damagedCopies(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && !isSideFile(name)) out.push_back(e.path().string());
    }
    return out;
}

// ---------------------------------------------------------------------------
// Behaviour every store shares.

struct MemoryKind {
    static std::unique_ptr<fl::KeyValueStore> make(const TempDir&) { return std::make_unique<MemoryStore>(); }
};
struct SqliteMemoryKind {
    static std::unique_ptr<fl::KeyValueStore> make(const TempDir&) { return SqliteStore::open(":memory:"); }
};
struct SqliteFileKind {
    static std::unique_ptr<fl::KeyValueStore> make(const TempDir& dir) {
        return SqliteStore::open(dir.file("progress.db"));
    }
};

// Runs the same tests on each kind of store. A Kind needs only a static make that takes the
// folder; kinds that keep nothing on disk ignore it. gtest builds a new fixture for each test, so
// no test sees another's values.
template <typename Kind>
class StoreContract : public ::testing::Test {
protected:
    // Must stay above store: members are built in order and destroyed in reverse, so the folder is
    // there before make uses it and is removed only after the store has closed.
    TempDir dir;
    std::unique_ptr<fl::KeyValueStore> store = Kind::make(dir);
};
using StoreKinds = ::testing::Types<MemoryKind, SqliteMemoryKind, SqliteFileKind>;
TYPED_TEST_SUITE(StoreContract, StoreKinds);

TYPED_TEST(StoreContract, AbsentKeysReadAsZeroAndEmpty) {
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    auto& s = *this->store;
    EXPECT_EQ(s.getInt("arrows"), 0);
    EXPECT_EQ(s.getString("arrows"), "");
    EXPECT_FALSE(s.has("arrows"));
    // The reads above must not have created the key they asked for.
    EXPECT_TRUE(s.all().empty());

    // Neighbours of a stored key are still absent.
    s.setInt("arrows.best", 7);
    s.setString("name", "Ada");
    // Each key misses a stored one narrowly: a prefix, one character short, one too many, another
    // case, or nothing at all. A lookup that matched by prefix, by pattern or without regard to
    // case would find some of them.
    for (const char* key : {"arrows", "arrows.bes", "arrows.best2", "Arrows.best", "nam", "names", ""}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(s.has(key));
        EXPECT_EQ(s.getInt(key), 0);
        EXPECT_EQ(s.getString(key), "");
    }
}

TYPED_TEST(StoreContract, ValuesReadBackAndOverwrite) {
    auto& s = *this->store;
    // Zero and the empty text read just like absent keys, so only has() tells them apart. The text
    // with a NUL is built with its length, or it would end after "a". The UTF-8 literal is split
    // because the "c" that follows would otherwise be taken as part of the hex escape.
    const std::vector<std::pair<std::string, StoredValue>> cases = {
        {"zero", int32_t{0}},
        {"minus.one", int32_t{-1}},
        {"max", INT32_MAX},
        {"min", INT32_MIN},
        {"empty.text", std::string()},
        {"text", std::string("Bullseye at 70 m")},
        {"utf8", std::string("fl\xc3\xa8" "che \xe2\x9e\xb3")},
        {"with.nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
    };
    for (const auto& [key, value] : cases) {
        if (auto* i = std::get_if<int32_t>(&value))
            s.setInt(key, *i);
        else
            s.setString(key, std::get<std::string>(value));
    }
    // Reading starts only after the last write, so a write that disturbs an earlier key shows up
    // here.
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(s.has(key));
        if (auto* i = std::get_if<int32_t>(&value))
            EXPECT_EQ(s.getInt(key), *i);
        else
            EXPECT_EQ(s.getString(key), std::get<std::string>(value));
    }
    s.setInt("max", 3);
    s.setString("text", "Miss");
    EXPECT_EQ(s.getInt("max"), 3);
    EXPECT_EQ(s.getString("text"), "Miss");
    // Overwriting "max" and "text" must replace their entries; a second entry for either would
    // make the count larger than the list.
    EXPECT_EQ(s.all().size(), cases.size());
}

TYPED_TEST(StoreContract, WritingTheOtherTypeReplacesTheValue) {
    auto& s = *this->store;
    s.setInt("a", 42);
    s.setString("a", "forty-two");
    // Nothing is converted between the types: a key that holds text reads as 0, and below, one
    // that holds the number 12 reads as empty text and not as "12".
    EXPECT_EQ(s.getInt("a"), 0);
    EXPECT_EQ(s.getString("a"), "forty-two");

    s.setString("b", "12");
    s.setInt("b", 12);
    EXPECT_EQ(s.getString("b"), "");
    EXPECT_EQ(s.getInt("b"), 12);

    const std::map<std::string, StoredValue> expected = {{"a", std::string("forty-two")}, {"b", int32_t{12}}};
    EXPECT_EQ(s.all(), expected);
}

// ---------------------------------------------------------------------------
// The file store.

class SqliteFile : public ::testing::Test {
protected:
    // Declared before path, whose initial value is built from it.
    TempDir dir;
    std::string path = dir.file("progress.db");
    LogCapture log;
    // Opens whatever path holds at the moment, so a test may change path first. All stores opened
    // this way share one log, so line counts add up over the sessions of a test. Only one may be
    // open at a time if it is to save: a second on the same file is read-only.
    std::unique_ptr<SqliteStore> open() { return SqliteStore::open(path, log.sink()); }
};

TEST_F(SqliteFile, ValuesSurviveCloseAndReopen) {
    std::map<std::string, StoredValue> expected;
    {
        auto s = open();
        ASSERT_TRUE(s->persistent());
        s->setInt("best.score", 270);
        s->setInt("best.score", 288);  // overwritten
        s->setString("archer", "Robin");
        s->setInt("was.int", 5);
        s->setString("was.int", "now text");
        s->setString("was.text", "gone");
        s->setInt("was.text", -9);
        s->setInt("min", INT32_MIN);
        s->setString("empty", "");
        s->setString("nul", std::string("x\0y", 3));
        // Taken from the running store and compared with what the next session loads. The single
        // reads after the reopen check some values against literals too, so a mistake made the
        // same way in both sessions cannot hide.
        expected = s->all();
    }
    {
        auto s = open();
        EXPECT_EQ(s->all(), expected);
        EXPECT_EQ(s->getInt("best.score"), 288);
        EXPECT_EQ(s->getInt("was.int"), 0);
        EXPECT_EQ(s->getString("was.int"), "now text");
        EXPECT_EQ(s->getString("was.text"), "");
        EXPECT_EQ(s->getInt("was.text"), -9);
        EXPECT_TRUE(s->has("empty"));
        s->setInt("archer", 1);  // replace across sessions too
        expected["archer"] = int32_t{1};
    }
    auto s = open();
    EXPECT_EQ(s->all(), expected);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(SqliteFile, KeysAndValuesWithSqlInThemAreStoredLiterally) {
    // Quotes, separators, parameter names, LIKE wildcards, a NUL and the empty key: each would go
    // wrong if keys were pasted into the SQL or matched as patterns. The length 10 counts the NUL:
    // 3 + 1 + 6.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "a;b",
        "x'); DROP TABLE progress; --",
        "' OR '1'='1",
        "?1",
        ":key",
        "%_",
        std::string("nul\0inside", 10),
        "",
    };
    const std::string value = "'; DELETE FROM progress; SELECT '";
    {
        auto s = open();
        // Values start at 1, because 0 is also what an absent key gives.
        for (size_t i = 0; i < keys.size(); ++i) s->setInt(keys[i], static_cast<int32_t>(i + 1));
        s->setString("text", value);
    }
    {
        // Read back without the store: if it changed keys on writing and changed them back on
        // reading, its own reads would not show it. The count has one row more than keys, for
        // "text".
        RawDb raw(path);
        EXPECT_EQ(raw.text("SELECT count(*) FROM progress"), std::to_string(keys.size() + 1));
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(raw.text("SELECT value FROM progress WHERE key = ?1", keys[i]), std::to_string(i + 1))
                << "key #" << i;
        EXPECT_EQ(raw.text("SELECT value FROM progress WHERE key = 'text'"), value);
    }
    auto s = open();
    EXPECT_EQ(s->all().size(), keys.size() + 1);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s->getInt(keys[i]), static_cast<int32_t>(i + 1)) << "key #" << i;
    EXPECT_EQ(s->getString("text"), value);
}

TEST_F(SqliteFile, CreatesFoldersAndTagsTheFileAsOurs) {
    path = dir.file("a/b/c/progress.db");
    // The temporary store closes at the end of this statement, before the file is looked at. The
    // folders a, b and c do not exist until then.
    open()->setInt("x", 1);
    ASSERT_TRUE(fs::exists(path));
    RawDb raw(path);
    EXPECT_EQ(raw.text("PRAGMA application_id"), std::to_string(SqliteStore::kApplicationId));
    EXPECT_EQ(raw.text("PRAGMA user_version"), std::to_string(SqliteStore::kFormatVersion));
    // WAL mode is recorded in the file itself, so a fresh connection reports it.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

// A write must be on disk once setInt returns: the child reports each
// returned write through a pipe and is killed without warning.
TEST_F(SqliteFile, WritesSurviveSigkillRightAfterTheyReturn) {
    auto keyOf = [](int round, int i) { return "r" + std::to_string(round) + ".k" + std::to_string(i); };
    // Killed at a different moment each round: after 1 to 60 acknowledged writes.
    auto acknowledgedIn = [](int round) { return 1 + (round * 37 + 11) % 60; };
    // All rounds use one file, so each start also has to recover what earlier kills left. The
    // counts begin 12, 49, 26: for round 1, 37 + 11 = 48, plus 1. As 37 and 60 share no factor, no
    // count comes twice in 40 rounds.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto s = SqliteStore::open(path, [](const std::string&) {});
            // The bound only keeps a forgotten child from running for ever; normally the kill
            // comes long before it.
            for (int i = 0; i < 1000000; ++i) {
                if (i % 2)
                    s->setInt(keyOf(round, i), round * 1000 + i);
                else
                    s->setString(keyOf(round, i), "s" + std::to_string(i));
                const char done = 1;
                // Sent only after the set call has returned, so each byte the parent reads stands
                // for a finished write. The child may be further ahead than the parent has read;
                // those extra writes are not checked.
                if (write(fds[1], &done, 1) != 1) break;
            }
            // Leaves at once, without running the destructors and the rest of the test program
            // that the fork copied.
            _exit(0);
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early.
        // Left open, the loop below would wait for ever.
        close(fds[1]);
        const int acknowledged = acknowledgedIn(round);
        int got = 0;
        char c;
        while (got < acknowledged && read(fds[0], &c, 1) == 1) ++got;
        kill(pid, SIGKILL);
        int status = 0;
        // The child has to be gone before the store is opened here: while it holds the file, a
        // second copy would run read-only and log a line. The checks on got and status come after
        // this, so a failure leaves no child behind.
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_EQ(got, acknowledged);
        // Confirms that the child was still writing when it was killed and had not ended by
        // itself.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        auto s = open();
        // Each round checks the writes of all rounds so far. A number is round * 1000 + i with i
        // below 60, so a value from another round cannot pass for the right one.
        for (int r = 0; r <= round; ++r) {
            const int upTo = acknowledgedIn(r);
            for (int i = 0; i < upTo; ++i) {
                if (i % 2)
                    ASSERT_EQ(s->getInt(keyOf(r, i)), r * 1000 + i) << keyOf(r, i);
                else
                    ASSERT_EQ(s->getString(keyOf(r, i)), "s" + std::to_string(i)) << keyOf(r, i);
            }
        }
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_TRUE(damagedCopies(dir.path).empty());
}

// ---------------------------------------------------------------------------
// Damaged and foreign files.

struct DamageCase {
    // Shown in the trace of a failure, to tell which kind of damage it was.
    const char* name;
    // Leaves the damaged file at path, with side files beside it where the case needs them. The
    // ASSERT macros return from the enclosing function, so they end only this step and not the
    // test that called it.
    std::function<void(const std::string& path, const TempDir& dir)> make;
};

// Builds a database without the store. The connection closes on return, so the file is complete
// when the test reads its bytes.
void makeForeign(const std::string& path, const char* setup) {
    RawDb raw(path);
    raw.exec(setup);
}

const std::vector<DamageCase>& damageCases() {
    static const std::vector<DamageCase> cases = {
        {"garbage", [](const std::string& p, const TempDir&) { writeBytes(p, noise(10000, 1)); }},
        // Too short for SQLite to complain: it would quietly reuse the file.
        {"a lone newline", [](const std::string& p, const TempDir&) { writeBytes(p, "\n"); }},
        {"truncated database",
         [](const std::string& p, const TempDir&) {
             const std::string bytes = makeRealDatabase(p, 400);
             // The front of the file, with its header and schema, stays whole, while half of the
             // pages that the header counts are gone.
             writeBytes(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"scrambled pages",
         [](const std::string& p, const TempDir&) {
             std::string bytes = makeRealDatabase(p, 400);
             // The first 4096 bytes stay, so the file still opens as a database. The noise is as
             // long as what it replaces, so the size gives nothing away either.
             const std::string junk = noise(bytes.size() - 4096, 7);
             bytes.replace(4096, junk.size(), junk);
             writeBytes(p, bytes);
         }},
        {"scrambled key index",
         [](const std::string& p, const TempDir&) {
             // The table itself still reads: only the integrity check sees this.
             makeRealDatabase(p, 400);
             // Finds where the index starts by asking the database itself; the inner scope closes
             // that connection before the bytes are changed.
             size_t root = 0, pageSize = 0;
             {
                 RawDb raw(p);
                 root = std::stoul(raw.text("SELECT rootpage FROM sqlite_schema WHERE type = 'index'"));
                 pageSize = std::stoul(raw.text("PRAGMA page_size"));
             }
             std::string bytes = readBytes(p);
             ASSERT_GE(bytes.size(), root * pageSize);
             // SQLite counts pages from 1, so page root starts at (root - 1) * pageSize: root 3
             // with pages of 4096 bytes starts at byte 8192. Exactly one page is replaced.
             bytes.replace((root - 1) * pageSize, pageSize, noise(pageSize, 9));
             writeBytes(p, bytes);
         }},
        {"truncated database with a live WAL",
         [](const std::string& p, const TempDir&) {
             makeRealDatabase(p, 400);
             {
                 // Leave committed frames in the WAL, as a crash would.
                 RawDb raw(p);
                 // Without this, closing the last connection would fold the WAL into the file and
                 // delete it, and there would be no live WAL to test.
                 sqlite3_db_config(raw.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                 // The pattern takes level.1, level.10 to level.19 and level.100 to level.199, 111
                 // of the 400 rows.
                 raw.exec("UPDATE progress SET value = 'changed' WHERE key LIKE 'level.1%'");
             }
             ASSERT_GT(fs::file_size(p + "-wal"), 0u);
             // Only the main file is cut; the WAL keeps its committed frames, and the test later
             // expects them beside the copy.
             fs::resize_file(p, fs::file_size(p) / 3);
         }},
        {"another application's database",
         [](const std::string& p, const TempDir&) {
             makeForeign(p,
                         "PRAGMA application_id = 305419896;"
                         "CREATE TABLE scores(name TEXT, points INTEGER);"
                         "INSERT INTO scores VALUES ('someone', 10);");
         }},
        {"another application's database shaped like ours",
         [](const std::string& p, const TempDir&) {
             // Table and version match a store's, so the application id is the only thing that
             // gives this file away.
             makeForeign(p,
                         "PRAGMA application_id = 305419896; PRAGMA user_version = 1;"
                         "CREATE TABLE progress(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                         "INSERT INTO progress VALUES ('level', 1, 3);");
         }},
        {"untagged database with a progress table",
         [](const std::string& p, const TempDir&) {
             // No application id is set, and the table shares only its name with the store's: the
             // name alone must not be enough to adopt a file.
             makeForeign(p,
                         "CREATE TABLE progress(id INTEGER PRIMARY KEY, level TEXT);"
                         "INSERT INTO progress VALUES (1, 'five');");
         }},
        {"our tag on the wrong table shape",
         [](const std::string& p, const TempDir&) {
             makeForeign(p,
                         "PRAGMA application_id = 1179403604; PRAGMA user_version = 1;"
                         "CREATE TABLE progress(key TEXT, value TEXT);"
                         "INSERT INTO progress VALUES ('a', 'b');");
         }},
        // A first page cut short whose header and empty schema read as a new
        // store: SQLite would write the run's progress into it.
        {"a header that reads as a new store, cut inside its first page",
         [](const std::string& p, const TempDir&) {
             std::string bytes = makeRealDatabase(p, 1).substr(0, 100);
             // The edits from here on keep the length, so the offsets after them stay valid. The
             // replacement strings give their length, since they would otherwise end at the first
             // NUL.
             bytes[18] = bytes[19] = 1;                        // rollback journal
             bytes.replace(28, 4, std::string("\0\0\0\1", 4));  // one page
             bytes.replace(40, 4, std::string(4, '\0'));        // schema cookie
             bytes.replace(60, 4, std::string(4, '\0'));        // user version
             bytes.replace(68, 4, std::string(4, '\0'));        // application id
             bytes += std::string("\x0D\0\0\0\0\x10\0\0", 8) + std::string(18, '\0');  // an empty table page
             // 100 bytes of header, 8 of page head and 18 of padding: far less than one page.
             ASSERT_EQ(bytes.size(), 126u);
             // Side files left from building the database would otherwise be paired with a main
             // file they do not belong to. Removing one that is not there is no error.
             fs::remove(p + "-wal");
             fs::remove(p + "-shm");
             writeBytes(p, bytes);
         }},
        {"unknown format version",
         [](const std::string& p, const TempDir&) {
             makeForeign(p,
                         "PRAGMA application_id = 1179403604; PRAGMA user_version = 2;"
                         "CREATE TABLE progress(key TEXT PRIMARY KEY, type INTEGER, value);");
         }},
    };
    return cases;
}

TEST_F(SqliteFile, DamagedOrForeignFilesAreSetAsideAndAFreshStoreStarted) {
    for (const auto& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so the counts of copies and lines start from nothing.
        TempDir here;
        const std::string p = here.file("progress.db");
        c.make(p, here);
        // Both files are read before the open, which moves them. Where a case has no WAL,
        // originalWal is empty, and so is the read of the copy's missing WAL, so the one
        // comparison covers both situations.
        const std::string original = readBytes(p);
        const std::string originalWal = readBytes(p + "-wal");
        ASSERT_FALSE(original.empty());

        LogCapture lines;
        {
            auto s = SqliteStore::open(p, lines.sink());
            // One line for one damaged file. This and the next ASSERT also guard the [0] accesses
            // below.
            ASSERT_EQ(lines.lines.size(), 1u);
            const auto copies = damagedCopies(here.path);
            ASSERT_EQ(copies.size(), 1u);
            const std::string kept = fs::path(copies[0]).filename().string();
            EXPECT_TRUE(isKeptName(kept, "progress.db")) << kept;
            // Compared inside EXPECT_TRUE so that a failure does not print whole binary files, as
            // EXPECT_EQ would.
            EXPECT_TRUE(readBytes(copies[0]) == original) << "the copy must hold the original bytes";
            EXPECT_TRUE(readBytes(copies[0] + "-wal") == originalWal) << "and its WAL, untouched";
            EXPECT_NE(lines.lines[0].find("damaged"), std::string::npos) << lines.lines[0];
            EXPECT_NE(lines.lines[0].find(kept), std::string::npos) << lines.lines[0];

            EXPECT_TRUE(s->persistent());
            EXPECT_TRUE(s->all().empty());
            s->setInt("arrows", 12);
            s->setString("bow", "yew");
        }
        auto s = SqliteStore::open(p, lines.sink());
        // The capture is the same as for the first open, so a count still at 1 means the second
        // open reported nothing.
        EXPECT_EQ(lines.lines.size(), 1u) << "the fresh store must open cleanly";
        const std::map<std::string, StoredValue> expected = {{"arrows", int32_t{12}}, {"bow", std::string("yew")}};
        EXPECT_EQ(s->all(), expected);
        EXPECT_EQ(damagedCopies(here.path).size(), 1u);
    }
}

TEST_F(SqliteFile, EmptyFileIsANewStore) {
    // No bytes at all is how SQLite sees a new database, so nothing is lost by using the file. One
    // stray byte is another matter: the lone newline among the damage cases is set aside.
    writeBytes(path, "");
    open()->setInt("arrows", 3);
    EXPECT_EQ(open()->getInt("arrows"), 3);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_TRUE(damagedCopies(dir.path).empty());
}

// The side files must follow the main file under the copy's name, each with its own suffix and its
// bytes unchanged. Left behind, they would lie beside the fresh store as if they were its own.
TEST_F(SqliteFile, SideFilesMoveWithTheDamagedFile) {
    const std::string wal = noise(5000, 3), shm = noise(300, 4);
    writeBytes(path, noise(8192, 2));
    writeBytes(path + "-wal", wal);
    writeBytes(path + "-shm", shm);
    {
        auto s = open();
        s->setInt("arrows", 4);
    }
    const auto copies = damagedCopies(dir.path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(readBytes(copies[0] + "-wal") == wal);
    EXPECT_TRUE(readBytes(copies[0] + "-shm") == shm);
    EXPECT_EQ(open()->getInt("arrows"), 4);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SqliteFile, EachDamagedFileKeepsItsOwnCopy) {
    const std::string first = noise(4096, 11), second = noise(4096, 12);
    writeBytes(path, first);
    // The store closes again at once, so nothing holds the file when it is overwritten below. The
    // two opens may fall in the same second, which is when the copy's name needs its -N.
    open();
    ASSERT_EQ(damagedCopies(dir.path).size(), 1u);
    writeBytes(path, second);
    open();
    std::set<std::string> kept;
    for (const auto& copy : damagedCopies(dir.path)) {
        EXPECT_TRUE(isKeptName(fs::path(copy).filename().string(), "progress.db")) << copy;
        kept.insert(readBytes(copy));
    }
    // Compared as a set because the directory gives the copies in no fixed order. The two noises
    // differ by seed, so a copy that replaced the other would leave only one entry.
    EXPECT_TRUE(kept == (std::set<std::string>{first, second})) << kept.size() << " distinct copies";
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(SqliteFile, UnusablePathKeepsProgressInMemoryForTheRun) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> make;
    };
    // Neither obstacle depends on permissions, so both hold for root as well: nothing can be
    // created below a plain file, and a folder cannot be opened as a database.
    const std::vector<Case> cases = {
        {"parent is a file", dir.file("blocker/progress.db"),
         [this] { writeBytes(dir.file("blocker"), "not a folder"); }},
        {"path is a folder", dir.file("folder"), [this] { fs::create_directory(dir.file("folder")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        LogCapture lines;
        auto s = SqliteStore::open(c.path, lines.sink());
        EXPECT_EQ(lines.lines.size(), 1u);
        EXPECT_FALSE(s->persistent());
        s->setInt("arrows", 5);
        s->setString("bow", "ash");
        EXPECT_EQ(s->getInt("arrows"), 5);
        EXPECT_EQ(s->getString("bow"), "ash");
        EXPECT_EQ(lines.lines.size(), 1u) << "writes in memory-only mode stay quiet";
    }
    // The obstacles themselves must survive: a path that cannot be used is neither replaced nor
    // set aside.
    EXPECT_EQ(readBytes(dir.file("blocker")), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    EXPECT_TRUE(damagedCopies(dir.path).empty());
}

TEST_F(SqliteFile, MemoryDatabaseIsNotPersistent) {
    auto s = SqliteStore::open(":memory:", log.sink());
    EXPECT_FALSE(s->persistent());
    s->setInt("arrows", 1);
    EXPECT_EQ(s->getInt("arrows"), 1);
    // The name must not be taken for a file in the working folder.
    EXPECT_FALSE(fs::exists(":memory:"));
    EXPECT_TRUE(log.lines.empty());
}

// ---------------------------------------------------------------------------
// Failures while the game runs.

// A VFS over the default one whose writes and syncs fail on demand.
namespace faulty {
// While true, writes and syncs on files opened through this VFS fail. Reads and locks go on
// working, so a store can still read but can save nothing.
std::atomic<bool> failing{false};
sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs;

// What SQLite sees as one open file: this header, then the default VFS's own file object directly
// behind it in the same block. The head must stay first, as SQLite hands its address to the
// methods below and they cast it back.
struct File {
    sqlite3_file head;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }

// This and the other forwarding methods pass the inner file on, never f: the default VFS's methods
// expect their own structure behind the pointer.
int xClose(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return inner(f)->pMethods->xRead(inner(f), b, n, o); }
// Returns the error before anything reaches the disk, so a failed write leaves no partial data
// behind.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return failing ? SQLITE_IOERR_WRITE : inner(f)->pMethods->xWrite(inner(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) { return inner(f)->pMethods->xTruncate(inner(f), s); }
int xSync(sqlite3_file* f, int flags) {
    return failing ? SQLITE_IOERR_FSYNC : inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return inner(f)->pMethods->xFileSize(inner(f), s); }
int xLock(sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); }
int xUnlock(sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return inner(f)->pMethods->xCheckReservedLock(inner(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return inner(f)->pMethods->xFileControl(inner(f), op, a); }
int xSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int xShmMap(sqlite3_file* f, int i, int sz, int e, void volatile** p) {
    return inner(f)->pMethods->xShmMap(inner(f), i, sz, e, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return inner(f)->pMethods->xShmLock(inner(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return inner(f)->pMethods->xShmUnmap(inner(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return inner(f)->pMethods->xFetch(inner(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), o, p); }

// Filled by position, so the order must follow sqlite3_io_methods. The leading 3 is the version of
// the table: it tells SQLite that the shared memory methods, which WAL needs, and the fetch
// methods at the end are present.
const sqlite3_io_methods methods = {3,           xClose,        xRead,     xWrite,          xTruncate,
                                    xSync,       xFileSize,     xLock,     xUnlock,         xCheckReservedLock,
                                    xFileControl, xSectorSize,  xDeviceCharacteristics,     xShmMap,
                                    xShmLock,    xShmBarrier,   xShmUnmap, xFetch,          xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_file* in = inner(f);
    const int rc = base->xOpen(base, name, in, flags, outFlags);
    // SQLite calls xClose after an open, even a failed one, whenever pMethods is set. So the
    // wrapper sets its own table exactly when the inner file has one to forward to.
    f->pMethods = in->pMethods ? &methods : nullptr;
    return rc;
}

// Makes the faulty VFS the default for the scope of a test.
struct Installed {
    Installed() {
        base = sqlite3_vfs_find(nullptr);
        // Copying the default VFS keeps its functions for deleting, path names, time and the rest;
        // only xOpen is replaced, and through it the file methods.
        vfs = *base;
        vfs.zName = "fletcher-test-faulty";
        // SQLite allocates this many bytes for each file, so it must cover both the wrapper and
        // the inner object behind it.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.pNext = nullptr;
        vfs.xOpen = xOpen;
        // The 1 makes it the default, so stores opened without naming a VFS go through it.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~Installed() {
        // Cleared here so that a test which stops early on an ASSERT does not leave writes failing
        // for the next one.
        failing = false;
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(base, 1);
    }
};
}  // namespace faulty

TEST_F(SqliteFile, FailedWritesStayInMemoryAndAreSavedOnceWritingWorksAgain) {
    // Declared before the stores, so it is destroyed after them and no file is open when the VFS
    // is taken away.
    faulty::Installed vfs;
    {
        auto s = open();
        ASSERT_TRUE(s->persistent());
        s->setInt("before", 1);
        faulty::failing = true;
        s->setInt("during.int", 2);
        s->setString("during.text", "two");
        // Overwrites a value that is already in the file, so the reopened store shows whether 11
        // or the old 1 was kept.
        s->setInt("before", 11);
        EXPECT_EQ(s->getInt("during.int"), 2);
        EXPECT_EQ(s->getString("during.text"), "two");
        EXPECT_EQ(s->getInt("before"), 11);
        ASSERT_EQ(log.lines.size(), 1u) << "one line for a run of failures";
        faulty::failing = false;
        // The first write that works again. After the close, the three values set during the
        // failure must be in the file along with this one.
        s->setInt("after", 3);
    }
    EXPECT_EQ(log.lines.size(), 1u);
    auto s = open();
    const std::map<std::string, StoredValue> expected = {
        {"after", int32_t{3}}, {"before", int32_t{11}}, {"during.int", int32_t{2}}, {"during.text", std::string("two")}};
    EXPECT_EQ(s->all(), expected);
    EXPECT_TRUE(damagedCopies(dir.path).empty()) << "an I/O error is not damage";
}

TEST_F(SqliteFile, CorruptionFoundWhileSavingIsSetAsideAndProgressRewritten) {
    makeRealDatabase(path, 300);
    // Stays open while the file is damaged beneath it: this is about damage met during a run, not
    // at the start.
    auto s = open();
    ASSERT_EQ(s->all().size(), 300u);
    s->setInt("this.run", 9);
    {
        // Something outside the game scribbles over the table pages; the other
        // connection's commit makes the store drop its page cache and read them.
        RawDb raw(path);
        // Moves the frames of the WAL into the file and empties it. Otherwise good pages in the
        // WAL could stand in for the damaged ones, and the damage would go unnoticed.
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        std::string bytes = readBytes(path);
        const std::string junk = noise(bytes.size() - 4096, 5);
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096);
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        f.close();
        raw.exec("PRAGMA user_version = 1");
    }
    s->setInt("level.7", 77);
    EXPECT_EQ(s->getInt("level.7"), 77);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
    EXPECT_EQ(damagedCopies(dir.path).size(), 1u);
    EXPECT_TRUE(s->persistent());
    s->setString("after", "ok");
    const auto expected = s->all();
    // 300 loaded keys plus "this.run" and "after"; "level.7" was among the 300 and is only
    // replaced.
    ASSERT_EQ(expected.size(), 302u);
    // Closed before the reopen, which would otherwise find the file in use and run read-only.
    s.reset();

    EXPECT_EQ(open()->all(), expected);
    EXPECT_EQ(log.lines.size(), 1u);
}

// ---------------------------------------------------------------------------
// Where the file lives.

class EnvVar {
public:
    // Remembers the variable so the destructor can put it back. The value is copied, since the
    // pointer from getenv may not survive a later setenv. Only the pointer to the name is kept, so
    // the name must outlive the object, as a literal does.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = getenv(name)) saved_ = v;
    }
    ~EnvVar() { set(saved_); }
    // No value removes the variable; an empty string sets it to empty. The two are different
    // inputs for the path lookup, and the cases below use both.
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DefaultProgressPath, FollowsXdgDataHomeThenHomeThenTheAccountsHome) {
    EnvVar xdg("XDG_DATA_HOME"), home("HOME");
    // With HOME unset, the home the password database gives: never the working folder.
    const std::string account = std::string(::getpwuid(::getuid())->pw_dir) + "/.local/share/fletcher/progress.db";
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // A trailing slash is not doubled. An empty or relative XDG_DATA_HOME is passed over for HOME,
    // and an empty HOME counts as unset.
    const std::vector<Case> cases = {
        {"/data/u", "/home/u", "/data/u/fletcher/progress.db"},
        {"/data/u/", "/home/u", "/data/u/fletcher/progress.db"},
        {"/data/u", std::nullopt, "/data/u/fletcher/progress.db"},
        {std::nullopt, "/home/u", "/home/u/.local/share/fletcher/progress.db"},
        {"", "/home/u", "/home/u/.local/share/fletcher/progress.db"},
        {"relative/data", "/home/u", "/home/u/.local/share/fletcher/progress.db"},
        {std::nullopt, std::nullopt, account},
        {std::nullopt, "", account},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("<unset>") + " HOME=" + c.home.value_or("<unset>"));
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(fl::defaultProgressPath(), c.expected);
    }
}

}  // namespace

namespace {

// One value that cannot be read (text where a number belongs, a blob, a
// number beyond 32 bits) costs that value, not the whole store: it moves to
// progress_damaged, the rest loads, and the next start is quiet.
TEST_F(SqliteFile, AnUnreadableValueIsSetAsideAndTheRestKept) {
    {
        auto s = open();
        s->setInt("Score", 120);
        s->setString("Win", "Comp");
    }
    {
        RawDb raw(path);
        // Written past the store, with the three kinds of value it cannot load: text marked as a
        // number, a blob marked as text, and a number far over 2147483647, the largest an int32_t
        // holds.
        raw.exec("INSERT INTO progress VALUES ('Level', 1, 'seven'), ('Blob', 2, x'00ff'), "
                 "('Big', 1, 999999999999)");
    }
    {
        auto s = open();
        ASSERT_EQ(log.lines.size(), 1u);
        for (const char* key : {"\"Level\"", "\"Blob\"", "\"Big\"", "progress_damaged"})
            EXPECT_NE(log.lines[0].find(key), std::string::npos) << log.lines[0];
        const std::map<std::string, StoredValue> kept = {{"Score", int32_t{120}}, {"Win", std::string("Comp")}};
        EXPECT_EQ(s->all(), kept);
        EXPECT_TRUE(s->persistent());
        // The key is free again once its bad value has moved. The checks below expect the new 3 in
        // the store and the old "seven" still in progress_damaged.
        s->setInt("Level", 3);
    }
    EXPECT_TRUE(damagedCopies(dir.path).empty()) << "the file itself is sound";
    {
        RawDb raw(path);
        EXPECT_EQ(raw.text("SELECT count(*) FROM progress_damaged"), "3");
        EXPECT_EQ(raw.text("SELECT value FROM progress_damaged WHERE key = 'Level'"), "seven");
    }
    auto s = open();
    EXPECT_EQ(log.lines.size(), 1u) << "nothing more to report";
    EXPECT_EQ(s->getInt("Level"), 3);
}

// A second copy of the game on the same file reads it and saves nothing:
// the first copy's values are not overwritten behind its back.
TEST_F(SqliteFile, ASecondCopyOnTheSameFileRunsReadOnly) {
    // Kept open through the block below, which is what makes the other store the second copy.
    auto first = open();
    first->setInt("Level", 4);
    LogCapture second;
    {
        auto other = SqliteStore::open(path, second.sink());
        ASSERT_EQ(second.lines.size(), 1u);
        EXPECT_NE(second.lines[0].find("another copy"), std::string::npos) << second.lines[0];
        EXPECT_FALSE(other->persistent());
        EXPECT_EQ(other->getInt("Level"), 4) << "it still shows the progress";
        other->setInt("Level", 9);
        // The second copy sees its own change, but only in memory. The reopen at the end finds 4,
        // so the 9 never reached the file, not even when that copy closed.
        EXPECT_EQ(other->getInt("Level"), 9);
    }
    first->setInt("Score", 50);
    first.reset();
    auto s = open();
    EXPECT_EQ(s->getInt("Level"), 4);
    EXPECT_EQ(s->getInt("Score"), 50);
    EXPECT_TRUE(log.lines.empty());
}

// A file another user owns, in a folder the player may or may not write:
// what it holds is loaded, and the player is told new progress stays in memory.
// The same file under a second name is the same store: one lock for both.
TEST_F(SqliteFile, TheSameFileThroughASymlinkIsLockedAsOne) {
    auto first = open();
    first->setInt("Level", 5);
    const std::string link = dir.file("alias.db");
    fs::create_symlink(path, link);
    LogCapture second;
    auto other = SqliteStore::open(link, second.sink());
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_NE(second.lines[0].find("another copy"), std::string::npos) << second.lines[0];
    other->setInt("Level", 2);
    // The second store closes first, so anything it tried to save on closing would be in the file
    // by the time it is read again.
    other.reset();
    first.reset();
    EXPECT_EQ(open()->getInt("Level"), 5) << "the second name wrote nothing over the first";
}

// --save names a file, always: what would read as an SQLite URI is a name.
TEST_F(SqliteFile, APathThatLooksLikeAUriIsAFileName) {
    const std::string name = dir.file("file:prog.db?mode=memory");
    // Closes at the end of the statement, so the read two lines down has to come from a file and
    // not from a database held in memory.
    SqliteStore::open(name, log.sink())->setInt("Level", 7);
    EXPECT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(SqliteStore::open(name, log.sink())->getInt("Level"), 7);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// "unable to open database file" is SQLite's word for several causes; the
// one found is named.
TEST_F(SqliteFile, AStoreThatCannotBeOpenedSaysWhy) {
    // Closed at once, so the value is in the main file and the side files can be removed below
    // without losing it.
    open()->setInt("Level", 3);
    for (const char* side : {"-wal", "-shm"}) {
        SCOPED_TRACE(side);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        // Both side files are gone first, so this link is the only obstacle and the message can be
        // tied to it. Its target does not exist.
        fs::create_symlink(dir.file("elsewhere"), path + side);
        LogCapture lines;
        auto s = SqliteStore::open(path, lines.sink());
        ASSERT_EQ(lines.lines.size(), 1u);
        EXPECT_NE(lines.lines[0].find("progress.db" + std::string(side) + " is a symbolic link"), std::string::npos)
            << lines.lines[0];
        EXPECT_EQ(s->getInt("Level"), 3) << "what it holds is still read";
        fs::remove(path + side);
    }
}

TEST_F(SqliteFile, AFullDiskAtOpenIsNamed) {
    const fs::path mount = dir.path / "small";
    fs::create_directories(mount);
    // The user is checked first, so without root no mount is tried. If either condition fails, the
    // test is skipped and not failed.
    if (geteuid() != 0 || std::system(("mount -t tmpfs -o size=64k tmpfs " + mount.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "needs a small file system of its own (root and mount)";
    // Unmounted however the test ends, so the folder can go.
    struct Unmount {
        std::string at;
        ~Unmount() { EXPECT_EQ(std::system(("umount " + at).c_str()), 0); }
    } unmount{mount.string()};
    // Stores opened from here on are declared after unmount and so close before it runs; an open
    // file would keep the file system busy.
    const std::string p = (mount / "progress.db").string();
    SqliteStore::open(p, log.sink())->setInt("Level", 3);
    // With the side files gone, the next open has to create them, and there will be no room for
    // that.
    fs::remove(p + "-wal");
    fs::remove(p + "-shm");
    // Filled to the last block (dd ends with "No space left", as meant).
    EXPECT_NE(std::system(("dd if=/dev/zero of=" + (mount / "fill").string() + " bs=4k 2>/dev/null").c_str()), 0);
    LogCapture lines;
    auto s = SqliteStore::open(p, lines.sink());
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_NE(lines.lines[0].find("the disk is full"), std::string::npos) << lines.lines[0];
    EXPECT_EQ(s->getInt("Level"), 3);
}

TEST_F(SqliteFile, AStoreThatCanOnlyBeReadIsLoadedAndLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
    for (bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "file read-only" : "folder read-only");
        TempDir here;
        const std::string p = here.file("progress.db");
        {
            auto s = SqliteStore::open(p);
            s->setInt("Level", 6);
            s->setString("Win", "Comp");
        }
        // mkdtemp makes a folder that only its owner can enter, so it has to be opened up in both
        // cases. With all permissions the other user may create files in it; with 0755 that user
        // can only look.
        fs::permissions(here.path, folderWritable ? fs::perms::all : fs::perms(0755));
        fs::permissions(p, fs::perms(0644));
        const std::string before = readBytes(p);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The user is changed in a child, because a process that has given up root cannot take it
        // back, and the parent still needs it for the checks and the cleanup.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // The group goes first: once the user id is dropped, the process may no longer change
            // its group. Exit code 3 marks a failure here, 4 a failed report.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            std::string report;
            auto s = SqliteStore::open(p, [&](const std::string& line) { report += line + "\n"; });
            s->setInt("Level", 7);  // kept in memory only
            // Checks made in the child would not count in the parent's test result, so the child
            // sends what it saw as text and the parent checks that.
            report += "Level=" + std::to_string(s->getInt("Level")) + " Win=" + s->getString("Win") +
                      " persistent=" + std::to_string(s->persistent()) + "\n";
            if (write(fds[1], report.data(), report.size()) < 0) _exit(4);
            _exit(0);
        }
        close(fds[1]);
        std::string report;
        char buf[512];
        // Reads until the child's end of the pipe is closed, and only then waits for the child:
        // the other way round, a long report could fill the pipe and leave both waiting.
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
        EXPECT_NE(report.find("can only be read"), std::string::npos) << report;
        EXPECT_NE(report.find("new progress will not be kept"), std::string::npos) << report;
        EXPECT_NE(report.find("Level=7 Win=Comp persistent=0"), std::string::npos) << report;
        EXPECT_EQ(readBytes(p), before) << "the file is left as it was";
        auto s = SqliteStore::open(p);
        EXPECT_EQ(s->getInt("Level"), 6);
    }
}

// The write-ahead log is folded into the file often, so it never grows
// beyond a small size however much is written.
TEST_F(SqliteFile, TheLogStaysSmall) {
    auto s = open();
    uintmax_t largest = 0;
    for (int i = 0; i < 600; ++i) {
        s->setString("note." + std::to_string(i), std::string(500, static_cast<char>('a' + i % 26)));
        std::error_code ec;
        // If the WAL is missing, file_size returns its largest value along with the error, so the
        // limit below fails instead of passing unnoticed.
        largest = std::max(largest, fs::file_size(path + "-wal", ec));
    }
    // The values come to 600 * 500 = 300,000 bytes, but a commit logs whole pages. With pages of
    // 4096 bytes, 600 commits would log at least 2.4 MB if the WAL were never folded in.
    EXPECT_LE(largest, 512u * 1024) << "about 0.3 MB written";
    EXPECT_GT(largest, 0u);
}

// Progress that still has not reached the file when the store closes is
// tried once more, and what cannot be saved is named plainly.
TEST_F(SqliteFile, ProgressNotSavedByTheEndIsTriedAgainThenNamed) {
    faulty::Installed vfs;
    {
        auto s = open();
        s->setInt("Level", 2);
        faulty::failing = true;
        s->setInt("Level", 3);
        s->setString("Win", "Comp");
        ASSERT_EQ(log.lines.size(), 1u);
    }
    // The store closed while writes still failed. Its last try adds the second line, which names
    // both keys, including "Level", whose older value 2 is already in the file.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("could not save \"Level\", \"Win\""), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[1].find("lost"), std::string::npos) << log.lines[1];
    faulty::failing = false;
    {
        auto s = open();
        s->setInt("Level", 5);
        faulty::failing = true;
        s->setInt("Score", 9);
        faulty::failing = false;  // room again before the end: the last try saves it
    }
    // The third line comes from the failed write of "Score". The try at closing succeeds, so no
    // fourth line follows.
    EXPECT_EQ(log.lines.size(), 3u);
    auto s = open();
    EXPECT_EQ(s->getInt("Score"), 9);
}

// Setting a damaged store aside moves its log before the file itself: a
// kill after the first move leaves the file in place and the log kept
// beside the copy. (The other way round, the next start would find a log
// without its file, and SQLite would drop it.)
TEST_F(SqliteFile, AKillWhileSettingAsideLosesNoLog) {
    makeRealDatabase(path, 400);
    {
        RawDb raw(path);
        sqlite3_db_config(raw.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        raw.exec("UPDATE progress SET value = 'changed' WHERE key LIKE 'level.1%'");
    }
    const std::string wal = readBytes(path + "-wal");
    ASSERT_FALSE(wal.empty());
    // Cuts the file but not the WAL, so the store counts as damaged while its log is still whole
    // and worth keeping.
    fs::resize_file(path, fs::file_size(path) / 3);

    auto& rename = SqliteStore::renameForSettingAside();
    // rename is a reference to a hook shared by all stores, so the real function is copied out
    // before the hook is replaced; taken afterwards, it would call itself.
    const SqliteStore::Rename real = rename;
    int moves = 0;
    rename = [&](const std::string& from, const std::string& to, std::error_code& ec) {
        // The first move is really made and each later one fails, which leaves the folder as a
        // kill between the two moves would.
        if (moves++ == 0) real(from, to, ec);
        else ec = std::make_error_code(std::errc::interrupted);  // killed here
    };
    SqliteStore::open(path, log.sink()).reset();
    // Put back before the next start, which must be able to move files, and before this function
    // returns, as the replacement refers to its local variables.
    rename = real;
    SqliteStore::open(path, log.sink()).reset();  // the next start

    // Looks for a file that carries both the copy's mark and the WAL suffix and holds the same
    // bytes as before. The name is tested first, so only candidates are read.
    bool logKept = false;
    for (const auto& e : fs::directory_iterator(dir.path))
        logKept = logKept || (e.path().string().ends_with("-wal") && e.path().string().find(".damaged-") !=
                              std::string::npos && readBytes(e.path().string()) == wal);
    EXPECT_TRUE(logKept) << "the log's frames are kept beside a copy";
}

}  // namespace
