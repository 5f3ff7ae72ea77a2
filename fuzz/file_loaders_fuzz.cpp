// The binary content loaders on a file of arbitrary bytes: meshes (OBJ), images (PNG and the
// other formats stb_image reads) and sounds (Ogg Vorbis, WAV). Which one is set at build time
// (TWIN_FUZZ_FILE), one fuzz target each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/image_io.h"
#include "engine/platform/mesh_loader.h"
#include "fuzz/fuzz_support.h"

namespace {

enum class File { Mesh, Image, Ogg, Wav };
constexpr File kFile = File::TWIN_FUZZ_FILE;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Scratch& scratch = fuzz::TheScratch();
    std::string error;
    switch (kFile) {
        case File::Mesh: {
            auto mesh = engine::LoadObjMesh(scratch.Write("fuzz.obj", data, size), error);
            if (mesh) (void)mesh->vertices.size();
            break;
        }
        case File::Image: {
            int width = 0, height = 0;
            std::vector<uint8_t> rgba;
            if (engine::ReadPng(scratch.Write("fuzz.png", data, size).string(), width, height, rgba,
                                error) &&
                rgba.size() != size_t(width) * size_t(height) * 4) {
                __builtin_trap();
            }
            break;
        }
        case File::Ogg:
        case File::Wav: {
            // Decoded and uploaded to OpenAL Soft's null device, as a headless run does.
            static const bool device = (engine::AudioDevice::Init(true), true);
            (void)device;
            const char* name = kFile == File::Ogg ? "fuzz.ogg" : "fuzz.wav";
            scratch.Write(name, data, size);
            engine::AudioClip::Load(name);
            break;
        }
    }
    return 0;
}
