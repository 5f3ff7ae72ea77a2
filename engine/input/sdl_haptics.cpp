/*
 * Turns a haptic pattern into a fixed strength and duration and plays it on one SDL device chosen
 * at construction. The search runs only in the constructor, so SDL's haptic subsystem must be up
 * before that, and a device connected later is not picked up. Play's two log messages share one
 * flag, so an instance writes at most one of them.
 */
#include "engine/input/sdl_haptics.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

SdlHaptics::Rumble SdlHaptics::RumbleFor(HapticPattern pattern) {
    // Impacts are single taps of rising weight; outcomes are longer so they read as news.
    switch (pattern) {
        case HapticPattern::Selection:
            return {0.15f, 10};
        case HapticPattern::LightImpact:
            return {0.30f, 15};
        case HapticPattern::MediumImpact:
            return {0.55f, 25};
        case HapticPattern::HeavyImpact:
            return {0.85f, 35};
        case HapticPattern::Success:
            return {0.45f, 45};
        case HapticPattern::Warning:
            return {0.65f, 70};
        case HapticPattern::Failure:
            return {0.80f, 100};
    }
    // Reached only by a value outside the enumerators.
    return {0.0f, 0};
}

SdlHaptics::SdlHaptics() {
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            m_device = device;
            Log::Info(std::string("haptics: rumble on ") +
                      (SDL_HapticName(i) ? SDL_HapticName(i) : "device"));
            return;
        }
        // The destructor closes only m_device, so a device that opened but cannot rumble has to be
        // closed here.
        SDL_HapticClose(device);
    }
}

SdlHaptics::~SdlHaptics() {
    // SDL checks the handle against its open list, so this is safe after SDL_Quit too.
    if (m_device) SDL_HapticClose(m_device);
}

void SdlHaptics::Play(HapticPattern pattern) {
    if (!m_device) {
        if (!m_warned) {
            Log::Info("haptics: no haptic device; vibration patterns do nothing");
            m_warned = true;
        }
        return;
    }
    Rumble r = RumbleFor(pattern);
    // The play call comes first in the condition, so rumble is still attempted after a failure has
    // been logged.
    if (SDL_HapticRumblePlay(m_device, r.strength, r.milliseconds) != 0 && !m_warned) {
        Log::Warning(std::string("haptics: rumble failed: ") + SDL_GetError());
        m_warned = true;
    }
}

}  // namespace engine
