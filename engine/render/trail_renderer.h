// `TrailRenderer`: a camera-facing strip left behind by its moving object (breezes, the hint
// marker). Points older than `time` seconds of game time fade off the tail; the head follows
// the object every frame. The trail's points belong to this component.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/gradient.h"
#include "engine/render/drawable.h"

namespace engine {

class TrailRenderer : public ComponentOf<TrailRenderer, Drawable> {
public:
    float time = 5.0f;        // seconds a point lives
    float startWidth = 1.0f;  // at the head
    float endWidth = 0.0f;    // at the tail
    float widthMultiplier = 1.0f;
    Gradient colorGradient;          // 0 at the head, 1 at the tail
    float minVertexDistance = 0.1f;  // a new point once the object moved this far
    bool emitting = true;

    // Forgets every point: the trail starts again from where the object is.
    void Clear() { m_points.clear(); }
    // Points recorded so far (the live head not counted).
    int positionCount() const { return static_cast<int>(m_points.size()); }

    void LateUpdate() override;
    Bounds bounds() const override;
    void Collect(DrawList& list) override;

private:
    struct Point {
        glm::vec3 position;
        double time;
    };
    void Points(std::vector<struct RibbonPoint>& out) const;
    std::vector<Point> m_points;  // oldest first
    double m_now = 0.0;
};

}  // namespace engine
