// `GlContext`: whether the renderer has a GL context current, and which one. Textures, meshes
// and render textures compare the generation they were uploaded in, so GL names from a context
// that has gone (a second App in one process) are never reused. Renderer side only.
#pragma once

#include <cstdint>

namespace engine {

class GlContext {
public:
    static bool Active() { return s_active; }
    // Changes every time a context becomes current for the renderer.
    static uint32_t Generation() { return s_generation; }

    // The Renderer calls these around the life of its context.
    static void Begin() {
        ++s_generation;
        s_active = true;
    }
    static void End() { s_active = false; }

private:
    static inline bool s_active = false;
    static inline uint32_t s_generation = 0;
};

}  // namespace engine
