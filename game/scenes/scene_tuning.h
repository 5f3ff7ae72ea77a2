// `SceneTuning`: the values a designer tunes in one scene, read by its builders from
// "scenes/<scene>.json": timings, curves, particle settings and layout offsets, one object per
// part of the scene. The wiring stays in the builders. Each value is read into the field it sets,
// so that field's own default (the component's, or no offset from the anchor for a layout
// position) is the one fallback: a missing file, part or value keeps it, and a bad one keeps it
// with a warning naming the file and the field. The tuning owns the document and the problems.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/config/json_reader.h"

namespace engine {
class AnimationCurve;
struct Color;
class Gradient;
struct ParticleRange;
}  // namespace engine

namespace twin {

// One part of a scene's tuning ("hint_marker"); an absent part reads nothing.
class TuningPart {
public:
    // Numbers, flags and vectors (arrays of numbers) within `limits`.
    template <class T>
    void Read(std::string_view key, T& out, const Limits& limits = {}) {
        if (m_reader) m_reader->Optional(key, out, limits);
    }
    // An array of keys; entries that are not keys are left out (see AnimationCurve::FromJson).
    void Read(std::string_view key, engine::AnimationCurve& out);
    // An object of colour and alpha keys (see Gradient::FromJson).
    void Read(std::string_view key, engine::Gradient& out);
    // [low, high], each within `limits`.
    void Read(std::string_view key, engine::ParticleRange& out, const Limits& limits = {});
    // [r, g, b]: the colour's alpha stays.
    void Read(std::string_view key, engine::Color& out);

private:
    friend class SceneTuning;
    // Loose members of the file are problems too: a misspelt name must not go unseen.
    void CheckUnknownFields() const;
    std::optional<JsonReader> m_reader;
};

class SceneTuning {
public:
    // Reads "scenes/<scene>.json" through the resource roots.
    explicit SceneTuning(std::string_view scene);
    ~SceneTuning();
    SceneTuning(const SceneTuning&) = delete;
    SceneTuning& operator=(const SceneTuning&) = delete;

    const std::string& file() const { return m_file; }
    // The part of that name; the same object for every call with the name.
    TuningPart& Part(std::string_view name);
    // Reports the parts and fields nothing asked for, then logs every problem gathered.
    void Finish();
    const AssetReport& report() const { return m_report; }

private:
    std::string m_file;
    AssetReport m_report;
    std::unique_ptr<nlohmann::json> m_doc;
    std::optional<JsonReader> m_root;
    std::deque<std::pair<std::string, TuningPart>> m_parts;
};

}  // namespace twin
