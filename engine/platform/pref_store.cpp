/*
 * Keeps typed key/value settings in an SQLite file and carries on from memory when that file
 * cannot be used. Open checks the file, moves a damaged one aside, and falls back to an in-memory
 * database when nothing better works. While the state is Saving, a change goes through Write
 * straight to the database; otherwise it gathers in PrefChanges until Flush commits the batch in
 * one transaction. Reads look at those waiting changes first and at the database second, so
 * callers see their own writes. The connection and the waiting changes are shared under m_mutex,
 * which the public methods take and the private helpers expect to be held.
 */
#include "engine/platform/pref_store.h"

#include <SDL.h>
#include <sqlite3.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <array>
#include <bit>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/app_identity.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// SQLite's special name for a private database in memory. Each connection opened on it gets its
// own empty database, so nothing is shared between two stores.
constexpr std::string_view kMemoryPath = ":memory:";
// Written into the file header, so a database some other program left at our path is
// recognised as not ours rather than silently extended.
constexpr int kApplicationId = 0x54574953;  // "TWIS"
// Stored in the file's user_version. OpenConnection accepts no other value, so raising this to 2
// would make existing version 1 files count as Damaged and be moved aside unless a conversion step
// runs before that check.
constexpr int kSchemaVersion = 1;
// Another instance of the game may hold the write lock for one fsync; beyond that the change
// waits in memory rather than stalling a frame.
constexpr int kBusyTimeoutMs = 250;
#if defined(__EMSCRIPTEN__)
// A page's files live in its memory and are copied whole to the browser's storage after each
// commit: a rollback journal keeps every commit inside the file itself.
constexpr std::string_view kJournalMode = "delete";
#else
// Spelled in lower case because OpenConnection compares it with the mode name SQLite reports back.
constexpr std::string_view kJournalMode = "wal";
#endif
// Shortest gap between automatic attempts to write waiting changes. SavePending and the destructor
// do not wait for it.
constexpr auto kRetryInterval = std::chrono::seconds(5);
// Tells Apply to bind the text member; with another kind it binds the integer member.
constexpr int kStringKind = 3;  // PrefStore's ValueType::String

// Indexed by detail::PrefStatement, so the two lists must keep the same order. Parameter 1 is the
// key wherever there is one, which lets Apply bind it without knowing the statement.
constexpr const char* kStatementSql[] = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Uses the connection's own message while there is one, and the generic text for the code when
// there is no handle. The message belongs to the handle, so it has to be fetched before the
// connection is closed.
std::string DbError(sqlite3* db, int rc) {
    return db != nullptr ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Only these say the file itself is damaged; a full disk, an I/O error, a lock or missing
// permissions are conditions of the machine, and the file must be kept with what it holds.
bool IsDamage(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR. Without the mask the extended codes enabled in OpenConnection
    // would match nothing here.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Writes failing for these may succeed later; others (a value too big) never will.
bool IsPassing(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_PROTOCOL:
        case SQLITE_NOMEM:
            return true;
        default:
            return false;
    }
}

// sqlite3 reads a null pointer as SQL NULL, and an empty string_view may carry one.
const char* TextData(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The text must therefore stay
// alive until the binding is cleared, which StatementUse does at the end of the caller's scope.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Leaves a kept statement reset and unbound whichever way the call ends, so it never holds
// a read lock or a pointer to the caller's key.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    // A copy would reset the statement a second time, possibly in the middle of a later use.
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// First column of the first row as text ("" when there is no row). rc is SQLITE_OK or the
// failing code.
int QueryText(sqlite3* db, const char* sql, std::string& value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    value.clear();
    if (rc == SQLITE_ROW) {
        // The pointer dies with the statement, so the text is copied before finalize. SQL NULL
        // gives a null pointer and leaves value empty.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text != nullptr) value.assign(reinterpret_cast<const char*>(text));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Goes through text, so a missing row, a NULL and text without leading digits all read as 0. The
// return code is what tells a failure from a real zero.
int QueryInt(sqlite3* db, const char* sql, long long& value) {
    std::string text;
    int rc = QueryText(db, sql, text);
    value = rc == SQLITE_OK ? std::atoll(text.c_str()) : 0;
    return rc;
}

// quick_check lists every bad page; the log line needs only the start, on one line.
std::string FirstLines(std::string_view text) {
    constexpr int kMaxLines = 3;
    std::string result;
    for (int line = 0; line < kMaxLines && !text.empty(); ++line) {
        size_t end = text.find('\n');
        if (!result.empty()) result += ' ';
        result += text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (!text.empty()) result += " ...";
    return result;
}

// Local time in a form that suits a file name: 8 digits, a dash and 6 digits, 15 characters that
// fit the buffer with room to spare.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Appends to the file name itself with +=, since the / operator would add a path component. SQLite
// finds a journal by exactly this kind of name, "prefs.db-wal" beside "prefs.db".
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Does not follow symbolic links, so a dangling link still counts as a name that is taken. A
// lookup that fails for another reason yields the type none and counts as absent.
bool Exists(const fs::path& path) {
    std::error_code ec;
    fs::file_type type = fs::symlink_status(path, ec).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// Renames the file and its journals to "<name>.corrupt-<time>". A journal left at the old
// name would be replayed into the fresh file, so one that cannot be moved is deleted.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    fs::path base = WithSuffix(file, ".corrupt-" + TimeStamp());
    movedTo = base;
    // Two moves within one second would get the same stamp, and rename would replace the earlier
    // copy. The names tried are base, then base-2, base-3 and so on.
    for (int n = 2; Exists(movedTo); ++n) {
        movedTo = WithSuffix(base, "-");
        movedTo += std::to_string(n);
    }

    std::error_code ec;
    // The database goes first: if this fails, nothing has been moved and the journals still sit
    // beside the file they belong to.
    fs::rename(file, movedTo, ec);
    if (ec) {
        error = "could not move it aside: " + ec.message();
        return false;
    }
    for (std::string_view journal : {"-wal", "-shm", "-journal"}) {
        fs::path from = WithSuffix(file, journal);
        if (!Exists(from)) continue;
        // Keeps the journal's suffix on the new name, so the file set aside can still be opened
        // together with changes that exist only in its WAL.
        fs::rename(from, WithSuffix(movedTo, journal), ec);
        if (ec && !fs::remove(from, ec)) {
            error = "could not move " + Quoted(from) + " aside: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

namespace detail {

// The order matches kStatementSql. Count is no statement; it gives the size of the array of
// prepared ones.
enum class PrefStatement : int { Get, Set, Has, Delete, DeleteAll, Count };

// Owns one SQLite handle and the statements prepared on it. After a failed OpenMemory db and the
// statements are null, so users of Get have to check for null.
struct PrefConnection {
    using Statement = PrefStatement;
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, static_cast<size_t>(Statement::Count)> statements{};
    bool inMemory = false;

    PrefConnection() = default;
    PrefConnection(const PrefConnection&) = delete;
    PrefConnection& operator=(const PrefConnection&) = delete;
    // Statements are finalized before the handle is closed, because sqlite3_close_v2 keeps a
    // database open as long as statements on it remain. Both calls accept null, which covers a
    // connection that was only partly set up.
    ~PrefConnection() {
        for (sqlite3_stmt* statement : statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(db);
    }

    sqlite3_stmt* Get(Statement statement) const {
        return statements[static_cast<size_t>(statement)];
    }

    // True when the path no longer leads to the file this handle has open. If the file control is
    // not supported, moved stays 0 and the answer is no.
    bool HasMoved() const {
        if (inMemory || db == nullptr) return false;
        int moved = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        return moved != 0;
    }
};

}  // namespace detail

namespace {

enum class OpenFailure {
    None,
    Damaged,      // corrupt, not a database, or another program's: may be moved aside
    Newer,        // ours, from a newer version of the game: never touched
    Unavailable,  // the machine stops us (disk, lock, permissions): kept, retried later
};

// connection is set exactly when failure is None; otherwise reason holds text for the log and the
// save state.
struct OpenResult {
    std::unique_ptr<detail::PrefConnection> connection;
    std::string reason;
    OpenFailure failure = OpenFailure::None;
};

// Closes the connection before returning, so the caller can rename the file or open it again
// without a handle of ours still on it.
OpenResult Fail(std::unique_ptr<detail::PrefConnection>& connection, std::string reason,
                OpenFailure failure) {
    connection.reset();
    return {nullptr, std::move(reason), failure};
}

// Builds the message first, since the other overload destroys the handle that owns the text. The
// kind of failure follows from the code alone: damage codes give Damaged, the rest Unavailable.
OpenResult Fail(std::unique_ptr<detail::PrefConnection>& connection, std::string_view what,
                int rc) {
    std::string reason = std::string(what) + DbError(connection->db, rc);
    return Fail(connection, std::move(reason),
                IsDamage(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable);
}

// Opens and checks the file, creating our table in an empty one. Nothing is written to a
// file that turns out not to be ours.
OpenResult OpenConnection(const fs::path& path) {
    auto connection = std::make_unique<detail::PrefConnection>();
    connection->inMemory = path == kMemoryPath;
    if (!connection->inMemory && path.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return Fail(connection,
                        "cannot create folder " + Quoted(path.parent_path()) + ": " + ec.message(),
                        OpenFailure::Unavailable);
        }
    }

    // SQLite usually hands back a handle even when opening fails. It is stored straight into the
    // connection, so Fail can read its message and then close it.
    int rc = sqlite3_open_v2(path.c_str(), &connection->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(connection, "cannot open: ", rc);
    sqlite3* db = connection->db;
    // Set before the checks so that their failures report the detailed codes; IsDamage and
    // IsPassing mask them down again.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
#if defined(__EMSCRIPTEN__)
    // Every commit is copied to the browser's storage (the page's Module.syncPrefs, which
    // starts once the commit has returned), so a closed tab keeps what was saved.
    sqlite3_commit_hook(
        db,
        [](void*) {
            EM_ASM({
                if (Module.syncPrefs) Module.syncPrefs();
            });
            return 0;
        },
        nullptr);
#endif
    // Until the file is known to be good, closing must not checkpoint a WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    // Runs before the identity checks because the header and schema of a broken file prove
    // nothing. A sound file answers with the single row "ok".
    rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Fail(connection, "", rc);
    if (check != "ok") {
        return Fail(connection, "integrity check failed: " + FirstLines(check),
                    OpenFailure::Damaged);
    }

    long long applicationId = 0;
    long long tables = 0;
    long long version = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) {
        return Fail(connection, "cannot read the schema: ", rc);
    }
    // An empty file, including one just created by the open above, has neither an id nor schema
    // entries. A database with id 0 but with tables belongs to something else and is refused
    // below.
    bool fresh = applicationId == 0 && tables == 0;
    if (!fresh && applicationId != kApplicationId) {
        return Fail(connection,
                    "not a prefs database (application_id " + std::to_string(applicationId) + ", " +
                        std::to_string(tables) + " schema entries)",
                    OpenFailure::Damaged);
    }
    // Tested ahead of the inequality below, which would call a newer file Damaged and get it moved
    // aside. With schema 1, version 2 ends here as Newer and version 0 ends below as Damaged.
    if (!fresh && version > kSchemaVersion) {
        return Fail(connection,
                    "prefs schema version " + std::to_string(version) + ", this game knows " +
                        std::to_string(kSchemaVersion),
                    OpenFailure::Newer);
    }
    if (!fresh && version != kSchemaVersion) {
        return Fail(connection, "unknown prefs schema version " + std::to_string(version),
                    OpenFailure::Damaged);
    }
    // Opening for writing can quietly fall back to read-only when the system forbids writing.
    // Catching it here, before the first statement that writes, reports it as a passing condition
    // and keeps the file in place.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Fail(connection, "file is read-only", OpenFailure::Unavailable);
    }

    std::string mode;
    rc = QueryText(db, ("PRAGMA journal_mode=" + std::string(kJournalMode)).c_str(), mode);
    if (rc != SQLITE_OK) return Fail(connection, "cannot switch to WAL: ", rc);
    if (!connection->inMemory && mode != kJournalMode) {
        Log::Warning("PrefStore: " + Quoted(path) + " runs in journal mode '" + mode +
                     "' instead of " + (kJournalMode == "wal" ? "WAL" : std::string(kJournalMode)));
    }
    // In WAL mode a lower setting does not sync the log at each commit, and a power cut could then
    // take back changes that Write had already reported as done.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(connection, "cannot set synchronous: ", rc);

    if (fresh) {
        // Table, id and version are set in one transaction. If it is interrupted, the file still
        // has id 0 and no tables and is treated as fresh next time. The value column has no
        // declared type, so SQLite stores what was bound without converting it, which Lookup's
        // storage check relies on.
        std::string create =
            "BEGIN;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
            "WITHOUT ROWID;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(connection, "cannot create the table: ", rc);
    }

    for (size_t i = 0; i < connection->statements.size(); ++i) {
        // Preparing also proves that the table has the expected columns, since a missing one fails
        // here. The persistent flag tells SQLite that these statements live as long as the
        // connection.
        rc = sqlite3_prepare_v3(db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                &connection->statements[i], nullptr);
        if (rc != SQLITE_OK) {
            // A plain SQL error here is a table of another shape, not the machine.
            bool shape = (rc & 0xff) == SQLITE_ERROR;
            return Fail(connection, "schema is not ours: " + DbError(db, rc),
                        shape || IsDamage(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable);
        }
    }
    // The file has passed, so closing may again fold the WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(connection), {}, OpenFailure::None};
}

// Never returns null, so a store has a connection object even when SQLite could not open a
// database.
std::unique_ptr<detail::PrefConnection> OpenMemory() {
    OpenResult result = OpenConnection(fs::path(kMemoryPath));
    if (result.connection) return std::move(result.connection);
    // Only an allocation failure gets here; a connection without a database reads every key
    // as missing.
    Log::Error("PrefStore: cannot open a store in memory: " + result.reason);
    auto empty = std::make_unique<detail::PrefConnection>();
    empty->inMemory = true;
    return empty;
}

// Rows read from one database, kept beyond its connection.
class SavedRows {
public:
    // value is a duplicate owned by SavedRows and released in Clear. Copying SavedRows is disabled
    // because two owners would free it twice.
    struct Row {
        std::string key;
        int kind;
        sqlite3_value* value;
    };
    SavedRows() = default;
    ~SavedRows() { Clear(); }
    SavedRows(const SavedRows&) = delete;
    SavedRows& operator=(const SavedRows&) = delete;

    // SQLITE_DONE when every row was read.
    int Read(sqlite3* db) {
        sqlite3_stmt* select = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select, 0);
            // Takes the length from SQLite and not from a terminator, so a key with a zero byte
            // inside keeps its full length. The value must be duplicated because a column value is
            // valid only until the next step.
            m_rows.push_back({key != nullptr ? std::string(reinterpret_cast<const char*>(key),
                                                           sqlite3_column_bytes(select, 0))
                                             : std::string(),
                              sqlite3_column_int(select, 1),
                              sqlite3_value_dup(sqlite3_column_value(select, 2))});
            rc = SQLITE_OK;
        }
        sqlite3_finalize(select);
        return rc;
    }
    void Clear() {
        for (Row& row : m_rows) {
            sqlite3_value_free(row.value);
        }
        m_rows.clear();
    }
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};

// One transaction, so a failure leaves the target as it was.
bool CopyRows(detail::PrefConnection& target, const SavedRows& rows, std::string& error) {
    sqlite3_stmt* insert = target.Get(detail::PrefStatement::Set);
    if (insert == nullptr) {
        error = "no database";
        return false;
    }
    int rc = sqlite3_exec(target.db, "BEGIN", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < rows.Rows().size(); ++i) {
        const SavedRows::Row& row = rows.Rows()[i];
        // Scoped to one pass, so the statement is reset before the next row is bound and before
        // COMMIT runs.
        StatementUse use(insert);
        rc = BindText(insert, 1, row.key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert, 2, row.kind);
        if (rc == SQLITE_OK) rc = sqlite3_bind_value(insert, 3, row.value);
        if (rc == SQLITE_OK && (rc = sqlite3_step(insert)) == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(target.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = "cannot copy the prefs: " + DbError(target.db, rc);
    // If BEGIN itself failed there is no transaction, and this merely returns an error that is
    // ignored. The message was taken above because this call would replace it.
    sqlite3_exec(target.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Reads the rows of a file we may not write, without changing it: a plain read-only open,
// else an immutable one, which needs no lock, no shared memory and no space on the disk
// (but cannot see a WAL a crash left behind). `note` says how far it got.
void ReadWithoutWriting(const fs::path& path, SavedRows& rows, std::string& note) {
    if (!Exists(path)) {
        note = "no file yet";
        return;
    }
    std::string uri = "file:";
    // The path becomes part of a URI, where '?' would start the parameters and '%' an escape.
    // Other bytes than the listed ones are written in hex: a space becomes "%20" and '?' becomes
    // "%3F". The unsigned type keeps bytes above 127 at two digits and valid for isalnum.
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    const std::string attempts[] = {uri + "?mode=ro", uri + "?mode=ro&immutable=1"};
    for (const std::string& attempt : attempts) {
        sqlite3* db = nullptr;
        int rc =
            sqlite3_open_v2(attempt.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            // Each attempt starts from an empty list; rows left from a read that broke off halfway
            // would otherwise be counted twice.
            rows.Clear();
            rc = rows.Read(db);
        }
        if (rc == SQLITE_DONE) {
            sqlite3_close_v2(db);
            note = "read " + std::to_string(rows.Rows().size()) + " keys from it";
            return;
        }
        note = "cannot read it either: " + DbError(db, rc);
        rows.Clear();
        // Needed even when the open failed, since SQLite can still have allocated a handle.
        sqlite3_close_v2(db);
    }
}

std::string Subject(std::string_view key, bool allKeys) {
    return allKeys ? std::string("all keys") : "key '" + std::string(key) + "'";
}

struct CurrentStore {
    std::mutex mutex;
    std::unique_ptr<PrefStore> store;
};

// A local static is built on first use, so code running during static initialization can reach the
// slot too.
CurrentStore& CurrentSlot() {
    static CurrentStore current;
    return current;
}

}  // namespace

namespace detail {

// integer and text are both present, and kind says which one counts. A Float travels as its 32
// bits in integer, the same form it has in the database.
struct PrefValue {
    int kind;               // PrefStore's ValueType
    long long integer = 0;  // Int, and the bits of a Float
    std::string text;       // String
};

// What is not on disk yet, and why.
struct PrefChanges {
    using Clock = std::chrono::steady_clock;
    PrefStore::SaveState state = PrefStore::SaveState::Saving;
    std::string reason;
    bool clearFirst = false;  // DeleteAll, before the changes below
    // A missing value is a deleted key.
    std::map<std::string, std::optional<PrefValue>, std::less<>> values;
    Clock::time_point nextRetry{};
    // Once set it stays set, so a store hands out its save warning a single time even if saving
    // fails, recovers and fails again.
    bool warningTaken = false;
    bool warningDue = false;
    mutable std::set<std::string, std::less<>> warnedKeys;

    bool Empty() const { return !clearFirst && values.empty(); }
    size_t Count() const { return values.size() + (clearFirst ? 1 : 0); }
    // A delete of all keys makes the earlier changes pointless, so they are dropped. Changes added
    // afterwards go on top of clearFirst and survive, because Flush clears the table before it
    // writes the values. A null value records a deletion.
    void Add(std::string_view key, const PrefValue* value, bool allKeys) {
        if (allKeys) {
            values.clear();
            clearFirst = true;
            return;
        }
        std::optional<PrefValue> change;
        if (value != nullptr) change = *value;
        values.insert_or_assign(std::string(key), std::move(change));
    }
};

}  // namespace detail

namespace {

// One change through the kept statements; SQLITE_DONE when written.
int Apply(detail::PrefConnection& connection, std::string_view key, const detail::PrefValue* value,
          bool allKeys) {
    using detail::PrefStatement;
    PrefStatement which = allKeys            ? PrefStatement::DeleteAll
                          : value == nullptr ? PrefStatement::Delete
                                             : PrefStatement::Set;
    sqlite3_stmt* statement = connection.Get(which);
    if (statement == nullptr) return SQLITE_MISUSE;
    // Created before the first bind, so the bindings are cleared on the early failures as well.
    StatementUse use(statement);
    int rc = allKeys ? SQLITE_OK : BindText(statement, 1, key);
    if (rc == SQLITE_OK && value != nullptr) {
        rc = sqlite3_bind_int(statement, 2, value->kind);
        if (rc == SQLITE_OK) {
            rc = value->kind == kStringKind ? BindText(statement, 3, value->text)
                                            : sqlite3_bind_int64(statement, 3, value->integer);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc;
}

}  // namespace

PrefStore::PrefStore(fs::path path, std::unique_ptr<Connection> connection)
    : m_path(std::move(path)),
      m_connection(std::move(connection)),
      m_changes(std::make_unique<Changes>()) {}

// Makes a last attempt for a paused store, regardless of the retry time. A refused store leaves
// here without writing, because its file must not be touched.
PrefStore::~PrefStore() {
    std::lock_guard lock(m_mutex);
    if (m_changes->Empty() || m_changes->state != SaveState::Paused) return;
    if (!Flush()) {
        Log::Error("PrefStore: " + std::to_string(m_changes->Count()) +
                   " changes could not be saved to " + Quoted(m_path) + " (" + m_changes->reason +
                   ")");
    }
}

// Always returns a store. The order is: the file as it is, a second try if it looked damaged, a
// fresh file after moving the damaged one aside, and finally memory filled with whatever rows
// could be read.
std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& file) {
    if (file == kMemoryPath) return std::unique_ptr<PrefStore>(new PrefStore(file, OpenMemory()));

    OpenResult result = OpenConnection(file);
    // A read can fail once and pass the next time; a file is only given up on twice.
    if (result.failure == OpenFailure::Damaged) result = OpenConnection(file);
    if (result.connection) {
        return std::unique_ptr<PrefStore>(new PrefStore(file, std::move(result.connection)));
    }
    std::string failure = result.reason;
    if (result.failure == OpenFailure::Damaged && Exists(file)) {
        fs::path movedTo;
        std::string moveError;
        if (MoveAside(file, movedTo, moveError)) {
            Log::Error("PrefStore: " + Quoted(file) + " is unusable (" + result.reason +
                       "); moved it to " + Quoted(movedTo) + " and started fresh prefs");
            // The new attempt replaces result, so a failure here, such as a full disk, is judged
            // as its own kind below and no longer as the damage that came first.
            result = OpenConnection(file);
            if (result.connection) {
                return std::unique_ptr<PrefStore>(
                    new PrefStore(file, std::move(result.connection)));
            }
            failure = result.reason;
        } else {
            failure += "; " + moveError;
        }
    }

    SavedRows rows;
    std::string note;
    // Rows are taken only from a file that is not considered damaged. When moving it aside failed,
    // failure is still Damaged and the store starts empty.
    if (result.failure != OpenFailure::Damaged) ReadWithoutWriting(file, rows, note);
    std::unique_ptr<Connection> memory = OpenMemory();
    std::string copyError;
    if (!rows.Rows().empty() && !CopyRows(*memory, rows, copyError)) note = copyError;
    auto store = std::unique_ptr<PrefStore>(new PrefStore(file, std::move(memory)));
    std::string context = note.empty() ? failure : failure + "; " + note;
    if (result.failure == OpenFailure::Newer) {
        Log::Error("PrefStore: " + Quoted(file) + " was saved by a newer version of the game (" +
                   context +
                   "); it is left untouched and played from memory, progress will not be saved");
        // Refused is final: Flush returns at once in this state, while changes still gather in
        // memory so that reads reflect them.
        store->m_changes->state = SaveState::Refused;
        store->m_changes->reason = "saved by a newer version of the game";
        store->m_changes->warningDue = true;
        return store;
    }
    Log::Error("PrefStore: cannot use " + Quoted(file) + " (" + context +
               "); progress will not be saved until it can be written, retrying later");
    // The memory connection holds only a copy of the rows. New changes are kept apart in
    // m_changes, so Flush later applies just those to the file and not the whole copy.
    store->m_changes->state = SaveState::Paused;
    store->m_changes->reason = failure;
    store->m_changes->warningDue = true;
    store->m_changes->nextRetry = detail::PrefChanges::Clock::now() + kRetryInterval;
    return store;
}

// The reference is valid until SetCurrent replaces the store. With no store set, or after a null
// one was passed, the first call creates one in memory and later calls share it.
PrefStore& PrefStore::Current() {
    CurrentStore& current = CurrentSlot();
    std::lock_guard lock(current.mutex);
    if (!current.store) {
        Log::Warning(
            "PrefStore: no store was set; using one in memory, progress will not be saved");
        current.store = Open(fs::path(kMemoryPath));
    }
    return *current.store;
}

void PrefStore::SetCurrent(std::unique_ptr<PrefStore> store) {
    CurrentStore& current = CurrentSlot();
    // Declared outside the locked block, so the old store is destroyed after the slot is released.
    // Its destructor may write to the disk, and callers of Current should not wait for that.
    std::unique_ptr<PrefStore> old;
    {
        std::lock_guard lock(current.mutex);
        old = std::exchange(current.store, std::move(store));
    }
}

// The first that applies wins: the given folder, the environment setting, the working folder if no
// application is named, SDL's per-user folder, and the working folder again if SDL has none. A
// folder that cannot be created is only logged, and the path is returned all the same.
fs::path PrefStore::DefaultPath(std::string_view overrideDir) {
    fs::path dir;
    if (!overrideDir.empty()) {
        dir = fs::path(overrideDir);
    } else if (std::optional<std::string> env = IdentityEnv("PREF_DIR")) {
        dir = *env;
    } else if (CurrentAppIdentity().application.empty()) {
        // A program that never said who it is must not guess its way into someone's saves.
        Log::Error("PrefStore: no application identity was set; using the working folder");
        dir = ".";
    } else if (char* sdl = SDL_GetPrefPath(CurrentAppIdentity().organization.c_str(),
                                           CurrentAppIdentity().application.c_str())) {
        dir = sdl;
        // SDL allocated the string, so SDL has to free it; dir already holds a copy.
        SDL_free(sdl);
    } else {
        Log::Error(std::string("PrefStore: no per-user folder for prefs (") + SDL_GetError() +
                   "); using the working folder");
        dir = ".";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("PrefStore: cannot create folder " + Quoted(dir) + ": " + ec.message());
    return dir / "prefs.db";
}

bool PrefStore::IsInMemory() const {
    std::lock_guard lock(m_mutex);
    return m_connection->inMemory;
}

PrefStore::SaveState PrefStore::GetSaveState() const {
    std::lock_guard lock(m_mutex);
    return m_changes->state;
}

// Returns true at most once per store, and only after saving was paused or refused, so a caller
// can poll it and show one message.
bool PrefStore::TakeSaveWarning() {
    std::lock_guard lock(m_mutex);
    if (!m_changes->warningDue || m_changes->warningTaken) return false;
    m_changes->warningTaken = true;
    return true;
}

// Expects m_mutex to be held. It counts per key and not per problem: after one warning, a
// different fault in the same key stays quiet.
void PrefStore::WarnOnce(std::string_view key, const std::string& problem) const {
    if (!m_changes->warnedKeys.emplace(key).second) return;
    Log::Warning("PrefStore: " + Subject(key, false) + " in " + Quoted(m_path) + " " + problem);
}

template <typename Read>
bool PrefStore::Lookup(std::string_view key, ValueType type, Read&& read) const {
    std::lock_guard lock(m_mutex);
    static constexpr const char* kTypeNames[] = {"?", "a whole number", "a number", "a text"};
    auto typeName = [](int kind) { return kind >= 1 && kind <= 3 ? kTypeNames[kind] : "?"; };
    auto wrongType = [&](int kind) {
        WarnOnce(key,
                 std::string("holds ") +
                     (kind >= 1 && kind <= 3 ? typeName(kind)
                                             : "a value of unknown kind " + std::to_string(kind)) +
                     ", not " + typeName(static_cast<int>(type)) + "; using the default");
    };

    // A waiting change overrides the database, and an entry without a value means deleted. Falling
    // through to the table would bring back the old value.
    if (auto pending = m_changes->values.find(key); pending != m_changes->values.end()) {
        if (!pending->second) return false;
        if (pending->second->kind != static_cast<int>(type)) {
            wrongType(pending->second->kind);
            return false;
        }
        return read(*pending->second);
    }
    // Everything in the table is waiting to be deleted, so only the changes checked above can
    // still answer.
    if (m_changes->clearFirst) return false;

    sqlite3_stmt* statement = m_connection->Get(Statement::Get);
    if (statement == nullptr) return false;
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::Error("PrefStore: cannot read " + Subject(key, false) + " from " + Quoted(m_path) +
                   ": " + DbError(m_connection->db, rc));
        return false;
    }
    // Check the storage class too: a hand-edited row must not read as a zero.
    int kind = sqlite3_column_int(statement, 0);
    // Floats are stored as integers too, so only strings expect text. Without this check a row
    // marked as a whole number but holding 'abc' would be converted to 0 by SQLite.
    int storage = type == ValueType::String ? SQLITE_TEXT : SQLITE_INTEGER;
    if (kind != static_cast<int>(type)) {
        wrongType(kind);
        return false;
    }
    if (sqlite3_column_type(statement, 1) != storage) {
        WarnOnce(key, std::string("is marked as ") + typeName(kind) +
                          " but holds something else; using the default");
        return false;
    }
    Value value{static_cast<int>(type), 0, {}};
    if (type == ValueType::String) {
        const unsigned char* text = sqlite3_column_text(statement, 1);
        if (text != nullptr) {
            value.text.assign(reinterpret_cast<const char*>(text),
                              sqlite3_column_bytes(statement, 1));
        }
    } else {
        value.integer = sqlite3_column_int64(statement, 1);
    }
    return read(value);
}

int PrefStore::GetInt(std::string_view key, int fallback) const {
    return GetInt(key, fallback, INT_MIN, INT_MAX);
}

// Both limits are included. A value outside them is replaced by the fallback and not clamped: with
// limits 0 to 100 and fallback 50, a stored 150 gives 50.
int PrefStore::GetInt(std::string_view key, int fallback, int minValue, int maxValue) const {
    int result = fallback;
    Lookup(key, ValueType::Int, [&](const Value& v) {
        // Compared as 64-bit before the cast. A stored 5000000000 would otherwise be cut to some
        // int that might pass the limits.
        if (v.integer < minValue || v.integer > maxValue) {
            WarnOnce(key, "holds " + std::to_string(v.integer) + ", outside " +
                              std::to_string(minValue) + ".." + std::to_string(maxValue) +
                              "; using " + std::to_string(fallback));
            return false;
        }
        result = static_cast<int>(v.integer);
        return true;
    });
    return result;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
    float result = fallback;
    Lookup(key, ValueType::Float, [&](const Value& v) {
        // The bits are kept as a signed 32-bit number: 1.0 is 1065353216 and -0.0 is exactly
        // INT32_MIN, so the lower limit has to be included.
        if (v.integer < INT32_MIN || v.integer > INT32_MAX) {
            WarnOnce(key, "holds " + std::to_string(v.integer) +
                              ", which are not the bits of a number; using the default");
            return false;
        }
        result = std::bit_cast<float>(static_cast<int32_t>(v.integer));
        return true;
    });
    return result;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    std::string result;
    bool found = Lookup(key, ValueType::String, [&](const Value& v) {
        result = v.text;
        return true;
    });
    return found ? result : std::string(fallback);
}

// Looks only at presence, not at kind, so a key can exist here while a getter for another type
// returns its fallback. A failed read is logged and answered with false.
bool PrefStore::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    if (auto pending = m_changes->values.find(key); pending != m_changes->values.end()) {
        return pending->second.has_value();
    }
    if (m_changes->clearFirst) return false;
    sqlite3_stmt* statement = m_connection->Get(Statement::Has);
    if (statement == nullptr) return false;
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error("PrefStore: cannot read " + Subject(key, false) + " from " + Quoted(m_path) +
                   ": " + DbError(m_connection->db, rc));
    }
    return rc == SQLITE_ROW;
}

// Expects m_mutex to be held and the change already added to m_changes. A store that is already
// paused only gets a new reason and retry time, which keeps the log to one error per outage.
void PrefStore::Pause(const std::string& reason) {
    m_changes->reason = reason;
    m_changes->nextRetry = detail::PrefChanges::Clock::now() + kRetryInterval;
    if (m_changes->state == SaveState::Paused) return;
    m_changes->state = SaveState::Paused;
    m_changes->warningDue = true;
    Log::Error("PrefStore: cannot save to " + Quoted(m_path) + " right now (" + reason +
               "); changes are kept in memory and saved when it can be written");
}

void PrefStore::Write(std::string_view key, const Value* value, bool allKeys) {
    std::lock_guard lock(m_mutex);
    // Once something is waiting, later changes must join it. Writing one directly would let the
    // older waiting change overwrite it at the next Flush.
    if (m_changes->state != SaveState::Saving || !m_changes->Empty()) {
        m_changes->Add(key, value, allKeys);
        if (m_changes->state == SaveState::Paused &&
            detail::PrefChanges::Clock::now() >= m_changes->nextRetry) {
            Flush();
        }
        return;
    }

    // Autocommit: the statement is its own transaction, synced before step returns.
    int rc = Apply(*m_connection, key, value, allKeys);
    // A WAL write into a deleted file still succeeds, into an inode nobody will ever read.
    if (m_connection->HasMoved()) {
        Log::Error("PrefStore: " + Quoted(m_path) + " was deleted or replaced while in use; " +
                   Subject(key, allKeys) + " is not on disk, rewriting the file");
        if (!Reconnect()) return;
        // Reconnect may already have carried this change over with the rows it read back. Applying
        // it again does no harm, since replacing or deleting a key twice ends in the same state.
        rc = Apply(*m_connection, key, value, allKeys);
    }
    if (rc == SQLITE_DONE) return;
    std::string error = DbError(m_connection->db, rc);
    // Only failures that can pass are queued. Anything else, such as SQLITE_TOOBIG, would fail
    // again on each retry, so it is logged and the change is dropped.
    if (IsPassing(rc) && !m_connection->inMemory) {
        m_changes->Add(key, value, allKeys);
        Pause(error);
        return;
    }
    Log::Error("PrefStore: could not save " + Subject(key, allKeys) + " to " + Quoted(m_path) +
               ": " + error);
}

// Tries at once, whatever the retry time. True means nothing is left waiting; false means the
// changes are still only in memory.
bool PrefStore::SavePending() {
    std::lock_guard lock(m_mutex);
    return Flush();
}

// Does nothing unless the store is paused and the interval has passed, so it can be called often
// at little cost.
void PrefStore::RetryWhenDue() {
    std::lock_guard lock(m_mutex);
    if (m_changes->state == SaveState::Paused &&
        detail::PrefChanges::Clock::now() >= m_changes->nextRetry) {
        Flush();
    }
}

// Expects m_mutex to be held. On failure the changes and the current connection stay as they were,
// so the same batch is tried again later.
bool PrefStore::Flush() {
    if (m_changes->state == SaveState::Refused) return false;
    if (m_changes->state == SaveState::Saving) return true;
    // Moved on before the attempt, so each failing return below already has its next try
    // scheduled.
    m_changes->nextRetry = detail::PrefChanges::Clock::now() + kRetryInterval;

    // Playing from memory: the file has to be opened again first; what it holds stays.
    std::unique_ptr<Connection> reopened;
    if (m_connection->inMemory) {
        OpenResult result = OpenConnection(m_path);
        if (!result.connection) {
            m_changes->reason = result.reason;
            Log::Debug("PrefStore: still cannot save to " + Quoted(m_path) + ": " + result.reason);
            return false;
        }
        reopened = std::move(result.connection);
    }
    Connection& target = reopened ? *reopened : *m_connection;

    // Waiting here would stall the frame; the next retry comes soon enough.
    sqlite3_busy_timeout(target.db, 0);
    // Takes the write lock at the start. If another process holds it, the attempt ends here and
    // not halfway through the batch.
    int rc = sqlite3_exec(target.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Must come before the values: run after them, it would delete the changes made since
    // DeleteAll.
    if (rc == SQLITE_OK && m_changes->clearFirst) {
        rc = Apply(target, {}, nullptr, true);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto it = m_changes->values.begin(); rc == SQLITE_OK && it != m_changes->values.end();
         ++it) {
        const Value* value = it->second ? &*it->second : nullptr;
        rc = Apply(target, it->first, value, false);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(target.db, "COMMIT", nullptr, nullptr, nullptr);
    // The message is fetched before ROLLBACK, which would replace it.
    std::string error = rc == SQLITE_OK ? std::string() : DbError(target.db, rc);
    if (rc != SQLITE_OK) sqlite3_exec(target.db, "ROLLBACK", nullptr, nullptr, nullptr);
    // This connection goes on serving direct writes, which rely on the normal waiting time.
    sqlite3_busy_timeout(target.db, kBusyTimeoutMs);
    if (rc != SQLITE_OK) {
        m_changes->reason = error;
        Log::Debug("PrefStore: still cannot save to " + Quoted(m_path) + ": " + error);
        return false;
    }

    Log::Info("PrefStore: saved " + std::to_string(m_changes->Count()) + " waiting changes to " +
              Quoted(m_path));
    // The memory copy is given up only after the commit. From here reads come from the file,
    // including keys that were never read into the copy.
    if (reopened) m_connection = std::move(reopened);
    m_changes->values.clear();
    m_changes->clearFirst = false;
    m_changes->reason.clear();
    m_changes->state = SaveState::Saving;
    return true;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Value v{static_cast<int>(ValueType::Int), value, {}};
    Write(key, &v, false);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    // As bits: a REAL would turn NaN into NULL and could lose the sign of -0.
    Value v{static_cast<int>(ValueType::Float), std::bit_cast<int32_t>(value), {}};
    Write(key, &v, false);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Value v{static_cast<int>(ValueType::String), 0, std::string(value)};
    Write(key, &v, false);
}

void PrefStore::DeleteKey(std::string_view key) {
    Write(key, nullptr, false);
}

void PrefStore::DeleteAll() {
    // The key is not used when allKeys is set.
    Write({}, nullptr, true);
}

// Expects m_mutex to be held. True means m_connection holds the old rows, in a new file or in
// memory, and can take the change again; false means the rows could not be read back or were lost.
bool PrefStore::Reconnect() {
    SavedRows rows;
    // The open handle still reaches the old contents although the path no longer does, so they are
    // read before the connection is closed.
    int rc = rows.Read(m_connection->db);
    if (rc != SQLITE_DONE) {
        Log::Error("PrefStore: cannot read back the prefs of " + Quoted(m_path) + ": " +
                   DbError(m_connection->db, rc));
        return false;
    }

    // SQLite does not checkpoint a moved file on close, so push the WAL into it while we hold
    // it (a renamed file then stays whole). The journals left at the old names are ours and
    // would be replayed into the new file.
    sqlite3_wal_checkpoint_v2(m_connection->db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                              nullptr);
    m_connection.reset();
    for (std::string_view journal : {"-wal", "-shm"}) {
        std::error_code ec;
        fs::remove(WithSuffix(m_path, journal), ec);
    }
    OpenResult result = OpenConnection(m_path);
    std::unique_ptr<Connection> connection = std::move(result.connection);
    // If another database of ours now lies at the path, the saved rows are written over it and its
    // other keys remain. A copy that fails drops the connection, which leads to the memory
    // fallback below.
    if (connection && !CopyRows(*connection, rows, result.reason)) connection.reset();
    if (!connection) {
        Log::Error("PrefStore: cannot recreate " + Quoted(m_path) + " (" + result.reason +
                   "); prefs are kept in memory and progress will not be saved");
        connection = OpenMemory();
        std::string error;
        if (!CopyRows(*connection, rows, error)) {
            Log::Error("PrefStore: lost the prefs of " + Quoted(m_path) + ": " + error);
            m_connection = std::move(connection);
            return false;
        }
    } else {
        Log::Warning("PrefStore: recreated " + Quoted(m_path) + " with the " +
                     std::to_string(rows.Rows().size()) + " keys held in memory");
    }
    m_connection = std::move(connection);
    return true;
}

}  // namespace engine
