// `BannerInGame`: the room a banner would take at the bottom of the "Game" scene. No banner is
// ever shown, so it only ever releases that room: the cameras in `camerasToAdjust` get the
// whole screen back (animated where the platform has ads). It follows the level loop's island
// events and owns only its release routine.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
}

namespace twin {

class BannerInGame : public engine::ComponentOf<BannerInGame> {
public:
    engine::Ref<engine::Camera> backgropCamera;  // its background shows behind the banner room
    float bannerAnimationTime = 0.3f;            // seconds
    engine::AnimationCurve bannerAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    static engine::Event<> OnBannerHide;
    std::vector<engine::Ref<engine::Camera>> camerasToAdjust;

    // An HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name.
    static std::optional<engine::Color> ParseHtmlColor(std::string_view text);

    void CheckShowBanner();
    void HideBannerAnimated();
    void HideBanner(bool animated);
    float CurrentRoutineTime() const { return currentRoutineTime; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CloseBanner(float h);
    void SizeViewports(float pixels);

    bool showingBanner = false;
    engine::RoutineHandle currentRoutine;
    float currentRoutineTime = 0;  // how far the banner room is open, 0..1
};

}  // namespace twin
