// `HintCounter`: the hint button of the play screen. A press spends one persisted hint and puts a
// `HintEffect` on a remaining difference picked with the unseeded random source; one hint runs
// at a time, until its difference is found. The arc of dots around the icon shows the hints
// held. Sits on an object outside the button, so that its availability check keeps running while
// the button is hidden; the button, icon and dots are scene objects it drives.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/play/hint_effect.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace twin {

class CameraControl;
class Island;
class WorldObject;

class HintCounter : public engine::ComponentOf<HintCounter> {
public:
    engine::Ref<HintEffect> hint_effect_prefab;  // a template
    engine::Ref<Island> island;
    // Turns the hinted difference toward the views; may be none.
    engine::Ref<CameraControl> camera_control;
    engine::Ref<engine::Image> icon;  // its parent is the whole button; the dots are its children
    std::shared_ptr<engine::Sprite> icon_hint;
    std::shared_ptr<engine::Sprite> icon_ad;
    std::vector<engine::Ref<engine::Image>> points_image;
    float off_alpha = 0.2f;
    engine::Ref<engine::GameObject> dot_prefab;  // a template
    engine::Ref<engine::Text> ad_text;           // optional
    engine::Color color_normal = engine::Color::kWhite;
    engine::Color color_activated = engine::Color::kWhite;
    bool allow_input = true;
    float angle_range = 148;
    float h = 1;
    float v = 1;
    engine::Ref<WorldObject> current_diff;
    float dot_effect_duration = 0.25f;
    float dot_effect_scale = 2;
    float fade_in_icon_duration = 0.3f;
    float fade_in_dot_duration = 0.1f;

    // The button's press.
    void OnClick();
    // Ends the running hint when `wo` is its target.
    void FindDiff(WorldObject* wo);
    engine::Routine ShowC();
    engine::Routine HideC();
    void Show();
    void Hide();
    void UpdateCounter();
    // Authoring: one dot per possible hint under the icon, then PlacePoints.
    void CreatePoints();
    void PlacePoints();
    void RefillWithAd();

    // The whole button (the icon's parent), shown or hidden as a unit.
    engine::GameObject* Button() const;
    HintEffect* CurrentHintEffect() const { return current_hint_effect.Get(); }

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DotEffectC(engine::Ref<engine::Image> targetDot);
    engine::Routine CheckAdavailability();
    engine::Routine RefillWithAdCoroutine();
    void ShowButton(bool show);

    engine::Ref<HintEffect> current_hint_effect;
    float angle_start = -60;
    engine::RoutineHandle check_coroutine;
};

}  // namespace twin
