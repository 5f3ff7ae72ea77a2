// `ThunderManager`: lightning strikes. A strike turns the flash light, drops a bolt far behind
// the island as the camera sees it, and runs the flash curve over the bolt's width, the sky's
// `thunder_ratio` and the light, with a thunder sound. The bolt is a copy of `thunder_prefab`
// under the manager, destroyed when the strike ends; the template and the light are the scene's.
#pragma once

#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class Light;
class Transform;
}  // namespace engine

namespace twin {

class ThunderManager : public engine::ComponentOf<ThunderManager> {
public:
    engine::AnimationCurve thunder_curve;  // flash strength over the strike, over [0, 1]
    float thunder_duration = 0.1f;         // seconds
    float thunder_intensity = 4;
    engine::RoutineHandle thunder_corutine;          // the running strike, or none
    engine::Ref<engine::GameObject> thunder_prefab;  // a template with `Thunder`
    engine::Ref<engine::Light> thunder_light;
    engine::Ref<engine::GameObject>
        pivot_y;  // the camera's yaw pivot; unset: the main camera's root
    float thunder_palette_strenght = 0.23f;
    float thunder_width = 0.5f;
    std::string thunder_audio;  // entry id played with each strike; empty: silent
    int requests = 0;           // calls of DoThunder so far (what the weather asked for)
    // An orthographic view to keep the bolt in: far behind the island it would fall below such
    // a view, so it is slid up and sideways (across the view, depth unchanged) into its upper
    // part. Unset or in perspective: the bolt stays where it struck.
    engine::Ref<engine::Camera> view_camera;

    // Wet and windy enough for lightning: both values above 0.6.
    static bool Stormy(float humidity, float windiness);

    // Starts a strike unless one is running or the weather is not stormy.
    void DoThunder();
    bool Striking() const { return thunder_corutine.Running(); }

private:
    engine::Routine Strike();
    engine::Transform* Pivot() const;
    void KeepInView(engine::Transform& bolt) const;
};

}  // namespace twin
