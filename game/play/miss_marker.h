// `MissMarker`: the small answer to a tap that finds nothing: a cross at the tap point that
// fades in under half a second. No penalty; it only tells the player the tap was read. On the
// play HUD's canvas; a tap counts inside a split view while the input gate is open.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class GameObject;
struct Sprite;
}  // namespace engine

namespace twin {

class WorldObject;

class MissMarker : public engine::ComponentOf<MissMarker> {
public:
    engine::Ref<engine::Camera> views[2];
    std::shared_ptr<engine::Sprite> sprite;
    float size = 46;         // canvas units
    float duration = 0.45f;  // seconds of real time
    float maxTravel = 14;    // screen pixels; a finger that moved further was turning the island

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Crosses on screen now.
    int Shown() const { return m_shown; }

private:
    void HandleDiffTapped(WorldObject* wo);
    void Spawn(glm::vec2 screenPoint);
    engine::Routine Fade(engine::Ref<engine::GameObject> mark);

    engine::ScopedConnection m_tapped;
    bool m_hitThisFrame = false;
    int m_shown = 0;
};

}  // namespace twin
