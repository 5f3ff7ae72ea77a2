// `IslandBase`: the floating rock under an island: a top cap (the ground), a middle band and a
// bottom part per biome. Reshapes the top with noise, recolours the three parts from the level's
// palette and scales them to the island radius. It edits private copies of the meshes it was
// given, never the loaded ones; the bottom templates are shared, read-only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/mesh.h"
#include "engine/core/object.h"
#include "engine/render/drawable.h"
#include "game/data/biome.h"

namespace twin {

class IslandColorPalette;

class IslandBase : public engine::ComponentOf<IslandBase> {
public:
    // The base meshes are authored for this radius.
    static constexpr float kAuthoredRadius = 6.0f;

    std::vector<glm::vec3> top_vertices_original;
    std::vector<engine::Color> middle_colors_original;
    std::vector<engine::Color> bottom_colors_original;
    engine::Ref<engine::GameObject> i_top;     // the top cap, at the base's origin
    engine::Ref<engine::GameObject> i_middle;  // the middle band
    // Bottom templates for forest, snow and desert (inactive hierarchies, never run).
    std::shared_ptr<const engine::GameObject> f_base;
    std::shared_ptr<const engine::GameObject> s_base;
    std::shared_ptr<const engine::GameObject> d_base;
    engine::Ref<engine::GameObject> current_base;
    float noise_offset = 0;
    std::shared_ptr<IslandColorPalette> palette;
    std::shared_ptr<IslandColorPalette> test_palette;  // designer preview; normally none

    // Rebuilds the bottom for the palette's biome, draws a new noise offset (one seeded draw,
    // made even without a palette), reshapes and recolours everything.
    void UpdateBase(std::shared_ptr<IslandColorPalette> my_palette);
    // Top and middle stretch horizontally, the bottom grows in all three directions.
    void SetScale(float radius);
    // The ground: the collider on the base's own object.
    void ToggleCollision(bool val);
    // Relief noise in [0, 1] at the horizontal coordinates of a mesh-space point.
    float GetNoise(const glm::vec3& v, const IslandColorPalette& icp) const;
    // Rock colour from authored weights: green gives base_top, red base_middle, blue
    // base_bottom, mixtures in proportion. A black weight (no weight at all) gives base_top.
    static engine::Color GetColor(const engine::Color& base_color,
                                  const IslandColorPalette& palette);

    void UpdateTopShape();
    void RecolorTop();
    void RecolorMiddle();
    void RecolorBottom();

    // The private meshes being edited (null before the first frame or without the part).
    engine::Mesh* TopMesh() const;
    engine::Mesh* MiddleMesh() const;
    engine::Mesh* BottomMesh() const;

    void Start() override;
    void Update() override;

private:
    // Takes the authored top positions and middle colours (once: a copy keeps the ones of its
    // original) and swaps in private meshes (once per copy).
    void CaptureOriginals();

    // GetNoise for each vertex of the top, worked out once per distinct horizontal position.
    std::vector<float> TopNoise(const std::vector<glm::vec3>& vertices,
                                const IslandColorPalette& icp);

    bool m_captured = false;
    std::vector<uint32_t> m_spotOf;     // per top vertex, its distinct (x, z)
    std::vector<uint32_t> m_spotFirst;  // per distinct (x, z), the first vertex there
    engine::ResetOnCopy<bool> m_ownsMeshes;
};

}  // namespace twin
