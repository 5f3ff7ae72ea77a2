/*
 * Collects a frame's textured quads into batches held in one process-wide State. Quad extends the
 * last batch or opens a new one, under the clip on top of the stack that PushClip and PopClip
 * maintain. The renderer reads Batches and then calls Clear. Quad and QuadCount first discard
 * quads left from an earlier world frame, while Batches returns the list as it stands.
 */
#include "engine/render/draw_2d.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct Clip {
    glm::vec2 min, max;
};

struct State {
    std::vector<Draw2D::Batch> batches;
    std::vector<Clip> clips;
    int64_t frame = -1;  // the world frame the batches belong to
    int quads = 0;
    // Not reset by Clear, so the unmatched pop is reported once per run.
    bool warnedPop = false;
};

State& S() {
    static State state;
    return state;
}

// A frame that was never drawn (headless) must not pile up under the next one.
void DropStaleFrame(State& s) {
    World* world = World::Current();
    if (!world) return;
    int64_t frame = world->time().frameCount;
    if (frame == s.frame) return;
    // Quads queued before any world frame was seen (-1) are kept and join the first one. Clips
    // stay too, since the caller may be drawing inside a PushClip.
    if (s.frame >= 0) {
        s.batches.clear();
        s.quads = 0;
    }
    s.frame = frame;
}

}  // namespace

void Draw2D::Quad(const std::shared_ptr<Texture>& texture, const Vertex2D (&corners)[4]) {
    State& s = S();
    DropStaleFrame(s);
    const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
    bool clipped = !s.clips.empty();
    Clip clip = clipped ? s.clips.back() : Clip{glm::vec2(0.0f), glm::vec2(0.0f)};
    // An empty clip hides everything, so the quad neither opens a batch nor counts.
    if (clipped && (clip.max.x <= clip.min.x || clip.max.y <= clip.min.y)) return;

    // Only the last batch is a candidate, because joining an older one would change the blending
    // order: textures A, B, A make three batches.
    Batch* batch = s.batches.empty() ? nullptr : &s.batches.back();
    if (!batch || batch->texture != tex || batch->clipped != clipped ||
        (clipped && (batch->clipMin != clip.min || batch->clipMax != clip.max))) {
        Batch fresh;
        fresh.texture = tex;
        fresh.clipped = clipped;
        fresh.clipMin = clip.min;
        fresh.clipMax = clip.max;
        s.batches.push_back(std::move(fresh));
        batch = &s.batches.back();
    }
    batch->vertices.insert(batch->vertices.end(), corners, corners + 4);
    ++s.quads;
}

void Draw2D::Rect(const std::shared_ptr<Texture>& texture, glm::vec2 min, glm::vec2 max,
                  glm::vec2 uvMin, glm::vec2 uvMax, const Color& color) {
    const Vertex2D corners[4] = {
        {min, uvMin, color},
        {{max.x, min.y}, {uvMax.x, uvMin.y}, color},
        {max, uvMax, color},
        {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
    };
    Quad(texture, corners);
}

void Draw2D::PushClip(glm::vec2 min, glm::vec2 max) {
    State& s = S();
    Clip clip{glm::min(min, max), glm::max(min, max)};
    if (!s.clips.empty()) {
        clip.min = glm::max(clip.min, s.clips.back().min);
        // Holding max at or above min makes disjoint clips empty instead of inverted: 150..200
        // inside 0..100 becomes 150..150, which Quad skips.
        clip.max = glm::max(clip.min, glm::min(clip.max, s.clips.back().max));
    }
    s.clips.push_back(clip);
}

void Draw2D::PopClip() {
    State& s = S();
    if (s.clips.empty()) {
        if (!s.warnedPop) Log::Warning("Draw2D::PopClip without a matching PushClip");
        s.warnedPop = true;
        return;
    }
    s.clips.pop_back();
}

int Draw2D::QuadCount() {
    State& s = S();
    DropStaleFrame(s);
    return s.quads;
}

std::vector<Draw2D::Batch>& Draw2D::Batches() {
    return S().batches;
}

void Draw2D::Clear() {
    State& s = S();
    s.batches.clear();
    s.quads = 0;
    // A leftover clip would cut off the next frame's quads. The frame number is kept, so quads
    // added later in this world frame are not taken for stale.
    if (!s.clips.empty()) {
        Log::Warning("Draw2D: " + std::to_string(s.clips.size()) +
                     " clip(s) still pushed at the end of the frame; dropped");
        s.clips.clear();
    }
}

}  // namespace engine
