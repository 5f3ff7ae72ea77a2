/*
 * Turns Ogg Vorbis and WAV files, or samples handed in by the caller, into clips whose 16-bit data
 * sits in an OpenAL buffer. A path is resolved to a file, the file is decoded (or replaced by
 * silence when nobody hears the output), and the samples go through Upload. A streamed Ogg clip
 * skips the decoding and keeps only its layout and length, so it never gets a buffer. A failure to
 * find or decode a file is logged and comes back as null or false. Before a buffer is deleted, the
 * live sources are told to let go of it.
 */
#include "engine/audio/audio_clip.h"

#include <AL/al.h>
#include <SDL.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_internal.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

// Samples are interleaved: 88200 values with 2 channels at 44100 Hz last one second. A failed
// decode may leave this partly filled, so it is used only after success.
struct Decoded {
    std::vector<int16_t> samples;
    int channels = 0;
    int frequency = 0;
};

// A WAV file is read whole before it is decoded.
constexpr uintmax_t kMaxWavBytes = 64u << 20;

// The reference decoder: a crafted file made stb_vorbis free a wild pointer.
bool DecodeOgg(const std::filesystem::path& file, Decoded& out, std::string& error) {
    OggVorbis_File vorbis;
    // After a failed open there is nothing to clear; once it succeeds, each way out has to pass
    // ov_clear, which also closes the file.
    if (ov_fopen(file.c_str(), &vorbis) != 0) {
        error = "not a readable Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (!info) {
        ov_clear(&vorbis);
        error = "not a readable Ogg Vorbis file";
        return false;
    }
    out.channels = info->channels;
    // A rate that does not fit an int becomes 0, which Decode then refuses as an unsupported
    // layout.
    out.frequency = info->rate > 0 && info->rate <= INT_MAX ? int(info->rate) : 0;
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::vector<int16_t> chunk(4096);
    bool ok = true;
    while (true) {
        int section = 0;
        // Asks for signed 16-bit words in the machine's byte order. One call may give far less
        // than the 8192 bytes of the chunk, so the loop runs until 0 marks the end.
        long bytes = ov_read(&vorbis, reinterpret_cast<char*>(chunk.data()),
                             int(chunk.size() * sizeof(int16_t)), bigEndian, 2, 1, &section);
        if (bytes == 0) break;
        if (bytes == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        const vorbis_info* now = ov_info(&vorbis, section);
        // A chained file can change its layout between sections, but a clip has a single one.
        // Stereo followed by mono stops here, before mono samples get mixed into interleaved ones.
        if (bytes < 0 || !now || now->channels != out.channels || now->rate != info->rate) {
            error = bytes < 0 ? "damaged Ogg Vorbis data" : "the layout changes inside the file";
            ok = false;
            break;
        }
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + bytes / long(sizeof(int16_t)));
    }
    ov_clear(&vorbis);
    return ok;
}

// SDL allocates what a chunk header claims before it reads, so a 50-byte file claiming 4 GB
// would get 4 GB. A chunk running past the end is cut to what the file holds, which SDL then
// reads as the truncated file it is.
void CutChunksToTheFile(std::vector<Uint8>& bytes) {
    // SDL also takes a file whose RIFF header is missing and that starts at "WAVE".
    const bool riff = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    // A chunk is a four-byte id, a four-byte little-endian length and the data. The first one
    // starts at byte 12 after a RIFF header, else at 4, behind "WAVE".
    for (size_t at = riff ? 12 : 4; at + 8 <= bytes.size();) {
        Uint8* field = &bytes[at + 4];
        uint64_t length = Uint32(field[0]) | Uint32(field[1]) << 8 | Uint32(field[2]) << 16 |
                          Uint32(field[3]) << 24;
        // Cannot wrap, as the loop condition keeps at + 8 within the size. In a 50-byte file with
        // a chunk at 12 the room is 30, so a claim of 4 GB is rewritten to 30.
        const uint64_t room = bytes.size() - at - 8;
        if (length > room) {
            length = room;
            for (int i = 0; i < 4; ++i)
                field[i] = Uint8(length >> (8 * i));
        }
        // Odd chunks are followed by a padding byte: a length of 5 moves on by 14. Each step is at
        // least 8, so the walk ends.
        at += 8 + length + (length & 1);
    }
}

bool DecodeWav(const std::filesystem::path& file, Decoded& out, std::string& error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // The limit also keeps the size within the int that SDL_RWFromConstMem takes below.
    if (ec || size > kMaxWavBytes) {
        error = ec ? "cannot be read (" + ec.message() + ")"
                   : "larger than " + std::to_string(kMaxWavBytes >> 20) + " MB";
        return false;
    }
    std::vector<Uint8> contents(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(contents.data()), std::streamsize(size))) {
        error = "cannot be read";
        return false;
    }
    CutChunksToTheFile(contents);
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure too. The stream only points into `contents`,
    // while `data` is SDL's own allocation and goes back through SDL_FreeWAV.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(contents.data(), int(contents.size())), 1, &format,
                        &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    // Mono stays mono; anything wider is converted to stereo, as OpenAL gets only these two
    // layouts in Upload.
    Uint8 channels = std::min<Uint8>(format.channels, 2);
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                                  channels, format.freq);
    if (built < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes with a len_mult of 2 take 2000.
    std::vector<Uint8> work(size_t(length) * size_t(std::max(cvt.len_mult, 1)));
    if (length > 0) std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = int(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    // When `built` is 0 no conversion ran and len_cvt means nothing, so the input length counts.
    size_t bytes = built > 0 ? size_t(cvt.len_cvt) : size_t(length);
    out.samples.resize(bytes / sizeof(int16_t));
    if (!out.samples.empty()) {
        std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(int16_t));
    }
    out.channels = channels;
    out.frequency = format.freq;
    return true;
}

// Chooses the decoder by the lower-cased extension and checks the layout once for both. Callers
// rely on that check when they divide by the channel count.
bool Decode(const std::filesystem::path& file, Decoded& out, std::string& error) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool ok = false;
    if (ext == ".ogg") {
        ok = DecodeOgg(file, out, error);
    } else if (ext == ".wav") {
        ok = DecodeWav(file, out, error);
    } else {
        error = "unknown audio format '" + ext + "'";
    }
    if (ok && (out.channels < 1 || out.channels > 2 || out.frequency <= 0)) {
        error = "unsupported layout (" + std::to_string(out.channels) + " channels at " +
                std::to_string(out.frequency) + " Hz)";
        ok = false;
    }
    return ok;
}

bool IsOgg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".ogg";
}

// Here `frames` counts per channel, unlike the interleaved values in Decoded.
struct OggLayout {
    int channels = 0;
    int frequency = 0;
    int64_t frames = 0;
};

// The layout and length from the headers of a single-section Ogg Vorbis file; false for
// anything the headers cannot tell (a chained stream is left to the full decode).
bool ReadOggLayout(const std::filesystem::path& file, OggLayout& out) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) return false;
    const vorbis_info* info = ov_info(&vorbis, -1);
    const bool single = ov_streams(&vorbis) == 1;
    out.frames = ov_pcm_total(&vorbis, -1);
    // Copied out before ov_clear, which frees what `info` points to.
    out.channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    ov_clear(&vorbis);
    // Frames and rate must fit the int fields of a clip. A negative error code from ov_pcm_total
    // is refused by the same test.
    if (!single || out.frames <= 0 || out.frames > INT_MAX || out.channels < 1 ||
        out.channels > 2 || rate <= 0 || rate > INT_MAX)
        return false;
    out.frequency = static_cast<int>(rate);
    return true;
}

// On an output nobody hears, the layout and the length from the Ogg headers, and silence of
// that length: decoding every music layer would cost a tenth of a second and tens of MB for
// nothing. False (decode as usual) for anything else or what the headers cannot tell.
bool SilentStandIn(const std::filesystem::path& file, Decoded& out) {
    // Also goes on when no device could be opened at all, since Heard is false then too.
    if (AudioDevice::Heard() || !IsOgg(file)) return false;
    OggLayout layout;
    if (!ReadOggLayout(file, layout)) return false;
    out.channels = layout.channels;
    out.frequency = layout.frequency;
    // The null output still plays the buffer (positions, loops and ends as with the sound).
    out.samples.assign(size_t(layout.frames) * size_t(layout.channels), 0);
    return true;
}

bool DecodeOrStandIn(const std::filesystem::path& file, Decoded& out, std::string& error) {
    return SilentStandIn(file, out) || Decode(file, out, error);
}

// A path with an extension is looked up exactly as given: "a.ogg" does not fall back to "a.wav".
std::optional<std::filesystem::path> FindClipFile(std::string_view path) {
    if (!std::filesystem::path(path).extension().empty()) return Resources::Find(path);
    for (const char* ext : {".ogg", ".wav"}) {
        if (auto found = Resources::Find(std::string(path) + ext)) return found;
    }
    return std::nullopt;
}

}  // namespace

// The list holds plain pointers and owns nothing; the destructor takes the clip out again.
AudioClip::AudioClip() {
    detail::LiveAudioClips().push_back(this);
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
    std::erase(detail::LiveAudioClips(), this);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    std::optional<std::filesystem::path> file = FindClipFile(path);
    if (!file) {
        Log::Warning("audio: no clip file at '" + std::string(path) + "'");
        return nullptr;
    }
    return LoadFile(path, *file);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(std::string_view path,
                                               const std::filesystem::path& file) {
    AudioDevice::EnsureInit();  // whether anyone will hear it decides what is decoded
    Decoded decoded;
    std::string error;
    if (!DecodeOrStandIn(file, decoded, error)) {
        Log::Warning("audio: " + file.string() + ": " + error);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = file.stem().string();
    clip->m_path = std::string(path);
    clip->m_file = file;
    clip->m_channels = decoded.channels;
    clip->m_frequency = decoded.frequency;
    clip->m_frames = int(decoded.samples.size() / size_t(decoded.channels));
    // A failed upload still returns the clip, with loaded() false, so LoadAudioData can try again
    // later.
    clip->m_loaded = clip->Upload(decoded.samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadStreamed(std::string_view path) {
    std::optional<std::filesystem::path> file = FindClipFile(path);
    if (!file) {
        Log::Warning("audio: no clip file at '" + std::string(path) + "'");
        return nullptr;
    }
    OggLayout layout;
    // What cannot be streamed, such as a WAV or a chained Ogg file, is loaded whole instead.
    if (!IsOgg(*file) || !ReadOggLayout(*file, layout)) return LoadFile(path, *file);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = file->stem().string();
    clip->m_path = std::string(path);
    clip->m_file = *file;
    clip->m_channels = layout.channels;
    clip->m_frequency = layout.frequency;
    clip->m_frames = int(layout.frames);
    clip->m_streamed = true;
    clip->m_loaded = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples,
                                             int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0) {
        Log::Warning("audio: clip '" + name + "' has an unsupported layout");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_channels = channels;
    clip->m_frequency = frequency;
    clip->m_frames = int(samples.size() / size_t(channels));
    // `samples` is empty after this move, so the frame count is taken before it and Upload reads
    // m_kept.
    clip->m_kept = std::move(samples);
    clip->m_keep = true;
    clip->m_loaded = clip->Upload(clip->m_kept);
    return clip;
}

bool AudioClip::Upload(const std::vector<int16_t>& samples) {
    // Without an output the data is not needed: the clip still reads as loaded.
    if (!AudioDevice::EnsureInit()) return true;
    // Clears an error left by earlier calls, so the checks below report only their own.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!detail::AlCheck("alGenBuffers")) return false;
    ALenum format = m_channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(int16_t)),
                 m_frequency);
    if (!detail::AlCheck("alBufferData")) {
        // m_buffer is set only after both steps succeed, so a half-made buffer has to be deleted
        // here.
        alDeleteBuffers(1, &buffer);
        return false;
    }
    m_buffer = buffer;
    return true;
}

// A clip loaded without an output has buffer 0 and counts as loaded until a device opens; from
// then on it reads as unloaded, and LoadAudioData fills the buffer.
bool AudioClip::loaded() const {
    return m_loaded && (m_streamed || m_buffer != 0 || !AudioDevice::IsOpen());
}

bool AudioClip::LoadAudioData() {
    if (loaded()) return true;
    if (m_streamed) {
        m_loaded = true;  // the sources open the file when they play it
        return true;
    }
    if (m_keep) {
        m_loaded = Upload(m_kept);
        return m_loaded;
    }
    Decoded decoded;
    std::string error;
    if (!DecodeOrStandIn(m_file, decoded, error)) {
        Log::Warning("audio: " + m_file.string() + ": " + error);
        return false;
    }
    // The layout is taken again along with the samples, as the file may differ from the one first
    // loaded.
    m_channels = decoded.channels;
    m_frequency = decoded.frequency;
    m_frames = int(decoded.samples.size() / size_t(decoded.channels));
    m_loaded = Upload(decoded.samples);
    return m_loaded;
}

void AudioClip::UnloadAudioData() {
    // ReleaseBuffer returns at once for a streamed clip, which has no buffer, so its sources are
    // told here.
    if (m_streamed) {
        for (AudioSource* source : detail::LiveAudioSources())
            source->ReleaseClipBuffer(*this);
    }
    ReleaseBuffer();
    m_loaded = false;
}

void AudioClip::ReleaseBuffer() {
    if (m_buffer == 0) return;
    // A buffer still attached to a source cannot be deleted.
    for (AudioSource* source : detail::LiveAudioSources())
        source->ReleaseClipBuffer(*this);
    // Without an open device the buffer name has no context to be deleted in, so only the fields
    // are reset.
    if (AudioDevice::IsOpen()) {
        alDeleteBuffers(1, &m_buffer);
        detail::AlCheck("alDeleteBuffers");
    }
    m_buffer = 0;
    m_loaded = false;
}

}  // namespace engine
