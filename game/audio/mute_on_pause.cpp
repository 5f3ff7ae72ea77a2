/*
 * Turns pause and focus changes into one count of mute requests per world, and sets the master
 * volume from each new count.
 */
#include "game/audio/mute_on_pause.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"

namespace twin {

MuteOnPause::State::~State() {
    if (m_MuteSources > 0) engine::AudioDevice::SetMasterVolume(1.0f);
}

MuteOnPause::State& MuteOnPause::state() {
    return engine::WorldState<State>();
}

MuteOnPause* MuteOnPause::Create() {
    State& s = state();
    if (s.m_instance) return s.m_instance.Get();
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* host = world->CreateGameObject("Mute on Pause");
    world->DontDestroyOnLoad(host);
    s.m_instance = host->AddComponent<MuteOnPause>();
    return s.m_instance.Get();
}

void MuteOnPause::MuteSources(int n) {
    engine::AudioDevice::SetMasterVolume(n <= 0 ? 1.0f : 0.0f);
    // A release with no request outstanding gives -1 but is stored as 0, so the next request
    // reaches 1 and mutes.
    state().m_MuteSources = std::max(0, n);
}

void MuteOnPause::OnApplicationPause(bool paused) {
    MuteSources(MuteSources() + (paused ? 1 : -1));
}

// Losing focus and pausing add up: 0, 1, 2. Resuming alone leaves 1, still silent, until focus
// returns.
void MuteOnPause::OnApplicationFocus(bool focused) {
    MuteSources(MuteSources() + (focused ? -1 : 1));
}

void MuteOnPause::OnDestroy() {
    // Destroying some other copy of the component leaves the registered instance in place.
    if (state().m_instance.Get() == this) state().m_instance.Reset();
}

}  // namespace twin
