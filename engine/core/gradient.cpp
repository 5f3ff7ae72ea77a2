/*
 * Evaluates colour ramps and converts them to and from JSON. Keys pass through SetKeys, where
 * Normalise clamps and sorts them, and the binary searches in Locate depend on that order.
 * Evaluate calls Locate once for the colour list and once for the alpha list, then blends the two
 * keys it names. FromJson drops unusable entries with a warning and hands the rest to SetKeys, so
 * loaded gradients keep the same rules as those built in code.
 */
#include "engine/core/gradient.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/math_util.h"

namespace engine {
namespace {

// Holds indices rather than keys, so one type serves both lists. When a single key decides the
// value, lo equals hi and u is 0.
struct Span {
    size_t lo = 0;
    size_t hi = 0;
    float u = 0.0f;  // weight of hi
};

// Which keys make the value at t; keys are sorted and non-empty.
template <typename Key>
Span Locate(const std::vector<Key>& keys, float t, GradientMode mode) {
    // These two exits cover a single key and times at or beyond the ends. Past them t lies
    // strictly between the first and last key, so both searches below land inside the list.
    if (t <= keys.front().time) return {0, 0, 0.0f};
    if (t >= keys.back().time) return {keys.size() - 1, keys.size() - 1, 0.0f};
    if (mode == GradientMode::Fixed) {
        // The first key at or after t owns the band. With keys at 0.25, 0.5 and 1, both t = 0.4
        // and t = 0.5 give index 1.
        auto it = std::lower_bound(keys.begin(), keys.end(), t,
                                   [](const Key& k, float v) { return k.time < v; });
        size_t i = static_cast<size_t>(it - keys.begin());
        return {i, i, 0.0f};
    }
    // The first key later than t gives a.time <= t < b.time, so the divisor is never zero, even
    // with equal times. With keys at 0, 0.5, 0.5 and 1, t = 0.75 blends keys 2 and 3 with u = 0.5,
    // while t = 0.5 takes key 2 with u = 0; the pair at 0.5 makes a hard step.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    size_t hi = static_cast<size_t>(it - keys.begin());
    const Key& a = keys[hi - 1];
    const Key& b = keys[hi];
    return {hi - 1, hi, (t - a.time) / (b.time - a.time)};
}

template <typename Key>
void Normalise(std::vector<Key>& keys) {
    // NaN has to go before sorting, because it compares false with everything and would break the
    // ordering that stable_sort requires.
    for (Key& k : keys)
        k.time = std::isnan(k.time) ? 0.0f : Clamp01(k.time);
    // Stability matters for keys at equal times: their given order decides which one ends the ramp
    // before the step and which one begins the ramp after it.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Gives labels such as "gradient: colorKeys 2", counting from zero as the JSON array does.
std::string KeyLabel(std::string_view where, const char* list, size_t index) {
    return std::string(where) + ": " + list + " " + std::to_string(index);
}

// A finite float member of a key; logs and returns false when missing or unusable.
bool ReadNumber(const nlohmann::json& key, const char* name, const std::string& label, float& out) {
    auto it = key.find(name);
    if (it == key.end()) {
        Log::Warning(label + ": '" + name + "' is missing; key skipped");
        return false;
    }
    if (it->is_number()) {
        // Read as double so that a value like 1e39 is caught before narrowing to float. NaN fails
        // the comparison too, and out is left untouched on failure.
        double v = it->get<double>();
        if (std::fabs(v) <= std::numeric_limits<float>::max()) {
            out = static_cast<float>(v);
            return true;
        }
    }
    Log::Warning(label + ": '" + name + "' is not a finite number: " + it->dump() +
                 "; key skipped");
    return false;
}

// A missing or non-numeric time loses the key, whereas one out of range is only moved: 1.5 becomes
// 1 and the key stays.
bool ReadTime(const nlohmann::json& key, const std::string& label, float& out) {
    if (!ReadNumber(key, "time", label, out)) return false;
    if (out < 0.0f || out > 1.0f) {
        Log::Warning(label + ": 'time' " + std::to_string(out) + " is outside [0, 1]; clamped");
        out = Clamp01(out);
    }
    return true;
}

// The array member `name`, or nullptr (logged when present but not an array).
const nlohmann::json* ArrayMember(const nlohmann::json& json, const char* name,
                                  std::string_view where) {
    auto it = json.find(name);
    // Absence is silent because the lists are optional.
    if (it == json.end()) return nullptr;
    if (!it->is_array()) {
        Log::Warning(std::string(where) + ": '" + name + "' must be an array, got " +
                     it->type_name() + "; ignored");
        return nullptr;
    }
    // Points into the caller's json, so it is valid only while that value lives unchanged.
    return &*it;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : m_mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    Normalise(colorKeys);
    Normalise(alphaKeys);
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = std::isnan(t) ? 0.0f : Clamp01(t);
    // Starting from white means that an empty list simply leaves its channels alone. The emptiness
    // tests below are also needed because Locate reads the first and last key.
    Color out = Color::kWhite;
    if (!m_colorKeys.empty()) {
        Span s = Locate(m_colorKeys, t, m_mode);
        const Color& a = m_colorKeys[s.lo].color;
        const Color& b = m_colorKeys[s.hi].color;
        // For example, r from 0.2 to 0.6 with u = 0.25 gives 0.3.
        out.r = a.r + (b.r - a.r) * s.u;
        out.g = a.g + (b.g - a.g) * s.u;
        out.b = a.b + (b.b - a.b) * s.u;
    }
    if (!m_alphaKeys.empty()) {
        // Alpha needs its own search, since its keys may differ in number and times from the
        // colour keys.
        Span s = Locate(m_alphaKeys, t, m_mode);
        float a = m_alphaKeys[s.lo].alpha;
        float b = m_alphaKeys[s.hi].alpha;
        out.a = a + (b - a) * s.u;
    }
    return out;
}

Gradient Gradient::FromJson(const nlohmann::json& json, std::string_view where) {
    Gradient gradient;
    if (!json.is_object()) {
        Log::Warning(std::string(where) + ": a gradient must be an object, got " +
                     json.type_name() + "; using white");
        return gradient;
    }
    if (auto it = json.find("mode"); it != json.end()) {
        // Comparing with a string is false for other JSON types, so a numeric mode reaches the
        // warning and the default Blend remains.
        if (*it == "Fixed") {
            gradient.m_mode = GradientMode::Fixed;
        } else if (*it != "Blend") {
            Log::Warning(std::string(where) + ": 'mode' must be \"Blend\" or \"Fixed\", got " +
                         it->dump() + "; using Blend");
        }
    }

    std::vector<GradientColorKey> colorKeys;
    if (const nlohmann::json* list = ArrayMember(json, "colorKeys", where)) {
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            std::string label = KeyLabel(where, "colorKeys", i);
            if (!entry.is_object()) {
                Log::Warning(label + " is not an object; key skipped");
                continue;
            }
            GradientColorKey key;
            auto c = entry.find("color");
            // Stays empty when the member is missing, is not a string or does not parse, so one
            // test below handles all three. The is_string check comes first because
            // get<std::string> throws on other types.
            std::optional<Color> color;
            if (c != entry.end() && c->is_string()) color = Color::FromHex(c->get<std::string>());
            if (!color) {
                Log::Warning(label + ": 'color' must be \"#RRGGBB\", got " +
                             (c == entry.end() ? std::string("nothing") : c->dump()) +
                             "; key skipped");
                continue;
            }
            key.color = *color;
            // Opacity comes from the alpha keys, so whatever alpha the parsed colour carries is
            // overwritten.
            key.color.a = 1.0f;
            if (!ReadTime(entry, label, key.time)) continue;
            colorKeys.push_back(key);
        }
    }

    std::vector<GradientAlphaKey> alphaKeys;
    if (const nlohmann::json* list = ArrayMember(json, "alphaKeys", where)) {
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            std::string label = KeyLabel(where, "alphaKeys", i);
            if (!entry.is_object()) {
                Log::Warning(label + " is not an object; key skipped");
                continue;
            }
            GradientAlphaKey key;
            // Alpha has to be finite but, unlike time, is not clamped here.
            if (!ReadNumber(entry, "alpha", label, key.alpha)) continue;
            if (!ReadTime(entry, label, key.time)) continue;
            alphaKeys.push_back(key);
        }
    }
    // Sorting happens here, so order in the data matters only among keys with equal times.
    gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return gradient;
}

nlohmann::json Gradient::ToJson() const {
    // An explicit array makes an empty key list come out as [] instead of null.
    nlohmann::json colors = nlohmann::json::array();
    for (const GradientColorKey& k : m_colorKeys) {
        // nlohmann turns a braced list of pairs that each begin with a string into an object,
        // which yields the entry shape FromJson reads.
        colors.push_back({{"color", k.color.ToHex()}, {"time", k.time}});
    }
    nlohmann::json alphas = nlohmann::json::array();
    for (const GradientAlphaKey& k : m_alphaKeys) {
        alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
    }
    return {{"mode", m_mode == GradientMode::Fixed ? "Fixed" : "Blend"},
            {"colorKeys", colors},
            {"alphaKeys", alphas}};
}

// This and from_json are the free functions nlohmann finds by argument-dependent lookup, so a
// Gradient works with its ordinary conversions.
void to_json(nlohmann::json& json, const Gradient& gradient) {
    json = gradient.ToJson();
}

void from_json(const nlohmann::json& json, Gradient& gradient) {
    // The library passes no location, so warnings carry this fixed label; call FromJson directly
    // to name the file and field.
    gradient = Gradient::FromJson(json, "gradient");
}

}  // namespace engine
