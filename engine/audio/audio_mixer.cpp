/*
 * Keeps a process-wide table of mixers by name and turns a decibel setting into the linear gain
 * that sources multiply into their own volume. Setting the volume caches that gain, then walks the
 * registry of live sources so that those on this mixer's group send it to OpenAL. A source with no
 * OpenAL source yet reads the cached gain when it makes one.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>
#include <map>

#include "engine/audio/audio_internal.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

float AudioMixerGroup::Gain() const {
    return m_mixer->Gain();
}

AudioMixer& AudioMixer::Find(std::string_view name) {
    // Leaked on purpose: sources in static pools may outlive ordinary statics.
    static auto* mixers = new std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>>();
    auto it = mixers->find(name);
    if (it == mixers->end()) {
        std::unique_ptr<AudioMixer> mixer(new AudioMixer(std::string(name)));
        it = mixers->emplace(std::string(name), std::move(mixer)).first;
    }
    return *it->second;
}

AudioMixer::AudioMixer(std::string name)
    : m_name(std::move(name)), m_master(new AudioMixerGroup("Master", this)) {}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    if (parameter != "Volume") {
        Log::Warning("audio: mixer '" + m_name + "' exposes no parameter '" +
                     std::string(parameter) + "'");
        return false;
    }
    // NaN and both infinities become silence, so +infinity does not end up at the +20 cap.
    if (!std::isfinite(value)) value = kSilentDecibels;
    m_volumeDb = std::fmin(value, 20.0f);
    // -20 dB gives 10^-1 = 0.1 and the cap gives 10; -80 dB gives exactly 0 instead of 0.0001.
    m_gain = m_volumeDb <= kSilentDecibels ? 0.0f : std::pow(10.0f, m_volumeDb / 20.0f);
    for (AudioSource* source : detail::LiveAudioSources()) {
        const auto& group = source->outputAudioMixerGroup();
        if (group && &group->audioMixer() == this) source->ApplyGain();
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    if (parameter != "Volume") return false;
    value = m_volumeDb;
    return true;
}

}  // namespace engine
