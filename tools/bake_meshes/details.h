// Reusable pieces the builders share: planks, roofs, flags, windows, doors, foliage, trunks
// and fences, built with the kit's primitives. Fronts of buildings look toward -Z, the side a
// camera at rest sees first.
#pragma once

#include <vector>

#include "tools/bake_meshes/model.h"
#include "tools/bake_meshes/rng.h"

namespace meshkit {

// A box centred on `center`, turned a few degrees at random so stacks look hand-made.
Model Plank(const glm::vec3& center, const glm::vec3& size, const Rgb& color, Rng& rng,
            float tiltDegrees = 3.0f);
// Two boards meeting at a ridge along Z: eaves at y = 0 and x = +-width / 2, the ridge at
// `height`, boards `thickness` thick and `depth` long.
Model PitchedRoof(float width, float depth, float height, float thickness, const Rgb& color);
// A layer of snow (or moss, or thatch) lying on a `PitchedRoof` of the same measures.
Model RoofCover(float width, float depth, float height, float thickness, float layer,
                const Rgb& color, uint32_t seed);
// Four sloped sides meeting at a point, standing on y = 0, `width` x `depth`.
Model HipRoof(float width, float depth, float height, const Rgb& color);
// A pole from y = 0 up to `poleHeight` with a cloth flying along +X from its top.
Model Flag(float poleHeight, const glm::vec2& cloth, const Rgb& pole, const Rgb& color, Rng& rng);
// A framed window on a wall facing -Z, its centre at `center` (the wall's surface).
Model Window(const glm::vec3& center, const glm::vec2& size, const Rgb& frame, const Rgb& glass);
// A door on a wall facing -Z, standing on `base` (the wall's surface at the door's foot).
Model Door(const glm::vec3& base, const glm::vec2& size, const Rgb& color, const Rgb& frame,
           bool arched);
// A leaf, frond or blade along `spine`: a flat diamond section `widths` wide (one per point)
// and `thickness` thick, its flat side facing up along the way.
Model Ribbon(const std::vector<glm::vec3>& spine, const std::vector<float>& widths, float thickness,
             const Rgb& color);
// A palm frond from the origin along +X, arching up then drooping; `length` long.
Model Frond(float length, float width, float droop, const Rgb& color);
// A leafy lump centred on `center`.
Model Foliage(const glm::vec3& center, const glm::vec3& radii, const Rgb& color, uint32_t seed);
// A trunk or branch through the points, tapering from `baseRadius` to `tipRadius`.
Model Trunk(const std::vector<glm::vec3>& path, float baseRadius, float tipRadius,
            const Rgb& color);
// Stacked cones of a fir, from `base` up to `height`; `tiers` layers.
Model FirTiers(float radius, float height, int tiers, const Rgb& color, const Rgb& shade, Rng& rng,
               float trunk = 0.35f);
// A picket fence run along +X from x0 to x1 at z, posts every `spacing`.
Model Fence(float x0, float x1, float z, float height, float spacing, const Rgb& color, Rng& rng);

}  // namespace meshkit
