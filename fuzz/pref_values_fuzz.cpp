// The prefs store reading rows of any kind and storage class, as a hand-edited or damaged
// save may hold them: each input becomes rows written behind the store's back, read through
// every getter, and whatever reads back as a value is written again and must read the same.
#include <sqlite3.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/pref_store.h"
#include "fuzz/fuzz_support.h"

namespace {

// Takes bytes off the front of the input.
struct Reader {
    const uint8_t* data;
    size_t size;
    uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::string Bytes(size_t n) {
        n = std::min(n, size);
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return s;
    }
    template <class T>
    T Number() {
        T v{};
        std::string b = Bytes(sizeof v);
        std::memcpy(&v, b.data(), b.size());
        return v;
    }
};

// Floats compared as stored: NaN payloads and the sign of zero included.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

struct Stores {
    std::unique_ptr<engine::PrefStore> store;
    sqlite3* raw = nullptr;
    Stores() {
        std::filesystem::path file = fuzz::TheScratch().dir() / "prefs.db";
        store = engine::PrefStore::Open(file);
        if (store->IsInMemory() || sqlite3_open(file.c_str(), &raw) != SQLITE_OK) std::abort();
        sqlite3_busy_timeout(raw, 2000);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stores stores;
    sqlite3* db = stores.raw;
    engine::PrefStore& store = *stores.store;
    sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);

    Reader in{data, size};
    std::vector<std::string> keys;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                       &insert, nullptr);
    while (in.size > 0 && keys.size() < 8) {
        std::string key = in.Bytes(in.Byte() % 16);
        const int kind = static_cast<int8_t>(in.Byte());
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, kind);
        switch (in.Byte() % 5) {
            case 0:
                sqlite3_bind_null(insert, 3);
                break;
            case 1:
                sqlite3_bind_int64(insert, 3, in.Number<int64_t>());
                break;
            case 2:
                sqlite3_bind_double(insert, 3, in.Number<double>());
                break;
            case 3: {
                std::string text = in.Bytes(in.Byte());
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            default: {
                std::string blob = in.Bytes(in.Byte());
                sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        keys.push_back(std::move(key));
    }
    sqlite3_finalize(insert);

    for (const std::string& key : keys) {
        (void)store.HasKey(key);
        const int i = store.GetInt(key, -7);
        const float f = store.GetFloat(key, -7.0f);
        const std::string s = store.GetString(key, "fallback");
        // What the store hands out, it must also keep.
        if (i != -7) {
            store.SetInt(key, i);
            if (store.GetInt(key, -7) != i) __builtin_trap();
        } else if (Bits(f) != Bits(-7.0f)) {
            store.SetFloat(key, f);
            if (Bits(store.GetFloat(key, -7.0f)) != Bits(f)) __builtin_trap();
        } else if (s != "fallback") {
            store.SetString(key, s);
            if (store.GetString(key, "fallback") != s) __builtin_trap();
        }
    }
    return 0;
}
