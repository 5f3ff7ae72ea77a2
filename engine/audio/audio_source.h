// `AudioSource`: a component that plays one clip, non-positional, into an optional mixer
// group. It owns its OpenAL source (made on first use); the clip and the group are shared.
// `AudioStartTogether` makes sources played in its scope start on the same sample.
#pragma once

#include <memory>
#include <span>

#include "engine/core/component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    AudioSource();
    // A copy takes the settings, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A different clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);  // clamped to kMinPitch..kMaxPitch
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return m_group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Starts the clip from its beginning (again, if playing). Nothing without a clip.
    void Play();
    void Stop();
    // Playing, or queued to start by an AudioStartTogether scope.
    bool IsPlaying() const;
    // The play position in sample frames of the clip.
    int timeSamples() const;

    // Starts all of them on the same sample.
    static void PlayTogether(std::span<AudioSource* const> sources);

    void OnDisable() override;
    void OnDestroy() override;

    // For the mixer, the clip and the device.
    void ApplyGain();
    void ReleaseClipBuffer(const AudioClip& clip);
    void ReleaseAlSource();

private:
    friend class AudioStartTogether;

    bool EnsureAlSource();
    // Loads the clip's data and binds it; false when there is nothing to play.
    bool Prepare();
    void Unqueue();

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_group;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    unsigned m_source = 0;
    unsigned m_bound = 0;  // buffer attached to m_source
    bool m_queued = false;
};

// While one is alive, Play queues sources; when the outermost scope ends they all start on
// the same sample. Layers that must stay in step are started inside one.
class AudioStartTogether {
public:
    AudioStartTogether();
    ~AudioStartTogether();
    AudioStartTogether(const AudioStartTogether&) = delete;
    AudioStartTogether& operator=(const AudioStartTogether&) = delete;
};

}  // namespace engine
