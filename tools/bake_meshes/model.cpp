/*
 * Builds and edits a list of triangles in place. The Add calls append geometry and settle each
 * triangle's winding as it enters, so later code can read the front from corner order alone. The
 * editing calls rewrite stored corners or colours and return the model for chaining.
 * Random-looking changes come from integer hashes of positions or counters, so equal input and
 * seed repeat the same result.
 */
#include "tools/bake_meshes/model.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace meshkit {
namespace {

glm::vec3 Normal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return glm::cross(b - a, c - a);
}

// Positions closer than this count as one corner for wobbling.
constexpr float kWeld = 1e-4f;

// Mixes the bits so that neighbouring keys give unrelated values; the arithmetic is unsigned, so
// overflow simply wraps.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// -1..1 from a key, stable across runs and builds.
float Signed(uint32_t key) {
    // Dropping 8 bits leaves 0..16777215, which a float holds exactly, so the result runs from -1
    // to just below 1.
    return static_cast<float>(Hash(key) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

uint32_t PositionKey(const glm::vec3& p, uint32_t seed) {
    auto q = [](float v) {
        // Rounding to a grid gives nearly equal coordinates one key: 0.50001 and 0.50003 both
        // become 5000.
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v / kWeld)));
    };
    uint32_t h = seed * 0x9E3779B9u;
    h = Hash(h ^ q(p.x));
    h = Hash(h ^ (q(p.y) * 0x85ebca6bu));
    h = Hash(h ^ (q(p.z) * 0xc2b2ae35u));
    return h;
}

}  // namespace

void Model::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                        const glm::vec3& outward, const Rgb& color) {
    AddTriangle(a, b, c, outward, color, color, color);
}

void Model::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                        const glm::vec3& outward, const Rgb& ca, const Rgb& cb, const Rgb& cc) {
    // With a = (0,0,0), b = (1,0,0), c = (0,0,1) the normal is (0,-1,0); an outward of +Y gives
    // -1, so b and c swap, and their colours with them.
    if (glm::dot(Normal(a, b, c), outward) >= 0.0f) {
        triangles.push_back({{a, b, c}, {ca, cb, cc}});
    } else {
        triangles.push_back({{a, c, b}, {ca, cc, cb}});
    }
}

void Model::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec3& outward, const Rgb& color) {
    // Split along the shorter diagonal: bent quads fold less visibly.
    if (glm::length(c - a) <= glm::length(d - b)) {
        AddTriangle(a, b, c, outward, color);
        AddTriangle(a, c, d, outward, color);
    } else {
        AddTriangle(a, b, d, outward, color);
        AddTriangle(b, c, d, outward, color);
    }
}

void Model::AddPolygon(const std::vector<glm::vec3>& ring, const glm::vec3& outward,
                       const Rgb& color) {
    // A ring of n corners gives n - 2 triangles; comparing i + 1 with size() avoids an unsigned
    // wrap on an empty ring.
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        AddTriangle(ring[0], ring[i], ring[i + 1], outward, color);
}

Model& Model::Add(const Model& other) {
    triangles.insert(triangles.end(), other.triangles.begin(), other.triangles.end());
    return *this;
}

Model& Model::Transform(const glm::mat4& m) {
    // A negative determinant, as from Scale({-1, 1, 1}), flips the winding; swapping two corners
    // turns the front back out.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    for (Triangle& t : triangles) {
        for (glm::vec3& p : t.p)
            p = glm::vec3(m * glm::vec4(p, 1.0f));
        if (mirrored) {
            std::swap(t.p[1], t.p[2]);
            std::swap(t.c[1], t.c[2]);
        }
    }
    return *this;
}

Model& Model::Translate(const glm::vec3& offset) {
    for (Triangle& t : triangles)
        for (glm::vec3& p : t.p)
            p += offset;
    return *this;
}

Model& Model::Scale(const glm::vec3& factors) {
    return Transform(glm::scale(glm::mat4(1.0f), factors));
}

Model& Model::RotateX(float degrees) {
    return Transform(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)));
}

Model& Model::RotateY(float degrees) {
    return Transform(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)));
}

Model& Model::RotateZ(float degrees) {
    return Transform(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1)));
}

Model& Model::Paint(const Rgb& color) {
    for (Triangle& t : triangles)
        t.c = {color, color, color};
    return *this;
}

Model& Model::PaintBy(const std::function<Rgb(const glm::vec3& centroid, const Rgb& old)>& paint) {
    for (Triangle& t : triangles) {
        // Only the first corner's colour is passed as the old one, and the answer overwrites all
        // three.
        Rgb c = paint((t.p[0] + t.p[1] + t.p[2]) / 3.0f, t.c[0]);
        t.c = {c, c, c};
    }
    return *this;
}

Model& Model::Deform(const std::function<glm::vec3(const glm::vec3&)>& f) {
    for (Triangle& t : triangles)
        for (glm::vec3& p : t.p)
            p = f(p);
    return *this;
}

Model& Model::Wobble(const glm::vec3& amount, uint32_t seed) {
    for (Triangle& t : triangles) {
        for (glm::vec3& p : t.p) {
            // The key is taken before any axis moves, and the XORs give each axis its own draw
            // from it.
            const uint32_t key = PositionKey(p, seed);
            p += glm::vec3(Signed(key), Signed(key ^ 0x5bd1e995u), Signed(key ^ 0x27d4eb2fu)) *
                 amount;
        }
    }
    return *this;
}

Model& Model::Mottle(float amount, uint32_t seed) {
    uint32_t i = seed;
    for (Triangle& t : triangles) {
        // The factor follows the triangle's place in the list, so inserting triangles earlier
        // changes the shade of those behind.
        const float f = 1.0f + amount * Signed(Hash(++i));
        for (Rgb& c : t.c)
            c = glm::clamp(c * f, Rgb(0.0f), Rgb(1.0f));
    }
    return *this;
}

Box3 Model::Bounds() const {
    Box3 box;
    bool first = true;
    for (const Triangle& t : triangles) {
        for (const glm::vec3& p : t.p) {
            // Seeding from the first corner keeps the origin out of the box; an empty model
            // returns the zero box.
            if (first) {
                box.min = box.max = p;
                first = false;
            }
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    return box;
}

}  // namespace meshkit
