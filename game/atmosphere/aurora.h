// `Aurora`: a ribbon of light in three rows of vertices (transparent at the bottom and top,
// coloured from `gradient` in the middle) that writhes with gradient noise over game time. The
// mesh is the component's own, on the mesh filter of its object; `CreateMesh` builds it and
// `UpdateMesh` moves its vertices every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/gradient.h"
#include "engine/core/object.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace twin {

class Aurora : public engine::ComponentOf<Aurora> {
public:
    int segments = 10;
    glm::vec3 size{1.0f};
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<glm::vec3> vertices;
    std::vector<engine::Color32> colors;
    std::vector<int> triangles;
    float ratio = 0.5f;
    float visibility = 0.5f;
    engine::Gradient gradient;
    float noiseH_scale = 0.2f;
    float noiseH_speed = 0.5f;
    float noiseH_strength = 0.1f;
    float noiseV_scale = 0.2f;
    float noiseV_speed = 0.5f;
    float noiseV_strength = 0.1f;
    float whirl = 1.0f;
    engine::Ref<engine::MeshFilter> my_meshFilter;
    float gradient_scale = 1.0f;
    float top_noise_strenght = 1.0f;
    float top_noise_scale = 1.0f;
    float top_noise_offset = 1.0f;
    std::vector<glm::vec3> my_vertices;

    // Builds vertices (at game time 0), colours and triangles into a dynamic mesh on the
    // object's mesh filter (adding one when missing).
    void CreateMesh();
    // Moves every vertex of the mesh to game time t.
    void UpdateMesh(float t);

    void Awake() override;
    void Update() override;

private:
    void Positions(float t, std::vector<glm::vec3>& out) const;
};

}  // namespace twin
