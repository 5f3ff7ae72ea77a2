// The live cameras, lights and drawables, joined in OnEnable and left in OnDisable, so the
// renderer never walks the scene. The components own their slots; the lists hold plain
// pointers that are always removed before the component goes.
#pragma once

#include <vector>

namespace engine {

// A component's place in one registry list. Copies start unregistered (Instantiate).
class RegistrySlot {
public:
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }

    template <class T>
    void Join(std::vector<T*>& list, T* self) {
        if (m_index >= 0) return;
        m_index = static_cast<int>(list.size());
        list.push_back(self);
    }
    // Swap-removal: the moved element's slot is told its new place.
    template <class T, class SlotOf>
    void Leave(std::vector<T*>& list, SlotOf slotOf) {
        if (m_index < 0) return;
        int last = static_cast<int>(list.size()) - 1;
        if (m_index != last) {
            list[m_index] = list[last];
            slotOf(list[m_index]).m_index = m_index;
        }
        list.pop_back();
        m_index = -1;
    }
    bool Joined() const { return m_index >= 0; }

private:
    int m_index = -1;
};

class Camera;
class Drawable;
class Light;

struct RenderRegistry {
    static std::vector<Camera*>& Cameras();
    static std::vector<Light*>& Lights();
    static std::vector<Drawable*>& Drawables();
};

}  // namespace engine
