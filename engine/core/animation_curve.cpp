/*
 * Builds, evaluates and serialises curves of keyframes joined by cubic Hermite segments. The
 * factories, the constructor and FromJson all add keys through AddKey, which keeps them sorted
 * with distinct times. Evaluate depends on both rules for its binary search and for dividing by a
 * segment's duration. Infinite tangents mark steps and travel through JSON as strings.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Reads key `name` of one curve key. Returns false (and logs) when it is present but unusable,
// or absent while required; `out` keeps its value then.
bool ReadField(const nlohmann::json& key, const char* name, bool tangent, bool required,
               std::string_view where, size_t index, float& out) {
    auto it = key.find(name);
    if (it == key.end()) {
        if (required) {
            Log::Warning(std::string(where) + ": curve key " + std::to_string(index) + ": '" +
                         name + "' is missing; key skipped");
        }
        // An absent optional field counts as success and leaves the caller's default in place.
        return !required;
    }
    if (it->is_number()) {
        // Checked as a double first: narrowing an out-of-range double is undefined.
        double v = it->get<double>();
        // NaN fails this comparison as well. 1e39 is a finite double too large for a float, so it
        // is rejected by this test and the next, even for a tangent.
        if (std::fabs(v) <= std::numeric_limits<float>::max()) {
            out = static_cast<float>(v);
            return true;
        }
        if (tangent && std::isinf(v)) {
            out = v > 0 ? kInfinity : -kInfinity;
            return true;
        }
    } else if (tangent && it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "Infinity" || s == "-Infinity") {
            out = s[0] == '-' ? -kInfinity : kInfinity;
            return true;
        }
    }
    Log::Warning(std::string(where) + ": curve key " + std::to_string(index) + ": '" + name +
                 "' is not a finite number: " + it->dump() +
                 (required ? "; key skipped" : "; using 0"));
    return false;
}

nlohmann::json TangentJson(float v) {
    // JSON has no number for infinity, so it is written as the strings that ReadField accepts for
    // tangents.
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    m_keys.reserve(keys.size());
    // Adding one by one sorts the keys and lets the first of several at one time win.
    for (const Keyframe& k : keys)
        AddKey(k);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // The flat ends give a slow start: from (0, 0) to (1, 1) the value at 0.25 is 0.15625.
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 2. Equal times would divide by zero, so they get slope 0,
    // and AddKey then drops the second key.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time has no place in the order and would break the binary searches.
    if (std::isnan(key.time)) return -1;
    // Finds the first key not earlier than the new one: either a key at the same time or the place
    // to insert.
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) return -1;
    auto inserted = m_keys.insert(it, key);  // may reallocate: take begin() afterwards
    return static_cast<int>(inserted - m_keys.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    if (!(t > m_keys.front().time)) return m_keys.front().value;  // NaN too
    // A curve with one key always returns by this line, so the code below has at least two.
    if (t >= m_keys.back().time) return m_keys.back().value;

    // First key after t; keys have distinct times, so the segment has a positive duration.
    auto right = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                  [](float v, const Keyframe& k) { return v < k.time; });
    // t is now at or after the first key and before the last, so `right` is neither begin() nor
    // end().
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    // A step holds the left value until the time of k1. Returning here also keeps infinity times
    // 0, which is NaN, out of the sum below.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    float dt = k1.time - k0.time;
    // s runs from 0 to 1 over the segment, while tangents are slopes over time, hence the factor
    // dt on both. For Linear(0, 1, 2, 5) at t = 1, s is 0.5 and the sum is 0.5 + 0.5 + 2.5 - 0.5 =
    // 3.
    float s = (t - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, std::string_view where) {
    AnimationCurve curve;
    if (!json.is_array()) {
        Log::Warning(std::string(where) + ": a curve must be an array of keys, got " +
                     json.type_name() + "; using an empty curve");
        return curve;
    }
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& entry = json[i];
        if (!entry.is_object()) {
            Log::Warning(std::string(where) + ": curve key " + std::to_string(i) +
                         " is not an object; key skipped");
            continue;
        }
        Keyframe key;
        if (!ReadField(entry, "time", false, true, where, i, key.time)) continue;
        if (!ReadField(entry, "value", false, true, where, i, key.value)) continue;
        // The results are ignored on purpose: a bad tangent is logged, stays 0 and the key is
        // kept.
        ReadField(entry, "inTangent", true, false, where, i, key.inTangent);
        ReadField(entry, "outTangent", true, false, where, i, key.outTangent);
        // ReadField lets no NaN through, so a failure here means a duplicate time. Entries may
        // come in any order.
        if (curve.AddKey(key) < 0) {
            Log::Warning(std::string(where) + ": curve key " + std::to_string(i) +
                         ": another key already sits at time " + std::to_string(key.time) +
                         "; key skipped");
        }
    }
    return curve;
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Keyframe& k : m_keys) {
        out.push_back({{"time", k.time},
                       {"value", k.value},
                       {"inTangent", TangentJson(k.inTangent)},
                       {"outTangent", TangentJson(k.outTangent)}});
    }
    return out;
}

void to_json(nlohmann::json& json, const AnimationCurve& curve) {
    json = curve.ToJson();
}

void from_json(const nlohmann::json& json, AnimationCurve& curve) {
    // Warnings from this path name only "curve"; call FromJson directly to have them name the file
    // and field.
    curve = AnimationCurve::FromJson(json, "curve");
}

}  // namespace engine
