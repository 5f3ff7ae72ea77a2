/*
 * Turns a list of positions into ribbon points and hands them to the shared ribbon code. Points()
 * does the conversion for both bounds() and Collect(), so the box and the drawn strip start from
 * the same world positions, widths and colours. Nothing is cached, so edits to the public fields
 * show on the next call.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/render/draw_list.h"
#include "engine/render/ribbon.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line; growing keeps the existing points and adds new ones at
    // the origin.
    positions.resize(static_cast<size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer '" + name() + "': SetPosition index " + std::to_string(index) +
                     " outside 0.." + std::to_string(positionCount() - 1));
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    colorGradient.SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
}

void LineRenderer::Points(std::vector<RibbonPoint>& out) const {
    out.clear();
    const size_t n = positions.size();
    if (n == 0) return;
    const glm::mat4* m = useWorldSpace ? nullptr : &transform().localToWorldMatrix();
    for (size_t i = 0; i < n; ++i) {
        // t follows the point's index, not the distance along the line: of 5 points the second
        // gets 0.25 however far away it is. A single point gets 0, which avoids dividing by zero.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        glm::vec3 p = m ? glm::vec3(*m * glm::vec4(positions[i], 1.0f)) : positions[i];
        // Widths are not scaled by the object's matrix, even when the points are.
        out.push_back({p, LerpUnclamped(startWidth, endWidth, t) * widthMultiplier,
                       colorGradient.Evaluate(t)});
    }
}

Bounds LineRenderer::bounds() const {
    std::vector<RibbonPoint> points;
    Points(points);
    return RibbonBounds(points);
}

void LineRenderer::Collect(DrawList& list) {
    if (positions.size() < 2) return;
    std::vector<RibbonPoint> points;
    Points(points);
    size_t slots = std::max<size_t>(1, sharedMaterials.size());
    for (size_t i = 0; i < slots; ++i) {
        AppendRibbon(list, points, loop, SlotMaterial(i, Material::DefaultLine()), *this,
                     sortingOrder);
    }
}

}  // namespace engine
