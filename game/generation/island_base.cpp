#include "game/generation/island_base.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/noise.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/random_manager.h"

namespace twin {
namespace {

engine::MeshFilter* FilterOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponentInChildren<engine::MeshFilter>(true) : nullptr;
}

// Gives the filter a copy of its mesh to edit; the loaded one stays as it was.
void MakePrivate(engine::MeshFilter* filter) {
    if (!filter || !filter->sharedMesh) return;
    filter->sharedMesh = std::make_shared<engine::Mesh>(*filter->sharedMesh);
}

std::vector<engine::Color> ColorsOf(const engine::Mesh* mesh) {
    if (!mesh) return {};
    // A mesh without colours is white.
    if (mesh->colors.size() != mesh->vertices.size()) {
        return std::vector<engine::Color>(mesh->vertices.size(), engine::Color::kWhite);
    }
    return mesh->colors;
}

void Recolor(engine::Mesh* mesh, const std::vector<engine::Color>& original,
             const IslandColorPalette& palette) {
    if (!mesh) return;
    mesh->colors.resize(mesh->vertices.size(), engine::Color::kWhite);
    const size_t n = std::min(original.size(), mesh->colors.size());
    for (size_t i = 0; i < n; ++i) {
        mesh->colors[i] = IslandBase::GetColor(original[i], palette);
    }
    mesh->MarkChanged();
}

}  // namespace

engine::Mesh* IslandBase::TopMesh() const {
    engine::MeshFilter* f = FilterOf(i_top);
    return f ? f->sharedMesh.get() : nullptr;
}

engine::Mesh* IslandBase::MiddleMesh() const {
    engine::MeshFilter* f = FilterOf(i_middle);
    return f ? f->sharedMesh.get() : nullptr;
}

engine::Mesh* IslandBase::BottomMesh() const {
    engine::MeshFilter* f = FilterOf(current_base);
    return f ? f->sharedMesh.get() : nullptr;
}

void IslandBase::CaptureOriginals() {
    if (!m_ownsMeshes) {
        MakePrivate(FilterOf(i_top));
        MakePrivate(FilterOf(i_middle));
        MakePrivate(FilterOf(current_base));
        m_ownsMeshes = true;
        // The ground is the top cap itself.
        if (auto* ground = GetComponent<engine::MeshCollider>()) {
            engine::MeshFilter* top = FilterOf(i_top);
            ground->sharedMesh = top ? top->sharedMesh : nullptr;
        }
    }
    if (m_captured) return;
    m_captured = true;
    if (engine::Mesh* top = TopMesh()) top_vertices_original = top->vertices;
    middle_colors_original = ColorsOf(MiddleMesh());
    bottom_colors_original = ColorsOf(BottomMesh());
}

void IslandBase::Start() {
    CaptureOriginals();
}

void IslandBase::Update() {
    if (!test_palette) return;
    CaptureOriginals();
    palette = test_palette;
    RecolorTop();
    RecolorMiddle();
    RecolorBottom();
}

float IslandBase::GetNoise(const glm::vec3& v, const IslandColorPalette& icp) const {
    return engine::Clamp01(engine::Noise::Perlin(noise_offset + icp.noiseSize * v.x,
                                                 icp.noiseSize * v.z + noise_offset) +
                           0.1f);
}

engine::Color IslandBase::GetColor(const engine::Color& base_color,
                                   const IslandColorPalette& palette) {
    const float s = base_color.r + base_color.g + base_color.b;
    // No weight at all (authored black) would divide by zero: read it as pure green.
    if (!(s > 0.0f)) return palette.base_top;
    // The first blend is between green and red alone (r / (r + g), not r / s), so that each
    // channel is a true weight: red and blue half and half give the middle of base_middle and
    // base_bottom, with nothing of base_top. Pure channels come out the same either way.
    const float rg = base_color.r + base_color.g;
    const engine::Color c1 = engine::Color::Lerp(palette.base_top, palette.base_middle,
                                                 rg > 0.0f ? base_color.r / rg : 0.0f);
    return engine::Color::Lerp(c1, palette.base_bottom, base_color.b / s);
}

void IslandBase::UpdateBase(std::shared_ptr<IslandColorPalette> my_palette) {
    CaptureOriginals();
    std::shared_ptr<const engine::GameObject> bottom;
    if (my_palette) {
        switch (my_palette->bioma) {
            case Biome::snow:
                bottom = s_base;
                break;
            case Biome::desert:
                bottom = d_base;
                break;
            case Biome::forest:
                bottom = f_base;
                break;
            default:
                break;
        }
        // Without a bottom to put in its place, the current one stays (rather than none).
        if (bottom) {
            if (current_base) {
                current_base->SetActive(false);
                world().Destroy(current_base.Get());
            }
            current_base = world().Instantiate(*bottom, &gameObject());
            MakePrivate(FilterOf(current_base));
        } else {
            engine::Log::Warning("IslandBase: no bottom for the biome of palette '" +
                                 my_palette->name + "'; the current bottom stays");
        }
        bottom_colors_original = ColorsOf(BottomMesh());
        palette = my_palette;
    } else {
        engine::Log::Error("IslandBase: UpdateBase without a palette; the colours stay");
    }
    // Drawn in any case: every later draw of the level depends on it.
    noise_offset = RandomManager::Range(0.0f, 3000.0f);
    if (!palette) return;
    // The top's colours come with its shape (the same noise).
    UpdateTopShape();
    RecolorMiddle();
    RecolorBottom();
}

std::vector<float> IslandBase::TopNoise(const std::vector<glm::vec3>& vertices,
                                        const IslandColorPalette& icp) {
    // The top repeats each position once per face around it (about ten times): noise is worked
    // out once per distinct (x, z), compared as bits so that the result is exactly GetNoise's.
    auto key = [](const glm::vec3& v) {
        return (uint64_t{std::bit_cast<uint32_t>(v.x)} << 32) | std::bit_cast<uint32_t>(v.z);
    };
    if (m_spotOf.size() != vertices.size()) {
        m_spotOf.clear();
        m_spotFirst.clear();
        std::unordered_map<uint64_t, uint32_t> spots;
        for (size_t i = 0; i < vertices.size(); ++i) {
            auto [it, fresh] =
                spots.try_emplace(key(vertices[i]), static_cast<uint32_t>(m_spotFirst.size()));
            if (fresh) m_spotFirst.push_back(static_cast<uint32_t>(i));
            m_spotOf.push_back(it->second);
        }
    }
    std::vector<float> bySpot(m_spotFirst.size());
    for (size_t s = 0; s < m_spotFirst.size(); ++s)
        bySpot[s] = GetNoise(vertices[m_spotFirst[s]], icp);
    std::vector<float> noise(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const uint32_t s = m_spotOf[i];
        // Vertices moved sideways since the spots were made get their own noise.
        noise[i] = key(vertices[i]) == key(vertices[m_spotFirst[s]]) ? bySpot[s]
                                                                     : GetNoise(vertices[i], icp);
    }
    return noise;
}

void IslandBase::UpdateTopShape() {
    CaptureOriginals();
    engine::Mesh* top = TopMesh();
    if (!top || !palette) return;
    std::vector<glm::vec3> vertices = top_vertices_original;
    const std::vector<float> noise = TopNoise(vertices, *palette);
    std::vector<engine::Color> colors(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        glm::vec3& v = vertices[i];
        const float n = noise[i];
        // The rim stays where it is, so the top still meets the middle band.
        if (v.y > 0) v.y = v.y + n - 0.5f;
        colors[i] = engine::Color::Lerp(palette->tapa_bottom, palette->tapa_top, n);
    }
    top->vertices = std::move(vertices);
    top->colors = std::move(colors);
    top->RecalculateNormals();
    top->RecalculateBounds();
    top->MarkChanged();
}

void IslandBase::RecolorTop() {
    engine::Mesh* top = TopMesh();
    if (!top || !palette) return;
    const std::vector<float> noise = TopNoise(top->vertices, *palette);
    top->colors.resize(top->vertices.size());
    for (size_t i = 0; i < top->vertices.size(); ++i) {
        top->colors[i] = engine::Color::Lerp(palette->tapa_bottom, palette->tapa_top, noise[i]);
    }
    top->MarkChanged();
}

void IslandBase::RecolorMiddle() {
    if (palette) Recolor(MiddleMesh(), middle_colors_original, *palette);
}

void IslandBase::RecolorBottom() {
    if (palette) Recolor(BottomMesh(), bottom_colors_original, *palette);
}

void IslandBase::SetScale(float radius) {
    const float k = (radius - kAuthoredRadius) / kAuthoredRadius + 1.0f;
    transform().SetLocalScale(glm::vec3(k, 1.0f, k));
    if (current_base) current_base->transform().SetLocalScale(glm::vec3(1.0f, k, 1.0f));
}

void IslandBase::ToggleCollision(bool val) {
    if (auto* ground = GetComponent<engine::Collider>()) ground->SetEnabled(val);
}

}  // namespace twin
