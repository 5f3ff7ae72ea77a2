/*
 * Assembles building parts, fences and plants from basic solids, each function returning a Model
 * by value for the caller to add to a larger one. Y is up, and doors and windows carry their
 * detail on the -z side. Parts placed by a centre or base are built around the origin and moved
 * last, so turns and scales act about the part itself. Frond only plots a curve and its widths for
 * Ribbon to skin, and Fence takes its rails from Plank. An Rng comes in by reference, so adding or
 * reordering draws changes whatever is built after them.
 */
#include "tools/bake_meshes/details.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {

// The board is centred on the origin while it tilts, so it turns about its own middle and center
// stays exact.
Model Plank(const glm::vec3& center, const glm::vec3& size, const Rgb& color, Rng& rng,
            float tiltDegrees) {
    Model m = Block(-size / 2.0f, size / 2.0f, color);
    m.RotateX(rng.Spread(tiltDegrees))
        .RotateZ(rng.Spread(tiltDegrees))
        .RotateY(rng.Spread(tiltDegrees));
    m.Translate(center);
    return m;
}

Model PitchedRoof(float width, float depth, float height, float thickness, const Rgb& color) {
    const float w = width / 2;
    // Runs counter-clockwise, along the underside and back over the top, as do the other outlines
    // given to Slab here. Thickness is measured vertically: on a 45 degree slope 0.1 leaves a
    // sheet about 0.07 thick.
    return Slab(
        {{-w, 0}, {0, height}, {w, 0}, {w, thickness}, {0, height + thickness}, {-w, thickness}},
        depth, color);
}

Model RoofCover(float width, float depth, float height, float thickness, float layer,
                const Rgb& color, uint32_t seed) {
    const float w = width / 2, a = w * 0.94f;
    // Height of the matching PitchedRoof's upper face at x, less 0.01 so the cover sinks in and
    // leaves no gap. Width, height and thickness must be those of that roof: with 2, 1 and 0.1 the
    // ridge gives 1.09 and x = 0.94 gives 0.15.
    auto top = [&](float x) { return thickness + height * (1.0f - std::abs(x) / w) - 0.01f; };
    Model m = Slab({{-a, top(-a)},
                    {0, top(0)},
                    {a, top(a)},
                    {a, top(a) + layer * 0.7f},
                    {0, top(0) + layer},
                    {-a, top(-a) + layer * 0.7f}},
                   depth * 0.96f, color);
    // Lumpy, not machined.
    m.Wobble(glm::vec3(0.03f, 0.025f, 0.04f), seed);
    return m;
}

Model HipRoof(float width, float depth, float height, const Rgb& color) {
    // Four sides turned by 45 degrees put the corners at plus and minus 0.5, a unit square,
    // because the radius is the square root of 0.5. Scaling after the turn then gives exactly
    // width by depth.
    Model m = Lathe({{0, 0}, {std::sqrt(0.5f), 0}, {0, 1}}, {color}, {4, 45.0f});
    m.Scale({width, height, depth});
    return m;
}

Model Flag(float poleHeight, const glm::vec2& cloth, const Rgb& pole, const Rgb& color, Rng& rng) {
    Model m = Cylinder(0.045f, poleHeight, 5, pole);
    m.Add(Icosphere(0.075f, 0, pole).Translate({0, poleHeight, 0}));
    // Two panels with a bend, so the cloth reads as flying, not as a board.
    const float top = poleHeight - 0.06f;
    const float half = cloth.x / 2;
    // Multiplied by 2.5 below, this is a turn of 0.15 to 0.3 radians, about 9 to 17 degrees.
    const float bend = rng.Range(0.06f, 0.12f);
    Model a =
        Slab({{0, top - cloth.y}, {half, top - cloth.y + 0.02f}, {half, top + 0.02f}, {0, top}},
             0.05f, color);
    Model b = Slab({{half, top - cloth.y + 0.02f},
                    {cloth.x, top - cloth.y * 0.8f},
                    {cloth.x, top - cloth.y * 0.1f},
                    {half, top + 0.02f}},
                   0.05f, color);
    // The rightmost matrix acts first: the seam at x = half moves to the axis, the panel turns,
    // and the seam moves back. Without the two shifts the panel would swing about the pole and
    // part from the first one.
    b.Transform(glm::translate(glm::mat4(1.0f), {half, 0, 0}) *
                glm::rotate(glm::mat4(1.0f), bend * 2.5f, glm::vec3(0, 1, 0)) *
                glm::translate(glm::mat4(1.0f), {-half, 0, 0}));
    m.Add(a).Add(b);
    return m;
}

Model Window(const glm::vec3& center, const glm::vec2& size, const Rgb& frame, const Rgb& glass) {
    // Size is that of the glass; the frame adds 0.04 on each side. Toward -z the frame ends at
    // 0.05, the glass at 0.07 and the bars at 0.09, so no two front faces share a plane and
    // flicker.
    Model m = Block({-size.x / 2 - 0.04f, -size.y / 2 - 0.04f, -0.05f},
                    {size.x / 2 + 0.04f, size.y / 2 + 0.04f, 0.02f}, frame);
    m.Add(Block({-size.x / 2, -size.y / 2, -0.07f}, {size.x / 2, size.y / 2, 0.0f}, glass));
    // A cross bar: reads as a window, not a hole.
    m.Add(Block({-size.x / 2, -0.025f, -0.09f}, {size.x / 2, 0.025f, 0.0f}, frame));
    m.Add(Block({-0.025f, -size.y / 2, -0.09f}, {0.025f, size.y / 2, 0.0f}, frame));
    m.Translate(center);
    return m;
}

Model Door(const glm::vec3& base, const glm::vec2& size, const Rgb& color, const Rgb& frame,
           bool arched) {
    Model m;
    const float w = size.x / 2;
    if (arched) {
        // The arch is a half circle of radius w centred at size.y - w, so the door must be taller
        // than w. A door 1 wide and 2 high springs at 1.5 and peaks at 2.
        std::vector<glm::vec2> outline = {{-w, 0}, {w, 0}};
        for (int i = 0; i <= 6; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / 6;
            outline.emplace_back(w * std::cos(a), size.y - w + w * std::sin(a));
        }
        outline.pop_back();  // the last arch point equals (-w, size.y - w); keep it simple
        // Put back with exact numbers, since the sine of a rounded pi is not quite zero.
        outline.emplace_back(-w, size.y - w);
        std::vector<glm::vec2> outer;
        // Scales about the middle of the sill, so the foot stays at y = 0 and the frame shows only
        // at the sides and top.
        for (const glm::vec2& p : outline)
            outer.push_back({p.x * 1.18f, p.y * 1.06f});
        m.Add(Slab(outer, 0.06f, frame).Translate({0, 0, -0.02f}));
        m.Add(Slab(outline, 0.06f, color).Translate({0, 0, -0.05f}));
    } else {
        m.Add(Block({-w - 0.06f, 0, -0.05f}, {w + 0.06f, size.y + 0.06f, 0.02f}, frame));
        m.Add(Block({-w, 0, -0.08f}, {w, size.y, 0.0f}, color));
    }
    m.Add(Icosphere(0.04f, 0, frame).Translate({w * 0.55f, size.y * 0.45f, -0.1f}));
    m.Translate(base);
    return m;
}

// Joins diamond-shaped rings along the spine, so the edges are sharp and the middle is twice
// thickness deep. Widths are full widths; the last one repeats if the list is shorter than the
// spine, and there must be at least one.
Model Ribbon(const std::vector<glm::vec3>& spine, const std::vector<float>& widths, float thickness,
             const Rgb& color) {
    Model m;
    const size_t n = spine.size();
    if (n < 2) return m;
    std::vector<std::array<glm::vec3, 4>> rings;
    for (size_t i = 0; i < n; ++i) {
        // The direction comes from the points on both sides, or from the one neighbour at an end.
        // Those points must differ, as a zero vector cannot be normalised.
        const glm::vec3 t =
            glm::normalize(spine[std::min(i + 1, n - 1)] - spine[i > 0 ? i - 1 : 0]);
        glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), t);
        // Where the spine runs straight up or down the cross product vanishes, so a fixed side
        // keeps the ring from collapsing.
        if (glm::length(side) < 1e-4f) side = glm::vec3(1, 0, 0);
        side = glm::normalize(side);
        const glm::vec3 up = glm::normalize(glm::cross(t, side));
        const float w = widths[std::min(i, widths.size() - 1)] / 2;
        rings.push_back({spine[i] + side * w, spine[i] + up * thickness, spine[i] - side * w,
                         spine[i] - up * thickness});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 centre = (spine[i] + spine[i + 1]) * 0.5f;
        for (int k = 0; k < 4; ++k) {
            const int l = (k + 1) % 4;
            // The middle of the strip less the middle of the segment points outward, which tells
            // AddQuad the side to face.
            const glm::vec3 face =
                (rings[i][k] + rings[i][l] + rings[i + 1][k] + rings[i + 1][l]) * 0.25f;
            m.AddQuad(rings[i][k], rings[i][l], rings[i + 1][l], rings[i + 1][k], face - centre,
                      color);
        }
    }
    // Both point away from the body, so the end caps face outward.
    const glm::vec3 t0 = spine[0] - spine[1], t1 = spine[n - 1] - spine[n - 2];
    m.AddPolygon({rings[0][0], rings[0][1], rings[0][2], rings[0][3]}, t0, color);
    m.AddPolygon({rings[n - 1][0], rings[n - 1][1], rings[n - 1][2], rings[n - 1][3]}, t1, color);
    return m;
}

Model Frond(float length, float width, float droop, const Rgb& color) {
    std::vector<glm::vec3> spine;
    std::vector<float> widths;
    const int steps = 5;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // Length is the horizontal reach, not the length along the curve. With droop 0.5 the frond
        // peaks at t = 0.35 and its tip ends 0.15 of the length below its root.
        spine.emplace_back(length * t, length * (0.35f * t - droop * t * t), 0.0f);
        // About 0.45 of the width at the root, nearly full at t = 0.4, then forced almost to a
        // point at the tip.
        widths.push_back(width * (i == steps ? 0.05f : std::sin(3.14159265f * (0.15f + 0.8f * t))));
    }
    return Ribbon(spine, widths, 0.025f, color);
}

Model Foliage(const glm::vec3& center, const glm::vec3& radii, const Rgb& color, uint32_t seed) {
    Model m = Blob(radii, 1, 0.16f, seed, color);
    m.Mottle(0.06f, seed);
    m.Translate(center);
    return m;
}

Model Trunk(const std::vector<glm::vec3>& path, float baseRadius, float tipRadius,
            const Rgb& color) {
    std::vector<float> radii;
    for (size_t i = 0; i < path.size(); ++i) {
        // Tapers by point index, not by distance, so unevenly spaced points taper unevenly. The
        // test avoids dividing zero by zero for a single point.
        const float t = path.size() > 1 ? static_cast<float>(i) / (path.size() - 1) : 0.0f;
        radii.push_back(baseRadius + (tipRadius - baseRadius) * t);
    }
    return Tube(path, radii, 6, color);
}

Model FirTiers(float radius, float height, int tiers, const Rgb& color, const Rgb& shade, Rng& rng,
               float trunk) {
    // The extra 0.1 pushes the trunk up into the lowest tier, so no gap shows.
    Model m = Cylinder(radius * 0.16f, trunk + 0.1f, 6, Hex(0x7C4A2A));
    const float span = height - trunk;
    for (int i = 0; i < tiers; ++i) {
        const float t = static_cast<float>(i) / tiers;
        // Each tier loses 0.26 of the full radius; a fifth would go below zero, so four is the
        // limit.
        const float r = radius * (1.0f - 0.26f * i) * rng.Range(0.94f, 1.04f);
        const float y0 = trunk + span * t * 0.78f;
        // The last tier takes all the height that is left and ends exactly at height. With three
        // tiers and a span of 1 the bases are 0, 0.26 and 0.52 and the tops 0.46, 0.72 and 1, so
        // neighbours overlap.
        const float h = span * (i + 1 == tiers ? 1.0f - t * 0.78f : 0.46f);
        // Seven sides repeat every 51.4 degrees, so a turn of up to 50 covers nearly every
        // distinct position.
        LatheStyle style{7, rng.Range(0.0f, 50.0f), 0.12f, 0.03f, rng.Seed()};
        // A skirt that hangs a little under the cone, so tiers read as separate boughs.
        m.Add(Lathe({{0, y0}, {r, y0 - 0.02f}, {r * 0.92f, y0 + 0.06f}, {0, y0 + h}},
                    {shade, shade, color}, style));
    }
    return m;
}

Model Fence(float x0, float x1, float z, float height, float spacing, const Rgb& color, Rng& rng) {
    Model m;
    // Spacing is a wish: the posts are spread evenly to land on both ends. A run of 5 at spacing 2
    // rounds 2.5 up to 3 gaps, so 4 posts stand 1.67 apart. At least two posts keep the division
    // below from being by zero.
    const int posts = std::max(2, static_cast<int>(std::round((x1 - x0) / spacing)) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / (posts - 1);
        const float h = height * rng.Range(0.94f, 1.05f);
        Model post = Box({0.12f, h, 0.1f}, color);
        post.Add(Slab({{-0.06f, 0}, {0.06f, 0}, {0, 0.09f}}, 0.1f, color).Translate({0, h, 0}));
        // The lean comes after the pointed cap is added and before the move, so the cap leans
        // along and the post turns about its foot.
        post.RotateZ(rng.Spread(3.0f)).Translate({x, 0, z});
        m.Add(post);
    }
    // Rails follow the nominal height; even the shortest post, at 0.94 of it, rises above the
    // upper rail at 0.72.
    for (float y : {height * 0.35f, height * 0.72f}) {
        m.Add(Plank({(x0 + x1) / 2, y, z + 0.075f}, {x1 - x0 + 0.1f, 0.08f, 0.05f}, color, rng,
                    1.5f));
    }
    return m;
}

}  // namespace meshkit
