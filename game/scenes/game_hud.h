// `GameHud`: builds the play controls of the "Game" scene with their authored values: the hint
// button with its arc of dots and the hint marker, the timer bar, the time-up panel, the pause
// button, the bottom corners, the found-difference burst and the difference materials. What a
// designer tunes comes from the scene's `SceneTuning`. Built objects belong to the world's scene;
// templates go to the scene's `TemplateStore`.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Camera;
class Button;
class CanvasGroup;
class Material;
class World;
}  // namespace engine

namespace twin {

class HintCounter;
class Island;
class OpenCloseMenuSlideAlpha;
class SaveNotice;
class SceneTuning;
class TimeCounter;
class UIGraphicsFader;

// Keeps the scene's templates (hint marker, dots, burst) alive as long as the scene.
class TemplateStore : public engine::ComponentOf<TemplateStore> {
public:
    std::vector<std::shared_ptr<engine::GameObject>> templates;

    // Takes a template and returns it, still usable by the caller.
    engine::GameObject* Keep(std::unique_ptr<engine::GameObject> t);
};

struct TimeUpParts {
    OpenCloseMenuSlideAlpha* panel = nullptr;
    engine::Button* retry = nullptr;
    engine::Button* leave = nullptr;
};

struct DifferenceMaterials {
    std::shared_ptr<engine::Material> seen;   // diff_material
    std::shared_ptr<engine::Material> other;  // diff_material2
    std::shared_ptr<engine::Material> plain;  // wo_material
};

class GameHud {
public:
    // The hint button at the bottom right of `canvas`, with its dots (one per possible hint) and
    // its marker template; `island` is set by the caller.
    static HintCounter* HintButton(engine::GameObject* canvas, TemplateStore& store,
                                   SceneTuning& tuning);
    // The marker a hint puts on a difference: an orbiting gem and a rising spark with a trail.
    static std::unique_ptr<engine::GameObject> HintMarkerTemplate(SceneTuning& tuning);
    // The countdown at the top right of `canvas`, hidden until a timed level starts.
    static TimeCounter* Timer(engine::GameObject* canvas, SceneTuning& tuning);
    // The closed time-up panel on its own canvas, exempt from the input gate.
    static TimeUpParts TimeUpPanel(engine::World& world);
    // The pause button at the top left, with the fader the level loop drives.
    static UIGraphicsFader* PauseButton(engine::GameObject* canvas, SceneTuning& tuning);
    // The soft decoration of the bottom corners, faded by its group.
    // The rings around found differences and the answer to a tap that misses, under the rest of
    // the HUD.
    static void TapMarks(engine::GameObject* canvas, Island* island, engine::Camera* first,
                         engine::Camera* second);
    static engine::CanvasGroup* BottomCorners(engine::GameObject* canvas, engine::Camera* first,
                                              engine::Camera* second, SceneTuning& tuning);
    // The plate that says progress cannot be saved right now; hidden until then.
    static SaveNotice* SaveNoticePlate(engine::GameObject* canvas, SceneTuning& tuning);
    // The sparkle burst copied onto every found difference.
    static std::unique_ptr<engine::GameObject> FoundBurstTemplate(SceneTuning& tuning);
    static DifferenceMaterials Materials();
};

}  // namespace twin
