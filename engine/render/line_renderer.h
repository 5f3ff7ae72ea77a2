// `LineRenderer`: a strip of a given width through a list of points that always faces the
// camera (lightning bolts). Points are in world space, or in the object's space when
// `useWorldSpace` is off. Colours come from a gradient along the line.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/gradient.h"
#include "engine/render/drawable.h"

namespace engine {

class LineRenderer : public ComponentOf<LineRenderer, Drawable> {
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient;  // over the line's length, 0 at the first point

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out of range indices are logged and ignored.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    // A two-key gradient from start to end.
    void SetColors(const Color& start, const Color& end);

    Bounds bounds() const override;
    void Collect(DrawList& list) override;

private:
    void Points(std::vector<struct RibbonPoint>& out) const;
};

}  // namespace engine
