/*
 * Turns a track of float samples into a sound file, compressed or plain. The Ogg writer feeds the
 * track in small chunks to the Vorbis encoder, collects the finished packets in an Ogg stream and
 * writes its pages as they fill. The WAV writer works out its sizes beforehand, writes the header
 * and then the samples as 16-bit integers. Both clip each sample first, and both look at the
 * output stream once more after the last write to decide what to return.
 */
#include "tools/bake_audio/audio_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace bake {
namespace {

// Writes the pages that are ready. Without flush a page comes out only once libogg has gathered
// enough data for it; with flush the partly filled rest is forced out too.
void WritePages(std::ofstream& out, ogg_stream_state& stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

float Clip(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

bool WriteOgg(const std::filesystem::path& file, const Track& track, int channels, float quality,
              std::string& error) {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        error = "cannot open " + file.string();
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    // At this point only the info struct exists, so it is all that has to be cleared on a refusal.
    if (vorbis_encode_init_vbr(&info, channels, track.rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the Vorbis encoder refused " + std::to_string(channels) + " channels at " +
                std::to_string(track.rate) + " Hz";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "twin isles bake_audio");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7157);  // any serial number: one stream per file

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The flush ends the page after the three header packets, because Vorbis in Ogg requires the
    // audio to begin on a fresh page.
    WritePages(out, stream, true);

    // Takes every block the encoder can complete so far through analysis and bitrate management to
    // packets and pages. It must run after each vorbis_analysis_wrote, including the closing one.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                WritePages(out, stream, false);
            }
        }
    };
    const size_t chunk = 1024;
    for (size_t at = 0; at < track.frames(); at += chunk) {
        // The last chunk may be shorter: 2500 frames go in as 1024, 1024 and 452.
        size_t count = std::min(chunk, track.frames() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(count));
        for (size_t i = 0; i < count; ++i) {
            buffer[0][i] = Clip(track.left[at + i]);
            if (channels == 2) buffer[1][i] = Clip(track.right[at + i]);
        }
        vorbis_analysis_wrote(&dsp, int(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream: the last granule is exact
    drain();
    WritePages(out, stream, true);

    // Cleared in the reverse order of setup, with the info last because the encoder state still
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool WriteWav(const std::filesystem::path& file, const Track& track, int channels,
              std::string& error) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample and channel: 1000 stereo frames take 4000 bytes.
    uint32_t bytes = uint32_t(track.frames() * size_t(channels) * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is uncompressed PCM.
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(track.rate));
    u32(uint32_t(track.rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (size_t i = 0; i < track.frames(); ++i) {
        for (int c = 0; c < channels; ++c) {
            float v = Clip(c == 0 ? track.left[i] : track.right[i]);
            // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and
            // 0.5 rounds to 16384.
            auto s = int16_t(std::lround(v * 32767.0f));
            out.write(reinterpret_cast<const char*>(&s), 2);
        }
    }
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace bake
