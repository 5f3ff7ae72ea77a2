// `FoundMarks`: a ring around every found difference in both split views, so that what was found
// stays marked by shape and not by colour alone. Lives on the play HUD's canvas; each frame it
// follows the island through the two view cameras and drops the rings of differences that are gone.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
struct Sprite;
}  // namespace engine

namespace twin {

class Island;
class WorldObject;

class FoundMarks : public engine::ComponentOf<FoundMarks> {
public:
    engine::Ref<Island> island;
    engine::Ref<engine::Camera> views[2];  // the split views; a ring shows while its view renders
    std::shared_ptr<engine::Sprite> ring;
    engine::Color color{1.0f, 0.86f, 0.45f, 1.0f};
    float minDiameter = 64;  // screen pixels: small finds still get a ring a finger can see

    void LateUpdate() override;
    // Rings in use, two per marked difference.
    int RingCount() const;

private:
    struct Mark {
        engine::Ref<WorldObject> target;
        engine::Ref<engine::GameObject> rings[2];
    };
    void Place(Mark& mark) const;

    std::vector<Mark> m_marks;
};

}  // namespace twin
