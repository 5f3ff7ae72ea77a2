// The stars: `Star` twinkles one star quad (scale and vertex alpha), `StarManager` scatters a
// dome of stars that turns by a share of the camera's turn, `BoxStarField` fills a box with
// them, and `StarBatch` draws every star under its object as one piece of geometry, so a sky of
// hundreds of stars costs one draw call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/drawable.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace twin {

class Star : public engine::ComponentOf<Star> {
public:
    float sin_value = 0.0f;
    float opacity = 0.2f;
    float offset = 0.0f;
    // The star's quad, shared by every star; `StarBatch` draws it through the star's transform.
    std::shared_ptr<engine::Mesh> my_mesh;
    std::vector<engine::Color> colors;  // one per vertex of `my_mesh`

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The twinkle at game time t (scale, opacity and colours).
    void Twinkle(float t);
};

// Draws the active and enabled stars among its object's descendants with its material, in one
// draw. It looks for them again only after a star of its world was enabled, disabled or
// destroyed, not every frame; a live star moved under it from elsewhere joins at its next enable.
class StarBatch : public engine::ComponentOf<StarBatch, engine::Drawable> {
public:
    engine::Bounds bounds() const override;
    void Collect(engine::DrawList& list) override;
    void OnEnable() override;

private:
    engine::Bounds m_bounds;
    std::vector<Star*> m_stars;  // a copy of the batch gathers its own on enabling
    uint64_t m_starsAt = 0;      // the world's star changes when `m_stars` was gathered
};

class StarManager : public engine::ComponentOf<StarManager> {
public:
    std::shared_ptr<engine::GameObject> star;  // the template, holding a `Star`
    engine::Ref<engine::GameObject> pivot_x;   // whose yaw the dome follows
    float last_rotation_y = 0.0f;
    float ratio = 0.2f;
    int count = 150;
    int layer = 12;

    void Start() override;
    void Update() override;
};

class BoxStarField : public engine::ComponentOf<BoxStarField> {
public:
    std::shared_ptr<engine::GameObject> star_prefab;       // the template, holding a `Star`
    engine::Bounds bc{glm::vec3(0.0f), glm::vec3(10.0f)};  // the box, in the field's space
    int star_count = 300;

    void Start() override;
};

// A template star on `layer`: a small quad, white, its alpha twinkling.
std::unique_ptr<engine::GameObject> MakeStarTemplate(float size, int layer);

}  // namespace twin
