/*
 * Counts the reasons for silence and sets the master volume to 0 while there are any, otherwise to
 * 1. A pause and a loss of focus add one each, and their ends take it away. After both, regaining
 * focus leaves a count of 1, so sound stays off until the pause ends.
 */
#include "game/audio/mute_on_pause.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"

namespace twin {

engine::Ref<MuteOnPause> MuteOnPause::m_instance;
int MuteOnPause::m_MuteSources = 0;

MuteOnPause* MuteOnPause::Create() {
    if (m_instance) return m_instance.Get();
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* host = world->CreateGameObject("Mute on Pause");
    world->DontDestroyOnLoad(host);
    m_instance = host->AddComponent<MuteOnPause>();
    return m_instance.Get();
}

void MuteOnPause::MuteSources(int n) {
    m_MuteSources = n;
    engine::AudioDevice::SetMasterVolume(n <= 0 ? 1.0f : 0.0f);
    // Without the floor at 0, an unmatched resume would leave -1, and the next pause would only
    // reach 0 and not mute.
    m_MuteSources = std::max(0, n);
}

void MuteOnPause::OnApplicationPause(bool paused) {
    MuteSources(MuteSources() + (paused ? 1 : -1));
}

void MuteOnPause::OnApplicationFocus(bool focused) {
    MuteSources(MuteSources() + (focused ? -1 : 1));
}

void MuteOnPause::OnDestroy() {
    if (m_instance.Get() == this) m_instance.Reset();
}

}  // namespace twin
