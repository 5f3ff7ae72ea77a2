/*
 * Turns configuration values into text and back, and keeps the one registered store that typed
 * variables read. Load parses the authored file into entries, decodes their texts with
 * DeserializeObject and hands the list to SetEntries, which builds the id lookup that Find uses.
 * The static queries read the shared `instance`, so SetInstance has to register a store before the
 * services-ready event arrives, when HandleFirebaseInit swaps it for a run-time copy.
 * SerializeObject and DeserializeObject are a pair: a change to one text form has to be made in
 * both.
 */
#include "game/config/config_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/config/json_reader.h"

namespace twin::ConfigData {
namespace {

using nlohmann::json;

// The position is the Tipo value and also the index of the alternative in Value: Tipo::Int is 4,
// and entry 4 is "int32_t". A new type has to go at the same place in all three lists.
constexpr std::array<std::string_view, 16> kTypeNames = {
    "none",           "bool",
    "std::string",    "std::vector<std::string>",
    "int32_t",        "std::vector<int32_t>",
    "int64_t",        "std::vector<int64_t>",
    "float",          "std::vector<float>",
    "double",         "std::vector<double>",
    "glm::vec2",      "glm::vec3",
    "engine::Object", "engine::Asset",
};
// Compares lengths, not order: two swapped names would still compile, yet stored entries would
// decode as the wrong type.
static_assert(kTypeNames.size() == std::variant_size_v<Value>);

// The result is a view into `s`, so it lives no longer than that text. For " true\n" first is 1
// and the last match is 4, giving 4 characters. Text of nothing but white space gives an empty
// view.
std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Folds A to Z by hand, so the result does not depend on the locale; other bytes have to match
// exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Culture-neutral by construction: from_chars never looks at the locale.
template <class T>
std::optional<T> ParseNumber(std::string_view text, std::string& error) {
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(text.data(), end, value, std::chars_format::general);
    } else {
        r = std::from_chars(text.data(), end, value);
    }
    // The whole text must be used up: "12abc" stops at 'a', "3.0" read as an integer stops at '.',
    // and " 5" fails because from_chars skips no white space. A number that is too large still has
    // its digits consumed, so it passes this test and gets the more exact range message below.
    if (text.empty() || r.ec == std::errc::invalid_argument || r.ptr != end) {
        error = "not a number: " + engine::QuoteForLog(text);
        return std::nullopt;
    }
    if (r.ec == std::errc::result_out_of_range) {
        error = "out of range: " + engine::QuoteForLog(text);
        return std::nullopt;
    }
    // from_chars also accepts the words "inf" and "nan", which would otherwise get through as
    // values.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            error = "not a finite number: " + engine::QuoteForLog(text);
            return std::nullopt;
        }
    }
    return value;
}

template <class T>
std::string NumberText(T value) {
    std::array<char, 40> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), r.ptr);
}

// An integer target takes JSON integers alone, so 3.0 is refused, while a floating target takes
// both kinds of number. `out` is written just before a true result.
template <class T>
bool JsonNumber(const json& j, T& out) {
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer()) {
            // The parser stores non-negative integers as unsigned. Reading 9223372036854775808
            // straight as int64_t would wrap to a negative number, so such values are compared as
            // uint64_t first.
            if (j.is_number_unsigned()) {
                const auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
                out = static_cast<T>(u);
                return true;
            }
            const auto v = j.get<int64_t>();
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                return false;
            out = static_cast<T>(v);
            return true;
        }
        return false;
    } else {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        if (!std::isfinite(d)) return false;
        if constexpr (std::is_same_v<T, float>) {
            // Tested as a double, before narrowing: 1e39 is a finite double but lies beyond the
            // largest float, about 3.4e38.
            if (std::abs(d) > std::numeric_limits<float>::max()) return false;
        }
        out = static_cast<T>(d);
        return true;
    }
}

// All or nothing: the first bad element ends the read, and its index, counted from 0, goes into
// the error. Read as int32_t, [1, 2.5] fails with "element 1 is not a int32_t". An empty array is
// a valid, empty result.
template <class T>
std::optional<std::vector<T>> JsonArray(const json& j, std::string& error) {
    if (!j.is_array()) {
        error = std::string("expected a JSON array, found ") + j.type_name();
        return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        T v{};
        bool ok;
        if constexpr (std::is_same_v<T, std::string>) {
            ok = j[i].is_string();
            if (ok) v = j[i].get<std::string>();
        } else {
            ok = JsonNumber(j[i], v);
        }
        if (!ok) {
            error =
                "element " + std::to_string(i) + " is not a " + std::string(TypeName(TipoOf<T>()));
            return std::nullopt;
        }
        out.push_back(std::move(v));
    }
    return out;
}

template <int N>
std::optional<glm::vec<N, float>> JsonVector(const json& j, std::string& error) {
    // Indexed by component, which limits N to 3.
    const char* names[] = {"x", "y", "z"};
    if (!j.is_object()) {
        error = std::string("expected an object with x, y") + (N == 3 ? ", z" : "") + ", found " +
                j.type_name();
        return std::nullopt;
    }
    glm::vec<N, float> v(0.0f);
    for (int i = 0; i < N; ++i) {
        // A member left out keeps zero, as the serialiser's defaults do.
        auto it = j.find(names[i]);
        // {"y": 2} therefore gives (0, 2). A member that is present but null is not a missing one
        // and fails the number test below.
        if (it == j.end()) continue;
        if (!JsonNumber(*it, v[i])) {
            error = std::string("member ") + names[i] + " is not a number";
            return std::nullopt;
        }
    }
    return v;
}

// JSON null becomes a reference with an empty path, the same reference that SerializeObject writes
// as null, so an empty one survives a round trip.
template <class Ref>
std::optional<Ref> JsonReference(const json& j, std::string& error) {
    if (j.is_null()) return Ref{};
    if (j.is_object()) {
        auto it = j.find("path");
        if (it != j.end() && it->is_string()) return Ref{it->get<std::string>()};
    }
    error = "expected null or an object with a \"path\" text";
    return std::nullopt;
}

// The JSON library holds numbers as double, so a component of 0.1f is written as
// 0.10000000149011612 here, where NumberText would give "0.1". Narrowing it back yields the same
// float.
json VectorJson(const glm::vec2& v) {
    return json{{"x", v.x}, {"y", v.y}};
}
json VectorJson(const glm::vec3& v) {
    return json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

}  // namespace

engine::Event<> ConfigData::onValuesUpdated;
// Instance() hands out a raw pointer to this store. After a replacement, such a pointer stays
// valid only while some other shared_ptr still owns the old store.
std::shared_ptr<ConfigData> ConfigData::instance;

// A value outside the enum answers "none" rather than reading past the table. The view points at a
// string literal and may be kept.
std::string_view TypeName(Tipo tipo) {
    const auto i = static_cast<size_t>(tipo);
    return i < kTypeNames.size() ? kTypeNames[i] : kTypeNames[0];
}

std::optional<Tipo> TypeFromName(std::string_view name) {
    // Starts at 1 so that the stored text "none" counts as an unknown name, not as a type to
    // decode. The match is exact, including case.
    for (size_t i = 1; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) return static_cast<Tipo>(i);
    }
    return std::nullopt;
}

// Entries.

ConfigData::DataTipada::DataTipada(std::string id_, std::string dataJson_)
    : id(std::move(id_)), dataJson(std::move(dataJson_)) {}

// `tipo_` has to name the alternative that `data_` holds, as nothing compares them here; with a
// mismatch Get finds no value of the wanted type and gives the fallback. The body reads the
// members because the parameter `data_` has already been moved from.
ConfigData::DataTipada::DataTipada(std::string id_, Tipo tipo_, Value data_)
    : tipo(tipo_), data(std::move(data_)), id(std::move(id_)) {
    tipoStringificado = std::string(TypeName(tipo));
    dataJson = SerializeObject(data);
}

bool ConfigData::DataTipada::UpdateData(const std::string& newJson, std::optional<Tipo> newType) {
    const Tipo type = newType.value_or(tipo);
    std::string error;
    // Decoding comes first and the members change only after it succeeds, so a failure leaves the
    // entry whole. An Int entry holding 5 that is given "1.5" keeps 5 and answers false. An
    // untyped entry given no new type also fails, since there is nothing to decode as.
    if (std::optional<Value> v = DeserializeObject(newJson, type, &error)) {
        tipo = type;
        data = std::move(*v);
        // The text is kept as given: a Bool updated with " TRUE" keeps that spelling until
        // OnBeforeSerialize writes "True".
        dataJson = newJson;
        tipoStringificado = std::string(TypeName(type));
        // Get quotes this reason when an entry holds no value, so one left over from loading has
        // to go once a value exists.
        decodeError.clear();
        return true;
    }
    engine::Log::Error("The data provided failed to be deserialized, expected type = " +
                       std::string(TypeName(tipo)) + ", provided json =\n" + newJson);
    if (type != tipo) {
        engine::Log::Error(
            "also, new type was rejected, keeping the old type (and the old data). OldType = " +
            std::string(TypeName(tipo)) + ", IntendedNewType = " + std::string(TypeName(type)));
    }
    engine::Log::Error("Exception -> " + error);
    return false;
}

bool ConfigData::DataTipada::ReplaceJsonData(const std::string& newJson) {
    // An entry whose type name Load did not recognise has Tipo::none but still carries the name,
    // so it is refused too.
    if (tipo != Tipo::none || !tipoStringificado.empty()) {
        engine::Log::Error("You cant use this function on data that has a type specified");
        return false;
    }
    dataJson = newJson;
    return true;
}

// The store.

void ConfigData::SetInstance(std::shared_ptr<ConfigData> data) {
    // A null pointer is accepted and leaves no store: Get then answers fallbacks without logging,
    // and Keys answers nothing.
    instance = std::move(data);
}

// The pointer leads into the entry vector, so the next SetEntries on this store invalidates it.
const ConfigData::DataTipada* ConfigData::Find(const std::string& id) const {
    auto it = configurableLocalData.find(id);
    return it == configurableLocalData.end() ? nullptr : &serializableData[it->second];
}

// The lookup holds positions, not pointers, which lets a copied store use its copied map
// unchanged. Clearing comes first, since try_emplace would keep stale positions for ids already
// there. Later duplicates stay in the list but cannot be reached by id.
void ConfigData::SetEntries(std::vector<DataTipada> entries) {
    serializableData = std::move(entries);
    configurableLocalData.clear();
    for (size_t i = 0; i < serializableData.size(); ++i) {
        // The first of two entries with one id answers, as the loader reports.
        configurableLocalData.try_emplace(serializableData[i].id, i);
    }
}

// Lists ids in authored order and skips shadowed duplicates. For ids a, b, a the lookup holds a at
// 0 and b at 1, so position 2 differs from the stored 0 and the result is a, b. With no store it
// answers nothing; with an empty store, an empty list.
std::optional<std::vector<std::string>> ConfigData::Keys() {
    if (!instance) return std::nullopt;
    std::vector<std::string> keys;
    for (size_t i = 0; i < instance->serializableData.size(); ++i) {
        const std::string& id = instance->serializableData[i].id;
        if (instance->configurableLocalData.at(id) == i) keys.push_back(id);
    }
    return keys;
}

// Unlike Keys, this answers nothing, not an empty list, when no entry matches. Asking for
// Tipo::none lists the untyped entries together with those whose type name was unknown. Find
// cannot miss here, because the ids come from the same store.
std::optional<std::vector<std::string>> ConfigData::KeysByType(Tipo tipo) {
    std::optional<std::vector<std::string>> all = Keys();
    if (!all) return std::nullopt;
    std::vector<std::string> keys;
    for (const std::string& id : *all) {
        if (instance->Find(id)->tipo == tipo) keys.push_back(id);
    }
    if (keys.empty()) return std::nullopt;
    return keys;
}

bool ConfigData::Contains(const std::string& idValor) {
    return instance && instance->Find(idValor);
}

// Compares the tag, not the value: an entry whose text failed to decode still matches, although
// Get would give the fallback for it.
bool ConfigData::TypeMatches(const std::string& idValor, Tipo tipo) {
    const DataTipada* e = instance ? instance->Find(idValor) : nullptr;
    return e && e->tipo == tipo;
}

std::string ConfigData::SerializeObject(const Value& o) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, std::string>) {
                // Written raw, without quotes or escapes, because DeserializeObject takes a String
                // entry's text exactly as it stands.
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                                 std::is_same_v<T, double>) {
                return NumberText(v);
            } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
                return VectorJson(v).dump();
            } else if constexpr (std::is_same_v<T, EngineObjectRef> ||
                                 std::is_same_v<T, EngineAssetRef>) {
                return v.path.empty() ? "null" : json{{"path", v.path}}.dump();
            } else {
                // Takes int64_t and the arrays, whose JSON text DeserializeObject reads back
                // through json::parse.
                return json(v).dump();
            }
        },
        o);
}

std::string ConfigData::ValueText(const Value& v) {
    return SerializeObject(v);
}

// Bool, Int, Float, Double and String are read directly; the other types go through the JSON
// parser. This shows at the edges: " 5" fails as an Int but decodes as a Long, because JSON allows
// white space around a value.
std::optional<Value> ConfigData::DeserializeObject(std::string_view text, Tipo type,
                                                   std::string* errorOut) {
    std::string error;
    std::optional<Value> out;
    switch (type) {
        case Tipo::none:
            error = "no type to decode as";
            break;
        case Tipo::String:
            out = Value(std::in_place_type<std::string>, std::string(text));
            break;
        case Tipo::Bool: {
            const std::string_view t = Trim(text);
            if (EqualsNoCase(t, "true")) {
                out = Value(true);
            } else if (EqualsNoCase(t, "false")) {
                out = Value(false);
            } else {
                error = "not True or False: " + engine::QuoteForLog(text);
            }
            break;
        }
        case Tipo::Int:
            if (auto v = ParseNumber<int32_t>(text, error)) out = Value(*v);
            break;
        case Tipo::Float:
            if (auto v = ParseNumber<float>(text, error)) out = Value(*v);
            break;
        case Tipo::Double:
            if (auto v = ParseNumber<double>(text, error)) out = Value(*v);
            break;
        default: {
            json j;
            try {
                j = json::parse(text);
            } catch (const json::exception& e) {
                // The base exception is caught because an overflowing number such as 1e400 throws
                // something other than a parse error. The break leaves the outer switch, so the
                // type cases below do not see a document that failed to parse.
                error = std::string("not JSON: ") + e.what();
                break;
            }
            switch (type) {
                case Tipo::Long: {
                    int64_t v = 0;
                    if (JsonNumber(j, v)) {
                        out = Value(std::in_place_type<int64_t>, v);
                    } else {
                        error = "not a 64-bit integer: " + engine::QuoteForLog(text);
                    }
                    break;
                }
                case Tipo::StringArray:
                    if (auto v = JsonArray<std::string>(j, error)) out = Value(std::move(*v));
                    break;
                case Tipo::IntArray:
                    if (auto v = JsonArray<int32_t>(j, error)) out = Value(std::move(*v));
                    break;
                case Tipo::LongArray:
                    if (auto v = JsonArray<int64_t>(j, error)) out = Value(std::move(*v));
                    break;
                case Tipo::FloatArray:
                    if (auto v = JsonArray<float>(j, error)) out = Value(std::move(*v));
                    break;
                case Tipo::DoubleArray:
                    if (auto v = JsonArray<double>(j, error)) out = Value(std::move(*v));
                    break;
                case Tipo::Vector2:
                    if (auto v = JsonVector<2>(j, error)) out = Value(*v);
                    break;
                case Tipo::Vector3:
                    if (auto v = JsonVector<3>(j, error)) out = Value(*v);
                    break;
                case Tipo::EngineObject:
                    if (auto v = JsonReference<EngineObjectRef>(j, error))
                        out = Value(std::move(*v));
                    break;
                case Tipo::EngineAsset:
                    if (auto v = JsonReference<EngineAssetRef>(j, error))
                        out = Value(std::move(*v));
                    break;
                // Reached by a Tipo that has no case above, so a type added to the enum reports an
                // error until it gets a decoder.
                default:
                    error = "no decoder for that type";
                    break;
            }
        }
    }
    // Written on failure alone; after a success the caller's string keeps whatever it held.
    if (!out && errorOut) *errorOut = error;
    return out;
}

void ConfigData::FetchCloudData(const std::function<void()>&) {}
void ConfigData::FetchCloudData(bool) {}
void ConfigData::FetchCloudDataInst(bool, const std::function<void()>&) {}
void ConfigData::UpdateDataFromCloud() {}

namespace {
// Kept at file level so that the handler can end its own subscription.
engine::Connection g_servicesReady;
}

void ConfigData::ListenForServices(engine::Event<>& servicesReady) {
    // Ends an earlier subscription first, so that calling this twice does not leave two handlers.
    g_servicesReady.Disconnect();
    g_servicesReady = servicesReady.Subscribe([] { HandleFirebaseInit(); });
}

void ConfigData::HandleFirebaseInit() {
    // Comes before the instance check, so the subscription is used up even when no store is
    // registered. Without it a second event would copy the store again.
    g_servicesReady.Disconnect();
    if (!instance) {
        engine::Log::Error("instance should be assigned by now (ConfigData)");
        return;
    }
    // Values changed at run time must never reach the authored asset.
    auto copy = std::make_shared<ConfigData>(*instance);
    // Marks the copy so that OnDestroy stays quiet for it. Pointers taken from Instance() before
    // the swap below still lead to the authored store.
    copy->isInstance = true;
    instance = std::move(copy);
}

void ConfigData::OnBeforeSerialize() {
    for (DataTipada& e : serializableData) {
        // An untyped entry has no decoded value to write from, so its raw text stays as it is.
        if (e.tipo == Tipo::none) {
            e.tipoStringificado.clear();
            continue;
        }
        e.tipoStringificado = std::string(TypeName(e.tipo));
        e.dataJson = SerializeObject(e.data);
    }
}

void ConfigData::OnDestroy() const {
    if (!isInstance) engine::Log::Error("No se deberia borrar un objeto que no es una instancia");
}

// Null means an unreadable file, a root that is no object, or a "serializableData" that is missing
// or no array. `doc` has to outlive the readers, which point into it. The result is not
// registered; that takes SetInstance.
std::shared_ptr<ConfigData> ConfigData::Load(const std::string& file, AssetReport& report) {
    std::optional<json> doc = JsonReader::ParseFile(file, report);
    if (!doc) return nullptr;
    JsonReader r(*doc, file, report);
    if (!r.ExpectObject()) return nullptr;
    std::vector<DataTipada> entries;
    if (std::optional<JsonReader> list = r.Member("serializableData", true)) {
        for (JsonReader& element : list->Elements()) {
            // Gives the entry its own failure flag and turns its errors into warnings, so one bad
            // entry is skipped without failing the file.
            JsonReader e = element.Entry("entry left out");
            if (!e.ExpectObject()) continue;
            DataTipada entry;
            e.Required("id", entry.id);
            e.Optional("tipoStringificado", entry.tipoStringificado);
            e.Required("dataJson", entry.dataJson);
            // Has to follow the three reads, as fields not yet asked for would be reported as
            // unknown.
            e.CheckUnknownFields();
            if (e.Failed()) continue;
            bool duplicate = false;
            for (const DataTipada& other : entries)
                duplicate |= other.id == entry.id;
            if (duplicate) {
                e.WarnAt("id", "another entry has the id " + engine::QuoteForLog(entry.id) +
                                   "; the first one answers");
            }
            if (!entry.tipoStringificado.empty()) {
                if (std::optional<Tipo> t = TypeFromName(entry.tipoStringificado)) {
                    // Set before decoding, so an entry with bad text still counts as this type and
                    // Get can explain the failure from `decodeError`.
                    entry.tipo = *t;
                    std::string error;
                    if (std::optional<Value> v = DeserializeObject(entry.dataJson, *t, &error)) {
                        entry.data = std::move(*v);
                    } else {
                        // Kept with its type: a read answers the default and says why.
                        entry.decodeError = error;
                        e.WarnAt("dataJson", error + "; reads of " + engine::QuoteForLog(entry.id) +
                                                 " give their default");
                    }
                } else {
                    e.WarnAt("tipoStringificado",
                             "unknown type " + engine::QuoteForLog(entry.tipoStringificado) +
                                 "; reads of " + engine::QuoteForLog(entry.id) +
                                 " give their default");
                }
            }
            entries.push_back(std::move(entry));
        }
    }
    r.CheckUnknownFields();
    // The reader made by Member shares this flag, so a list that is not an array shows up here as
    // well.
    if (r.Failed()) return nullptr;
    auto data = std::make_shared<ConfigData>();
    data->SetEntries(std::move(entries));
    return data;
}

}  // namespace twin::ConfigData
