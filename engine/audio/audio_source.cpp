/*
 * Plays clips through OpenAL in two ways: a loaded clip is one buffer bound to the source, while a
 * streamed clip is decoded from Ogg Vorbis into a short queue of buffers. A streamed source keeps
 * its position as an anchor, a clip frame at a moment of the output clock, so decoding can stop
 * and later resume at the right place. Starts pass through StartTogether, which readies the
 * sources first and then plays them in one call. After that Update has to run regularly, because
 * it alone refills the queue. The scope depth and the two pending lists are plain globals without
 * a lock, so calls must not overlap between threads.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_internal.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Number of AudioStartTogether scopes alive. Above zero, Play and UpdateDecoding put the source on
// a list instead of starting it.
int g_togetherDepth = 0;

// About 1.5 s of 22 kHz sound queued: a frame stall of a second is not heard, and a refill
// decodes 0.19 s at a time.
constexpr int kStreamFrames = 4096;
// 8 * 4096 = 32768 frames, 1.49 s at 22050 Hz and pitch 1. A higher rate or pitch drains the queue
// faster: 44100 Hz leaves 0.74 s.
constexpr int kStreamBuffers = 8;

// The list is never destroyed, so a source that dies during static teardown can still remove
// itself. The pointers are not owned; Unqueue takes a source out before it goes away.
std::vector<AudioSource*>& Queue() {
    static auto* queue = new std::vector<AudioSource*>();
    return *queue;
}

// Streamed sources whose decoding starts when the AudioStartTogether scope ends.
std::vector<AudioSource*>& Wakes() {
    static auto* wakes = new std::vector<AudioSource*>();
    return *wakes;
}

// Starts the sources on the same sample. A browser's OpenAL (Emscripten 3.1.6) mistakes the
// ids alSourcePlayv gets for sources; there, one call each in the same task starts them at the
// same audio clock.
void PlayAll(const std::vector<ALuint>& ids) {
#if defined(__EMSCRIPTEN__)
    for (ALuint id : ids)
        alSourcePlay(id);
#else
    alSourcePlayv(ALsizei(ids.size()), ids.data());
#endif
}

}  // namespace

// The decoder of a streamed clip and the buffers it fills, in the order they are queued.
struct AudioSource::Stream {
    OggVorbis_File vorbis{};
    bool open = false;
    bool ended = false;  // a clip that does not loop was decoded to its end
    bool failed = false;
    int channels = 1;
    int frequency = 0;
    int64_t frames = 0;
    int64_t nextFrame = 0;  // the clip frame the decoder gives next
    // Every buffer name generated for this stream, queued or not, so StopDecoding can delete them
    // all.
    std::vector<ALuint> buffers;
    std::deque<int64_t> queuedStarts;  // the clip frame each queued buffer starts at
    std::vector<int16_t> chunk;

    // Closes the decoder only. The OpenAL buffers are deleted by StopDecoding, which has to detach
    // them from the source first.
    ~Stream() {
        if (open) ov_clear(&vorbis);
    }

    // Decodes the next chunk into `buffer`, wrapping to the start when `loop`; false when
    // there is nothing more.
    bool Fill(ALuint buffer, bool loop) {
        if (ended || failed) return false;
        // Counts samples, not frames: a stereo chunk is 4096 * 2 = 8192 values.
        const size_t want = size_t(kStreamFrames) * size_t(channels);
        chunk.resize(want);
        size_t got = 0;
        const int64_t start = nextFrame;
        int emptyReads = 0;
        // ov_read may return less than was asked for, so it is called until the chunk is full, the
        // clip ends or decoding fails.
        while (got < want) {
            int section = 0;
            long bytes = ov_read(&vorbis, reinterpret_cast<char*>(chunk.data() + got),
                                 int((want - got) * sizeof(int16_t)),
                                 std::endian::native == std::endian::big ? 1 : 0, 2, 1, &section);
            // A hole is a gap in the data that the decoder can continue after; other negative
            // results end the stream.
            if (bytes == OV_HOLE) continue;
            if (bytes < 0) {
                failed = true;
                break;
            }
            if (bytes == 0) {
                // The seek back to the start happens inside this condition, so a loop wraps in the
                // middle of a chunk without a gap. In a clip of 10000 frames the third buffer
                // starts at 8192, takes the last 1808 frames and then 2288 from the start. Two
                // empty reads in a row mean the clip yields no samples, and without that check the
                // loop would never end.
                if (!loop || ++emptyReads > 1 || ov_pcm_seek(&vorbis, 0) != 0) {
                    ended = true;
                    break;
                }
                nextFrame = 0;
                continue;
            }
            emptyReads = 0;
            got += size_t(bytes) / sizeof(int16_t);
            nextFrame += bytes / long(sizeof(int16_t) * channels);
        }
        // A partly filled chunk is still used, so the tail of a clip, or what came before damaged
        // data, is heard.
        if (got == 0) return false;
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, chunk.data(),
                     ALsizei(got * sizeof(int16_t)), frequency);
        if (!detail::AlCheck("alBufferData(stream)")) return false;
        // Recorded only once the upload has succeeded. The caller must then queue the buffer, or
        // the starts no longer match the queue.
        queuedStarts.push_back(start);
        return true;
    }
};

namespace detail {

// Sources go first because OpenAL refuses to delete a buffer that is still attached to one.
void ReleaseAudioObjects() {
    for (AudioSource* source : LiveAudioSources())
        source->ReleaseAlSource();
    for (AudioClip* clip : LiveAudioClips())
        clip->ReleaseBuffer();
}

}  // namespace detail

AudioSource::AudioSource() {
    detail::LiveAudioSources().push_back(this);
}

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      m_clip(other.m_clip),
      m_group(other.m_group),
      m_volume(other.m_volume),
      m_pitch(other.m_pitch),
      m_loop(other.m_loop),
      m_decodeWhileSilent(other.m_decodeWhileSilent) {
    detail::LiveAudioSources().push_back(this);
}

// Leaves the pending lists first; otherwise the end of an AudioStartTogether scope would reach a
// dead object.
AudioSource::~AudioSource() {
    Unqueue();
    ReleaseAlSource();
    std::erase(detail::LiveAudioSources(), this);
}

bool AudioSource::EnsureAlSource() {
    if (m_source != 0) return true;
    if (!AudioDevice::EnsureInit()) return false;
    // Clears any older error so the check below reports only alGenSources.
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
    static const bool directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
    if (directChannels) alSourcei(id, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcef(id, AL_PITCH, m_pitch);
    alSourcei(id, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
    // Volume, pitch and loop may have been set before the source existed, so they are applied from
    // the members here.
    ApplyGain();
    detail::AlCheck("alSource setup");
    return true;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    Stop();
    // The old buffer is detached while the old clip is still held, since an attached buffer cannot
    // be deleted.
    if (m_source != 0 && m_bound != 0) {
        alSourcei(m_source, AL_BUFFER, 0);
        m_bound = 0;
    }
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
    // Reaching volume 0 can end a stream's decoding, and leaving 0 resumes it at the timeline
    // position.
    UpdateDecoding();
}

void AudioSource::SetPitch(float pitch) {
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (m_timeline && pitch != m_pitch) {
        // The timeline runs at the new speed from here on.
        const double now = AudioDevice::ClockSeconds();
        // Must run before m_pitch changes, because TimelinePosition applies one pitch to all the
        // time since the anchor. After 10 s at 22050 Hz the position is 220500; going to pitch 2
        // without a new anchor would make it jump to 441000.
        m_anchorFrame = TimelinePosition(now);
        m_anchorClock = now;
    }
    m_pitch = pitch;
    if (m_source != 0) alSourcef(m_source, AL_PITCH, m_pitch);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    // A stream loops in its decoder: the queue itself must not.
    if (m_source != 0 && !m_stream) alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    m_group = std::move(group);
    ApplyGain();
}

void AudioSource::ApplyGain() {
    if (m_source == 0) return;
    // The two gains multiply: volume 0.5 in a group at -20 dB (0.1) gives 0.05.
    float gain = m_volume * (m_group ? m_group->Gain() : 1.0f);
    alSourcef(m_source, AL_GAIN, gain);
}

bool AudioSource::Prepare() {
    if (!m_clip || !EnsureAlSource()) return false;
    if (!m_clip->LoadAudioData() || m_clip->Buffer() == 0) return false;
    // A new buffer can only be attached to a stopped source with no stream queue. Looping is set
    // again because StartDecoding turns it off. When the right buffer is already bound, nothing is
    // touched and playing simply restarts it.
    if (m_bound != m_clip->Buffer()) {
        StopDecoding();
        alSourceStop(m_source);
        alSourcei(m_source, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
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
        // Repeated Play calls in one scope add the source only once.
        if (!m_queued) Queue().push_back(this);
        m_queued = true;
        return;
    }
    AudioSource* self = this;
    PlayTogether(std::span<AudioSource* const>(&self, 1));
}

void AudioSource::PlayTogether(std::span<AudioSource* const> sources) {
    StartTogether(sources, {});
}

// Wakes continue from their timeline while sources restart at frame 0. All of them use one clock
// reading and have their buffers filled before the single play call, so decoding time does not
// push them apart.
void AudioSource::StartTogether(std::span<AudioSource* const> sources,
                                std::span<AudioSource* const> wakes) {
    const double now = AudioDevice::ClockSeconds();
    std::vector<ALuint> ids;
    for (AudioSource* source : wakes) {
        // Checked again because the volume may have dropped, or DecodeTogether may have started
        // the stream, after the wake was queued.
        if (source->ShouldDecode() && !source->m_stream && source->StartDecoding(now))
            ids.push_back(source->m_source);
    }
    for (AudioSource* source : sources) {
        if (!source) continue;
        if (!source->Streamed()) {
            if (source->Prepare()) ids.push_back(source->m_source);
            continue;
        }
        if (!source->EnsureAlSource() || !source->m_clip->LoadAudioData()) continue;
        source->StopDecoding();
        // Set even when nothing will be decoded: a silent stream still counts as playing and can
        // join later. StartDecoding also refuses to run without a timeline.
        source->m_timeline = true;
        source->m_anchorClock = now;
        source->m_anchorFrame = 0;
        if (source->ShouldDecode() && source->StartDecoding(now)) ids.push_back(source->m_source);
    }
    if (ids.empty()) return;
    PlayAll(ids);
    detail::AlCheck("alSourcePlayv");
}

void AudioSource::Stop() {
    Unqueue();
    m_timeline = false;
    StopDecoding();
    if (m_source != 0) alSourceStop(m_source);
}

bool AudioSource::IsPlaying() const {
    if (m_queued) return true;
    if (Streamed()) {
        if (!m_timeline) return false;
        if (m_loop) return true;
        // The clock decides, not the OpenAL state, so a silent stream also ends on time: 44100
        // frames at 22050 Hz and pitch 2 last 1 s.
        return TimelinePosition(AudioDevice::ClockSeconds()) < double(m_clip->samples());
    }
    if (m_source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int AudioSource::timeSamples() const {
    if (m_source == 0) return 0;
    if (Streamed()) {
        if (m_stream && !m_stream->queuedStarts.empty()) {
            ALint offset = 0;
            alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
            // For a queue, OpenAL counts the offset from the first buffer still queued, so that
            // buffer's start is added. With a start of 8192 and an offset of 5000 in a clip of
            // 10000 frames, 13192 wraps to 3192.
            int64_t frame = m_stream->queuedStarts.front() + offset;
            return int(m_stream->frames > 0 ? frame % m_stream->frames : frame);
        }
        return int(
            std::min<int64_t>(TimelineFrame(AudioDevice::ClockSeconds()), m_clip->samples()));
    }
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

bool AudioSource::Streamed() const {
    return m_clip && m_clip->streamed();
}

double AudioSource::TimelinePosition(double clock) const {
    // Two seconds after an anchor at frame 1000, at 22050 Hz and pitch 0.5, this gives 1000 +
    // 22050 = 23050.
    return m_anchorFrame + (clock - m_anchorClock) * double(m_clip->frequency()) * double(m_pitch);
}

int64_t AudioSource::TimelineFrame(double clock) const {
    if (!m_timeline || !m_clip) return 0;
    int64_t whole = std::max<int64_t>(0, int64_t(std::floor(TimelinePosition(clock))));
    if (m_loop && m_clip->samples() > 0) whole %= m_clip->samples();
    return whole;
}

bool AudioSource::ShouldDecode() const {
    // Only the source's own volume counts here; a silent mixer group does not stop the decoding.
    return AudioDevice::Heard() && (m_volume > 0.0f || m_decodeWhileSilent);
}

bool AudioSource::Decoding() const {
    return m_stream != nullptr;
}

// Fills the queue but does not start the source: the caller plays it, alone or with others. The
// timeline is only read, so a failure here leaves it running.
bool AudioSource::StartDecoding(double clock) {
    StopDecoding();
    if (!Streamed() || !m_timeline || !EnsureAlSource()) return false;
    const int64_t frame = TimelineFrame(clock);
    if (!m_loop && frame >= m_clip->samples()) return false;
    auto stream = std::make_unique<Stream>();
    stream->channels = m_clip->channels();
    stream->frequency = m_clip->frequency();
    stream->frames = m_clip->samples();
    stream->open = ov_fopen(m_clip->file().c_str(), &stream->vorbis) == 0;
    if (!stream->open || (frame > 0 && ov_pcm_seek(&stream->vorbis, frame) != 0)) {
        Log::Warning("audio: " + m_clip->file().string() + ": cannot be streamed");
        return false;
    }
    stream->nextFrame = frame;
    alGetError();
    stream->buffers.resize(kStreamBuffers);
    alGenBuffers(kStreamBuffers, stream->buffers.data());
    if (!detail::AlCheck("alGenBuffers(stream)")) return false;
    // Buffers cannot be queued on a source that holds a static one, so it is stopped and emptied
    // first. Clearing m_bound makes Prepare bind again later. Looping must be off, or the queue
    // would repeat and its buffers would never be reported as processed.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_bound = 0;
    alSourcei(m_source, AL_LOOPING, AL_FALSE);
    // Handed over before filling, so that StopDecoding can free everything if a later step fails.
    m_stream = std::move(stream);
    for (ALuint buffer : m_stream->buffers) {
        // A short clip may need fewer buffers: 10000 frames without looping fill three, and the
        // fourth call returns false.
        if (!m_stream->Fill(buffer, m_loop)) break;
        alSourceQueueBuffers(m_source, 1, &buffer);
    }
    if (!detail::AlCheck("alSourceQueueBuffers") || m_stream->queuedStarts.empty()) {
        StopDecoding();
        return false;
    }
    return true;
}

void AudioSource::StopDecoding() {
    if (!m_stream) return;
    if (m_source != 0 && AudioDevice::IsOpen()) {
        alSourceStop(m_source);
        // Detaching empties the queue; queued buffers cannot be deleted. The timeline is left
        // alone so decoding can resume.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteBuffers(ALsizei(m_stream->buffers.size()), m_stream->buffers.data());
        detail::AlCheck("alDeleteBuffers(stream)");
    }
    m_stream.reset();
}

void AudioSource::PumpStream() {
    if (!m_stream || m_source == 0) return;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        // Popped in step with the unqueued buffer, so the front stays the start of the oldest one
        // in the queue.
        if (!m_stream->queuedStarts.empty()) m_stream->queuedStarts.pop_front();
        if (m_stream->Fill(buffer, m_loop)) alSourceQueueBuffers(m_source, 1, &buffer);
    }
    if (m_stream->failed) {
        Log::Warning("audio: " + m_clip->file().string() + ": damaged Ogg Vorbis data");
        m_stream->failed = false;
    }
    ALint state = AL_PLAYING;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // A paused source is left as it is; restarting it would undo the pause.
    if (state == AL_PLAYING || state == AL_PAUSED) return;
    // The queue ran dry (a long stall) or the clip ended: go on from where the timeline is.
    if (IsPlaying() && StartDecoding(AudioDevice::ClockSeconds())) {
        // Decoding restarts at the current timeline frame, so sound missed in a stall is skipped
        // rather than played late.
        alSourcePlay(m_source);
    } else {
        StopDecoding();
    }
}

void AudioSource::UpdateDecoding() {
    if (!m_timeline || !Streamed()) return;
    const bool want = ShouldDecode();
    if (!want) {
        StopDecoding();
        return;
    }
    if (m_stream || m_wakeQueued) return;
    if (g_togetherDepth > 0) {
        // Inside a scope the start is put off, so this stream comes in with the sources played
        // there.
        m_wakeQueued = true;
        Wakes().push_back(this);
        return;
    }
    if (StartDecoding(AudioDevice::ClockSeconds())) alSourcePlay(m_source);
}

void AudioSource::SetDecodeWhileSilent(bool decode) {
    m_decodeWhileSilent = decode;
    UpdateDecoding();
}

void AudioSource::DecodeTogether(std::span<AudioSource* const> sources) {
    bool allDecoding = true;
    AudioSource* heard = nullptr;  // one already decoding: the others join where it is
    for (AudioSource* source : sources) {
        if (!source || !source->Streamed() || !source->m_timeline) continue;
        // Set even when the output is not heard, so the choice holds for later starts.
        source->m_decodeWhileSilent = true;
        if (!AudioDevice::Heard()) continue;
        if (source->m_stream) {
            if (!heard) heard = source;
        } else {
            allDecoding = false;
        }
    }
    if (allDecoding) return;
    const double now = AudioDevice::ClockSeconds();
    if (heard) {
        // Takes the frame actually being played, which the other layers must match, instead of one
        // computed from the clock.
        const int64_t frame = heard->timeSamples();
        for (AudioSource* source : sources) {
            if (!source || !source->Streamed() || !source->m_timeline) continue;
            const int64_t length = std::max(1, source->m_clip->samples());
            // Each looping layer wraps by its own length: frame 25000 becomes 5000 in a layer of
            // 10000 frames. The lower bound of 1 on the length avoids a modulo by zero.
            source->m_anchorFrame = double(source->m_loop ? frame % length : frame);
            source->m_anchorClock = now;
        }
    }
    std::vector<ALuint> ids;
    for (AudioSource* source : sources) {
        if (!source || !source->Streamed() || !source->m_timeline) continue;
        // Streams already decoding are restarted too, because only sources started by the same
        // call share a first sample.
        if (source->StartDecoding(now)) ids.push_back(source->m_source);
    }
    if (ids.empty()) return;
    PlayAll(ids);
    detail::AlCheck("alSourcePlayv(stream)");
}

void AudioSource::Update() {
    if (m_stream) PumpStream();
}

void AudioSource::OnDisable() {
    // This also ends the timeline, so a stream does not resume by itself when enabled again.
    Stop();
}

void AudioSource::OnDestroy() {
    Unqueue();
    ReleaseAlSource();
}

void AudioSource::ReleaseClipBuffer(const AudioClip& clip) {
    // A streamed clip is matched by identity, as its sound sits in the stream's own buffers and
    // m_bound is 0.
    if (clip.streamed() && m_clip.get() == &clip) {
        Stop();
        return;
    }
    if (m_source == 0 || m_bound == 0 || m_bound != clip.Buffer()) return;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_bound = 0;
}

void AudioSource::ReleaseAlSource() {
    // Has to come before m_source is cleared, since it needs the source to detach and delete the
    // stream's buffers.
    StopDecoding();
    m_timeline = false;
    if (m_source == 0) return;
    if (AudioDevice::IsOpen()) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        detail::AlCheck("alDeleteSources");
    }
    // Runs even when the device is closed, so the count stays right and EnsureAlSource can make a
    // new source later.
    --detail::LiveAlSources();
    m_source = 0;
    m_bound = 0;
}

void AudioSource::Unqueue() {
    if (m_wakeQueued) {
        m_wakeQueued = false;
        std::erase(Wakes(), this);
    }
    if (!m_queued) return;
    m_queued = false;
    std::erase(Queue(), this);
}

AudioStartTogether::AudioStartTogether() {
    ++g_togetherDepth;
}

AudioStartTogether::~AudioStartTogether() {
    // Inner scopes only lower the depth; the outermost one starts everything.
    if (--g_togetherDepth > 0) return;
    std::vector<AudioSource*> queued;
    queued.swap(Queue());
    for (AudioSource* source : queued)
        source->m_queued = false;
    // Streams that became audible inside the scope start with the sources played in it.
    std::vector<AudioSource*> wakes;
    wakes.swap(Wakes());
    for (AudioSource* source : wakes)
        source->m_wakeQueued = false;
    // A source in both lists was played in the scope, so it starts from frame 0 and its wake is
    // dropped; otherwise it would be started twice.
    std::erase_if(wakes, [&queued](AudioSource* source) {
        return std::count(queued.begin(), queued.end(), source) > 0;
    });
    AudioSource::StartTogether(queued, wakes);
}

}  // namespace engine
