// Reading the game's JSON data assets so that every problem comes out in one shape: the file,
// the JSON path ("$.allObjects[3].biome") and what is wrong. A `JsonReader` is a cursor over a
// parsed document the caller keeps alive; the `AssetReport` owns the problems gathered.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace twin {

// Warning: logged, the loader falls back. Fatal: the asset cannot be used at all.
enum class AssetSeverity { Warning, Fatal };

struct AssetProblem {
    AssetSeverity severity = AssetSeverity::Warning;
    std::string file;
    std::string path;
    std::string problem;
    // "file: path: problem", the one line shown to whoever fixes the data.
    std::string Message() const;
};

class AssetReport {
public:
    void Add(AssetSeverity severity, std::string file, std::string path, std::string problem);
    const std::vector<AssetProblem>& Problems() const { return m_problems; }
    bool HasFatal() const;
    // The fatal messages, one per line (empty when there is none).
    std::string FatalText() const;
    // Logs every problem gathered so far, in order: warnings as warnings, fatal ones as errors.
    void Log() const;
    // Logs only the warnings, for callers that show the fatal text themselves.
    void LogWarnings() const;

private:
    std::vector<AssetProblem> m_problems;
};

// The values a number may take; vectors apply it to each component.
struct Limits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minOpen = false;
    bool maxOpen = false;

    static Limits AtLeast(double v) {
        return {v, std::numeric_limits<double>::infinity(), false, false};
    }
    static Limits Above(double v) {
        return {v, std::numeric_limits<double>::infinity(), true, false};
    }
    static Limits Between(double lo, double hi) { return {lo, hi, false, false}; }
    bool Allows(double v) const;
    std::string Describe() const;  // "at least 0", "above 0", "between 0 and 1"
};

// One spelling of an enumeration value (or of one flag) in the data files.
struct EnumName {
    std::string_view name;
    int value;
};

class JsonReader {
public:
    // The file read through the resource roots and parsed. A missing file or malformed JSON is
    // reported as fatal and gives nothing.
    static std::optional<nlohmann::json> ParseFile(std::string_view relativePath,
                                                   AssetReport& report);
    static std::optional<nlohmann::json> ParseText(std::string_view text, std::string_view file,
                                                   AssetReport& report);

    // A reader at the document root ("$"). `required` is how bad a failed required read is.
    JsonReader(const nlohmann::json& json, std::string file, AssetReport& report,
               AssetSeverity required = AssetSeverity::Fatal);

    const nlohmann::json& json() const { return *m_json; }
    const std::string& path() const { return m_path; }
    const std::string& file() const { return m_file; }
    AssetReport& report() const { return *m_report; }
    // The path of a member of this object.
    std::string PathOf(std::string_view key) const;

    // A problem the loader recovers from, at this value or at one of its members.
    void Warn(std::string_view problem) const;
    void WarnAt(std::string_view key, std::string_view problem) const;
    // A problem that makes this record unusable: reported at the required severity (with the
    // consequence of this scope) and remembered by Failed().
    void Fail(std::string_view problem);
    void FailAt(std::string_view key, std::string_view problem);
    // A failed required read in this scope (its members included).
    bool Failed() const { return *m_failed; }

    // A new scope for one record of a list: failures become warnings ending in `consequence`
    // ("template left out"), and Failed() starts afresh.
    JsonReader Entry(std::string consequence) const;

    // Fails unless the value is of that kind.
    bool ExpectObject();
    bool ExpectArray();

    bool Has(std::string_view key) const;
    // Reads a member. Required: absence or a bad value fails the scope. Optional: absence keeps
    // `out`; a bad value is warned about and keeps `out`. Types: bool, int, float, std::string,
    // glm::vec2, glm::ivec2, glm::vec3 (vectors are arrays of numbers). Ints must be integers.
    template <class T>
    bool Required(std::string_view key, T& out, const Limits& limits = {});
    template <class T>
    bool Optional(std::string_view key, T& out, const Limits& limits = {});
    // An optional pair (x, y) of glm::vec2 or glm::ivec2 whose low end comes first; a reversed
    // pair is warned about like any bad value and keeps `out`.
    template <class Vec>
    bool OptionalRange(std::string_view key, Vec& out, const Limits& limits = {});

    // An enumeration by name ("Ascending") or a flag set as a list of names (["snow", "forest"]).
    template <class E>
    bool RequiredEnum(std::string_view key, E& out, std::span<const EnumName> names) {
        return ReadEnumAs(key, true, false, out, names);
    }
    template <class E>
    bool OptionalEnum(std::string_view key, E& out, std::span<const EnumName> names) {
        return ReadEnumAs(key, false, false, out, names);
    }
    template <class E>
    bool RequiredFlags(std::string_view key, E& out, std::span<const EnumName> names) {
        return ReadEnumAs(key, true, true, out, names);
    }
    template <class E>
    bool OptionalFlags(std::string_view key, E& out, std::span<const EnumName> names) {
        return ReadEnumAs(key, false, true, out, names);
    }

    // A member as a reader of its own, in this scope. Absent: nothing (a failure if required).
    std::optional<JsonReader> Member(std::string_view key, bool required);
    // The elements of this array value, in this scope; fails when it is not an array.
    std::vector<JsonReader> Elements();
    // Warns about every member of this object that no read above asked for.
    void CheckUnknownFields() const;

private:
    JsonReader(const JsonReader& parent, const nlohmann::json& json, std::string path);

    template <class E>
    bool ReadEnumAs(std::string_view key, bool required, bool flags, E& out,
                    std::span<const EnumName> names) {
        int value = static_cast<int>(out);
        if (!ReadEnum(key, required, flags, value, names)) return false;
        out = static_cast<E>(value);
        return true;
    }
    bool ReadEnum(std::string_view key, bool required, bool flags, int& out,
                  std::span<const EnumName> names);
    // The member's value, or null when absent (a failure when required). Marks it as read.
    const nlohmann::json* Lookup(std::string_view key, bool required);
    void Report(AssetSeverity severity, const std::string& path, std::string problem) const;

    const nlohmann::json* m_json;
    std::string m_file;
    std::string m_path;
    AssetReport* m_report;
    AssetSeverity m_required;
    std::string m_consequence;
    std::shared_ptr<bool> m_failed;
    std::set<std::string, std::less<>> m_seen;
};

// Shortest text that reads back as the same float ("4.2", "0.1", "1e-07").
std::string FloatText(float value);
// A name from a file as a JSON string, for messages about it: "id", "a \"b\"".
std::string Quoted(const std::string& text);

}  // namespace twin
