/*
 * Converts points between world, viewport and screen space and builds the matrices for drawing.
 * Both directions rest on pixelRect and aspect, which are worked out from the public fields and
 * the target size at each call, so a changed field takes effect at once. Enabling a camera enters
 * it in RenderRegistry, and disabling or destroying it takes it out; allCameras filters and sorts
 * that registry, and main searches the result.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/render_texture.h"

namespace engine {

struct CameraSlot {
    static RegistrySlot& Of(Camera* c) { return c->m_slot; }
};

void Camera::SetLayerVisible(int layer, bool visible) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // are turned away before the mask is touched.
    if (layer < 0 || layer > 31) {
        Log::Warning("Camera::SetLayerVisible: layer " + std::to_string(layer) + " is not 0..31");
        return;
    }
    if (visible) {
        cullingMask |= 1u << layer;
    } else {
        cullingMask &= ~(1u << layer);
    }
}

float Camera::aspect() const {
    if (m_aspect > 0.0f) return m_aspect;
    // pixelRect is at least one pixel high, so the division below cannot be by zero.
    glm::ivec4 r = pixelRect();
    return static_cast<float>(r.z) / static_cast<float>(r.w);
}

void Camera::SetAspect(float aspect) {
    // The negated comparison also catches NaN. Zero is refused because a stored 0 means that the
    // ratio follows the pixel rectangle.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        Log::Warning("Camera::SetAspect: " + std::to_string(aspect) + " is not a ratio; ignored");
        return;
    }
    m_aspect = aspect;
}

glm::ivec2 Camera::TargetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    return ScreenSize();
}

glm::ivec4 Camera::pixelRect() const {
    glm::vec2 size = glm::vec2(TargetSize());
    glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), glm::vec2(0.0f), glm::vec2(1.0f));
    // Clamping against lo turns a negative width or height into an empty span, which the return
    // line raises to one pixel.
    glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), lo, glm::vec2(1.0f));
    // Edges are rounded, not sizes, so adjoining cameras leave no gap or overlap. On a target 101
    // wide, halves meeting at 0.5 both round 50.5 to 51 and get widths 51 and 50.
    glm::ivec2 p0 = glm::ivec2(glm::round(lo * size));
    glm::ivec2 p1 = glm::ivec2(glm::round(hi * size));
    return {p0.x, p0.y, std::max(1, p1.x - p0.x), std::max(1, p1.y - p0.y)};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Scale never reaches the view: only where the camera is and where it looks.
    glm::mat4 pose = glm::mat4_cast(transform().rotation());
    pose[3] = glm::vec4(transform().position(), 1.0f);
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    float a = aspect();
    float n = nearClipPlane;
    // Equal planes would divide by zero in the projection, so far is kept beyond near: near 0.3
    // with far 0.1 gives far 0.31.
    float f = farClipPlane > n ? farClipPlane : n + 0.01f;
    if (orthographic) {
        float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
    }
    // The limits keep the tangent of the half angle finite and above zero. ViewportToWorldPoint
    // uses the same ones, or the two directions would disagree.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), a, std::max(n, 1e-4f), f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // Behind a perspective eye w is negative; the division then mirrors, as callers expect.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    // z is the view-space distance, not clip depth, because ViewportToWorldPoint needs that
    // distance to undo the projection.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    float a = aspect();
    glm::vec3 local;
    if (orthographic) {
        local = {ndc.x * orthographicSize * a, ndc.y * orthographicSize, viewport.z};
    } else {
        // t is the half height of the view at distance 1 and grows linearly with z. With a 90
        // degree field, aspect 2 and viewport (1, 0.5, 10), t is 1 and local becomes (20, 0, 10).
        float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
        local = {ndc.x * t * a * viewport.z, ndc.y * t * viewport.z, viewport.z};
    }
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    glm::vec3 onNear = ViewportToWorldPoint({viewport, nearClipPlane});
    Ray ray;
    if (orthographic) {
        ray.origin = onNear;
        ray.direction = transform().forward();
    } else {
        // The eye serves as origin only while the direction is measured; the origin then moves out
        // to the near plane.
        ray.origin = transform().position();
        ray.direction = glm::normalize(onNear - ray.origin);
        ray.origin = onNear;
    }
    return ray;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen, ScreenOrigin origin) const {
    glm::vec2 p = glm::vec2(screen);
    // The flip uses the height of the whole target, since pixelRect counts from the target's
    // bottom: at height 1080, y 100 from the top becomes 980. It has to come before the
    // rectangle's offset is subtracted.
    if (origin == ScreenOrigin::TopLeft) p.y = static_cast<float>(TargetSize().y) - p.y;
    glm::vec4 r = glm::vec4(pixelRect());
    return {(p.x - r.x) / r.z, (p.y - r.y) / r.w, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport, ScreenOrigin origin) const {
    glm::vec4 r = glm::vec4(pixelRect());
    glm::vec3 p{r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
    if (origin == ScreenOrigin::TopLeft) p.y = static_cast<float>(TargetSize().y) - p.y;
    return p;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, ScreenOrigin origin) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world), origin);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, ScreenOrigin origin) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen, origin));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, ScreenOrigin origin) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f}, origin)));
}

bool Camera::ContainsScreenPoint(const glm::vec2& screen, ScreenOrigin origin) const {
    glm::vec3 v = ScreenToViewportPoint({screen, 0.0f}, origin);
    // The upper edges are excluded so that a point on a shared border belongs to one camera: with
    // a split at x = 960, pixel 960 gives 1 on the left and 0 on the right.
    return v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* world = World::Current();
    for (Camera* c : RenderRegistry::Cameras()) {
        if (c->gameObject().world() == world) out.push_back(c);
    }
    // A stable sort leaves cameras of equal depth in registry order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

glm::ivec2 Camera::ScreenSize() {
    return {Screen::Width(), Screen::Height()};
}

void Camera::SetScreenSize(int width, int height) {
    Screen::SetSize(width, height);
}

void Camera::OnEnable() {
    m_slot.Join(RenderRegistry::Cameras(), this);
}

void Camera::OnDisable() {
    m_slot.Leave(RenderRegistry::Cameras(), CameraSlot::Of);
}

Camera::~Camera() {
    // Keeps the registry from holding a dangling pointer if the camera dies while enabled. After
    // OnDisable this is a second Leave on the same slot, so Leave must accept that.
    m_slot.Leave(RenderRegistry::Cameras(), CameraSlot::Of);
}

}  // namespace engine
