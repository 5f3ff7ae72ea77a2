// Without any output the audio calls must do nothing, with one warning. OpenAL Soft picks its
// backend once per process, so the check runs in a child process with no usable backend.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_support.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// The test environment reads the same variable name to skip opening the null device; the two
// spellings must match, or the child would start with an output.
constexpr const char* kChildFlag = "TWIN_AUDIO_NO_OUTPUT_CHILD";

// Runs in the child only. It walks through the audio calls with no output available and counts the
// warnings at the end, so a call that logs its own warning breaks the test.
void CheckSilentNoOp() {
    // Has to exist before the first Init, which is where the single warning is expected.
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioDevice::Init(false));
    EXPECT_FALSE(engine::AudioDevice::Init(false));  // a second call does not try again
    // Initialized means that opening was tried, IsOpen that it succeeded; here the two differ.
    EXPECT_TRUE(engine::AudioDevice::Initialized());
    EXPECT_FALSE(engine::AudioDevice::IsOpen());
    EXPECT_GT(engine::AudioDevice::MaxVoices(), 0);

    engine::World world;
    // Clips hold their data without a device: creation succeeds and loaded() is true.
    auto clip = engine::AudioClip::Create("noise", audio_test::Noise(2205, 1), 1, 22050);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->loaded());
    auto* source = world.CreateGameObject("s")->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetOutputAudioMixerGroup(engine::AudioMixer::Find("SFX").masterGroup());
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    engine::AudioMixer::Find("SFX").SetFloat("Volume", -6.0f);
    engine::AudioDevice::SetPaused(true);
    engine::AudioDevice::SetMasterVolume(0.0f);
    {
        engine::AudioStartTogether together;
        source->Play();
    }
    // Playing a clip whose data was unloaded must stay as quiet as the calls before it.
    clip->UnloadAudioData();
    source->Play();
    // Called while the log is still capturing, so a warning from closing would be counted, and
    // while the source still exists, so the source is destroyed after the device is closed.
    engine::AudioDevice::Shutdown();

    int warnings = 0;
    for (const auto& record : log.Records())
        warnings += record.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "sound is off"));
}

// Plays two roles: without the flag it starts this same executable again for this one test, and
// with the flag it does the checks. The child's exit code carries the result back.
TEST(NoOutput, AudioIsASilentNoOpWithOneWarning) {
    if (std::getenv(kChildFlag)) {
        CheckSilentNoOp();
        return;
    }
    audio_test::TempDir dir("audio-no-output");
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // Must follow any renaming of the suite or test. A filter that matches nothing makes gtest run
    // no tests and, by default, exit with 0.
    std::string filter = "--gtest_filter=NoOutput.AudioIsASilentNoOpWithOneWarning";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Drops inherited OpenAL Soft settings so that they cannot compete with the ones added
        // below.
        if (entry.rfind("ALSOFT_", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back(std::string(kChildFlag) + "=1");
    env.push_back("ALSOFT_DRIVERS=no_such_backend");  // every backend refused
    env.push_back("ALSOFT_CONF=" + (dir.Path() / "none.conf").string());
    // Holds pointers into the strings of env, so it is filled only after env is complete; a later
    // push_back could move the strings.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{exe.data(), filter.data(), nullptr};

    pid_t pid = 0;
    // posix_spawn returns the error number itself, hence the comparison with 0.
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    // Waiting here also keeps dir, and with it the scratch folder, alive until the child is done.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks failed in the child; run it with "
                                      << kChildFlag << "=1 ALSOFT_DRIVERS=no_such_backend";
}

}  // namespace
