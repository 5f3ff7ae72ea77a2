/*
 * Turns local position, rotation and scale into world poses and edits the hierarchy through the
 * owning game objects' child lists. Local setters mark the node and its descendants dirty, and the
 * next matrix read rebuilds what it needs from the top down. World setters convert their argument
 * into the parent's space and then go through the local setters, so those are where the cache is
 * invalidated for a pose change. World rotation and scale bypass the cache and walk up the parents
 * on each call.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/scene.h"

namespace engine {

// Stopping at a dirty node makes repeated setter calls cheap: only the first one after a matrix
// read walks the subtree.
void Transform::MarkDirty() {
    // A clean child always has a clean parent, so a dirty node's subtree is dirty already.
    if (m_dirty) return;
    m_dirty = true;
    for (auto& child : m_owner->m_children) child->m_transform.MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalizing here keeps rounding errors from piling up when small rotations are applied again
    // and again.
    m_localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    m_localPosition = p;
    m_localRotation = glm::normalize(q);
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_dirty) {
        // Applied right to left: scale first, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) *
                          glm::mat4_cast(m_localRotation) * glm::scale(glm::mat4(1.0f), m_localScale);
        // Asking the parent for its matrix cleans every dirty ancestor first. MarkDirty depends on
        // this, since a clean node under a dirty parent would be skipped and keep a stale matrix.
        Transform* p = parent();
        m_world = p ? p->localToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_world;
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    // Only the parent's matrix is needed, so reading a position leaves this node's own cache
    // untouched.
    return p ? p->TransformPoint(m_localPosition) : m_localPosition;
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? glm::normalize(p->rotation() * m_localRotation) : m_localRotation;
}

// Multiplies scales per axis up the chain and ignores rotations, so it is only approximate when a
// rotated node sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const glm::vec3& pos) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

void Transform::SetRotation(const glm::quat& q) {
    Transform* p = parent();
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& q) {
    SetPosition(pos);
    SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(m_localRotation); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // With w = 1 the translation applies; TransformVector uses w = 0 to leave it out while keeping
    // rotation and scale.
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // The Self delta is only rotated, not scaled, so its length is in world units even under a
    // scaled parent.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left to turn about the world's axes.
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat q = AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = AngleAxis(degrees, axis);
    // Rotates the offset from the pivot: at (2,0,0) around (1,0,0), 180 degrees about Y turns the
    // offset (1,0,0) into (-1,0,0), giving position (0,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = m_owner->m_parent;
    return p ? &p->m_transform : nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    m_owner->SetParentInternal(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(m_owner->m_children.size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = m_owner->m_children;
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->m_transform;
}

// Takes one name per pass: "a/b" looks for "a" here, then "b" under it. The first child with a
// matching name is taken, with no return to a later namesake if the rest of the path fails. An
// empty path gives null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : t->m_owner->m_children) {
            if (ch->name() == name) {
                next = &ch->m_transform;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // The loop relies on each call removing the child from this list; going from the back avoids
    // iterating over a list that is changing.
    while (!m_owner->m_children.empty()) {
        m_owner->m_children.back()->SetParentInternal(nullptr, true);
    }
}

int Transform::GetSiblingIndex() const {
    const auto& list = m_owner->m_parent ? m_owner->m_parent->m_children
                       : m_owner->m_scene ? m_owner->m_scene->m_roots
                                          : m_owner->m_children;  // a template root has none
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == m_owner) return static_cast<int>(i);
    }
    // Reached by a template root, which is not in its own child list.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = m_owner->m_parent ? &m_owner->m_parent->m_children
                 : m_owner->m_scene ? &m_owner->m_scene->m_roots
                                    : nullptr;
    if (!list) return;
    int from = GetSiblingIndex();
    // Clamping lets SetAsLastSibling pass a huge index.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    // The pointer is moved out before the erase so that erasing the slot does not destroy the
    // object. The target counts positions after removal: moving A to 2 in [A,B,C] leaves [B,C],
    // then gives [B,C,A].
    auto item = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
}

// The walk starts at this node, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
