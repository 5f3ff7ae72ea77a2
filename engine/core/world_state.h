// `StateStore`: the objects of state a world keeps for the game's facades and managers (their
// registrations, pools and hand-overs), one per type, made on first use and destroyed last-made
// first. `WorldState<T>()` in world.h reaches the current world's.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class StateStore {
public:
    StateStore() = default;
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;
    // Takes over every state of `other`, which is left empty; its own die first.
    StateStore& operator=(StateStore&& other) noexcept {
        if (this != &other) {
            Clear();
            m_entries = std::move(other.m_entries);
            other.m_entries.clear();
        }
        return *this;
    }
    ~StateStore() { Clear(); }

    template <class T>
    T& Get() {
        const std::type_index type(typeid(T));
        for (const Entry& e : m_entries) {
            if (e.type == type) return *static_cast<T*>(e.object.get());
        }
        // Made before it is listed, so that a state made while making another is listed too.
        std::shared_ptr<T> made = std::make_shared<T>();
        T& ref = *made;
        m_entries.push_back({type, std::move(made)});
        return ref;
    }
    bool Empty() const { return m_entries.empty(); }
    // Destroys every state, last-made first; a state that asks for another while it dies gets a
    // fresh one, destroyed in turn.
    void Clear() {
        while (!m_entries.empty()) {
            Entry e = std::move(m_entries.back());
            m_entries.pop_back();
            e.object.reset();
        }
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::vector<Entry> m_entries;
};

}  // namespace engine
