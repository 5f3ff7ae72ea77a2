// Camera-facing strips through a list of points, shared by the line and trail renderers.
// Internal to the renderer.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/core/color.h"

namespace engine {

class DrawList;
class Drawable;
class Material;

struct RibbonPoint {
    glm::vec3 position;
    float width;
    Color color;
};

// Appends the strip (u along it 0..1, v across) and its draw; nothing for fewer than 2 points.
void AppendRibbon(DrawList& list, const std::vector<RibbonPoint>& points, bool loop,
                  Material& material, const Drawable& source, int sortingOrder);
Bounds RibbonBounds(const std::vector<RibbonPoint>& points);

}  // namespace engine
