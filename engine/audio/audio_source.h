// `AudioSource`: a component that plays one clip, non-positional, into an optional mixer
// group. It owns its OpenAL source (made on first use); the clip and the group are shared.
// A streamed clip plays on a timeline that runs from Play to Stop, and is decoded into a
// short queue of buffers only while it can be heard (or is asked to be ready); a silent one
// costs no decoding and no memory. `AudioStartTogether` makes sources played in its scope
// start on the same sample.
#pragma once

#include <cstdint>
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

    // A streamed clip is decoded while its volume is above 0 and the output is heard; with
    // this set, also while silent, so it can come in on the same sample as the others.
    void SetDecodeWhileSilent(bool decode);
    bool decodeWhileSilent() const { return m_decodeWhileSilent; }
    // True while a streamed clip is being decoded into its queue.
    bool Decoding() const;
    // Sets SetDecodeWhileSilent on all of them and, unless all already decode, starts their
    // decoding again on one sample at their timeline positions: layers that were silent come
    // in aligned with the ones already heard.
    static void DecodeTogether(std::span<AudioSource* const> sources);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the mixer, the clip and the device.
    void ApplyGain();
    void ReleaseClipBuffer(const AudioClip& clip);
    void ReleaseAlSource();

private:
    friend class AudioStartTogether;
    struct Stream;

    bool EnsureAlSource();
    // Loads the clip's data and binds it; false when there is nothing to play.
    bool Prepare();
    void Unqueue();
    // Plays `sources` from their start and resumes the decoding of `wakes`, on one sample.
    static void StartTogether(std::span<AudioSource* const> sources,
                              std::span<AudioSource* const> wakes);
    bool Streamed() const;
    // The timeline's frame at a moment of the output clock, unwrapped; needs a clip.
    double TimelinePosition(double clock) const;
    // Seconds of the output clock converted to a frame of the clip (wrapped when looping).
    int64_t TimelineFrame(double clock) const;
    bool ShouldDecode() const;
    // Decodes from the timeline position at `clock` and queues; false when that fails.
    bool StartDecoding(double clock);
    void StopDecoding();
    // Refills the buffers the output has played; restarts after the queue ran dry.
    void PumpStream();
    // Puts the decoding in line with the volume and the flag (after either changed).
    void UpdateDecoding();

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_group;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    unsigned m_source = 0;
    unsigned m_bound = 0;  // buffer attached to m_source
    bool m_queued = false;
    // Streamed clips: where the timeline was at a moment of the output clock.
    bool m_timeline = false;
    double m_anchorClock = 0;
    double m_anchorFrame = 0;
    bool m_decodeWhileSilent = false;
    bool m_wakeQueued = false;  // to start decoding when the AudioStartTogether scope ends
    std::unique_ptr<Stream> m_stream;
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
