// Persistent key/value store for settings and progress, one SQLite file per player.
// Every setter is durable when it returns. The store owns its database connection; the
// process-wide current store is owned here and handed out by reference.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct PrefConnection;  // the open database and its kept statements
enum class PrefStatement : int;
}  // namespace detail

class PrefStore {
public:
    // Never null. A corrupt or foreign file is moved aside and a fresh one started; when no
    // file can be written at all the store lives in memory (see IsInMemory). ":memory:" asks
    // for an in-memory store directly.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);

    // The store game code reaches without having it passed around. Without SetCurrent it is
    // an in-memory store (with a warning). A reference is invalidated by the next SetCurrent.
    static PrefStore& Current();
    static void SetCurrent(std::unique_ptr<PrefStore> store);

    // `overrideDir`, else $TWINISLES_PREF_DIR, else SDL's per-user folder; the folder is
    // created when missing. The file inside is "prefs.db".
    static std::filesystem::path DefaultPath(std::string_view overrideDir);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A missing key, or a key stored with another type, gives the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    // Replace the key's value and type. A failed write is logged and otherwise ignored.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The file this store was opened for, even when it fell back to memory.
    const std::filesystem::path& Path() const { return m_path; }
    // True when nothing reaches the disk: asked for ":memory:", or no file could be used.
    bool IsInMemory() const;

private:
    using Connection = detail::PrefConnection;
    using Statement = detail::PrefStatement;
    enum class ValueType { Int = 1, Float = 2, String = 3 };  // stored in the file: never renumber

    PrefStore(std::filesystem::path path, std::unique_ptr<Connection> connection);

    template <typename Read>
    bool Lookup(std::string_view key, ValueType type, Read&& read) const;
    template <typename Bind>
    void Write(Statement statement, std::string_view key, Bind&& bind);
    // Rewrites the file after it was deleted or replaced under us; false if it stays lost.
    bool Reconnect();

    std::filesystem::path m_path;
    std::unique_ptr<Connection> m_connection;
    mutable std::mutex m_mutex;  // statements are shared; one caller at a time
};

}  // namespace engine
