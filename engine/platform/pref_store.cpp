#include "engine/platform/pref_store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMemoryPath = ":memory:";
// Written into the file header, so a database some other program left at our path is
// recognised as not ours rather than silently extended.
constexpr int kApplicationId = 0x54574953;  // "TWIS"
constexpr int kSchemaVersion = 1;
// Another instance of the game may hold the write lock for one fsync.
constexpr int kBusyTimeoutMs = 2000;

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

std::string DbError(sqlite3* db, int rc) {
    return db != nullptr ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// sqlite3 reads a null pointer as SQL NULL, and an empty string_view may carry one.
const char* TextData(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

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
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text != nullptr) value.assign(reinterpret_cast<const char*>(text));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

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

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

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
    for (int n = 2; Exists(movedTo); ++n) {
        movedTo = WithSuffix(base, "-");
        movedTo += std::to_string(n);
    }

    std::error_code ec;
    fs::rename(file, movedTo, ec);
    if (ec) {
        error = "could not move it aside: " + ec.message();
        return false;
    }
    for (std::string_view journal : {"-wal", "-shm", "-journal"}) {
        fs::path from = WithSuffix(file, journal);
        if (!Exists(from)) continue;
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

enum class PrefStatement : int { Get, Set, Has, Delete, DeleteAll, Count };

struct PrefConnection {
    using Statement = PrefStatement;
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, static_cast<size_t>(Statement::Count)> statements{};
    bool inMemory = false;

    PrefConnection() = default;
    PrefConnection(const PrefConnection&) = delete;
    PrefConnection& operator=(const PrefConnection&) = delete;
    ~PrefConnection() {
        for (sqlite3_stmt* statement : statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(db);
    }

    sqlite3_stmt* Get(Statement statement) const {
        return statements[static_cast<size_t>(statement)];
    }

    bool HasMoved() const {
        if (inMemory || db == nullptr) return false;
        int moved = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        return moved != 0;
    }
};

}  // namespace detail

namespace {

struct OpenResult {
    std::unique_ptr<detail::PrefConnection> connection;
    std::string reason;
    bool fileAtFault = false;  // the file itself is unusable, rather than its folder or a lock
};

OpenResult Fail(std::unique_ptr<detail::PrefConnection>& connection, std::string reason,
                bool fileAtFault) {
    connection.reset();
    return {nullptr, std::move(reason), fileAtFault};
}

OpenResult Fail(std::unique_ptr<detail::PrefConnection>& connection, std::string_view what,
                int rc) {
    std::string reason = std::string(what) + DbError(connection->db, rc);
    return Fail(connection, std::move(reason), !IsBusy(rc));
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
                        false);
        }
    }

    int rc = sqlite3_open_v2(path.c_str(), &connection->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(connection, "cannot open: ", rc);
    sqlite3* db = connection->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Until the file is known to be good, closing must not checkpoint a WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Fail(connection, "", rc);
    if (check != "ok") {
        return Fail(connection, "integrity check failed: " + FirstLines(check), true);
    }
    if (sqlite3_db_readonly(db, "main") == 1) return Fail(connection, "file is read-only", true);

    long long applicationId = 0;
    long long tables = 0;
    long long version = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) {
        return Fail(connection, "cannot read the schema: ", rc);
    }
    bool fresh = applicationId == 0 && tables == 0;
    if (!fresh && applicationId != kApplicationId) {
        return Fail(connection,
                    "not a prefs database (application_id " + std::to_string(applicationId) + ", " +
                        std::to_string(tables) + " schema entries)",
                    true);
    }
    if (!fresh && version != kSchemaVersion) {
        return Fail(connection, "unknown prefs schema version " + std::to_string(version), true);
    }

    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return Fail(connection, "cannot switch to WAL: ", rc);
    if (!connection->inMemory && mode != "wal") {
        Log::Warning("PrefStore: " + Quoted(path) + " runs in journal mode '" + mode +
                     "' instead of WAL");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(connection, "cannot set synchronous: ", rc);

    if (fresh) {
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
        rc = sqlite3_prepare_v3(db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                &connection->statements[i], nullptr);
        if (rc != SQLITE_OK) return Fail(connection, "schema is not ours: ", rc);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(connection), {}, false};
}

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

struct SavedRow {
    std::string key;
    int kind;
    sqlite3_value* value;
};

// One transaction, so a failure leaves the target as it was.
bool CopyRows(detail::PrefConnection& target, const std::vector<SavedRow>& rows,
              std::string& error) {
    sqlite3_stmt* insert = target.Get(detail::PrefStatement::Set);
    if (insert == nullptr) {
        error = "no database";
        return false;
    }
    int rc = sqlite3_exec(target.db, "BEGIN", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
        StatementUse use(insert);
        rc = BindText(insert, 1, rows[i].key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert, 2, rows[i].kind);
        if (rc == SQLITE_OK) rc = sqlite3_bind_value(insert, 3, rows[i].value);
        if (rc == SQLITE_OK && (rc = sqlite3_step(insert)) == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(target.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = "cannot copy the prefs: " + DbError(target.db, rc);
    sqlite3_exec(target.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::string Subject(std::string_view key, bool allKeys) {
    return allKeys ? std::string("all keys") : "key '" + std::string(key) + "'";
}

struct CurrentStore {
    std::mutex mutex;
    std::unique_ptr<PrefStore> store;
};

CurrentStore& CurrentSlot() {
    static CurrentStore current;
    return current;
}

}  // namespace

PrefStore::PrefStore(fs::path path, std::unique_ptr<Connection> connection)
    : m_path(std::move(path)), m_connection(std::move(connection)) {}

PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& file) {
    if (file == kMemoryPath) return std::unique_ptr<PrefStore>(new PrefStore(file, OpenMemory()));

    OpenResult result = OpenConnection(file);
    if (result.connection) {
        return std::unique_ptr<PrefStore>(new PrefStore(file, std::move(result.connection)));
    }
    std::string failure = result.reason;
    if (result.fileAtFault && Exists(file)) {
        fs::path movedTo;
        std::string moveError;
        if (MoveAside(file, movedTo, moveError)) {
            Log::Error("PrefStore: " + Quoted(file) + " is unusable (" + result.reason +
                       "); moved it to " + Quoted(movedTo) + " and started fresh prefs");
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
    Log::Error("PrefStore: cannot use " + Quoted(file) + " (" + failure +
               "); prefs are kept in memory and progress will not be saved");
    return std::unique_ptr<PrefStore>(new PrefStore(file, OpenMemory()));
}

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
    std::unique_ptr<PrefStore> old;
    {
        std::lock_guard lock(current.mutex);
        old = std::exchange(current.store, std::move(store));
    }
}

fs::path PrefStore::DefaultPath(std::string_view overrideDir) {
    fs::path dir;
    if (!overrideDir.empty()) {
        dir = fs::path(overrideDir);
    } else if (const char* env = std::getenv("TWINISLES_PREF_DIR"); env != nullptr && *env) {
        dir = env;
    } else if (char* sdl = SDL_GetPrefPath("Twin Isles Studio", "Twin Isles")) {
        dir = sdl;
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

template <typename Read>
bool PrefStore::Lookup(std::string_view key, ValueType type, Read&& read) const {
    std::lock_guard lock(m_mutex);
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
    int storage = type == ValueType::String ? SQLITE_TEXT : SQLITE_INTEGER;
    if (sqlite3_column_int(statement, 0) != static_cast<int>(type) ||
        sqlite3_column_type(statement, 1) != storage) {
        return false;
    }
    read(statement);
    return true;
}

int PrefStore::GetInt(std::string_view key, int fallback) const {
    int value = fallback;
    Lookup(key, ValueType::Int, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 1); });
    return value;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
    float value = fallback;
    Lookup(key, ValueType::Float, [&](sqlite3_stmt* s) {
        value = std::bit_cast<float>(static_cast<int32_t>(sqlite3_column_int(s, 1)));
    });
    return value;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    std::string value;
    bool found = Lookup(key, ValueType::String, [&](sqlite3_stmt* s) {
        const unsigned char* text = sqlite3_column_text(s, 1);
        int size = sqlite3_column_bytes(s, 1);
        if (text != nullptr) value.assign(reinterpret_cast<const char*>(text), size);
    });
    return found ? value : std::string(fallback);
}

bool PrefStore::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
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

template <typename Bind>
void PrefStore::Write(Statement which, std::string_view key, Bind&& bind) {
    std::lock_guard lock(m_mutex);
    bool allKeys = which == Statement::DeleteAll;
    // Autocommit: the statement is its own transaction, synced before step returns.
    auto run = [&](std::string& error) {
        sqlite3_stmt* statement = m_connection->Get(which);
        if (statement == nullptr) {
            error = "no database";
            return false;
        }
        StatementUse use(statement);
        int rc = allKeys ? SQLITE_OK : BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = bind(statement);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) return true;
        error = DbError(m_connection->db, rc);
        return false;
    };

    std::string error;
    bool written = run(error);
    // A WAL write into a deleted file still succeeds, into an inode nobody will ever read.
    if (m_connection->HasMoved()) {
        Log::Error("PrefStore: " + Quoted(m_path) + " was deleted or replaced while in use; " +
                   Subject(key, allKeys) + " is not on disk, rewriting the file");
        if (!Reconnect()) return;
        written = run(error);
    }
    if (!written) {
        Log::Error("PrefStore: could not save " + Subject(key, allKeys) + " to " + Quoted(m_path) +
                   ": " + error);
    }
}

void PrefStore::SetInt(std::string_view key, int value) {
    Write(Statement::Set, key, [&](sqlite3_stmt* s) {
        int rc = sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Int));
        return rc == SQLITE_OK ? sqlite3_bind_int(s, 3, value) : rc;
    });
}

void PrefStore::SetFloat(std::string_view key, float value) {
    // As bits: a REAL would turn NaN into NULL and could lose the sign of -0.
    Write(Statement::Set, key, [&](sqlite3_stmt* s) {
        int rc = sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Float));
        return rc == SQLITE_OK ? sqlite3_bind_int(s, 3, std::bit_cast<int32_t>(value)) : rc;
    });
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Write(Statement::Set, key, [&](sqlite3_stmt* s) {
        int rc = sqlite3_bind_int(s, 2, static_cast<int>(ValueType::String));
        return rc == SQLITE_OK ? BindText(s, 3, value) : rc;
    });
}

void PrefStore::DeleteKey(std::string_view key) {
    Write(Statement::Delete, key, [](sqlite3_stmt*) { return SQLITE_OK; });
}

void PrefStore::DeleteAll() {
    Write(Statement::DeleteAll, {}, [](sqlite3_stmt*) { return SQLITE_OK; });
}

bool PrefStore::Reconnect() {
    std::vector<SavedRow> rows;
    auto freeRows = [&rows] {
        for (SavedRow& row : rows) {
            sqlite3_value_free(row.value);
        }
        rows.clear();
    };

    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(m_connection->db, "SELECT key, kind, value FROM prefs", -1, &select,
                                nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        rows.push_back(
            {std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(select, 0)),
             sqlite3_column_int(select, 1), sqlite3_value_dup(sqlite3_column_value(select, 2))});
        rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        Log::Error("PrefStore: cannot read back the prefs of " + Quoted(m_path) + ": " +
                   DbError(m_connection->db, rc));
        freeRows();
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
    if (connection && !CopyRows(*connection, rows, result.reason)) connection.reset();
    if (!connection) {
        Log::Error("PrefStore: cannot recreate " + Quoted(m_path) + " (" + result.reason +
                   "); prefs are kept in memory and progress will not be saved");
        connection = OpenMemory();
        std::string error;
        if (!CopyRows(*connection, rows, error)) {
            Log::Error("PrefStore: lost the prefs of " + Quoted(m_path) + ": " + error);
            m_connection = std::move(connection);
            freeRows();
            return false;
        }
    } else {
        Log::Warning("PrefStore: recreated " + Quoted(m_path) + " with the " +
                     std::to_string(rows.size()) + " keys held in memory");
    }
    m_connection = std::move(connection);
    freeRows();
    return true;
}

}  // namespace engine
