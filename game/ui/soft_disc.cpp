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

// Where a convex outline's point stands at distance d along it: from, plus d along dir.
struct Spoke {
    glm::vec2 from{0.0f};
    glm::vec2 dir{0.0f};
};

// With `fill`, a fan from `centre` filling the outline at `inner` along the spokes (an even
// number of them, in order around it); then the rim from there to `outer`, fading to clear.
void SoftFan(engine::UiMesh& mesh, glm::vec2 centre, const std::vector<Spoke>& spokes, bool fill,
             float inner, float outer, const engine::Color& color) {
    mesh.texture.reset();
    engine::Color clear = color;
    clear.a = 0.0f;
    auto vertex = [&](glm::vec2 p, const engine::Color& colour) {
        mesh.vertices.push_back({p, glm::vec2(0.5f), colour});
    };
    const size_t n = spokes.size();
    auto at = [&](size_t i, float d) {
        const Spoke& s = spokes[i % n];
        return s.from + d * s.dir;
    };
    // A quad (centre, i, i + 1, i + 2) is the fan's triangles at i and i + 1.
    for (size_t i = 0; fill && i + 1 < n; i += 2) {
        vertex(centre, color);
        for (size_t k = 0; k < 3; ++k)
            vertex(at(i + k, inner), color);
    }
    for (size_t i = 0; i < n; ++i) {
        vertex(at(i, inner), color);
        vertex(at(i + 1, inner), color);
        vertex(at(i + 1, outer), clear);
        vertex(at(i, outer), clear);
    }
}

}  // namespace

void SoftDisc::Populate(engine::UiMesh& mesh, const engine::UiRect& rect, float) {
    const Circle c = CircleIn(rect, radius, feather);
    if (!(c.outer > 0.0f)) return;
    // Even, so the fan's triangles pair up into quads.
    const int n = std::max(8, segments + (segments & 1));
    std::vector<Spoke> spokes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        spokes[i] = {c.centre, glm::vec2(std::cos(a), std::sin(a))};
    }
    SoftFan(mesh, c.centre, spokes, c.inner > 0.0f, c.inner, c.outer, color);
}

bool SoftDisc::IsRaycastLocationValid(glm::vec2 localPoint) const {
    const engine::RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Circle c = CircleIn(rt->rect(), radius, feather);
    return glm::length(localPoint - c.centre) <= 0.5f * (c.inner + c.outer);
}

namespace {

struct Plate {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};  // of the rectangle the corner circles' centres span
    float inner = 0.0f, outer = 0.0f;
};

Plate PlateIn(const engine::UiRect& rect, float inset, float corner, float feather) {
    Plate p;
    p.centre = rect.center();
    const glm::vec2 mid = glm::max(glm::vec2(0.0f), 0.5f * glm::vec2(rect.width, rect.height) -
                                                        glm::vec2(std::max(0.0f, inset)));
    const float r = std::clamp(corner, 0.0f, std::min(mid.x, mid.y));
    p.half = mid - glm::vec2(r);
    const float f = 0.5f * std::max(0.0f, feather);
    p.inner = std::max(0.0f, r - f);
    p.outer = r + f;
    return p;
}

}  // namespace

void SoftPlate::Populate(engine::UiMesh& mesh, const engine::UiRect& rect, float) {
    const Plate p = PlateIn(rect, inset, corner, feather);
    if (!(p.half.x + p.outer > 0.0f && p.half.y + p.outer > 0.0f)) return;
    // Each corner's quarter circle, both ends included: the straight sides join them. An even
    // count per corner keeps the whole even.
    const int k = std::max(2, cornerSegments + (cornerSegments & 1));
    const glm::vec2 corners[4] = {
        {p.half.x, p.half.y}, {-p.half.x, p.half.y}, {-p.half.x, -p.half.y}, {p.half.x, -p.half.y}};
    std::vector<Spoke> spokes;
    spokes.reserve(static_cast<size_t>(4 * (k + 1)));
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= k; ++i) {
            const float a = 1.5707963f *
                            (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(k));
            spokes.push_back({p.centre + corners[c], glm::vec2(std::cos(a), std::sin(a))});
        }
    }
    const bool fill = p.inner > 0.0f || (p.half.x > 0.0f && p.half.y > 0.0f);
    SoftFan(mesh, p.centre, spokes, fill, p.inner, p.outer, color);
}

bool SoftPlate::IsRaycastLocationValid(glm::vec2 localPoint) const {
    const engine::RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Plate p = PlateIn(rt->rect(), inset, corner, feather);
    // Distance outside the corner circles' rectangle, against the rim's middle.
    const glm::vec2 out = glm::max(glm::abs(localPoint - p.centre) - p.half, glm::vec2(0.0f));
    return glm::length(out) <= 0.5f * (p.inner + p.outer);
}

}  // namespace twin
