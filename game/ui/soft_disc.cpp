#include "game/ui/soft_disc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace twin {

namespace {

// A rounded rectangle: the points within `mid` of the rectangle `half` spans around `centre`
// (a disc when `half` is zero), its rim fading from `inner` to `outer` out.
struct Shape {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
    float inner = 0.0f, outer = 0.0f;

    bool Empty() const { return !(half.x + outer > 0.0f && half.y + outer > 0.0f); }
    bool Contains(glm::vec2 p) const {
        const glm::vec2 out = glm::max(glm::abs(p - centre) - half, glm::vec2(0.0f));
        return glm::length(out) <= 0.5f * (inner + outer);
    }
};

// `mid` is where the middle of the rim runs, from the rounding's centres.
Shape ShapeIn(glm::vec2 centre, glm::vec2 half, float mid, float feather) {
    const float f = 0.5f * std::max(0.0f, feather);
    return {centre, half, std::max(0.0f, mid - f), mid + f};
}

Shape DiscIn(const engine::UiRect& rect, float radius, float feather) {
    const float mid = std::max(0.0f, radius) * 0.5f * std::min(rect.width, rect.height);
    return ShapeIn(rect.center(), glm::vec2(0.0f), mid, feather);
}

Shape PlateIn(const engine::UiRect& rect, float inset, float corner, float feather) {
    const glm::vec2 mid = glm::max(glm::vec2(0.0f), 0.5f * glm::vec2(rect.width, rect.height) -
                                                        glm::vec2(std::max(0.0f, inset)));
    const float r = std::clamp(corner, 0.0f, std::min(mid.x, mid.y));
    return ShapeIn(rect.center(), mid - glm::vec2(r), r, feather);
}

// Where an outline's point stands at distance d out: from, plus d along dir.
struct Spoke {
    glm::vec2 from{0.0f};
    glm::vec2 dir{0.0f};
};

// A fan from the centre filling the outline at `inner` along the spokes (an even number of
// them, in order around it), when that has an area; then the rim from there to `outer`, fading
// to clear.
void SoftFan(engine::UiMesh& mesh, const Shape& s, const std::vector<Spoke>& spokes,
             const engine::Color& color) {
    mesh.texture.reset();
    engine::Color clear = color;
    clear.a = 0.0f;
    auto vertex = [&](glm::vec2 p, const engine::Color& colour) {
        mesh.vertices.push_back({p, glm::vec2(0.5f), colour});
    };
    const size_t n = spokes.size();
    auto at = [&](size_t i, float d) {
        const Spoke& spoke = spokes[i % n];
        return spoke.from + d * spoke.dir;
    };
    const bool fill = s.inner > 0.0f || (s.half.x > 0.0f && s.half.y > 0.0f);
    // A quad (centre, i, i + 1, i + 2) is the fan's triangles at i and i + 1.
    for (size_t i = 0; fill && i + 1 < n; i += 2) {
        vertex(s.centre, color);
        for (size_t k = 0; k < 3; ++k)
            vertex(at(i + k, s.inner), color);
    }
    for (size_t i = 0; i < n; ++i) {
        vertex(at(i, s.inner), color);
        vertex(at(i + 1, s.inner), color);
        vertex(at(i + 1, s.outer), clear);
        vertex(at(i, s.outer), clear);
    }
}

}  // namespace

void SoftDisc::Populate(engine::UiMesh& mesh, const engine::UiRect& rect, float) {
    const Shape s = DiscIn(rect, radius, feather);
    if (s.Empty()) return;
    // Even, so the fan's triangles pair up into quads.
    const int n = std::max(8, segments + (segments & 1));
    std::vector<Spoke> spokes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        spokes[i] = {s.centre, glm::vec2(std::cos(a), std::sin(a))};
    }
    SoftFan(mesh, s, spokes, color);
}

bool SoftDisc::IsRaycastLocationValid(glm::vec2 localPoint) const {
    const engine::RectTransform* rt = rectTransform();
    return rt && DiscIn(rt->rect(), radius, feather).Contains(localPoint);
}

void SoftPlate::Populate(engine::UiMesh& mesh, const engine::UiRect& rect, float) {
    const Shape s = PlateIn(rect, inset, corner, feather);
    if (s.Empty()) return;
    // Each corner's quarter circle, both ends included: the straight sides join them. An even
    // count per corner keeps the whole even.
    const int k = std::max(2, cornerSegments + (cornerSegments & 1));
    const glm::vec2 corners[4] = {
        {s.half.x, s.half.y}, {-s.half.x, s.half.y}, {-s.half.x, -s.half.y}, {s.half.x, -s.half.y}};
    std::vector<Spoke> spokes;
    spokes.reserve(static_cast<size_t>(4 * (k + 1)));
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= k; ++i) {
            const float a = 1.5707963f *
                            (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(k));
            spokes.push_back({s.centre + corners[c], glm::vec2(std::cos(a), std::sin(a))});
        }
    }
    SoftFan(mesh, s, spokes, color);
}

bool SoftPlate::IsRaycastLocationValid(glm::vec2 localPoint) const {
    const engine::RectTransform* rt = rectTransform();
    return rt && PlateIn(rt->rect(), inset, corner, feather).Contains(localPoint);
}

}  // namespace twin
