// A colour ramp over [0, 1] with separate colour (RGB) and alpha keys, authored in code or in
// data files (JSON). The gradient owns its keys and keeps each list sorted by time.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/color.h"

namespace engine {

enum class GradientMode {
    Blend,  // linear between neighbouring keys
    Fixed,  // bands: each key's value covers the times after the previous key, up to its own
};

struct GradientColorKey {
    Color color;  // alpha ignored; alpha comes from the alpha keys
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Times are clamped to [0, 1]; keys are sorted, keys at equal times keep their order.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_alphaKeys; }
    GradientMode Mode() const { return m_mode; }
    void SetMode(GradientMode mode) { m_mode = mode; }

    // t clamped to [0, 1]; outside the keys the nearest key holds. No colour keys give white,
    // no alpha keys give alpha 1.
    Color Evaluate(float t) const;

    // {"mode": "Blend" | "Fixed", "colorKeys": [{"color": "#RRGGBB", "time": 0}],
    //  "alphaKeys": [{"alpha": 1, "time": 0}]}, every member optional. Bad entries are logged
    // with `where` (the file and field) and skipped.
    static Gradient FromJson(const nlohmann::json& json, std::string_view where);
    nlohmann::json ToJson() const;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
    GradientMode m_mode = GradientMode::Blend;
};

void to_json(nlohmann::json& json, const Gradient& gradient);
// Never throws: problems are logged (see FromJson) and the gradient falls back.
void from_json(const nlohmann::json& json, Gradient& gradient);

}  // namespace engine
