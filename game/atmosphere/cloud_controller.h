// `CloudController`: one cloud ring, a fan of `sides` rim points around a low centre, that bobs,
// fades as the camera looks down and counter-turns with the camera's turn. Its manager writes
// `camFactor` and `rotSpeed` every frame and calls `MyUpdate`. The ring owns its mesh.
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {
class Mesh;
}

namespace twin {

class CloudController : public engine::ComponentOf<CloudController> {
public:
    static constexpr int kLayer = 12;

    engine::Color color1 = engine::Color::kWhite;  // the rim
    engine::Color color2 = engine::Color::kWhite;  // the centre below
    float opacity1 = 0.2f;
    float opacity2 = 0;
    float speed = 9;
    int sides = 32;
    float radius = 30;
    float randomY = 1;  // rim points rise by up to this much
    float camFactor = 1;
    float rotSpeed = 0;

    // Builds the ring's mesh on its object's mesh filter (rim heights drawn from the engine's
    // unseeded source), puts the object on layer 12 and runs one `MyUpdate`.
    void GenerateMesh();
    // Bobs, colours the rim by `camFactor` and turns by `rotSpeed` * `speed` / 10 degrees.
    void MyUpdate();

    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }

private:
    void Recolor();
    std::shared_ptr<engine::Mesh> m_mesh;
    float m_coloredFactor = -1;  // the `camFactor` the colours were made for
};

}  // namespace twin
