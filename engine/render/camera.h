// `Camera`: a view of the world drawn into a rectangle of the screen or into a render texture.
// Left-handed, Y up: the camera looks along its transform's +Z. Screen points are pixels with
// the origin at the bottom left unless a call takes `ScreenOrigin::TopLeft` (SDL's pointer
// coordinates); viewport points run 0..1 across the camera's rectangle, z is the distance in
// front of the camera in world units. The renderer owns every GL object a camera needs.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/ray.h"
#include "engine/render/render_registry.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags {
    SolidColor,  // colour and depth
    Depth,       // depth only: draws over what earlier cameras left
    Nothing,
};

enum class ScreenOrigin { BottomLeft, TopLeft };

class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Normalised viewport (x, y, width, height) with y from the bottom; clamped to 0..1.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t cullingMask = 0xffffffffu;  // bit n: draws objects on layer n
    float depth = 0.0f;                  // lower draws first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Draws into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;

    // Around each render of this camera: before its objects are gathered, before drawing,
    // after drawing.
    Event<Camera&> onPreCull;
    Event<Camera&> onPreRender;
    Event<Camera&> onPostRender;

    bool Sees(int layer) const {
        return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
    }
    void SetLayerVisible(int layer, bool visible);

    // Width over height of the pixel rectangle, unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { m_aspect = 0.0f; }

    // The drawn rectangle (x, y, width, height) in pixels of the target, y from the bottom;
    // at least one pixel each way.
    glm::ivec4 pixelRect() const;
    int pixelWidth() const { return pixelRect().z; }
    int pixelHeight() const { return pixelRect().w; }
    // Size of what the camera draws into: its render texture, or the screen.
    glm::ivec2 TargetSize() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;  // GL clip space, depth -1..1
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world,
                                 ScreenOrigin origin = ScreenOrigin::BottomLeft) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen,
                                 ScreenOrigin origin = ScreenOrigin::BottomLeft) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen,
                                    ScreenOrigin origin = ScreenOrigin::BottomLeft) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport,
                                    ScreenOrigin origin = ScreenOrigin::BottomLeft) const;
    // From the near plane through the pixel: along the view for orthographic cameras, from the
    // eye for perspective ones.
    Ray ScreenPointToRay(const glm::vec2& screen,
                         ScreenOrigin origin = ScreenOrigin::BottomLeft) const;
    // Whether the rectangle holds the screen point.
    bool ContainsScreenPoint(const glm::vec2& screen,
                             ScreenOrigin origin = ScreenOrigin::BottomLeft) const;

    // The enabled camera tagged "MainCamera" with the lowest depth in the current world.
    static Camera* main();
    // Enabled cameras of the current world, lowest depth first.
    static std::vector<Camera*> allCameras();

    // The drawable size in pixels (`Screen`, which the input layer and the renderer keep
    // current; headless: the app's size).
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(int width, int height);

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    friend struct CameraSlot;
    float m_aspect = 0.0f;  // 0: from the pixel rectangle
    RegistrySlot m_slot;
};

}  // namespace engine
