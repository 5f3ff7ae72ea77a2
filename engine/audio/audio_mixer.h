// `AudioMixer` and `AudioMixerGroup`: named mixers, each with one group that sources play
// into and an exposed "Volume" parameter in decibels over that group. Mixers are made on
// first request by name and live for the whole run; sources share their group.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return m_name; }
    // The mixer that owns this group (never null: mixers are never destroyed).
    AudioMixer& audioMixer() const { return *m_mixer; }
    // Linear gain this group applies to its sources.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, AudioMixer* mixer)
        : m_name(std::move(name)), m_mixer(mixer) {}
    std::string m_name;
    AudioMixer* m_mixer;
};

class AudioMixer {
public:
    // The decibel level at and below which a group is silent.
    static constexpr float kSilentDecibels = -80.0f;

    // The mixer with that name, made on first request.
    static AudioMixer& Find(std::string_view name);

    const std::string& name() const { return m_name; }
    const std::shared_ptr<AudioMixerGroup>& masterGroup() const { return m_master; }

    // Exposed parameters by name; only "Volume" (dB, at most +20) exists. False, with a
    // warning, for any other name.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    // 10^(Volume/20), or 0 at kSilentDecibels and below.
    float Gain() const { return m_gain; }

    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

private:
    explicit AudioMixer(std::string name);

    std::string m_name;
    std::shared_ptr<AudioMixerGroup> m_master;
    float m_volumeDb = 0.0f;
    float m_gain = 1.0f;
};

}  // namespace engine
