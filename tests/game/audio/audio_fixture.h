// A world with an audio library made from a JSON text, clip files written into a scratch
// folder, fresh prefs and the audio player. The device is OpenAL Soft's null output with 9
// sources, so the player's pools hold 8 voices each.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "engine/platform/resources.h"
#include "game/audio/audio_library.h"
#include "game/audio/audio_player.h"
#include "game/config/json_reader.h"
#include "tests/engine/audio/audio_test_support.h"

namespace audio_test {

// Sized device for the whole test process; set before the first audio call.
class SmallDeviceEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static TempDir dir("audio-conf");
        std::ofstream(dir.Path() / "alsoft.conf") << "[general]\nsources=9\n";
        setenv("ALSOFT_CONF", (dir.Path() / "alsoft.conf").c_str(), 1);
        engine::AudioDevice::Init(true);
    }
    void TearDown() override { engine::AudioDevice::Shutdown(); }
};

class AudioWorld : public ::testing::Test {
protected:
    TempDir dir{"audio-game"};
    std::vector<std::filesystem::path> savedRoots = engine::Resources::Roots();
    std::unique_ptr<twin::AudioLibrary> library;
    std::unique_ptr<engine::World> world;

    // Clip files every test can name: "clips/<name>.wav".
    void WriteClip(const std::string& name, float seconds, int channels = 1, int rate = 8000) {
        int frames = int(seconds * float(rate));
        WriteWav(dir.Path() / "clips" / (name + ".wav"),
                 Noise(frames * channels, uint32_t(name.size())), channels, rate);
    }

    void MakeLibrary(const std::string& jsonText) {
        twin::AssetReport report;
        library = twin::AudioLibrary::FromJson(nlohmann::json::parse(jsonText), "test_library.json",
                                               report);
        for (const auto& problem : report.Problems())
            ADD_FAILURE() << problem.Message();
        library->OnEnable();
    }

    void SetUp() override {
        ASSERT_TRUE(engine::AudioDevice::IsOpen());
        engine::Random::SeedForTests(1234);
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(dir.Path() / "prefs.db"));
        engine::Resources::SetRoots({dir.Path()});
        twin::AudioLibrary::ResetCaches();
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        world.reset();
        library.reset();
        twin::AudioLibrary::ResetCaches();
        engine::Resources::SetRoots(savedRoots);
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
    }

    twin::AudioPlayer* StartPlayer() {
        twin::AudioPlayer* player = twin::AudioPlayer::CreateInstance();
        EXPECT_TRUE(player);
        return player;
    }

    // Frames of `dt` real seconds until `seconds` have passed.
    void Step(float seconds, float dt = 0.1f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            world->Frame(dt);
    }
};

}  // namespace audio_test
