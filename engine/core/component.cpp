/*
 * Switches a component on and off and ties its routines to that state. m_enabled is the requested
 * setting, while m_live says that the component is actually running. Going live calls OnEnable,
 * then joins the world or queues the first start; going off leaves the world before OnDisable.
 * Routines are owned here and run by the world's scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

Component::~Component() {
    // OnDisable is not called from here, because the derived part of the object is already gone.
    m_live = false;
    m_routines.clear();
    if (m_gameObject && m_gameObject->m_world) {
        m_gameObject->m_world->routines().StopRoutinesOf(*this);
        m_gameObject->m_world->Leave(*this);
    }
}

Transform& Component::transform() const { return m_gameObject->transform(); }
World& Component::world() const { return *m_gameObject->world(); }
const std::string& Component::name() const { return m_gameObject->name(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The setting is kept even when nothing can be switched yet.
    if (!m_gameObject || !m_gameObject->m_scene || m_destroyed) return;
    World& w = *m_gameObject->m_world;
    if (enabled) {
        if (!m_awoken || m_live || !m_gameObject->activeInHierarchy()) return;
        // Set before OnEnable so that the hook can already start routines.
        m_live = true;
        OnEnable();
        // OnEnable may have disabled the component again; joining now would undo that.
        if (!m_live) return;
        if (m_started) {
            w.Join(*this);
        } else {
            w.QueueStart(*this);
        }
    } else if (m_live) {
        m_live = false;
        w.Leave(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!m_live || !m_gameObject->m_world) {
        Log::Warning("Routine not started: '" + (m_gameObject ? m_gameObject->name() : std::string("?")) +
                     "' is not active and enabled");
        return {};
    }
    // Finished routines are dropped here, so repeated starts do not pile them up.
    std::erase_if(m_routines, [](const Routine& r) { return r.Done(); });
    // Taken before the move, which hands the routine over to the list.
    RoutineHandle handle = routine.Handle();
    m_routines.push_back(std::move(routine));
    m_gameObject->m_world->routines().Start(m_routines.back(), GetAnchor());
    return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (m_gameObject && m_gameObject->m_world) m_gameObject->m_world->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (!m_gameObject || !m_gameObject->m_world) return;
    RoutineScheduler& s = m_gameObject->m_world->routines();
    // The routine making this call may be one of ours, so while the scheduler executes they are
    // stopped but not destroyed.
    if (s.Executing()) {
        for (Routine& r : m_routines) s.Stop(r.Handle());
    } else {
        m_routines.clear();
    }
    s.StopRoutinesOf(*this);
}

}  // namespace engine
