// `Cloud`: a loose cloud strip that ripples by itself: two rows of `segments` + 1 points, the
// first row waving in z. It owns its mesh, which it puts on its object's mesh filter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {
class Mesh;
}

namespace twin {

class Cloud : public engine::ComponentOf<Cloud> {
public:
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<glm::vec3> vertices;
    std::vector<engine::Color32> colors;
    std::vector<uint32_t> triangles;
    int segments = 4;
    float w = 10;
    float h = 4;
    engine::Color32 colorA{255, 255, 255, 255};
    engine::Color32 colorB{255, 255, 255, 255};
    float amp = 1;
    float freq = 1;
    float speed = 1;
    float offset = 0;

    void Start() override;
    void Update() override;
};

}  // namespace twin
