/*
 * Measures how much of a model's outline one part fills by drawing both into a small software
 * depth grid. For each of eight yaws, SilhouetteShare projects all corners with Project to fit a
 * common Frame, has Raster draw the whole and then the part into fresh Cells, and counts the tags
 * left. The whole has to go first, because the part takes over cells where the two depths tie. The
 * turns are then combined into a mean, a least and an area.
 */
#include "tools/bake_meshes/silhouette.h"

#include <algorithm>
#include <cmath>

namespace meshkit {
namespace {

constexpr int kGrid = 160;

// Screen x, y and depth of a point for a camera turned `yaw` about the vertical and tipped
// `pitch` down toward it; a smaller depth is nearer.
glm::vec3 Project(const glm::vec3& p, float yaw, float pitch) {
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const glm::vec3 q(cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    // At a pitch of 30 degrees the point (0, 1, 0) lands at height 0.87 and depth -0.5, so higher
    // points come out nearer, as they do seen from above.
    return glm::vec3(q.x, cp * q.y + sp * q.z, -sp * q.y + cp * q.z);
}

struct Frame {
    glm::vec2 min{0.0f};
    float scale = 1;  // grid cells per unit
};

struct Cells {
    std::vector<float> depth = std::vector<float>(kGrid * kGrid, 1e30f);
    std::vector<uint8_t> tag = std::vector<uint8_t>(kGrid * kGrid, 0);  // 0 sky, 1 body, 2 part
};

void Raster(const Model& m, uint8_t tag, float yaw, float pitch, const Frame& f, Cells& cells) {
    for (const Triangle& t : m.triangles) {
        glm::vec3 v[3];
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 s = Project(t.p[i], yaw, pitch);
            v[i] = glm::vec3((glm::vec2(s) - f.min) * f.scale, s.z);
        }
        // Twice the signed area. The sign is kept because dividing by it below makes the weights
        // positive inside for both windings; near zero the triangle is edge-on and the division
        // would blow up.
        const float area =
            (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
        if (std::fabs(area) < 1e-9f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
        const int x1 =
            std::min(kGrid - 1, static_cast<int>(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
        const int y1 =
            std::min(kGrid - 1, static_cast<int>(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 c(x + 0.5f, y + 0.5f);
                float w[3];
                for (int i = 0; i < 3; ++i) {
                    const glm::vec3 a = v[(i + 1) % 3], b = v[(i + 2) % 3];
                    // The weight of corner i comes from the edge opposite it, so the three sum to
                    // 1 and can blend the corner depths.
                    w[i] = ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / area;
                }
                // Inside whichever way the projection wound the triangle.
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                const float z = w[0] * v[0].z + w[1] * v[1].z + w[2] * v[2].z;
                const size_t i = static_cast<size_t>(y) * kGrid + x;
                // The part wins a tie: it is drawn on its body's surface.
                if (z < cells.depth[i] || (tag == 2 && z <= cells.depth[i] + 1e-4f)) {
                    cells.depth[i] = z;
                    cells.tag[i] = tag;
                }
            }
        }
    }
}

}  // namespace

Share SilhouetteShare(const Model& whole, const Model& part, float pitchDegrees) {
    Share share;
    if (whole.Empty()) return share;
    const float pitch = glm::radians(pitchDegrees);
    float sum = 0.0f;
    // Starts at the highest possible share so that the first turn replaces it; an empty whole has
    // already returned zero.
    share.least = 1.0f;
    constexpr int kTurns = 8;
    for (int k = 0; k < kTurns; ++k) {
        const float yaw = glm::radians(45.0f * static_cast<float>(k));
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const Model* m : {&whole, &part}) {
            for (const Triangle& t : m->triangles) {
                for (const glm::vec3& p : t.p) {
                    const glm::vec2 s = glm::vec2(Project(p, yaw, pitch));
                    lo = glm::min(lo, s);
                    hi = glm::max(hi, s);
                }
            }
        }
        const float span = std::max(hi.x - lo.x, hi.y - lo.y);
        // The longer side spans 159 cells, which keeps the far edge inside the grid. A span of 4
        // units gives 39.75 cells per unit, so one cell adds about 0.00063 square units to the
        // area.
        const Frame frame{lo, span > 0.0f ? (kGrid - 1) / span : 1.0f};
        Cells cells;
        Raster(whole, 1, yaw, pitch, frame, cells);
        Raster(part, 2, yaw, pitch, frame, cells);
        const float shown = static_cast<float>(std::count(cells.tag.begin(), cells.tag.end(), 2));
        const float total = static_cast<float>(
            cells.tag.size() - std::count(cells.tag.begin(), cells.tag.end(), 0));
        const float s = total > 0.0f ? shown / total : 0.0f;
        const float cell = 1.0f / (frame.scale * frame.scale);
        share.area += shown * cell / kTurns;
        sum += s;
        share.least = std::min(share.least, s);
    }
    share.mean = sum / kTurns;
    return share;
}

}  // namespace meshkit
