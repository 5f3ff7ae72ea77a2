/*
 * Plays clips through OpenAL sources that are made on first use and dropped when the component is
 * destroyed or the device closes. Settings live in the members, so they can change with no OpenAL
 * source present and are applied when one is made. Play goes through Prepare, which makes the
 * source, loads the clip and binds its buffer. Inside an AudioStartTogether scope Play only adds
 * to a shared queue, which the end of the outermost scope starts in one call.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_internal.h"
#include "engine/audio/audio_mixer.h"

namespace engine {
namespace {

// Number of nested AudioStartTogether scopes now open; Play queues while it is above 0.
int g_togetherDepth = 0;

// Holds raw pointers, so a source must leave through Unqueue before it dies; the destructor sees
// to that.
std::vector<AudioSource*>& Queue() {
    static auto* queue = new std::vector<AudioSource*>();
    return *queue;
}

}  // namespace

namespace detail {

void ReleaseAudioObjects() {
    // Sources go first: OpenAL refuses to delete a buffer that is still attached to a source.
    for (AudioSource* source : LiveAudioSources())
        source->ReleaseAlSource();
    for (AudioClip* clip : LiveAudioClips())
        clip->ReleaseBuffer();
}

}  // namespace detail

AudioSource::AudioSource() {
    detail::LiveAudioSources().push_back(this);
}

// m_source, m_bound and m_queued keep their defaults, so two components never own the same OpenAL
// source.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      m_clip(other.m_clip),
      m_group(other.m_group),
      m_volume(other.m_volume),
      m_pitch(other.m_pitch),
      m_loop(other.m_loop) {
    detail::LiveAudioSources().push_back(this);
}

AudioSource::~AudioSource() {
    Unqueue();
    ReleaseAlSource();
    std::erase(detail::LiveAudioSources(), this);
}

bool AudioSource::EnsureAlSource() {
    if (m_source != 0) return true;
    if (!AudioDevice::EnsureInit()) return false;
    // OpenAL holds an error until it is read; reading it here keeps an older one from being blamed
    // on alGenSources.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (!detail::AlCheck("alGenSources")) return false;
    m_source = id;
    ++detail::LiveAlSources();
    // Two-dimensional: at the listener, no distance fall-off, channels straight to the output.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(id, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcef(id, AL_PITCH, m_pitch);
    alSourcei(id, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
    ApplyGain();
    detail::AlCheck("alSource setup");
    return true;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves playback running.
    if (clip == m_clip) return;
    Stop();
    // Detaches the old buffer now, while the old clip is still held, so that this source no longer
    // keeps it in use.
    if (m_source != 0 && m_bound != 0) {
        alSourcei(m_source, AL_BUFFER, 0);
        m_bound = 0;
    }
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (m_source != 0) alSourcef(m_source, AL_PITCH, m_pitch);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (m_source != 0) alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    m_group = std::move(group);
    ApplyGain();
}

void AudioSource::ApplyGain() {
    if (m_source == 0) return;
    // A volume of 0.5 in a group with gain 0.1 sends 0.05; without a group the volume goes out as
    // it is.
    float gain = m_volume * (m_group ? m_group->Gain() : 1.0f);
    alSourcef(m_source, AL_GAIN, gain);
}

bool AudioSource::Prepare() {
    if (!m_clip || !EnsureAlSource()) return false;
    if (!m_clip->LoadAudioData() || m_clip->Buffer() == 0) return false;
    // Binds only when the buffer differs, so replaying a clip skips this. The stop comes first
    // because OpenAL rejects a new buffer on a playing source.
    if (m_bound != m_clip->Buffer()) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, ALint(m_clip->Buffer()));
        if (!detail::AlCheck("alSourcei(AL_BUFFER)")) {
            m_bound = 0;
            return false;
        }
        m_bound = m_clip->Buffer();
    }
    return true;
}

void AudioSource::Play() {
    if (g_togetherDepth > 0) {
        if (!m_clip) return;
        // The flag keeps one entry per source, however often Play is called in the scope. Loading
        // waits until the scope ends.
        if (!m_queued) Queue().push_back(this);
        m_queued = true;
        return;
    }
    if (!Prepare()) return;
    alSourcePlay(m_source);
    detail::AlCheck("alSourcePlay");
}

void AudioSource::PlayTogether(std::span<AudioSource* const> sources) {
    // Every source is prepared before any starts, so the time spent loading one clip cannot delay
    // it against the others. Null sources and those that fail to prepare are left out.
    std::vector<ALuint> ids;
    for (AudioSource* source : sources) {
        if (source && source->Prepare()) ids.push_back(source->m_source);
    }
    if (ids.empty()) return;
    alSourcePlayv(ALsizei(ids.size()), ids.data());
    detail::AlCheck("alSourcePlayv");
}

void AudioSource::Stop() {
    // Inside a scope this also cancels a start that is still waiting.
    Unqueue();
    if (m_source != 0) alSourceStop(m_source);
}

bool AudioSource::IsPlaying() const {
    if (m_queued) return true;
    if (m_source == 0) return false;
    // Stays AL_STOPPED if the query fails, so the answer is then false.
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int AudioSource::timeSamples() const {
    if (m_source == 0) return 0;
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Unqueue();
    ReleaseAlSource();
}

void AudioSource::ReleaseClipBuffer(const AudioClip& clip) {
    // The test for 0 matters: a clip without a buffer would otherwise match a source with nothing
    // bound.
    if (m_source == 0 || m_bound == 0 || m_bound != clip.Buffer()) return;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_bound = 0;
}

void AudioSource::ReleaseAlSource() {
    if (m_source == 0) return;
    // With the device closed only the bookkeeping is reset; a zero m_source lets EnsureAlSource
    // make a new one later.
    if (AudioDevice::IsOpen()) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        detail::AlCheck("alDeleteSources");
    }
    --detail::LiveAlSources();
    m_source = 0;
    m_bound = 0;
}

void AudioSource::Unqueue() {
    if (!m_queued) return;
    m_queued = false;
    std::erase(Queue(), this);
}

AudioStartTogether::AudioStartTogether() {
    ++g_togetherDepth;
}

AudioStartTogether::~AudioStartTogether() {
    // An inner scope only lowers the depth; its sources wait for the outermost one.
    if (--g_togetherDepth > 0) return;
    std::vector<AudioSource*> queued;
    // Empties the shared queue and clears the flags before starting, so IsPlaying then reports the
    // real OpenAL state.
    queued.swap(Queue());
    for (AudioSource* source : queued)
        source->m_queued = false;
    AudioSource::PlayTogether(queued);
}

}  // namespace engine
