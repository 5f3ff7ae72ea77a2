/*
 * Records where an object has been and turns those points into a ribbon whose width and colour
 * follow their age. LateUpdate sets the clock, drops expired points and adds new ones; bounds and
 * Collect both rebuild the strip through Points, which measures age against that stored clock.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/ribbon.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    m_now = world().time().time;
    // Points are appended in time order, so the first one young enough ends the expired run. With
    // a life of 5 at time 12, points born at 6 and 7 go and one born at 8 stays.
    const double life = std::max(0.0f, time);
    auto dead = std::find_if(m_points.begin(), m_points.end(),
                             [&](const Point& p) { return m_now - p.time < life; });
    m_points.erase(m_points.begin(), dead);
    // Expiry has already run, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    glm::vec3 head = transform().position();
    float step = std::max(0.0f, minVertexDistance);
    // With a distance of zero a point is added every frame, even while the object stands still.
    if (m_points.empty() || glm::length(head - m_points.back().position) >= step) {
        m_points.push_back({head, m_now});
    }
}

void TrailRenderer::Points(std::vector<RibbonPoint>& out) const {
    out.clear();
    // The floor keeps the division below finite when `time` is zero or negative.
    const float life = std::max(1e-4f, time);
    auto add = [&](const glm::vec3& p, double born) {
        // At age 2 of a life of 5, t is 0.4, so widths from 1 to 0 give 0.6 before the multiplier.
        float t = Clamp01(static_cast<float>((m_now - born) / life));
        out.push_back({p, LerpUnclamped(startWidth, endWidth, t) * widthMultiplier,
                       colorGradient.Evaluate(t)});
    };
    // Head first, so the strip runs from the object back along its path.
    if (emitting) add(transform().position(), m_now);
    // The newest recorded point is skipped when it coincides with the live head, which would
    // otherwise start the strip with a segment of no length.
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) {
        if (emitting && it == m_points.rbegin() &&
            glm::length(it->position - transform().position()) < 1e-5f) {
            continue;
        }
        add(it->position, it->time);
    }
}

Bounds TrailRenderer::bounds() const {
    std::vector<RibbonPoint> points;
    Points(points);
    return RibbonBounds(points);
}

void TrailRenderer::Collect(DrawList& list) {
    std::vector<RibbonPoint> points;
    Points(points);
    if (points.size() < 2) return;
    size_t slots = std::max<size_t>(1, sharedMaterials.size());
    for (size_t i = 0; i < slots; ++i) {
        AppendRibbon(list, points, false, SlotMaterial(i, Material::DefaultLine()), *this,
                     sortingOrder);
    }
}

}  // namespace engine
