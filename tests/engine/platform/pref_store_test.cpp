/*
 * Drives PrefStore against real SQLite files in temporary folders and judges it by what comes
 * back, from the store in hand and from a second one opened on the same path. Inner blocks end a
 * store's life before the file is reopened, so values must have reached the disk to pass. Other
 * tests damage the file, take it away, lock it, fill the disk or kill a writing process, then
 * check three things: the data kept, the log records and the save state. The current store, the
 * environment, the app identity and the file size limit belong to the whole process, so a test
 * that changes one puts it back before it ends.
 */
#include "engine/platform/pref_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/app_identity.h"
#include "faulty_vfs.h"
#include "tests/support/temp_dir.h"

// POSIX leaves this declaration to the program. The crash test passes it to posix_spawn so the
// child inherits this environment.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

using twin_test::TempDir;

// A file that cannot be opened gives an empty string, not an error, so a test that relies on the
// bytes being there must check for that itself.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters when the new contents are shorter than the old, since a leftover tail would
// otherwise stay in the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same size and seed give the same bytes, so a test can rebuild the garbage later and compare
// instead of keeping a copy. Unsigned arithmetic wraps, which makes the sequence equal on all
// machines.
std::string Garbage(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles. Seed 1 becomes 1015568748, whose top byte is 60, so the first byte differs from
        // the 'S' that opens an SQLite file.
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Looks at one folder without descending. Journals moved along with a database carry the same mark
// in their names and are returned too, so a caller counting databases must filter them out.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

// Comparing with == would call two equal NaNs different and would accept 0.0f for -0.0f, whose
// patterns are 0x00000000 and 0x80000000.
bool SameFloat(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

using Value = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so one of the three setters runs.
void Store(PrefStore& store, std::string_view key, const Value& value) {
    if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// The key reads back bit for bit through its own getter, and as the fallback through the
// getters of the other types.
void ExpectStored(const PrefStore& store, std::string_view key, const Value& value) {
    // A fallback equal to the stored value would hide a failed read, so the checks below switch to
    // another fallback when the two coincide.
    const int intFallback = -12345;
    const float floatFallback = 12.5f;
    const std::string stringFallback = "fallback";
    EXPECT_TRUE(store.HasKey(key));
    if (auto* i = std::get_if<int>(&value)) {
        // The getter of the matching type must return the stored value, and the two others must
        // hand back their fallback without converting the number.
        EXPECT_EQ(store.GetInt(key, *i == intFallback ? 0 : intFallback), *i);
        EXPECT_TRUE(SameFloat(store.GetFloat(key, floatFallback), floatFallback));
        EXPECT_EQ(store.GetString(key, stringFallback), stringFallback);
    }
    if (auto* f = std::get_if<float>(&value)) {
        // For a stored 12.5f the fallback becomes 0.0f. The comparison is by bits, so a stored NaN
        // or -0.0f still takes 12.5f.
        float other = SameFloat(*f, floatFallback) ? 0.0f : floatFallback;
        float got = store.GetFloat(key, other);
        EXPECT_TRUE(SameFloat(got, *f)) << "got " << got << ", stored " << *f;
        EXPECT_EQ(store.GetInt(key, intFallback), intFallback);
        EXPECT_EQ(store.GetString(key, stringFallback), stringFallback);
    }
    if (auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store.GetString(key, *s == stringFallback ? "" : stringFallback), *s);
        EXPECT_EQ(store.GetInt(key, intFallback), intFallback);
        EXPECT_TRUE(SameFloat(store.GetFloat(key, floatFallback), floatFallback));
    }
}

// The name ends up in the test's name, so it must be unique in the list and made of letters,
// digits and underscores.
struct RoundTripCase {
    const char* name;
    std::string key;
    Value value;
};

// GoogleTest prints the parameter through this when a test fails. It is found by
// argument-dependent lookup, so it has to stay in the namespace of RoundTripCase.
std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) {
    return out << c.name;
}

class PrefStoreRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PrefStoreRoundTripTest, SurvivesReopening) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    const RoundTripCase& c = GetParam();
    {
        auto store = PrefStore::Open(file);
        ASSERT_FALSE(store->IsInMemory());
        Store(*store, c.key, c.value);
        // Checked before closing as well, so a failure here points at the live store and a failure
        // further down at what was saved.
        ExpectStored(*store, c.key, c.value);
    }
    // The capture starts after the first store is gone, because ExpectStored has already provoked
    // wrong-type warnings there. What is counted from here belongs to the reopened store.
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_TRUE(log.Records().empty());
    // An int is read here through both GetFloat and GetString, two wrong-type reads of one key, so
    // the single record demanded next shows that the second stayed silent.
    ExpectStored(*store, c.key, c.value);
    // Reading through the other getters is a value of the wrong type: warned, once per key.
    EXPECT_EQ(log.Records().size(), 1u);
    for (const LogRecord& r : log.Records()) {
        EXPECT_EQ(r.level, LogLevel::Warning);
        EXPECT_NE(r.text.find("using the default"), std::string::npos) << r.text;
    }
}

// Picks values that a careless conversion would change. The NaN carries payload bits that survive
// only a bitwise copy, and "a\0b" is built with its length of 3 because a plain literal would stop
// at the zero. The key that looks like SQL would break a statement built by pasting keys into
// text. The last argument turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefStoreRoundTripTest,
    testing::Values(
        RoundTripCase{"IntZero", "i", 0}, RoundTripCase{"IntMin", "i", INT_MIN},
        RoundTripCase{"IntMax", "i", INT_MAX}, RoundTripCase{"IntNegative", "i", -1},
        RoundTripCase{"FloatTenth", "f", 0.1f}, RoundTripCase{"FloatNegativeZero", "f", -0.0f},
        RoundTripCase{"FloatMax", "f", FLT_MAX}, RoundTripCase{"FloatLarge", "f", 1.0e30f},
        RoundTripCase{"FloatDenormal", "f", std::numeric_limits<float>::denorm_min()},
        RoundTripCase{"FloatInfinity", "f", -std::numeric_limits<float>::infinity()},
        RoundTripCase{"FloatNaN", "f", std::bit_cast<float>(0x7fc01234u)},
        RoundTripCase{"StringEmpty", "s", std::string()},
        RoundTripCase{"StringUtf8", "s", std::string("Español ñ")},
        RoundTripCase{"StringEmbeddedNul", "s", std::string("a\0b", 3)},
        RoundTripCase{"StringLong", "s", std::string(200000, 'x')},
        RoundTripCase{"KeyEmpty", "", 7}, RoundTripCase{"KeyUtf8", "Isla niño 🏝", 8},
        RoundTripCase{"KeyLooksLikeSql", "a'); DROP TABLE prefs; --", std::string("v")}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// A default string_view has a null data pointer, and SQLite binds a null text pointer as NULL
// instead of as an empty string. Both the key and the value must come through as "".
TEST(PrefStoreTest, EmptyStringViewIsStoredAsEmptyString) {
    TempDir dir;
    auto store = PrefStore::Open(dir.Path() / "prefs.db");
    store->SetString(std::string_view(), std::string_view());
    EXPECT_TRUE(store->HasKey(""));
    EXPECT_EQ(store->GetString("", "fallback"), "");
}

TEST(PrefStoreTest, OverwritingChangesTheType) {
    const std::vector<Value> values = {42, 2.5f, std::string("text")};
    // Three values paired with three give nine runs, including those where the type and the value
    // stay the same.
    for (const Value& first : values) {
        for (const Value& second : values) {
            SCOPED_TRACE(testing::Message()
                         << "from type " << first.index() << " to type " << second.index());
            TempDir dir;
            fs::path file = dir.Path() / "prefs.db";
            {
                auto store = PrefStore::Open(file);
                Store(*store, "key", first);
                Store(*store, "key", second);
                ExpectStored(*store, "key", second);
            }
            // The temporary store lives until the end of the full expression, so the reference
            // passed to ExpectStored stays valid during the call.
            ExpectStored(*PrefStore::Open(file), "key", second);
        }
    }
}

TEST(PrefStoreTest, DeletedKeysStayDeletedAndReadAsFallback) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    {
        auto store = PrefStore::Open(file);
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetString("c", "3");
        store->DeleteKey("b");
        // Deleting a key that does not exist must do nothing and leave the other keys alone.
        store->DeleteKey("never-set");
    }
    {
        auto store = PrefStore::Open(file);
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetFloat("b", 9.5f), 9.5f);
        EXPECT_EQ(store->GetString("c"), "3");
        // Runs on values loaded from the file, not on ones set in this session, so the reopening
        // below shows whether the rows themselves went away.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
    }
    auto store = PrefStore::Open(file);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 5), 5);
    EXPECT_EQ(store->GetString("c", "gone"), "gone");
    store->SetInt("after", 4);
    // The first store is still open here. The second one sees the value only if SetInt has
    // committed it by the time it returns.
    EXPECT_EQ(PrefStore::Open(file)->GetInt("after"), 4);
}

TEST(PrefStoreTest, MissingKeyGivesEachGettersFallback) {
    // ":memory:" is SQLite's name for a database without a file, so no earlier run can supply a
    // value.
    auto store = PrefStore::Open(":memory:");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", -3), -3);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetFloat("missing", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "none"), "none");
}

TEST(PrefStoreTest, RowsOfForeignShapeReadAsFallback) {
    // A row edited by hand (right kind, wrong storage) must not read as 0 or as "".
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    // This creates the file and its table, and the temporary store closes at the semicolon before
    // the raw connection opens.
    PrefStore::Open(file)->SetInt("seed", 5);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Kind 1 is what GetInt reads, here holding text. Kind 3 is read by GetString, here holding a
    // number, and kind 9 belongs to no getter. SQLite on its own would convert 'ten' to 0, so the
    // store has to look at the storage type before it takes the value.
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs(key, kind, value) VALUES('level', 1, 'ten'),"
                           "('name', 3, 12), ('odd', 9, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("seed"), 5);
    EXPECT_EQ(store->GetInt("level", 77), 77);
    EXPECT_EQ(store->GetString("name", "fb"), "fb");
    EXPECT_EQ(store->GetInt("odd", 3), 3);
    // HasKey answers whether the row exists, even when no getter can make sense of it.
    EXPECT_TRUE(store->HasKey("odd"));
}

TEST(PrefStoreTest, CurrentWithoutSetIsInMemoryAndWarnsOnce) {
    // Drops whatever store an earlier test left current, so the next call to Current has to supply
    // one by itself.
    PrefStore::SetCurrent(nullptr);
    LogCapture log;
    PrefStore::Current().SetInt("score", 10);
    // Getting 10 back shows that repeated calls reach the same stand-by store and do not create an
    // empty one each time.
    EXPECT_EQ(PrefStore::Current().GetInt("score"), 10);
    EXPECT_TRUE(PrefStore::Current().IsInMemory());
    int warnings = 0;
    for (const LogRecord& r : log.Records()) {
        // The comparison counts as 0 or 1, so records of other levels add nothing.
        warnings += r.level == LogLevel::Warning;
    }
    EXPECT_EQ(warnings, 1);
    // Leaves no current store behind, so the score set here cannot leak into the next test.
    PrefStore::SetCurrent(nullptr);
}

TEST(PrefStoreTest, SetCurrentHandsOutThatStore) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    auto store = PrefStore::Open(file);
    // Taken before the move, which leaves the unique_ptr empty. It is used for comparing addresses
    // and must not be followed after SetCurrent(nullptr).
    PrefStore* raw = store.get();
    PrefStore::SetCurrent(std::move(store));
    EXPECT_EQ(&PrefStore::Current(), raw);
    PrefStore::Current().SetString("name", "Ana");
    // The current store is given up before the file is opened again, so the name has to come from
    // disk.
    PrefStore::SetCurrent(nullptr);
    EXPECT_EQ(PrefStore::Open(file)->GetString("name"), "Ana");
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // An absent value removes the variable, while an empty string sets it to nothing, two states
    // that the path tests tell apart. The old value is copied because setenv may invalidate the
    // pointer that getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again instead of being left empty. Nested
    // instances for one name unwind in reverse order, which brings the outermost value back last.
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PrefStoreDefaultPathTest, ArgumentThenEnvironmentThenUserFolder) {
    struct Case {
        const char* name;
        std::string overrideDir;  // relative to the temp folder; "" for none
        // No value means that the variable is unset, and "" means that it is set but empty. Both
        // must lead to the user folder.
        std::optional<std::string> env;
        fs::path expectedDir;
    };
    const Case cases[] = {
        {"ArgumentWins", "arg", "env", "arg"},
        {"ArgumentWithoutEnv", "arg", std::nullopt, "arg"},
        {"EnvWithoutArgument", "", "env", "env"},
        {"NeitherUsesUserFolder", "", std::nullopt, "xdg/Twin Isles Studio/Twin Isles"},
        {"EmptyEnvIsIgnored", "", "", "xdg/Twin Isles Studio/Twin Isles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::optional<std::string> env;
        // The empty value is passed on as it is, because joining "" to the temporary folder would
        // give a real path and the empty case would go untested.
        if (c.env) env = c.env->empty() ? "" : (dir.Path() / *c.env).string();
        ScopedEnv prefDir("TWINISLES_PREF_DIR", env);
        // Points the user data folder into the temporary one, so the cases that fall through to it
        // do not create folders in the home of whoever runs the tests.
        ScopedEnv dataHome("XDG_DATA_HOME", (dir.Path() / "xdg").string());
        std::string overrideDir =
            c.overrideDir.empty() ? std::string() : (dir.Path() / c.overrideDir).string();

        fs::path path = PrefStore::DefaultPath(overrideDir);
        fs::path expected = dir.Path() / c.expectedDir / "prefs.db";
        // Normalising removes differences in spelling, such as a doubled separator, that name the
        // same place.
        EXPECT_EQ(path.lexically_normal(), expected.lexically_normal());
        EXPECT_TRUE(fs::is_directory(expected.parent_path()));
        // With "ArgumentWins" the variable names a folder that loses. Looking up the path must not
        // create that folder as a side effect.
        if (c.expectedDir != "env") {
            EXPECT_FALSE(fs::exists(dir.Path() / "env"));
        }
    }
}

// The folder and the variable come from the program's identity, not from the engine.
TEST(PrefStoreDefaultPathTest, FollowsTheAppIdentity) {
    // The identity is shared by the whole process, so the present one is kept to be put back at
    // the end.
    const AppIdentity game = CurrentAppIdentity();
    SetAppIdentity({.organization = "Other Studio", .application = "Other", .envPrefix = "OTHER"});
    TempDir dir;
    // The variable with the former prefix stays set as bait. Code that still read it would return
    // a path under "game", and the check near the end would find that folder.
    ScopedEnv gamePrefDir("TWINISLES_PREF_DIR", (dir.Path() / "game").string());
    ScopedEnv dataHome("XDG_DATA_HOME", (dir.Path() / "xdg").string());
    {
        ScopedEnv otherPrefDir("OTHER_PREF_DIR", std::nullopt);
        EXPECT_EQ(PrefStore::DefaultPath("").lexically_normal(),
                  (dir.Path() / "xdg/Other Studio/Other/prefs.db").lexically_normal());
    }
    {
        ScopedEnv otherPrefDir("OTHER_PREF_DIR", (dir.Path() / "other").string());
        EXPECT_EQ(PrefStore::DefaultPath(""), dir.Path() / "other" / "prefs.db");
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "game"));
    // The checks above are all EXPECTs, which carry on after a failure, so this line is reached.
    // An ASSERT among them would return early and leave the other identity to the tests that
    // follow.
    SetAppIdentity(game);
}

TEST(PrefStoreDefaultPathTest, CreatesMissingNestedFolders) {
    TempDir dir;
    // Three levels are missing at once, so creating just the last folder would fail.
    fs::path nested = dir.Path() / "a" / "b" / "c";
    EXPECT_EQ(PrefStore::DefaultPath(nested.string()), nested / "prefs.db");
    EXPECT_TRUE(fs::is_directory(nested));
}

// One way to spoil a file. make receives a path in an existing, empty folder and must close its
// own connections before it returns, since the test then reads the bytes and opens the store.
struct CorruptionCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    // Matched as a part of the error text, which ties each kind of damage to the check that should
    // notice it.
    const char* reason;  // part of the logged reason
};

std::ostream& operator<<(std::ostream& out, const CorruptionCase& c) {
    return out << c.name;
}

// A real store with enough rows to span many pages.
void MakeRealStore(const fs::path& file) {
    // 300 values of 1000 characters are about 300000 bytes, more than 70 pages of 4096. The store
    // closes on return, so callers find a finished file. The corruption test later looks for
    // "key1" from this set.
    auto store = PrefStore::Open(file);
    for (int i = 0; i < 300; ++i) {
        store->SetString("key" + std::to_string(i),
                         std::string(1000, static_cast<char>('a' + i % 26)));
    }
}

// sqlite3_open creates a missing file but opens an existing one, so this also serves to alter a
// store in place: dropping its table, adding rows or changing its version. ASSERT_EQ needs a
// function that returns void.
void MakeOtherDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class PrefStoreCorruptionTest : public testing::TestWithParam<CorruptionCase> {};

TEST_P(PrefStoreCorruptionTest, MovesTheFileAsideAndStartsFresh) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    GetParam().make(file);
    // The bytes are taken before the store opens, since opening is what moves the file away.
    const std::string original = ReadBytes(file);
    const bool hadWal = fs::exists(file.string() + "-wal");
    const std::string originalWal = hadWal ? ReadBytes(file.string() + "-wal") : "";

    {
        LogCapture log;
        auto store = PrefStore::Open(file);
        EXPECT_FALSE(store->IsInMemory());
        // Cases built from a real store contained this key. Finding it would mean that the damaged
        // file was still in use.
        EXPECT_FALSE(store->HasKey("key1"));

        std::vector<fs::path> moved;
        for (const fs::path& p : MovedAside(dir.Path())) {
            std::string name = p.string();
            // Journals moved beside the database also carry the ".corrupt-" mark and would raise
            // the count above the one database expected.
            if (!name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal")) {
                moved.push_back(p);
            }
        }
        // An ASSERT, because the lines below index moved[0].
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(moved[0].filename().string().starts_with("prefs.db.corrupt-"));
        EXPECT_EQ(ReadBytes(moved[0]), original);
        if (hadWal) {
            // SQLite looks for a WAL under the database's name plus "-wal". The moved journal must
            // follow that pattern, or the last writes in it could not be recovered together with
            // the kept file.
            EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), originalWal);
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << "no error names the file";
        EXPECT_TRUE(log.Contains(LogLevel::Error, moved[0].string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason));
        // The replacement must be a working store on disk, and the silent reopening below shows
        // that the damage is reported once and not on each start.
        store->SetInt("fresh", 7);
    }
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("fresh"), 7);
    EXPECT_TRUE(log.Records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreCorruptionTest,
    testing::Values(CorruptionCase{"Garbage",
                                   [](const fs::path& f) { WriteBytes(f, Garbage(8192, 1)); },
                                   "not a database"},
                    CorruptionCase{"GarbageWithJournals",
                                   [](const fs::path& f) {
                                       WriteBytes(f, Garbage(8192, 2));
                                       // A worthless WAL lies beside a worthless database. It has
                                       // to leave with the file, since the fresh database would
                                       // otherwise find a journal under its own name.
                                       WriteBytes(f.string() + "-wal", Garbage(5000, 3));
                                   },
                                   "not a database"},
                    CorruptionCase{"HeaderPageOverwritten",
                                   [](const fs::path& f) {
                                       MakeRealStore(f);
                                       std::string bytes = ReadBytes(f);
                                       // The first 4096 bytes include the header by which SQLite
                                       // recognises a file. The replacement has the same length,
                                       // so the remaining pages stay where they were.
                                       bytes.replace(0, 4096, Garbage(4096, 4));
                                       WriteBytes(f, bytes);
                                   },
                                   "not a database"},
                    CorruptionCase{"TableRootPageOverwritten",
                                   [](const fs::path& f) {
                                       MakeRealStore(f);
                                       std::string bytes = ReadBytes(f);
                                       // Bytes 0 to 4095 stay intact, so the file still passes as
                                       // a database. The damage starts with the second page, at
                                       // 4096, and takes an integrity check to find.
                                       bytes.replace(4096, 4096, Garbage(4096, 5));
                                       WriteBytes(f, bytes);
                                   },
                                   "integrity check failed"},
                    CorruptionCase{"DamagedWithLiveWal",
                                   [](const fs::path& f) {
                                       // A crash leaves the last writes in the WAL; closing a
                                       // connection would fold them into the file we are about to
                                       // keep.
                                       MakeRealStore(f);
                                       sqlite3* db = nullptr;
                                       ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
                                       sqlite3_exec(db,
                                                    "PRAGMA journal_mode=WAL;"
                                                    "INSERT INTO prefs VALUES('zzz', 1, 5)",
                                                    nullptr, nullptr, nullptr);
                                       // The order matters here. The WAL is copied while the
                                       // connection is open, because closing the last connection
                                       // folds it into the database and deletes it. The database
                                       // is then damaged, and the copy is put back beside it as a
                                       // crash would have left it.
                                       std::string wal = ReadBytes(f.string() + "-wal");
                                       sqlite3_close(db);
                                       ASSERT_FALSE(wal.empty());
                                       std::string bytes = ReadBytes(f);
                                       bytes.replace(4096, 4096, Garbage(4096, 8));
                                       WriteBytes(f, bytes);
                                       WriteBytes(f.string() + "-wal", wal);
                                   },
                                   "integrity check failed"},
                    CorruptionCase{"TruncatedToHalf",
                                   [](const fs::path& f) {
                                       MakeRealStore(f);
                                       // The header survives the cut but describes about twice as
                                       // many pages as the file still has.
                                       fs::resize_file(f, fs::file_size(f) / 2);
                                   },
                                   "malformed"},
                    CorruptionCase{"OtherProgramsDatabase",
                                   [](const fs::path& f) {
                                       // A healthy database with someone else's table. It has to
                                       // be kept like a damaged one, not overwritten and not
                                       // adopted.
                                       MakeOtherDatabase(
                                           f,
                                           "CREATE TABLE scores(name TEXT, points INT);"
                                           "INSERT INTO scores VALUES('x', 1);");
                                   },
                                   "not a prefs database"},
                    CorruptionCase{"OursWithTableMissing",
                                   [](const fs::path& f) {
                                       MakeRealStore(f);
                                       // Starting from a real store keeps whatever marks the file
                                       // as ours, so the expected reason differs from that of the
                                       // foreign database above.
                                       MakeOtherDatabase(f, "DROP TABLE prefs; CREATE TABLE t(x);");
                                   },
                                   "schema is not ours"}),
    [](const testing::TestParamInfo<CorruptionCase>& info) { return info.param.name; });

TEST(PrefStoreCorruptionTest, RepeatedCorruptionKeepsEveryBadFile) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    WriteBytes(file, Garbage(4096, 6));
    // reset() ends the store at once, so the file is closed before the next garbage replaces it.
    PrefStore::Open(file).reset();
    WriteBytes(file, Garbage(4096, 7));
    PrefStore::Open(file).reset();
    // Both bad files are kept, even when the two moves fall in the same second.
    std::vector<fs::path> moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    // The folder may list the two files in either order. Different contents that each match one of
    // the two seeds prove that both were kept, without relying on that order.
    EXPECT_NE(contents[0], contents[1]);
    for (const std::string& c : contents) {
        EXPECT_TRUE(c == Garbage(4096, 6) || c == Garbage(4096, 7));
    }
}

TEST(PrefStoreUnwritableTest, FolderUnderARegularFileFallsBackToMemory) {
    TempDir dir;
    WriteBytes(dir.Path() / "file", "not a folder");
    // The path goes through a regular file, so no folder can be created there whatever rights the
    // user has, root included.
    fs::path file = dir.Path() / "file" / "prefs.db";
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_TRUE(store->IsInMemory());
    // The store keeps reporting the path it was asked for, even though it now lives in memory.
    EXPECT_EQ(store->Path(), file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "will not be saved"));
    store->SetInt("level", 3);
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(ReadBytes(dir.Path() / "file"), "not a folder");
}

TEST(PrefStoreUnwritableTest, ReadOnlyFolderFallsBackToMemoryAndKeepsTheFile) {
    TempDir dir;
    fs::path folder = dir.Path() / "ro";
    fs::path file = folder / "prefs.db";
    {
        // The folder "ro" does not exist yet, so opening the store is also what creates it.
        auto store = PrefStore::Open(file);
        store->SetInt("level", 9);
    }
    const std::string original = ReadBytes(file);
    // Reading and entering stay allowed but nothing can be created inside, and SQLite needs to
    // create journals beside the database.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes the access check despite the mode. The fault would not occur and the test would
    // prove nothing, so it is skipped.
    if (access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced (root)";

    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    store->SetInt("level", 1);
    EXPECT_EQ(store->GetInt("level"), 1);
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_TRUE(MovedAside(folder).empty());
}

TEST(PrefStoreWriteFailureTest, FileTakenAwayWhileOpenIsRewritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> takeAway;
    };
    const Case cases[] = {
        {"DeletedWithJournals",
         [](const fs::path& f) {
             // The empty suffix is the database itself. A journal that is not there is no error,
             // since fs::remove just returns false for it.
             for (const char* suffix : {"", "-wal", "-shm"}) {
                 fs::remove(f.string() + suffix);
             }
         }},
        {"DeletedAlone", [](const fs::path& f) { fs::remove(f); }},
        {"RenamedAway", [](const fs::path& f) { fs::rename(f, f.parent_path() / "backup.db"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir.Path() / "prefs.db";
        {
            auto store = PrefStore::Open(file);
            store->SetInt("before", 1);
            c.takeAway(file);

            LogCapture log;
            // On POSIX an open file lives on after its name is removed or changed, so a write
            // through the old connection could succeed and yet be lost to the path. The store has
            // to notice this and write its contents to a new file.
            store->SetInt("after", 2);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "'after'"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
            EXPECT_EQ(store->GetInt("before"), 1);
            EXPECT_EQ(store->GetInt("after"), 2);
            EXPECT_FALSE(store->IsInMemory());
            // Shows that the store goes on saving to the rewritten file after its recovery.
            store->SetInt("later", 3);
        }
        LogCapture log;
        auto store = PrefStore::Open(file);
        EXPECT_TRUE(log.Records().empty());
        EXPECT_EQ(store->GetInt("before"), 1);
        EXPECT_EQ(store->GetInt("after"), 2);
        EXPECT_EQ(store->GetInt("later"), 3);
        // Exists in the "RenamedAway" case alone.
        if (fs::exists(dir.Path() / "backup.db")) {
            // The renamed file is still a whole store of its own.
            EXPECT_EQ(PrefStore::Open(dir.Path() / "backup.db")->GetInt("before"), 1);
        }
    }
}

// Makes writes past `bytes` fail with EFBIG, as a full disk fails them, until destroyed.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignoring it
        // before the limit drops makes the write return an error that SQLite can report.
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // The soft limit alone is lowered. Raising it again up to the untouched hard limit needs
        // no privileges, which the destructor depends on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        // The limit goes back up before the old handler returns, so no write can meet the low
        // limit with the signal active.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

TEST(PrefStoreWriteFailureTest, WriteRefusedByTheDiskIsKeptAndWrittenLater) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    {
        auto store = PrefStore::Open(file);
        store->SetInt("kept", 1);
        LogCapture log;
        {
            // The limit is 262144 bytes and the value below has 2097152, so it cannot fit. The
            // limit covers the whole process, hence the narrow block.
            ScopedFileSizeLimit limit(256 * 1024);
            store->SetString("huge", std::string(2 * 1024 * 1024, 'h'));
            // Small enough to fit by itself, but it comes after a refused write and must be held
            // back and saved along with it.
            store->SetInt("while-full", 5);
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "right now"));
        // The limit is already lifted, but nothing has tried to write since, so the store still
        // counts as paused.
        EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Paused);
        EXPECT_TRUE(store->HasKey("huge"));
        EXPECT_EQ(store->GetInt("while-full"), 5);
        EXPECT_EQ(store->GetInt("kept"), 1);
        // Nobody calls SavePending here. This write, or the closing right after it, has to bring
        // out the changes held back earlier.
        store->SetInt("later", 2);
    }
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetInt("later"), 2);
    EXPECT_EQ(store->GetInt("while-full"), 5);
    EXPECT_EQ(store->GetString("huge").size(), 2u * 1024 * 1024);
}

// Each fault of the machine at start-up keeps the file where it is and as it is, plays from
// what could be read, and writes the changes once the fault is gone.
TEST(PrefStoreDiskFaultTest, FaultAtStartUpKeepsTheFileAndSavesLater) {
    struct Case {
        const char* name;
        std::function<void(DiskFaults&)> fault;
        bool readable;  // the saved level can still be read
    };
    const Case cases[] = {
        {"FullDisk", [](DiskFaults& f) { f.full = true; }, true},
        {"ReadErrors", [](DiskFaults& f) { f.readErrors = true; }, false},
        {"ReadOnlyFile", [](DiskFaults& f) { f.readOnly = true; }, true},
        {"FullAndReadOnly",
         [](DiskFaults& f) {
             f.full = true;
             f.readOnly = true;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir.Path() / "prefs.db";
        {
            auto store = PrefStore::Open(file);
            store->SetInt("level", 3);
            store->SetString("language", "es");
        }
        // Read after the store has closed, so these are the settled bytes that the faulty session
        // must leave untouched.
        const std::string original = ReadBytes(file);
        {
            // Installed after the file was made on the ordinary VFS, and declared before the store
            // so that the store closes first.
            ScopedFaultyVfs vfs;
            c.fault(vfs.Faults());
            LogCapture log;
            auto store = PrefStore::Open(file);
            EXPECT_FALSE(log.Contains("unusable"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "will not be saved"));
            // A fault of the machine says nothing about the file, so it must not be treated as
            // corruption and moved away.
            EXPECT_TRUE(MovedAside(dir.Path()).empty());
            EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Paused);
            EXPECT_TRUE(store->TakeSaveWarning());
            // Taking the warning uses it up, so a caller that asks repeatedly can tell the player
            // once.
            EXPECT_FALSE(store->TakeSaveWarning());
            // With read errors the level 3 cannot be fetched and the getter gives its default of
            // 0.
            EXPECT_EQ(store->GetInt("level"), c.readable ? 3 : 0);
            EXPECT_EQ(store->GetString("language"), c.readable ? "es" : "");

            store->SetInt("level", 4);
            EXPECT_EQ(store->GetInt("level"), 4);
            // The retry is refused while the fault lasts, and the change to 4 must stay held in
            // memory.
            EXPECT_FALSE(store->SavePending());
            EXPECT_EQ(ReadBytes(file), original);

            vfs.Clear();
            // The same call now succeeds, and the store leaves the paused state without being
            // reopened.
            EXPECT_TRUE(store->SavePending());
            EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Saving);
            EXPECT_FALSE(store->IsInMemory());
            store->SetInt("after", 1);
        }
        auto store = PrefStore::Open(file);
        EXPECT_EQ(store->GetInt("level"), 4);
        // With read errors the store had no knowledge of this key. Finding "es" shows that the
        // changes were added to the existing rows and that the file was not replaced by what was
        // in memory.
        EXPECT_EQ(store->GetString("language"), "es");
        EXPECT_EQ(store->GetInt("after"), 1);
        EXPECT_TRUE(MovedAside(dir.Path()).empty());
    }
}

TEST(PrefStoreDiskFaultTest, RepeatedStartsOnAFullDiskLoseNothing) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    PrefStore::Open(file)->SetInt("level", 3);
    {
        ScopedFaultyVfs vfs;
        vfs.Faults().full = true;
        // Each store is destroyed at the end of its round, so closing on a full disk is tried
        // three times as well as opening.
        for (int start = 0; start < 3; ++start) {
            auto store = PrefStore::Open(file);
            EXPECT_EQ(store->GetInt("level"), 3);
        }
    }
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(PrefStore::Open(file)->GetInt("level"), 3);
}

TEST(PrefStoreDiskFaultTest, DiskFillingDuringPlayKeepsChangesUntilThereIsRoom) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    // Outside the inner block, so it outlives the store opened there. The faults are set later,
    // once two values have been saved.
    ScopedFaultyVfs vfs;
    {
        auto store = PrefStore::Open(file);
        store->SetInt("level", 3);
        store->SetInt("hints", 5);
        vfs.Faults().full = true;
        LogCapture log;
        store->SetInt("level", 4);
        // A deletion has to be held back like a write. Forgetting it would bring the saved 5 back
        // after a restart.
        store->DeleteKey("hints");
        store->SetInt("keys", 2);
        EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Paused);
        EXPECT_TRUE(store->TakeSaveWarning());
        int errors = 0;
        for (const LogRecord& r : log.Records())
            errors += r.level == LogLevel::Error;
        // Three changes are refused above, and just the first may log an error.
        EXPECT_EQ(errors, 1) << "one message for the pause, not one per write";
        EXPECT_EQ(store->GetInt("level"), 4);
        EXPECT_FALSE(store->HasKey("hints"));
        EXPECT_FALSE(store->SavePending());

        vfs.Clear();
        EXPECT_TRUE(store->SavePending());
    }
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_FALSE(store->HasKey("hints"));
    EXPECT_EQ(store->GetInt("keys"), 2);
}

TEST(PrefStoreDiskFaultTest, HeaderMisreadOnceIsNotCorruption) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    PrefStore::Open(file)->SetInt("level", 3);
    ScopedFaultyVfs vfs;
    vfs.Faults().garbledHeaders = 1;
    auto store = PrefStore::Open(file);
    // The count falls from 1 to 0 when the bad header is handed out, which proves that the store
    // met it and read again before judging the file.
    EXPECT_EQ(vfs.Faults().garbledHeaders, 0) << "the fault was never hit";
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Saving);
}

TEST(PrefStoreDiskFaultTest, DeleteAllWhilePausedClearsTheFileLater) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    ScopedFaultyVfs vfs;
    {
        auto store = PrefStore::Open(file);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        vfs.Faults().full = true;
        // The rows cannot be removed now, so the clearing must be remembered together with its
        // place before the next write. Applied after it, it would erase "c" too.
        store->DeleteAll();
        store->SetInt("c", 3);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b", -1), -1);
        EXPECT_EQ(store->GetInt("c"), 3);
        // There is room again, but SavePending is not called, so closing the store has to do the
        // saving.
        vfs.Clear();
    }
    auto store = PrefStore::Open(file);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

// Another connection holding the write lock, as another instance of the game would.
class WriteLock {
public:
    // BEGIN IMMEDIATE takes the write lock at once, while a plain BEGIN would wait for the first
    // write. The checks are EXPECTs because ASSERT cannot be used in a constructor.
    explicit WriteLock(const fs::path& file, const char* sql = "BEGIN IMMEDIATE") {
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }
    // Closing with the transaction still open rolls it back and frees the lock, so dropping the
    // object is enough to release it.
    ~WriteLock() { sqlite3_close(m_db); }
    void Release() { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

TEST(PrefStoreLockTest, WriteWaitsForTheLockInsteadOfBeingLost) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    {
        auto store = PrefStore::Open(file);
        store->SetInt("level", 3);
        // Taken after the store has opened and saved once, so the refusal hits a store that was
        // working.
        WriteLock lock(file);
        store->SetInt("level", 4);
        store->SetInt("keys", 1);
        EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Paused);
        EXPECT_EQ(store->GetInt("level"), 4);
        // The lock is still held, so the retry must report failure and keep both changes.
        EXPECT_FALSE(store->SavePending());
        lock.Release();
        EXPECT_TRUE(store->SavePending());
        store->SetInt("hints", 2);
        EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Saving);
    }
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetInt("keys"), 1);
    EXPECT_EQ(store->GetInt("hints"), 2);
}

TEST(PrefStoreLockTest, LockHeldAtStartUpKeepsTheFileAndSavesOnClose) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    PrefStore::Open(file)->SetInt("level", 3);
    {
        // An exclusive holder shuts out even readers.
        auto lock = std::make_unique<WriteLock>(
            file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;");
        // The exclusive locking mode keeps its lock beyond the end of a transaction until the
        // connection closes, which is why this test destroys the holder instead of calling
        // Release.
        auto store = PrefStore::Open(file);
        EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Paused);
        EXPECT_EQ(store->GetInt("level"), 3);
        // The lock goes next and nothing asks for a retry, so the 5 can reach the file only when
        // the store closes.
        store->SetInt("level", 5);
        lock.reset();
    }
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(PrefStore::Open(file)->GetInt("level"), 5);
}

TEST(PrefStoreVersionTest, SaveOfANewerGameIsReadButNeverWritten) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    PrefStore::Open(file)->SetInt("level", 3);
    // user_version is a number in the database header that SQLite leaves to the application.
    // Raising it to 99 leaves the rows as they were.
    MakeOtherDatabase(file, "PRAGMA user_version=99;");
    const std::string original = ReadBytes(file);
    {
        LogCapture log;
        auto store = PrefStore::Open(file);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "newer version"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "schema version 99"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        // Refused stands apart from Paused. Nothing outside is going to clear up, so retrying does
        // not help and SavePending below stays false.
        EXPECT_EQ(store->GetSaveState(), PrefStore::SaveState::Refused);
        EXPECT_TRUE(store->TakeSaveWarning());
        EXPECT_EQ(store->GetInt("level"), 3);
        store->SetInt("level", 4);
        // The change counts for this session, although the file must keep its 3.
        EXPECT_EQ(store->GetInt("level"), 4);
        EXPECT_FALSE(store->SavePending());
    }
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    // Opening may leave an empty WAL beside it, never a change.
    if (fs::exists(file.string() + "-wal")) {
        EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
    }
}

TEST(PrefStoreTest, StoredIntegersOutsideTheRangeReadAsTheDefault) {
    struct Case {
        const char* name;
        const char* sql;  // the stored value
        // Both bounds belong to the range: with 0 to 10, a stored 10 is valid and 11 is not.
        int minValue, maxValue;
        bool valid;
    };
    // Cutting to 32 bits before the check would turn 1099511627776 into 0, 4294967303 into 7 and
    // -2147483649 into 2147483647, all of which look like real values. The check has to see the
    // full 64-bit number.
    const Case cases[] = {
        {"TwoToThe40", "1099511627776", INT_MIN, INT_MAX, false},
        {"TwoToThe32Plus7", "4294967303", INT_MIN, INT_MAX, false},
        {"BelowIntMin", "-2147483649", INT_MIN, INT_MAX, false},
        {"IntMax", "2147483647", INT_MIN, INT_MAX, true},
        {"IntMin", "-2147483648", INT_MIN, INT_MAX, true},
        {"NegativeCounter", "-1", 0, INT_MAX, false},
        {"ZeroCounter", "0", 0, INT_MAX, true},
        {"AboveCap", "11", 0, 10, false},
        {"AtCap", "10", 0, 10, true},
        {"Text", "'ten'", INT_MIN, INT_MAX, false},
        {"Real", "2.5", INT_MIN, INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir.Path() / "prefs.db";
        // Opening and closing once creates the table that the INSERT below needs.
        PrefStore::Open(file).reset();
        MakeOtherDatabase(file,
                          (std::string("INSERT INTO prefs VALUES('n', 1, ") + c.sql + ")").c_str());
        auto store = PrefStore::Open(file);
        LogCapture log;
        int got = store->GetInt("n", 77, c.minValue, c.maxValue);
        // A second read of the same bad value, there to show that it adds no further warning.
        store->GetInt("n", 77, c.minValue, c.maxValue);
        if (c.valid) {
            // None of the valid stored values is 77, so any other result means that the fallback
            // was not used.
            EXPECT_NE(got, 77);
            EXPECT_TRUE(log.Records().empty());
        } else {
            EXPECT_EQ(got, 77);
            ASSERT_EQ(log.Records().size(), 1u) << "warned once per key";
            EXPECT_EQ(log.Records()[0].level, LogLevel::Warning);
            EXPECT_NE(log.Records()[0].text.find("'n'"), std::string::npos);
        }
    }
    // Floats are kept as 32-bit patterns; a wider number is not one.
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    PrefStore::Open(file).reset();
    // The low 32 bits of this number are all zero, so cutting it down would read as 0.0f instead
    // of the fallback 0.5f.
    MakeOtherDatabase(file, "INSERT INTO prefs VALUES('f', 2, 1099511627776)");
    EXPECT_EQ(PrefStore::Open(file)->GetFloat("f", 0.5f), 0.5f);
}

// Lets the value be recomputed from the key's number, so no list has to be kept. Number 2 gives
// 15851, and 100000 gives 791900013, which still fits in an int.
int ExpectedWriterValue(long i) {
    return static_cast<int>(i * 7919 + 13);
}

// A child process writes keys and prints the number of each one it has saved, until SIGKILL stops
// it with no chance to clean up or flush. What it had acknowledged by then must be in the file.
TEST(PrefStoreCrashTest, KilledWriterLosesNoAcknowledgedKey) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order. The pipe's write end becomes standard output
    // first, and then both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string writer = TWIN_PREF_STORE_WRITER;
    std::string path = file.string();
    std::string count = "100000";
    // posix_spawn wants modifiable characters and a null at the end, hence the named strings
    // instead of literals.
    char* argv[] = {writer.data(), path.data(), count.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held its own write end open, read would not report the end of the stream
    // after the child's death.
    close(pipeFds[1]);
    ASSERT_EQ(spawned, 0) << "cannot start " << writer;

    // Read acknowledgements; the poll timeout only guards against a hung child.
    long acknowledged = -1;
    std::string pending;
    bool ended = false;
    // Stopping at 2000 leaves the writer in the middle of its work, so the kill falls among
    // writes.
    while (acknowledged < 2000 && !ended) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, 60000) <= 0) break;
        char buffer[4096];
        ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            ended = true;
            break;
        }
        pending.append(buffer, static_cast<size_t>(got));
        // A read can end in the middle of a number. From "199\n200\n20" the loop takes 199 and 200
        // and keeps "20" until its newline arrives, so a partial number is not mistaken for an
        // acknowledgement.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            acknowledged = std::stol(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    // Sent after a timeout or an early end too, so that waitpid cannot hang on a living child.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pipeFds[0]);
    // A writer that had already finished or failed keeps its own exit status. The test insists on
    // death by SIGKILL, since otherwise no crash would have been tested.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer ended on its own with status " << status << " after " << acknowledged;
    ASSERT_GE(acknowledged, 2000);

    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_FALSE(store->IsInMemory());
    // Recovering from the kill is ordinary work for the store and must cause no message and no
    // moved file.
    EXPECT_TRUE(log.Records().empty());
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    long missing = 0;
    // Numbering starts at 0, so the keys up to the last acknowledgement are one more than its
    // number. The child may have saved further ones whose lines were not read, which the last loop
    // covers.
    for (long i = 0; i <= acknowledged; ++i) {
        std::string key = "k" + std::to_string(i);
        // The expected values start at 13, so the fallback -1 cannot be mistaken for one. Wrong
        // values count as missing too.
        if (store->GetInt(key, -1) != ExpectedWriterValue(i)) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged + 1 << " acknowledged keys";
    // A key written after the last acknowledgement may or may not be there, but never wrong.
    for (long i = acknowledged + 1; i < acknowledged + 100; ++i) {
        std::string key = "k" + std::to_string(i);
        // Looks at the 99 numbers after the last acknowledged one. Absence is accepted, but a row
        // that exists must hold its full value.
        if (store->HasKey(key)) {
            EXPECT_EQ(store->GetInt(key), ExpectedWriterValue(i)) << key;
        }
    }
}

}  // namespace
}  // namespace engine
