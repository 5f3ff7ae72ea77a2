#include "tools/bake_meshes/details.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/bake_meshes/colors.h"
#include "tools/bake_meshes/shapes.h"

namespace meshkit {

Model Plank(const glm::vec3& center, const glm::vec3& size, const Rgb& color, Rng& rng,
            float tiltDegrees) {
    Model m = Block(-size / 2.0f, size / 2.0f, color);
    m.RotateX(rng.Spread(tiltDegrees)).RotateZ(rng.Spread(tiltDegrees)).RotateY(rng.Spread(tiltDegrees));
    m.Translate(center);
    return m;
}

Model GableRoof(float width, float depth, float height, const Rgb& color) {
    return Slab({{-width / 2, 0}, {width / 2, 0}, {0, height}}, depth, color);
}

Model HipRoof(float width, float depth, float height, const Rgb& color) {
    Model m = Lathe({{0, 0}, {std::sqrt(0.5f), 0}, {0, 1}}, {color}, {4, 45.0f});
    m.Scale({width, height, depth});
    return m;
}

Model Flag(float poleHeight, const glm::vec2& cloth, const Rgb& pole, const Rgb& color,
           Rng& rng) {
    Model m = Cylinder(0.045f, poleHeight, 5, pole);
    m.Add(Icosphere(0.075f, 0, pole).Translate({0, poleHeight, 0}));
    // Two panels with a bend, so the cloth reads as flying, not as a board.
    const float top = poleHeight - 0.06f;
    const float half = cloth.x / 2;
    const float bend = rng.Range(0.06f, 0.12f);
    Model a = Slab({{0, top - cloth.y}, {half, top - cloth.y + 0.02f}, {half, top + 0.02f}, {0, top}},
                   0.05f, color);
    Model b = Slab({{half, top - cloth.y + 0.02f}, {cloth.x, top - cloth.y * 0.8f},
                    {cloth.x, top - cloth.y * 0.1f}, {half, top + 0.02f}},
                   0.05f, color);
    b.Transform(glm::translate(glm::mat4(1.0f), {half, 0, 0}) *
                glm::rotate(glm::mat4(1.0f), bend * 2.5f, glm::vec3(0, 1, 0)) *
                glm::translate(glm::mat4(1.0f), {-half, 0, 0}));
    m.Add(a).Add(b);
    return m;
}

Model Window(const glm::vec3& center, const glm::vec2& size, const Rgb& frame,
             const Rgb& glass) {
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
        std::vector<glm::vec2> outline = {{-w, 0}, {w, 0}};
        for (int i = 0; i <= 6; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / 6;
            outline.emplace_back(w * std::cos(a), size.y - w + w * std::sin(a));
        }
        outline.pop_back();  // the last arch point equals (-w, size.y - w); keep it simple
        outline.emplace_back(-w, size.y - w);
        std::vector<glm::vec2> outer;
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
        const float t = path.size() > 1 ? static_cast<float>(i) / (path.size() - 1) : 0.0f;
        radii.push_back(baseRadius + (tipRadius - baseRadius) * t);
    }
    return Tube(path, radii, 6, color);
}

Model FirTiers(float radius, float height, int tiers, const Rgb& color, const Rgb& shade,
               Rng& rng, float trunk) {
    Model m = Cylinder(radius * 0.16f, trunk + 0.1f, 6, Hex(0x7C4A2A));
    const float span = height - trunk;
    for (int i = 0; i < tiers; ++i) {
        const float t = static_cast<float>(i) / tiers;
        const float r = radius * (1.0f - 0.26f * i) * rng.Range(0.94f, 1.04f);
        const float y0 = trunk + span * t * 0.78f;
        const float h = span * (i + 1 == tiers ? 1.0f - t * 0.78f : 0.46f);
        LatheStyle style{7, rng.Range(0.0f, 50.0f), 0.12f, 0.03f, rng.Seed()};
        // A skirt that hangs a little under the cone, so tiers read as separate boughs.
        m.Add(Lathe({{0, y0}, {r, y0 - 0.02f}, {r * 0.92f, y0 + 0.06f}, {0, y0 + h}},
                    {shade, shade, color}, style));
    }
    return m;
}

Model Fence(float x0, float x1, float z, float height, float spacing, const Rgb& color, Rng& rng) {
    Model m;
    const int posts = std::max(2, static_cast<int>(std::round((x1 - x0) / spacing)) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / (posts - 1);
        const float h = height * rng.Range(0.94f, 1.05f);
        Model post = Box({0.12f, h, 0.1f}, color);
        post.Add(Slab({{-0.06f, 0}, {0.06f, 0}, {0, 0.09f}}, 0.1f, color).Translate({0, h, 0}));
        post.RotateZ(rng.Spread(3.0f)).Translate({x, 0, z});
        m.Add(post);
    }
    for (float y : {height * 0.35f, height * 0.72f}) {
        m.Add(Plank({(x0 + x1) / 2, y, z + 0.075f}, {x1 - x0 + 0.1f, 0.08f, 0.05f}, color, rng, 1.5f));
    }
    return m;
}

}  // namespace meshkit
