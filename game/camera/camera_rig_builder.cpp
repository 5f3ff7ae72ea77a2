#include "game/camera/camera_rig_builder.h"

#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_side_position.h"
#include "game/camera/split_line.h"
#include "game/data/island_layers.h"

namespace twin {
namespace {

const engine::Color kSky{0.56f, 0.76f, 0.91f, 1.0f};

engine::Camera* AddView(engine::GameObject& object, const glm::vec4& rect, int hiddenLayer,
                        float depth, float size) {
    object.SetTag("MainCamera");
    engine::Camera* camera = object.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = size;
    camera->nearClipPlane = 0.3f;
    // The pivot stands 60 units back; the far plane leaves room for the tallest islands.
    camera->farClipPlane = 250.0f;
    camera->rect = rect;
    camera->depth = depth;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kSky;
    camera->SetLayerVisible(hiddenLayer, false);
    return camera;
}

// A full-height strip centred on the screen's middle, `width` canvas units wide.
engine::Image* AddCentreStrip(engine::GameObject& canvas, const char* name, float width,
                              const engine::Color& color) {
    engine::GameObject* o = canvas.CreateChild(name);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = glm::vec2(0.5f, 0.0f);
    rect->anchorMax = glm::vec2(0.5f, 1.0f);
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = glm::vec2(0.0f);
    rect->sizeDelta = glm::vec2(width, 0.0f);
    engine::Image* image = o->AddComponent<engine::Image>();
    image->color = color;
    // Drags that start on the seam must still turn the island.
    image->raycastTarget = false;
    return image;
}

}  // namespace

CameraRigParts CameraRigBuilder::Build(engine::World& world, engine::GameObject* parent) {
    CameraRigParts parts;
    engine::GameObject* root = world.CreateGameObject("CameraRig", parent);
    // Inactive while it is put together, so that the rig wakes with its authored values.
    root->SetActive(false);
    parts.root = root;

    engine::GameObject* pivotX = root->CreateChild("pivotX");
    engine::GameObject* sub01 = root->CreateChild("sub_pivot_y_01");
    engine::GameObject* pivotX2 = sub01->CreateChild("pivotX2");
    engine::GameObject* sub02 = root->CreateChild("sub_pivot_y_02");
    engine::GameObject* pivotX3 = sub02->CreateChild("pivotX3");

    CameraControl* control = root->AddComponent<CameraControl>();
    parts.control = control;

    parts.cam_01 = AddView(*pivotX2->CreateChild("cam_01"), {0.0f, 0.0f, 0.5f, 1.0f},
                           IslandLayers::kDiffViewA, 0.0f, control->Zoom_Max);
    parts.cam_02 = AddView(*pivotX3->CreateChild("cam_02"), {0.5f, 0.0f, 0.5f, 1.0f},
                           IslandLayers::kDiffViewB, 1.0f, control->Zoom_Max);
    // After the merge every difference has been revealed in both views; the centre camera
    // shows the left view's layers so nothing is drawn twice.
    engine::GameObject* centre = pivotX->CreateChild("cam_center");
    parts.cam_center = AddView(*centre, {0.0f, 0.0f, 1.0f, 1.0f}, IslandLayers::kDiffViewA, 2.0f,
                               control->Zoom_Max);
    parts.cam_center->SetEnabled(false);
    parts.side = centre->AddComponent<CameraSidePosition>();
    // The level loop moves it to the side and back; it starts centred.
    parts.side->horizontalOffset = 0.0f;

    control->pivotX = pivotX;
    control->pivotX2 = pivotX2;
    control->pivotX3 = pivotX3;
    control->sub_pivot_y_01 = sub01;
    control->sub_pivot_y_02 = sub02;
    control->cam_01 = parts.cam_01;
    control->cam_02 = parts.cam_02;
    control->cam_center = parts.cam_center;
    control->cam_center_position = parts.side;

    // A firm spin-up at the end of a level: about 600 degrees per second against the damping,
    // roughly one turn over the boost and its run-out.
    control->rotY_boost_speed = 1800.0f;
    control->rotZ_speed = 5.0f;
    control->rotZ_Lerp_rate = 4.0f;
    control->rotZ_min = 12.0f;
    control->rotZ_max = 50.0f;
    // The island is seen from well above: the props on its top stand apart instead of hiding
    // one another, and the disc fills more of a view's height.
    control->rotZ_defaultAngle = 30.0f;
    control->splitCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    control->split_duration = 2.0f;
    control->island_merge_audio = "island_merge";
    control->island_rotate_loop = "island_rotate_loop";
    // The spin is heard as soon as it starts and saturates well before the top speed.
    control->island_rotate_intensity = engine::AnimationCurve(std::vector<engine::Keyframe>{
        {0.0f, 0.0f, 0.0f, 3.0f}, {0.35f, 0.75f, 0.9f, 0.9f}, {1.0f, 1.0f, 0.1f, 0.0f}});
    control->gyroOffsetZ_min = -8.0f;
    control->gyroOffsetZ_max = 12.0f;
    control->gyroOffsetY_range = 15.0f;
    control->gyroSensitivity = 1.0f;
    control->zoom_ratio_offset_y = 1.5f;
    control->offset_y = 3.0f;
    control->offset_y_to = 3.0f;
    control->change_angle_duration = 1.0f;
    control->change_angle_curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    control->up_animation = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    control->up_duration = 1.2f;
    control->up_top = 40.0f;
    // The starting view frames the island with a small margin; the closest shows a prop or two
    // large. The floor only keeps the smallest islets from filling the view edge to edge.
    control->Zoom_Min = 2.5f;
    control->ZoomMaxMult = 1.08f;
    control->Zoom_Max = 3.5f;
    // A pinch across a phone's width spans about the whole range.
    control->orthoZoomSpeedMobile = 0.01f;
    for (engine::Camera* c : {parts.cam_01, parts.cam_02, parts.cam_center}) {
        c->orthographicSize = control->Zoom_Max;
    }
    // The first frames start from the resting pitch instead of swinging up from level.
    const glm::quat pitch = engine::AngleAxis(control->rotZ_defaultAngle, glm::vec3(1, 0, 0));
    for (engine::GameObject* p : {pivotX, pivotX2, pivotX3})
        p->transform().SetLocalRotation(pitch);

    root->SetActive(true);

    engine::GameObject* overlay = world.CreateGameObject("SplitOverlay", parent);
    parts.overlay = overlay;
    auto* canvas = overlay->AddComponent<engine::Canvas>();
    canvas->sortingOrder = -10;  // under the play HUD
    auto* scaler = overlay->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = glm::vec2(1280.0f, 720.0f);
    scaler->matchWidthOrHeight = 0.5f;
    parts.splitLine = AddCentreStrip(*overlay, "split_line", 3.0f, engine::Color(1, 1, 1, 0.6f));
    auto* line = parts.splitLine->gameObject().AddComponent<SplitLine>();
    line->control = control;
    line->alpha = 0.6f;
    line->thickness = 3.0f;
    // The flash over the seam while the views slide together; the level loop drives its alpha.
    parts.screenSplit =
        AddCentreStrip(*overlay, "screenSplit", 28.0f, engine::Color(1, 1, 1, 0.0f));
    auto* flash = parts.screenSplit->gameObject().AddComponent<SplitLine>();
    flash->control = control;
    flash->thickness = 28.0f;
    flash->fades = false;
    parts.screenSplit->gameObject().SetActive(false);
    return parts;
}

}  // namespace twin
