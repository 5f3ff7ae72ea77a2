/*
 * Ties each object to an anchor that can outlive it, and gives copies their anchors through the
 * thread's innermost clone context. Contexts form a stack through m_previous, so they must be
 * destroyed in reverse order of construction.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
thread_local CloneContext* t_activeClone = nullptr;
}

CloneContext::CloneContext() : m_previous(t_activeClone) { t_activeClone = this; }
CloneContext::~CloneContext() { t_activeClone = m_previous; }
CloneContext* CloneContext::Active() { return t_activeClone; }

std::shared_ptr<Anchor> CloneContext::Map(const std::shared_ptr<Anchor>& source) {
    // Repeated calls give the same anchor, so one made early through Include is the one the copy
    // later adopts.
    auto [it, inserted] = m_map.try_emplace(source.get());
    if (inserted) it->second = std::make_shared<Anchor>();
    return it->second;
}

std::shared_ptr<Anchor> CloneContext::Remap(const std::shared_ptr<Anchor>& source) const {
    auto it = m_map.find(source.get());
    return it == m_map.end() ? source : it->second;
}

Object::Object() : m_anchor(std::make_shared<Anchor>()) { m_anchor->object = this; }

Object::Object(std::shared_ptr<Anchor> anchor) : m_anchor(std::move(anchor)) {
    m_anchor->object = this;
}

Object::Object(const Object& other) {
    CloneContext* ctx = CloneContext::Active();
    m_anchor = ctx ? ctx->Map(other.m_anchor) : std::make_shared<Anchor>();
    m_anchor->object = this;
}

Object::~Object() { m_anchor->object = nullptr; }

}  // namespace engine
