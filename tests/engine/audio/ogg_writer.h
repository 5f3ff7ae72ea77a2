// Ogg Vorbis fixtures written on the fly through libvorbisenc, for the streamed-clip tests.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace audio_test {

// A mono Ogg Vorbis file of 16-bit samples; false when the encoder refuses the layout.
inline bool WriteOgg(const std::filesystem::path& file, const std::vector<int16_t>& samples,
                     int rate, float quality = 0.8f) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    vorbis_info info;
    vorbis_info_init(&info);
    // Only info has been set up at this point, so it is all there is to clear when the encoder
    // refuses.
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    // Moves pages from the Ogg stream to the file. Pageout yields a page once enough data has
    // gathered, while flush forces out whatever is waiting, even a part-filled page.
    auto pages = [&](bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.write(reinterpret_cast<const char*>(page.header), page.header_len);
            out.write(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Vorbis audio has to begin on a fresh page, so the three header packets are flushed before
    // any samples go in.
    pages(true);
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is passed here because the bitrate manager hands the packets out in the
            // loop below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                pages(false);
            }
        }
    };
    for (size_t at = 0; at < samples.size(); at += 1024) {
        const size_t count = std::min<size_t>(1024, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(count));
        // Scales to the encoder's float range: -32768 becomes -1.0 and 16384 becomes 0.5.
        for (size_t i = 0; i < count; ++i)
            buffer[0][i] = float(samples[at + i]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, int(count));
        drain();
    }
    // Writing zero samples marks the end of the input, so the last drain encodes the tail and the
    // flush writes out the closing page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    pages(true);
    // The block and the encoder state are cleared before info, which the state points to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // A failed open or write leaves the stream in an error state, which also returns false.
    return bool(out);
}

// The same samples with the sign turned: played on the same sample, the two cancel out.
inline std::vector<int16_t> Negated(const std::vector<int16_t>& samples) {
    std::vector<int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [](int16_t s) { return int16_t(-s); });
    return out;
}

}  // namespace audio_test
