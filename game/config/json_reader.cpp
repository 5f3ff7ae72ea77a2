/*
 * Reads JSON documents into typed fields and collects problems, with file and path, in an
 * AssetReport instead of stopping at the first. ParseFile or ParseText yields the document, and a
 * JsonReader walks it through Member and Elements, whose child readers share the report and one
 * failure flag; Entry starts a separate flag. Field reads go through Lookup, which notes the key
 * as seen, and then mostly through a Convert overload that checks kind and limits. Readers hold
 * pointers to the document and the report, so both have to outlive them, and CheckUnknownFields
 * belongs after the last read.
 */
#include "game/config/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace twin {
namespace {

// Decides how PathOf writes a key: "a1" can follow a dot, while "1a", "my key" and the empty key
// need brackets and quotes.
bool IsIdentifier(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return !(key[0] >= '0' && key[0] <= '9');
}

std::string NumberText(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Fractions are tested first because is_number is true for them too. A value written 3.0 counts as
// fractional, which explains why an integer field refuses it. The article depends on the kind: "an
// array", "a string", but plain "null".
std::string Found(const nlohmann::json& v) {
    if (v.is_number_float()) return "a fractional number";
    if (v.is_number()) return "a number";
    std::string name = v.type_name();
    if (name == "null") return "null";
    if (name == "array" || name == "object") return "an " + name;
    return "a " + name;
}

// Each Convert checks one JSON value; on failure `why` says what is wrong.
bool Convert(const nlohmann::json& v, bool& out, const Limits&, std::string& why) {
    if (!v.is_boolean()) {
        why = "expected true or false, found " + Found(v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool Convert(const nlohmann::json& v, int& out, const Limits& limits, std::string& why) {
    // True for signed and unsigned integers alike, false for 3.0.
    if (!v.is_number_integer()) {
        why = "expected an integer, found " + Found(v);
        return false;
    }
    // Unsigned values above INT64_MAX land here too: they are out of range either way.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
        why = "out of range: " + v.dump() + " does not fit a 32-bit integer";
        return false;
    }
    // Cannot wrap, since large unsigned values have been turned away above.
    int64_t n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) {
        why = "out of range: " + v.dump() + " does not fit a 32-bit integer";
        return false;
    }
    // A double holds each 32-bit integer exactly, so the limit test loses nothing.
    if (!limits.Allows(static_cast<double>(n))) {
        why = "out of range: " + v.dump() + " (must be " + limits.Describe() + ")";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool Convert(const nlohmann::json& v, float& out, const Limits& limits, std::string& why) {
    if (!v.is_number()) {
        why = "expected a number, found " + Found(v);
        return false;
    }
    double d = v.get<double>();
    float f = static_cast<float>(d);
    // Tested after narrowing: 1e39 is finite as a double but becomes infinity as a float. The
    // limits below then see the rounded float, the value that is actually stored.
    if (!std::isfinite(f)) {
        why = "out of range: " + v.dump() + " does not fit a float";
        return false;
    }
    if (!limits.Allows(f)) {
        why = "out of range: " + v.dump() + " (must be " + limits.Describe() + ")";
        return false;
    }
    out = f;
    return true;
}

bool Convert(const nlohmann::json& v, std::string& out, const Limits&, std::string& why) {
    if (!v.is_string()) {
        why = "expected a string, found " + Found(v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// Demands exactly as many elements as the vector has components and applies the limits to each
// one. `Component` picks the Convert overload, so an ivec2 refuses 1.5 where a vec2 takes it.
template <class Vec, class Component>
bool ConvertVector(const nlohmann::json& v, Vec& out, const Limits& limits, std::string& why) {
    constexpr int n = Vec::length();
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
        why = "expected an array of " + std::to_string(n) + " numbers, found " +
              (v.is_array() ? "an array of " + std::to_string(v.size()) : Found(v));
        return false;
    }
    // Works on a copy so that a bad later element cannot leave `out` half written; Optional
    // reports `out` as the value kept.
    Vec result = out;
    for (int i = 0; i < n; ++i) {
        Component c{};
        if (!Convert(v[i], c, limits, why)) {
            // For [1, "a"] read as a vec2 this gives "element 1: expected a number, found a
            // string".
            why = "element " + std::to_string(i) + ": " + why;
            return false;
        }
        result[i] = c;
    }
    out = result;
    return true;
}

bool Convert(const nlohmann::json& v, glm::vec2& out, const Limits& l, std::string& why) {
    return ConvertVector<glm::vec2, float>(v, out, l, why);
}
bool Convert(const nlohmann::json& v, glm::ivec2& out, const Limits& l, std::string& why) {
    return ConvertVector<glm::ivec2, int>(v, out, l, why);
}
bool Convert(const nlohmann::json& v, glm::vec3& out, const Limits& l, std::string& why) {
    return ConvertVector<glm::vec3, float>(v, out, l, why);
}

// The Text overloads print the value a field keeps when its JSON is refused. A type used with
// Optional needs one, as well as a Convert.
std::string Text(bool v) {
    return v ? "true" : "false";
}
std::string Text(int v) {
    return std::to_string(v);
}
std::string Text(float v) {
    return FloatText(v);
}
// Dumped as JSON, so quotes and line breaks inside the text appear escaped and the message stays
// on one line.
std::string Text(const std::string& v) {
    return nlohmann::json(v).dump();
}
// The int and float overloads have to stand above this template: for built-in types the compiler
// considers just those declared before it.
template <class Vec>
std::string VecText(const Vec& v) {
    std::string s = "[";
    for (int i = 0; i < Vec::length(); ++i) {
        s += (i ? ", " : "") + Text(v[i]);
    }
    return s + "]";
}
std::string Text(const glm::vec2& v) {
    return VecText(v);
}
std::string Text(const glm::ivec2& v) {
    return VecText(v);
}
std::string Text(const glm::vec3& v) {
    return VecText(v);
}

}  // namespace

std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

// Shortest text that reads back as the same float: 0.1f gives "0.1", not the longer digits it
// would show as a double.
std::string FloatText(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// An entry without an id in the configuration list reads "config_data.json:
// $.serializableData[2].id: missing field; entry left out" when it is the third one.
std::string AssetProblem::Message() const {
    return file + ": " + path + ": " + problem;
}

void AssetReport::Add(AssetSeverity severity, std::string file, std::string path,
                      std::string problem) {
    m_problems.push_back({severity, std::move(file), std::move(path), std::move(problem)});
}

bool AssetReport::HasFatal() const {
    for (const AssetProblem& p : m_problems) {
        if (p.severity == AssetSeverity::Fatal) return true;
    }
    return false;
}

// One message to a line with no line break at the end; empty when nothing fatal was reported.
std::string AssetReport::FatalText() const {
    std::string text;
    for (const AssetProblem& p : m_problems) {
        if (p.severity != AssetSeverity::Fatal) continue;
        if (!text.empty()) text += '\n';
        text += p.Message();
    }
    return text;
}

void AssetReport::Log() const {
    for (const AssetProblem& p : m_problems) {
        if (p.severity == AssetSeverity::Fatal) {
            engine::Log::Error(p.Message());
        } else {
            engine::Log::Warning(p.Message());
        }
    }
}

void AssetReport::LogWarnings() const {
    for (const AssetProblem& p : m_problems) {
        if (p.severity == AssetSeverity::Warning) engine::Log::Warning(p.Message());
    }
}

// An open bound excludes its own value: with an open minimum of 0, 0 is refused and 0.001 passes.
// NaN is refused even when both bounds are infinite.
bool Limits::Allows(double v) const {
    if (std::isnan(v)) return false;
    if (minOpen ? !(v > min) : !(v >= min)) return false;
    if (maxOpen ? !(v < max) : !(v <= max)) return false;
    return true;
}

// An infinite bound counts as none and is left out. An open minimum of 0 with a closed maximum of
// 1 gives "above 0 and at most 1"; two closed bounds give "between 0 and 1". With no bounds the
// text is "a number", which still fits after "must be".
std::string Limits::Describe() const {
    bool hasMin = std::isfinite(min), hasMax = std::isfinite(max);
    if (hasMin && hasMax && !minOpen && !maxOpen) {
        return "between " + NumberText(min) + " and " + NumberText(max);
    }
    std::string s;
    if (hasMin) s = (minOpen ? "above " : "at least ") + NumberText(min);
    if (hasMax) {
        s += (s.empty() ? "" : " and ") + std::string(maxOpen ? "below " : "at most ") +
             NumberText(max);
    }
    return s.empty() ? "a number" : s;
}

std::optional<nlohmann::json> JsonReader::ParseFile(std::string_view relativePath,
                                                    AssetReport& report) {
    std::optional<std::string> text = engine::Resources::ReadText(relativePath);
    if (!text) {
        // Lists the folders searched, so the message shows where the file was expected. The path
        // "$" stands for the document as a whole.
        std::string roots;
        for (const auto& root : engine::Resources::Roots()) {
            roots += (roots.empty() ? "" : ", ") + root.string();
        }
        report.Add(AssetSeverity::Fatal, std::string(relativePath), "$",
                   "file not found (looked in " + (roots.empty() ? "no folder" : roots) + ")");
        return std::nullopt;
    }
    return ParseText(*text, relativePath, report);
}

std::optional<nlohmann::json> JsonReader::ParseText(std::string_view text, std::string_view file,
                                                    AssetReport& report) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only parse_error: a number such as 1e400 throws out_of_range. The library prefixes
        // "[json.exception.parse_error.101] "; the rest says where and why.
        std::string why = e.what();
        // Searching backwards from position 0 matches at the start alone, so a message without the
        // library's prefix is kept whole. The 2 skips the bracket and the space after it.
        if (size_t end = why.find("] ");
            why.rfind("[json.exception", 0) == 0 && end != std::string::npos) {
            why = why.substr(end + 2);
        }
        report.Add(AssetSeverity::Fatal, std::string(file), "$", "malformed JSON: " + why);
        return std::nullopt;
    }
}

// Makes the root reader, at path "$". The failure flag is a shared_ptr so that child readers can
// set the same one, and a fault deep in the document shows at the root.
JsonReader::JsonReader(const nlohmann::json& json, std::string file, AssetReport& report,
                       AssetSeverity required)
    : m_json(&json),
      m_file(std::move(file)),
      m_path("$"),
      m_report(&report),
      m_required(required),
      m_failed(std::make_shared<bool>(false)) {}

// A child takes over the severity, consequence and failure flag but begins with no seen keys,
// because those belong to one object. Reading a field through one reader does not count as seen
// for another made from the same value.
JsonReader::JsonReader(const JsonReader& parent, const nlohmann::json& json, std::string path)
    : m_json(&json),
      m_file(parent.m_file),
      m_path(std::move(path)),
      m_report(parent.m_report),
      m_required(parent.m_required),
      m_consequence(parent.m_consequence),
      m_failed(parent.m_failed) {}

// Extends the path by one key: "$.size" for a plain name, "$[\"my key\"]" for one with a space.
// Dumping the key escapes quotes inside it.
std::string JsonReader::PathOf(std::string_view key) const {
    if (IsIdentifier(key)) return m_path + "." + std::string(key);
    return m_path + "[" + nlohmann::json(std::string(key)).dump() + "]";
}

void JsonReader::Report(AssetSeverity severity, const std::string& path,
                        std::string problem) const {
    m_report->Add(severity, m_file, path, std::move(problem));
}

void JsonReader::Warn(std::string_view problem) const {
    Report(AssetSeverity::Warning, m_path, std::string(problem));
}

// Adds a warning without touching the failure flag, so the object being read is still used.
void JsonReader::WarnAt(std::string_view key, std::string_view problem) const {
    Report(AssetSeverity::Warning, PathOf(key), std::string(problem));
}

// Sets the flag whatever the severity: in a reader made by Entry the report shows a warning, yet
// Failed() tells the caller to drop the entry. The consequence is appended so that the message
// also says what happens to the data.
void JsonReader::Fail(std::string_view problem) {
    std::string text(problem);
    if (!m_consequence.empty()) text += "; " + m_consequence;
    Report(m_required, m_path, std::move(text));
    *m_failed = true;
}

void JsonReader::FailAt(std::string_view key, std::string_view problem) {
    std::string text(problem);
    if (!m_consequence.empty()) text += "; " + m_consequence;
    Report(m_required, PathOf(key), std::move(text));
    *m_failed = true;
}

// Reads the same value at the same path, but under gentler rules: failures become warnings that
// end with `consequence`.
JsonReader JsonReader::Entry(std::string consequence) const {
    JsonReader entry(*this, *m_json, m_path);
    entry.m_required = AssetSeverity::Warning;
    entry.m_consequence = std::move(consequence);
    // Replaces the flag copied from this reader. Without that, one bad entry would mark the whole
    // document as failed. Readers made from the entry share the new flag.
    entry.m_failed = std::make_shared<bool>(false);
    return entry;
}

bool JsonReader::ExpectObject() {
    if (m_json->is_object()) return true;
    Fail("expected an object, found " + Found(*m_json));
    return false;
}

bool JsonReader::ExpectArray() {
    if (m_json->is_array()) return true;
    Fail("expected an array, found " + Found(*m_json));
    return false;
}

// Does not note the key as seen, so a field that is asked about here but not read is still
// reported by CheckUnknownFields.
bool JsonReader::Has(std::string_view key) const {
    return m_json->is_object() && m_json->contains(key);
}

// The pointer leads into the document. A field holding null counts as present, so it reaches the
// conversion and is refused there by kind.
const nlohmann::json* JsonReader::Lookup(std::string_view key, bool required) {
    if (!m_json->is_object()) return nullptr;  // ExpectObject has said so already
    auto it = m_json->find(key);
    if (it == m_json->end()) {
        if (required) FailAt(key, "missing field");
        return nullptr;
    }
    // Noted before the value is checked, so a field with a bad value is not reported a second time
    // as unknown.
    m_seen.emplace(key);
    return &*it;
}

// On failure `out` keeps its old value and the reader is marked as failed, so the caller can read
// several fields in a row and test Failed() once at the end.
template <class T>
bool JsonReader::Required(std::string_view key, T& out, const Limits& limits) {
    const nlohmann::json* v = Lookup(key, true);
    if (!v) return false;
    std::string why;
    if (!Convert(*v, out, limits, why)) {
        FailAt(key, why);
        return false;
    }
    return true;
}

// `out` has to hold the default on entry. An absent field is a success; a bad one answers false
// with a warning but does not fail the reader. With a default of 5, a text gives "expected an
// integer, found a string; keeping 5".
template <class T>
bool JsonReader::Optional(std::string_view key, T& out, const Limits& limits) {
    const nlohmann::json* v = Lookup(key, false);
    if (!v) return true;
    std::string why;
    if (!Convert(*v, out, limits, why)) {
        WarnAt(key, why + "; keeping " + Text(out));
        return false;
    }
    return true;
}

template <class Vec>
bool JsonReader::OptionalRange(std::string_view key, Vec& out, const Limits& limits) {
    // Reads into a copy, so a reversed pair such as [5, 2] leaves `out` alone; equal ends pass. An
    // absent field leaves the default in the copy, which then goes through the same order test, so
    // defaults have to be in order too.
    Vec read = out;
    if (!Optional(key, read, limits)) return false;
    if (read.x > read.y) {
        WarnAt(key, "reversed range: " + Text(read) + " (the low end comes first); keeping " +
                        Text(out));
        return false;
    }
    out = read;
    return true;
}

// The template bodies live in this source file, so other files can link against the types listed
// here and no others. A new field type needs a Convert, a Text and its lines in this list.
template bool JsonReader::OptionalRange<glm::vec2>(std::string_view, glm::vec2&, const Limits&);
template bool JsonReader::OptionalRange<glm::ivec2>(std::string_view, glm::ivec2&, const Limits&);
template bool JsonReader::Required<bool>(std::string_view, bool&, const Limits&);
template bool JsonReader::Required<int>(std::string_view, int&, const Limits&);
template bool JsonReader::Required<float>(std::string_view, float&, const Limits&);
template bool JsonReader::Required<std::string>(std::string_view, std::string&, const Limits&);
template bool JsonReader::Required<glm::vec2>(std::string_view, glm::vec2&, const Limits&);
template bool JsonReader::Required<glm::ivec2>(std::string_view, glm::ivec2&, const Limits&);
template bool JsonReader::Required<glm::vec3>(std::string_view, glm::vec3&, const Limits&);
template bool JsonReader::Optional<bool>(std::string_view, bool&, const Limits&);
template bool JsonReader::Optional<int>(std::string_view, int&, const Limits&);
template bool JsonReader::Optional<float>(std::string_view, float&, const Limits&);
template bool JsonReader::Optional<std::string>(std::string_view, std::string&, const Limits&);
template bool JsonReader::Optional<glm::vec2>(std::string_view, glm::vec2&, const Limits&);
template bool JsonReader::Optional<glm::ivec2>(std::string_view, glm::ivec2&, const Limits&);
template bool JsonReader::Optional<glm::vec3>(std::string_view, glm::vec3&, const Limits&);

// Reads one name or, with `flags`, a list of names whose values are combined. `out` changes only
// on success. An absent field answers true when it is optional, so the default stands; a required
// one is reported by Lookup.
bool JsonReader::ReadEnum(std::string_view key, bool required, bool flags, int& out,
                          std::span<const EnumName> names) {
    const nlohmann::json* v = Lookup(key, required);
    if (!v) return !required;
    auto known = [&] {
        std::string list;
        for (const EnumName& n : names) {
            list += (list.empty() ? "" : ", ") + std::string(n.name);
        }
        return list;
    };
    auto lookupName = [&](const nlohmann::json& item, int& value, std::string& why) {
        if (!item.is_string()) {
            why = "expected a name (" + known() + "), found " + Found(item);
            return false;
        }
        std::string name = item.get<std::string>();
        // Names have to match exactly, case included, and the first match in the table wins.
        for (const EnumName& n : names) {
            if (n.name == name) {
                value = n.value;
                return true;
            }
        }
        why = "unknown value " + nlohmann::json(name).dump() + " (known: " + known() + ")";
        return false;
    };
    // Returns false in both cases so that callers can report and leave in one statement. An
    // optional field gets a warning; a required one also marks the reader as failed.
    auto bad = [&](const std::string& why) {
        if (required) {
            FailAt(key, why);
        } else {
            WarnAt(key, why + "; keeping the default");
        }
        return false;
    };

    std::string why;
    if (!flags) {
        int value = 0;
        if (!lookupName(*v, value, why)) return bad(why);
        out = value;
        return true;
    }
    if (!v->is_array()) {
        return bad("expected a list of names (" + known() + "), found " + Found(*v));
    }
    int value = 0;
    for (size_t i = 0; i < v->size(); ++i) {
        int bit = 0;
        if (!lookupName((*v)[i], bit, why)) return bad("element " + std::to_string(i) + ": " + why);
        // With names worth 1 and 4, a list of both gives 5, and repeating a name changes nothing.
        // An empty list gives 0. One unknown name rejects the whole list, so a partial mask is not
        // stored.
        value |= bit;
    }
    out = value;
    return true;
}

// Does not check what kind of value it found; the caller does that with ExpectObject or Elements.
// A missing required member answers nothing and marks this reader as failed.
std::optional<JsonReader> JsonReader::Member(std::string_view key, bool required) {
    const nlohmann::json* v = Lookup(key, required);
    if (!v) return std::nullopt;
    return JsonReader(*this, *v, PathOf(key));
}

// A value that is no array gives an empty list too, but marks the reader as failed, which tells it
// apart from an array with no elements. Each element's path ends in its index, counted from 0.
std::vector<JsonReader> JsonReader::Elements() {
    std::vector<JsonReader> out;
    if (!ExpectArray()) return out;
    for (size_t i = 0; i < m_json->size(); ++i) {
        out.push_back(JsonReader(*this, (*m_json)[i], m_path + "[" + std::to_string(i) + "]"));
    }
    return out;
}

// Has to be called on the very reader that read the fields, once they have all been asked for.
// Unknown fields give warnings and do not fail the reader.
void JsonReader::CheckUnknownFields() const {
    if (!m_json->is_object()) return;
    for (auto it = m_json->begin(); it != m_json->end(); ++it) {
        if (!m_seen.contains(it.key())) WarnAt(it.key(), "unknown field; ignored");
    }
}

}  // namespace twin
