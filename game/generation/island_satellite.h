// `IslandSatellite`: one small rock orbiting the island, dragged along by the view's turn and
// lagging behind the island's vertical moves. On each rock template and copy; it refers to the
// island base and the turning pivot and owns the private copy of its mesh that it recolours.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/drawable.h"
#include "game/data/biome.h"

namespace twin {

class IslandColorPalette;

class IslandSatellite : public engine::ComponentOf<IslandSatellite> {
public:
    float radius = 0;                  // the island radius given at Init
    glm::vec3 relativePosition{0.0f};  // offset from the container at angle 0
    float angleSmoothTime = 0.5f;
    float verticalSmoothTime = 0.5f;
    float smoothVariation = 0.15f;  // relative spread of the two smoothing times
    bool negativeRotation = false;  // turns against the view's turn
    float currentAngleVelocity = 0;
    float currentVerticalVelocity = 0;
    float lastPivotAngle = 0;
    float currentRot = 0;  // degrees
    float myRot = 0;       // resting orbit angle, degrees
    float lastPosY = 0;
    float yOffset = 0;  // current vertical lag
    engine::Ref<engine::GameObject> island_base;
    engine::Ref<engine::GameObject> pivot_y;  // whose yaw is the island's turn
    Biome biome = Biome::none;

    // Places the rock at a random orbit around an island of radius `rad`, far below its rest,
    // and colours it from the palette. Presentation randomness only.
    void Init(float rad, std::shared_ptr<IslandColorPalette> currentPalette,
              engine::Ref<engine::GameObject> island_base, engine::Ref<engine::GameObject> pivot_y);
    // Every vertex colour of the rock's own mesh from its authored weight colour.
    void Colorize(const IslandColorPalette& palette);
    // Green weights give base_bottom, red base_middle, blue the top cap's colour.
    static engine::Color GetColor(const engine::Color& base_color,
                                  const IslandColorPalette& palette);

    void LateUpdate() override;

private:
    float PivotYaw() const;
    float BaseHeight() const;

    engine::ResetOnCopy<bool> m_ownsMesh;
    std::vector<engine::Color> m_weights;  // the authored colours, taken with the private mesh
};

}  // namespace twin
