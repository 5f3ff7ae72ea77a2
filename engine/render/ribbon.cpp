/*
 * Turns a polyline of points into a strip of quads that faces the list's camera, appended to that
 * camera's draw list. The bounds are computed first and cull the strip before any vertex is
 * written. Each point then yields two vertices, and neighbouring pairs are joined by two
 * triangles.
 */
#include "engine/render/ribbon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace engine {

// Pads every axis by half the widest point, because the strip's sideways direction depends on the
// camera. No points gives a default `Bounds`.
Bounds RibbonBounds(const std::vector<RibbonPoint>& points) {
    if (points.empty()) return {};
    glm::vec3 lo = points[0].position, hi = points[0].position;
    float widest = 0.0f;
    for (const RibbonPoint& p : points) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        widest = std::max(widest, std::abs(p.width));
    }
    Bounds b;
    b.SetMinMax(lo - glm::vec3(widest * 0.5f), hi + glm::vec3(widest * 0.5f));
    return b;
}

void AppendRibbon(DrawList& list, const std::vector<RibbonPoint>& points, bool loop,
                  Material& material, const Drawable& source, int sortingOrder) {
    const size_t n = points.size();
    if (n < 2) return;
    Bounds bounds = RibbonBounds(points);
    if (!list.Visible(bounds)) return;

    const bool ortho = list.camera().orthographic;
    // A loop repeats its first point as a closing pair, so u reaches 1 there instead of running
    // backwards: 4 points give 5 pairs.
    const size_t count = loop ? n + 1 : n;
    std::vector<float> along(count, 0.0f);
    for (size_t i = 1; i < count; ++i) {
        along[i] = along[i - 1] + glm::length(points[i % n].position - points[i - 1].position);
    }
    // Coincident points have zero length; dividing by 1 keeps u at 0.
    const float total = along.back() > 0.0f ? along.back() : 1.0f;

    // Read before any push, since the indices below count from here.
    uint32_t base = list.BaseVertex();
    uint32_t firstIndex = list.IndexCount();
    glm::vec3 lastSide = list.cameraRight();
    for (size_t i = 0; i < count; ++i) {
        const RibbonPoint& p = points[i % n];
        size_t prev = i == 0 ? (loop ? n - 1 : 0) : i - 1;
        // In a 4-point loop, i = 0 and i = 4 both use neighbours 3 and 1, so the seam's sides
        // match. Open ends use their single neighbour.
        size_t next = i + 1 < count ? i + 1 : (loop ? 1 : i);
        glm::vec3 tangent = points[next % n].position - points[prev % n].position;
        glm::vec3 toCamera = ortho ? -list.cameraForward() : list.cameraPosition() - p.position;
        glm::vec3 side = glm::cross(tangent, toCamera);
        float len = glm::length(side);
        // Seen end-on the strip has no width to show; keep the last good side.
        side = len > 1e-8f ? side / len : lastSide;
        lastSide = side;
        glm::vec3 normal =
            glm::length(toCamera) > 0.0f ? glm::normalize(toCamera) : -list.cameraForward();
        float u = along[i] / total;
        for (int edge = 0; edge < 2; ++edge) {
            GpuVertex v;
            v.position = p.position + side * (p.width * (edge == 0 ? -0.5f : 0.5f));
            v.normal = normal;
            PackColor(p.color, v.color);
            v.uv = {u, static_cast<float>(edge)};
            list.vertices().push_back(v);
        }
    }
    for (uint32_t i = 0; i + 1 < count; ++i) {
        uint32_t a = base + i * 2;
        // With base 0, i = 1 gives triangles 2, 3, 5 and 5, 4, 2.
        list.indices().insert(list.indices().end(), {a, a + 1, a + 3, a + 3, a + 2, a});
    }
    list.AddGeometry(material, nullptr, firstIndex, bounds.center, source, sortingOrder);
}

}  // namespace engine
