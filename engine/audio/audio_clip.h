// `AudioClip`: decoded sound data (OGG Vorbis or WAV, 16-bit, mono or stereo) in an OpenAL
// buffer, or a streamed Ogg clip that holds only its layout and length and is decoded by the
// sources that play it. Clips are shared (`std::shared_ptr`) by the caches and sources that
// use them; the data can be released and loaded again while the clip object stays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // The clip at a resource path ("audio/sfx/click.ogg"; without an extension .ogg, then
    // .wav are tried). Null, with a warning naming the path, when missing or undecodable.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // As Load, but an Ogg file is only opened for its layout and length: a source decodes it
    // while it plays and can be heard (long music layers). Other formats load as with Load.
    static std::shared_ptr<AudioClip> LoadStreamed(std::string_view path);
    // A clip of given samples (interleaved when stereo); its data can always be reloaded.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples,
                                             int channels, int frequency);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without folder and extension (or the name given to Create).
    const std::string& name() const { return m_name; }
    // The resource path it was loaded from; empty for created clips.
    const std::string& path() const { return m_path; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Length in sample frames (per channel).
    int samples() const { return m_frames; }
    float length() const { return m_frequency > 0 ? float(m_frames) / float(m_frequency) : 0.0f; }
    // Decoded by its sources as they play; it never has a buffer.
    bool streamed() const { return m_streamed; }
    // The file it was found at; empty for created clips.
    const std::filesystem::path& file() const { return m_file; }

    // True while the data is in memory and playable.
    bool loaded() const;
    // Decodes the file again after UnloadAudioData; false (logged) when that fails.
    bool LoadAudioData();
    // Frees the data; sources playing this clip stop. Playing it later loads it again.
    void UnloadAudioData();

    // The OpenAL buffer, 0 while unloaded or without an output. For AudioSource.
    unsigned Buffer() const { return m_buffer; }
    // Drops the OpenAL buffer (the device is closing); the clip reads as unloaded.
    void ReleaseBuffer();

private:
    AudioClip();
    // Load, for the file its path was found at.
    static std::shared_ptr<AudioClip> LoadFile(std::string_view path,
                                               const std::filesystem::path& file);
    bool Upload(const std::vector<int16_t>& samples);

    std::string m_name;
    std::string m_path;
    std::filesystem::path m_file;
    std::vector<int16_t> m_kept;  // created clips keep their samples to reload them
    bool m_keep = false;
    int m_channels = 1;
    int m_frequency = 0;
    int m_frames = 0;
    bool m_loaded = false;
    bool m_streamed = false;
    unsigned m_buffer = 0;
};

}  // namespace engine
