// Base of everything a scene holds (game objects and components), and `Ref<T>`, the safe
// reference that reads empty once its target is destroyed. Objects own a shared anchor;
// references share the anchor, never the object.
#pragma once

#include <memory>
#include <unordered_map>

namespace engine {

class Object;

struct Anchor {
    Object* object = nullptr;
};

// Active while a template is being copied: maps the template's anchors to the copies' anchors,
// so that references copied inside the template point at the copies.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();
    // The copy's anchor for a template anchor, made on first request.
    std::shared_ptr<Anchor> Map(const std::shared_ptr<Anchor>& source);
    // The copy's anchor if the source belongs to the template being copied, else the source.
    std::shared_ptr<Anchor> Remap(const std::shared_ptr<Anchor>& source) const;
    void Include(const std::shared_ptr<Anchor>& source) { Map(source); }

private:
    std::unordered_map<const Anchor*, std::shared_ptr<Anchor>> m_map;
    CloneContext* m_previous;
};

class Object {
public:
    Object();
    // A copy gets its own identity (the clone context's anchor while a template is copied).
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    const std::shared_ptr<Anchor>& GetAnchor() const { return m_anchor; }

protected:
    // Takes a prepared anchor (a copy's, from the clone context).
    explicit Object(std::shared_ptr<Anchor> anchor);

private:
    std::shared_ptr<Anchor> m_anchor;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) m_anchor = static_cast<const Object*>(target)->GetAnchor();
    }
    Ref(const Ref& other) : m_anchor(Remapped(other.m_anchor)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref& operator=(const Ref& other) {
        m_anchor = Remapped(other.m_anchor);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* target) { return *this = Ref(target); }

    T* Get() const {
        return m_anchor && m_anchor->object ? static_cast<T*>(m_anchor->object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { m_anchor.reset(); }

private:
    static std::shared_ptr<Anchor> Remapped(const std::shared_ptr<Anchor>& a) {
        CloneContext* ctx = CloneContext::Active();
        return ctx && a ? ctx->Remap(a) : a;
    }
    std::shared_ptr<Anchor> m_anchor;
};

}  // namespace engine
