// `PinToGeneratedIsland`: keeps a scene object at a fixed offset in the frame of the island that
// was generated last and tells listeners when it is pinned, with the island's radius. Refers to
// the island's object; owns nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace twin {

struct GeneratedIsland;

class PinToGeneratedIsland : public engine::ComponentOf<PinToGeneratedIsland> {
public:
    glm::vec3 posOffset{0.0f};  // in the island's local frame
    engine::Event<> onPinned;
    float radiusScale = 1;
    engine::Event<float> onPinnedRadius;  // the level's radius × radiusScale
    engine::Ref<engine::GameObject> trackedIsland;

    // Handler of OnIslandGenerated while enabled.
    void PinToIsland(const GeneratedIsland& generated);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Follow();
};

}  // namespace twin
