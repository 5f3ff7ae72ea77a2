#include "game/ui/soft_disc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace twin {

namespace {

struct Circle {
    glm::vec2 centre{0.0f};
    float inner = 0.0f;  // full colour inside
    float outer = 0.0f;  // transparent from here
};

Circle CircleIn(const engine::UiRect& rect, float radius, float feather) {
    Circle c;
    c.centre = rect.center();
    const float mid = std::max(0.0f, radius) * 0.5f * std::min(rect.width, rect.height);
    const float half = 0.5f * std::max(0.0f, feather);
    c.inner = std::max(0.0f, mid - half);
    c.outer = mid + half;
    return c;
}

}  // namespace

void SoftDisc::Populate(engine::UiMesh& mesh, const engine::UiRect& rect, float) {
    const Circle c = CircleIn(rect, radius, feather);
    if (!(c.outer > 0.0f)) return;
    mesh.texture.reset();
    // Even, so the fan's triangles pair up into quads.
    const int n = std::max(8, segments + (segments & 1));
    std::vector<glm::vec2> around(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i % n) / static_cast<float>(n);
        around[i] = glm::vec2(std::cos(a), std::sin(a));
    }
    engine::Color clear = color;
    clear.a = 0.0f;
    auto vertex = [&](glm::vec2 p, const engine::Color& colour) {
        mesh.vertices.push_back({p, glm::vec2(0.5f), colour});
    };
    if (c.inner > 0.0f) {
        // A quad (centre, i, i + 1, i + 2) is the fan's triangles at i and i + 1.
        for (int i = 0; i < n; i += 2) {
            vertex(c.centre, color);
            for (int k = 0; k < 3; ++k)
                vertex(c.centre + c.inner * around[i + k], color);
        }
    }
    for (int i = 0; i < n; ++i) {
        vertex(c.centre + c.inner * around[i], color);
        vertex(c.centre + c.inner * around[i + 1], color);
        vertex(c.centre + c.outer * around[i + 1], clear);
        vertex(c.centre + c.outer * around[i], clear);
    }
}

bool SoftDisc::IsRaycastLocationValid(glm::vec2 localPoint) const {
    const engine::RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Circle c = CircleIn(rt->rect(), radius, feather);
    return glm::length(localPoint - c.centre) <= 0.5f * (c.inner + c.outer);
}

}  // namespace twin
