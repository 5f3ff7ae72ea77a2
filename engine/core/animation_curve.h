// A float curve over time made of Hermite segments between keyframes, authored in code or in
// data files (JSON). The curve owns its keys and keeps them sorted by time.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes in value per second; an infinite slope on either side of a segment makes it a step.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted; of several keys at one time only the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Zero tangents at both ends: eases out of v0 and into v1. t0 == t1 gives one key.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Outside the key range the first or last value holds; no keys gives 0.
    float Evaluate(float t) const;

    // Index of the new key, or -1 (nothing added) when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    // Number of keys.
    int Length() const { return static_cast<int>(m_keys.size()); }

    // Bad entries are logged with `where` (the file and field) and skipped; anything but an
    // array gives an empty curve.
    static AnimationCurve FromJson(const nlohmann::json& json, std::string_view where);
    nlohmann::json ToJson() const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> m_keys;
};

// [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]; tangents optional (0), an
// infinite tangent is written as "Infinity" or "-Infinity".
void to_json(nlohmann::json& json, const AnimationCurve& curve);
// Never throws: problems are logged (see FromJson) and the curve falls back.
void from_json(const nlohmann::json& json, AnimationCurve& curve);

}  // namespace engine
