/*
 * Reads one scene's JSON file into fields that already hold their defaults. The constructor loads
 * and parses the file, Part gives out the reader for one named object, and the Read overloads
 * touch a field only when the file has a usable value. Their problems gather in one report as
 * warnings. Finish must come after the last Read, because a field nobody has read yet counts as
 * unknown.
 */
#include "game/scenes/scene_tuning.h"

#include <nlohmann/json.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/gradient.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace twin {

void TuningPart::Read(std::string_view key, engine::AnimationCurve& out) {
    if (!m_reader) return;
    std::optional<JsonReader> curve = m_reader->Member(key, false);
    if (!curve) return;
    if (!curve->json().is_array()) {
        curve->Warn("expected an array of curve keys; keeping the default curve");
        return;
    }
    out = engine::AnimationCurve::FromJson(curve->json(), curve->file() + ": " + curve->path());
}

void TuningPart::Read(std::string_view key, engine::Gradient& out) {
    if (!m_reader) return;
    std::optional<JsonReader> gradient = m_reader->Member(key, false);
    if (!gradient) return;
    if (!gradient->json().is_object()) {
        gradient->Warn("expected an object of colour and alpha keys; keeping the default gradient");
        return;
    }
    out = engine::Gradient::FromJson(gradient->json(), gradient->file() + ": " + gradient->path());
}

void TuningPart::Read(std::string_view key, engine::ParticleRange& out, const Limits& limits) {
    if (!m_reader) return;
    glm::vec2 range(out.min, out.max);
    // The range starts from the present min and max and is copied back only on success, so a
    // rejected value can't leave half a range in the field.
    if (m_reader->OptionalRange(key, range, limits)) out = engine::ParticleRange(range.x, range.y);
}

void TuningPart::Read(std::string_view key, engine::Color& out) {
    if (!m_reader) return;
    glm::vec3 rgb(out.r, out.g, out.b);
    // There is a lower limit only, so channels above 1 pass: [2, 1, 0.5] read into a colour with
    // alpha 0.3 gives (2, 1, 0.5, 0.3).
    if (m_reader->Optional(key, rgb, Limits::AtLeast(0)))
        out = engine::Color(rgb.x, rgb.y, rgb.z, out.a);
}

void TuningPart::CheckUnknownFields() const {
    if (m_reader) m_reader->CheckUnknownFields();
}

SceneTuning::SceneTuning(std::string_view scene)
    : m_file("scenes/" + std::string(scene) + ".json") {
    // Every value has its fallback in place: nothing here is fatal for the scene.
    const char* consequence = "; the scene keeps its built-in defaults";
    std::optional<std::string> text = engine::Resources::ReadText(m_file);
    if (!text) {
        m_report.Add(AssetSeverity::Warning, m_file, "$",
                     std::string("file not found") + consequence);
        return;
    }
    // The parser reports into a list of its own, so that each problem can be added to the real
    // report as a warning with the consequence at its end.
    AssetReport parse;
    std::optional<nlohmann::json> doc = JsonReader::ParseText(*text, m_file, parse);
    for (const AssetProblem& p : parse.Problems())
        m_report.Add(AssetSeverity::Warning, p.file, p.path, p.problem + consequence);
    if (!doc) return;
    // The root reader is built on this document, so the document moves to its lasting place on the
    // heap first.
    m_doc = std::make_unique<nlohmann::json>(std::move(*doc));
    m_root.emplace(*m_doc, m_file, m_report, AssetSeverity::Warning);
    if (!m_doc->is_object()) {
        m_root->Warn("expected an object of the scene's parts" + std::string(consequence));
        // Without a root, Part gives out empty parts and the defaults stand.
        m_root.reset();
    }
}

// Defined here because unique_ptr needs the complete json type to delete the document.
SceneTuning::~SceneTuning() = default;

TuningPart& SceneTuning::Part(std::string_view name) {
    for (auto& [partName, part] : m_parts) {
        if (partName == name) return part;
    }
    // A deque keeps references to its elements valid when it grows at the end, so a builder may
    // hold one part while asking for others. The part is stored even if the file lacks it, so a
    // second call finds the same one.
    TuningPart& part = m_parts.emplace_back(std::string(name), TuningPart{}).second;
    if (!m_root) return part;
    if (std::optional<JsonReader> reader = m_root->Member(name, false)) {
        if (reader->ExpectObject()) part.m_reader = std::move(reader);
    }
    return part;
}

void SceneTuning::Finish() {
    if (m_root) m_root->CheckUnknownFields();
    for (const auto& [name, part] : m_parts)
        part.CheckUnknownFields();
    m_report.Log();
}

}  // namespace twin
