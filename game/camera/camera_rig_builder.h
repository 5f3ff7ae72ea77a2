// `CameraRigBuilder`: makes the "Game" scene's camera rig in code with its authored values: the
// yaw pivot with `CameraControl`, the pitch pivots, the two half-screen views, the centre camera
// and the overlay canvas with the line between the views. The built objects belong to the scene.
#pragma once

namespace engine {
class Camera;
class GameObject;
class Image;
class World;
}  // namespace engine

namespace twin {

class CameraControl;
class CameraSidePosition;

struct CameraRigParts {
    engine::GameObject* root = nullptr;  // "CameraRig": the yaw pivot, at the island's centre
    CameraControl* control = nullptr;
    engine::Camera* cam_01 = nullptr;      // left half; hides layer 9
    engine::Camera* cam_02 = nullptr;      // right half; hides layer 10
    engine::Camera* cam_center = nullptr;  // whole screen, off until the views have merged
    CameraSidePosition* side = nullptr;
    engine::GameObject* overlay = nullptr;  // "SplitOverlay": a canvas under the play HUD
    engine::Image* splitLine = nullptr;     // the line between the views
    engine::Image* screenSplit = nullptr;   // the merge overlay, inactive until a level ends
};

class CameraRigBuilder {
public:
    // The rig under `parent` (at its origin) and the overlay canvas beside it.
    static CameraRigParts Build(engine::World& world, engine::GameObject* parent = nullptr);
};

}  // namespace twin
