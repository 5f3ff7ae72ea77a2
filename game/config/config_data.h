// The store of named, typed configuration values (`ConfigData`) and the typed variables that
// read it with built-in defaults (`ConfigVar<T>`). The authored asset is a list of entries, each
// an id, a type name and the value as text; a read that finds the id missing, stored under
// another type or not decodable logs why and answers the variable's default. The registered
// store is shared by its readers; a variable owns only its id and default.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace twin {
class AssetReport;
}

namespace twin::ConfigData {

// A reference to an engine object or data asset, by resource path; empty is none.
struct EngineObjectRef {
    std::string path;
    bool operator==(const EngineObjectRef&) const = default;
};
struct EngineAssetRef {
    std::string path;
    bool operator==(const EngineAssetRef&) const = default;
};

// The run-time types an entry may hold; the order is that of `Value`'s alternatives.
enum class Tipo {
    none,
    Bool,
    String,
    StringArray,
    Int,
    IntArray,
    Long,
    LongArray,
    Float,
    FloatArray,
    Double,
    DoubleArray,
    Vector2,
    Vector3,
    EngineObject,
    EngineAsset,
};

using Value = std::variant<std::monostate, bool, std::string, std::vector<std::string>, int32_t,
                           std::vector<int32_t>, int64_t, std::vector<int64_t>, float,
                           std::vector<float>, double, std::vector<double>, glm::vec2, glm::vec3,
                           EngineObjectRef, EngineAssetRef>;

namespace detail {
template <class T, class V>
struct AlternativeIndex;
template <class T, class... A>
struct AlternativeIndex<T, std::variant<A...>> {
    static constexpr size_t value = [] {
        constexpr bool same[] = {std::is_same_v<T, A>...};
        for (size_t i = 0; i < sizeof...(A); ++i) {
            if (same[i]) return i;
        }
        return size_t{0};
    }();
};
}  // namespace detail

// The type tag of a C++ type that `Value` holds.
template <class T>
constexpr Tipo TipoOf() {
    return static_cast<Tipo>(detail::AlternativeIndex<T, Value>::value);
}

// The fully qualified name stored in the asset ("float", "std::vector<int32_t>", "glm::vec3");
// "none" for none.
std::string_view TypeName(Tipo tipo);
// The type of a stored name; nothing for a name no type has.
std::optional<Tipo> TypeFromName(std::string_view name);

class ConfigData : public std::enable_shared_from_this<ConfigData> {
public:
    class DataTipada {
    public:
        Tipo tipo = Tipo::none;
        Value data;

        DataTipada() = default;
        // Untyped: the text stays raw.
        DataTipada(std::string id, std::string dataJson);
        DataTipada(std::string id, Tipo tipo, Value data);

        const std::string& Id() const { return id; }
        const std::string& DataJson() const { return dataJson; }
        const std::string& TipoStringificado() const { return tipoStringificado; }

        // Decodes `dataJson` as `newType` (the current type when none). On failure logs why,
        // keeps the old type and value and answers false.
        bool UpdateData(const std::string& dataJson, std::optional<Tipo> newType = std::nullopt);
        // Only for an untyped entry.
        bool ReplaceJsonData(const std::string& dataJson);

    private:
        friend class ConfigData;
        std::string id;
        std::string dataJson;
        std::string tipoStringificado;
        // Why `data` could not be decoded at load; empty when it was.
        std::string decodeError;
    };

    // For listeners that want to hear of new values; nothing raises it in this game.
    static engine::Event<> onValuesUpdated;

    static ConfigData* Instance() { return instance.get(); }
    // The asset in use (or none): what enabling the asset does.
    static void SetInstance(std::shared_ptr<ConfigData> data);

    template <class T>
    static T Get(const std::string& searchedKey, const T& fallbackValue);
    static std::optional<std::vector<std::string>> Keys();
    static std::optional<std::vector<std::string>> KeysByType(Tipo tipo);
    static bool Contains(const std::string& idValor);
    static bool TypeMatches(const std::string& idValor, Tipo tipo);

    // The value text codec: plain text for strings, invariant decimal numbers and "True" /
    // "False" for the scalars, JSON for the rest.
    static std::string SerializeObject(const Value& o);
    // Nothing, with `error` set, when the text does not decode as that type.
    static std::optional<Value> DeserializeObject(std::string_view json, Tipo type,
                                                  std::string* error = nullptr);

    // Placeholders for a remote configuration service; this game fetches nothing.
    static void FetchCloudData(const std::function<void()>& callback);
    static void FetchCloudData(bool immediate = false);
    void FetchCloudDataInst(bool immediate = false, const std::function<void()>& callback = {});
    void UpdateDataFromCloud();

    // The services-ready handler: replaces `Instance` by a run-time copy, once.
    static void ListenForServices(engine::Event<>& servicesReady);
    static void HandleFirebaseInit();

    // The authored entries, in order; the lookup is rebuilt from them.
    void SetEntries(std::vector<DataTipada> entries);
    const std::vector<DataTipada>& Entries() const { return serializableData; }
    bool IsInstance() const { return isInstance; }
    // What saving the asset writes: every typed entry's name and text from its value.
    void OnBeforeSerialize();
    // Logs when an authored asset (not a run-time copy) is destroyed.
    void OnDestroy() const;

    // Reads the asset; entries with problems are reported (file and field) and kept as they
    // would read at run time. Null (fatal problem) only when the file cannot be used at all.
    static std::shared_ptr<ConfigData> Load(const std::string& file, AssetReport& report);

private:
    static std::string ValueText(const Value& v);
    const DataTipada* Find(const std::string& id) const;

    std::map<std::string, size_t, std::less<>> configurableLocalData;  // id to entry index
    bool isInstance = false;
    std::vector<DataTipada> serializableData;
    static std::shared_ptr<ConfigData> instance;
};

template <class T>
T ConfigData::Get(const std::string& searchedKey, const T& fallbackValue) {
    if (!instance) return fallbackValue;
    const DataTipada* entry = instance->Find(searchedKey);
    const std::string fallbackText = ValueText(Value(std::in_place_type<T>, fallbackValue));
    if (!entry) {
        engine::Log::Error("Se esta pidiendo una key inexistente (" + searchedKey +
                           "), se va a dar el fallbackValue (" + fallbackText + ")");
        return fallbackValue;
    }
    constexpr Tipo wanted = TipoOf<T>();
    const std::string stored =
        entry->tipo == Tipo::none ? entry->tipoStringificado : std::string(TypeName(entry->tipo));
    if (entry->tipo == wanted) {
        if (const T* value = std::get_if<T>(&entry->data)) return *value;
        engine::Log::Error(
            "Se encontro el objeto cargado, pero hubo un error al castearlo al dato deseado\n"
            "tipo deseado:" +
            std::string(TypeName(wanted)) + ", tipo de objeto guardado:" + stored);
        engine::Log::Error("Exception:\n" + (entry->decodeError.empty()
                                                 ? std::string("the entry holds no value")
                                                 : entry->decodeError));
        return fallbackValue;
    }
    engine::Log::Error(
        "Se esta pidiendo una key que existe (" + searchedKey +
        "), pero el tipo no coincide\ntipo deseado:" + std::string(TypeName(wanted)) +
        ", tipo del guardado:" + (stored.empty() ? std::string("none") : stored) +
        "\nSe va a dar el fallbackValue (" + fallbackText + ")");
    return fallbackValue;
}

// A variable's id and flags; `ConfigVar<T>` adds the default. `ConfigVar<>` is the common base.
template <class T = void>
class ConfigVar;

template <>
class ConfigVar<void> {
public:
    virtual ~ConfigVar() = default;

    bool synchronize = true;  // false: never consults the store
    std::string currentId;
    bool usingDynamicKey = false;

    // A new variable of class Z with that id and default.
    template <class Z, class V>
    static Z Create(std::string defaultId, const V& defaultFallbackValue) {
        Z variable;
        variable.currentId = std::move(defaultId);
        variable.SetFallback(typename Z::ValueType(defaultFallbackValue));
        return variable;
    }
    void SetGeneratedKey(std::string newKey) {
        currentId = std::move(newKey);
        usingDynamicKey = true;
    }
    // The default as value text.
    virtual std::string Serialized() const = 0;
};

template <class T>
class ConfigVar : public ConfigVar<void> {
public:
    using ValueType = T;

    // Read on every call: nothing is cached.
    T Valor() const {
        if (!synchronize || currentId.empty()) return fallbackValue;
        return ConfigData::Get<T>(currentId, fallbackValue);
    }
    operator T() const { return Valor(); }
    // The text of `Valor` ("null" for a missing reference).
    std::string ToString() const {
        return ConfigData::SerializeObject(Value(std::in_place_type<T>, Valor()));
    }
    std::string Serialized() const override {
        return ConfigData::SerializeObject(Value(std::in_place_type<T>, fallbackValue));
    }
    void SetFallback(T value) { fallbackValue = std::move(value); }
    const T& Fallback() const { return fallbackValue; }

private:
    T fallbackValue{};
};

class ConfigBool : public ConfigVar<bool> {};
class ConfigString : public ConfigVar<std::string> {};
class ConfigStringArray : public ConfigVar<std::vector<std::string>> {};
class ConfigInt : public ConfigVar<int32_t> {};
class ConfigIntArray : public ConfigVar<std::vector<int32_t>> {};
class ConfigLong : public ConfigVar<int64_t> {};
class ConfigLongArray : public ConfigVar<std::vector<int64_t>> {};
class ConfigFloat : public ConfigVar<float> {};
class ConfigFloatArray : public ConfigVar<std::vector<float>> {};
class ConfigDouble : public ConfigVar<double> {};
class ConfigDoubleArray : public ConfigVar<std::vector<double>> {};
class ConfigVector2 : public ConfigVar<glm::vec2> {};
class ConfigVector3 : public ConfigVar<glm::vec3> {};
class ConfigEngineObject : public ConfigVar<EngineObjectRef> {};
class ConfigEngineAsset : public ConfigVar<EngineAssetRef> {};

// The asset file, relative to the resource roots.
inline constexpr const char* kConfigDataFile = "config_data.json";

}  // namespace twin::ConfigData
