// Persistent key/value store for settings and progress, one SQLite file per player.
// Every setter is durable when it returns, unless the machine stops writes (a full disk, a lock,
// permissions): changes then wait in memory and are written later. The store owns its database
// connection; the process-wide current store is owned here and handed out by reference.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct PrefConnection;  // the open database and its kept statements
struct PrefChanges;     // changes not yet on disk
struct PrefValue;
enum class PrefStatement : int;
}  // namespace detail

class PrefStore {
public:
    enum class SaveState {
        Saving,   // every change is on disk when its setter returns
        Paused,   // the disk, a lock or permissions stop writes; changes wait and are retried
        Refused,  // the file was written by a newer version of the game: read, never written
    };

    // Never null. Only a file SQLite reads as corrupt or not a database (twice), or a
    // database of another program, is moved aside and a fresh one started. A file that
    // cannot be used for a reason of the machine stays where it is: what can be read of it
    // is played from memory, with saving Paused. ":memory:" asks for an in-memory store.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);

    // The store game code reaches without having it passed around. Without SetCurrent it is
    // an in-memory store (with a warning). A reference is invalidated by the next SetCurrent.
    static PrefStore& Current();
    static void SetCurrent(std::unique_ptr<PrefStore> store);

    // `overrideDir`, else $<envPrefix>_PREF_DIR, else SDL's per-user folder of the
    // AppIdentity (the working folder when none was set); the folder is created when missing.
    // The file inside is "prefs.db".
    static std::filesystem::path DefaultPath(std::string_view overrideDir);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A missing key gives the fallback; so does a stored value of another type or out of
    // range, with a warning (once per key).
    int GetInt(std::string_view key, int fallback = 0) const;
    int GetInt(std::string_view key, int fallback, int minValue, int maxValue) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    // Replace the key's value and type. A write the machine stops is kept and retried; one
    // that can never succeed is logged and dropped.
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

    SaveState GetSaveState() const;
    // Writes the changes that wait, now; true when none wait any more.
    bool SavePending();
    // For the frame loop: SavePending at most every few seconds while saving is paused.
    void RetryWhenDue();
    // True once per store, the first time saving stops: the cue to tell the player.
    bool TakeSaveWarning();

private:
    using Connection = detail::PrefConnection;
    using Statement = detail::PrefStatement;
    using Changes = detail::PrefChanges;
    enum class ValueType { Int = 1, Float = 2, String = 3 };  // stored in the file: never renumber
    using Value = detail::PrefValue;

    PrefStore(std::filesystem::path path, std::unique_ptr<Connection> connection);

    template <typename Read>
    bool Lookup(std::string_view key, ValueType type, Read&& read) const;
    // A missing value deletes the key; allKeys deletes every key.
    void Write(std::string_view key, const Value* value, bool allKeys);
    // Stops writing to the file until SavePending succeeds; logs why.
    void Pause(const std::string& reason);
    bool Flush();
    void WarnOnce(std::string_view key, const std::string& problem) const;
    // Rewrites the file after it was deleted or replaced under us; false if it stays lost.
    bool Reconnect();

    std::filesystem::path m_path;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Changes> m_changes;
    mutable std::mutex m_mutex;  // statements are shared; one caller at a time
};

}  // namespace engine
