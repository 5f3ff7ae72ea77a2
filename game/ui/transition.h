// `Transition`: the single full-screen cover. It fades in before a scene change (cover) and
// out once the new scene is ready (uncover), on real time. The first instance created wins
// and is kept across scene loads; a later one destroys its own object.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace twin {

class Transition : public engine::ComponentOf<Transition> {
public:
    engine::Ref<engine::Image> cover;  // full screen; only its alpha is animated
    float durationClose = 0.5f;        // seconds to cover
    float durationOpen = 1.0f;         // seconds to uncover
    engine::Color transitionColor{0.13f, 0.18f, 0.29f, 1.0f};

    // The kept instance, or null.
    static Transition* Instance();

    // Fades the cover in; `onFinish` runs once when fully covered. `nondefaultColor` replaces
    // transitionColor for this cover only.
    engine::RoutineHandle Cover(std::function<void()> onFinish = {},
                                std::optional<engine::Color> nondefaultColor = std::nullopt);
    // Fades the cover out from full opacity; `onFinish` runs once when uncovered.
    engine::RoutineHandle UnCover(std::function<void()> onFinish = {});

    // How a screen leaves: closes the input gate, covers, and loads the scene once covered.
    // Without a transition the scene loads at the end of the frame.
    static void GoToScene(const std::string& scene);
    static void GoToScene(int sceneIndex);

    void Awake() override;

private:
    engine::Routine Cover_C(std::function<void()> onFinish, engine::Color c);
    engine::Routine UnCover_C(std::function<void()> onFinish);
    void SetCoverAlpha(const engine::Color& rgb, float a);
    static void GoTo(std::function<void()> load);
};

}  // namespace twin
