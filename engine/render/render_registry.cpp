/*
 * Each list is a function-local static, built on its first call, so components can join whatever
 * order static initialisers run in.
 */
#include "engine/render/render_registry.h"

namespace engine {

std::vector<Camera*>& RenderRegistry::Cameras() {
    static std::vector<Camera*> list;
    return list;
}

std::vector<Light*>& RenderRegistry::Lights() {
    static std::vector<Light*> list;
    return list;
}

std::vector<Drawable*>& RenderRegistry::Drawables() {
    static std::vector<Drawable*> list;
    return list;
}

}  // namespace engine
