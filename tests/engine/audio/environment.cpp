// The null output for the whole test process, closed at the end so OpenAL sees it released.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_device.h"

namespace {

class NullDeviceEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The no-output check opens the device itself, in a child process of its own.
        if (!std::getenv("TWIN_AUDIO_NO_OUTPUT_CHILD")) engine::AudioDevice::Init(true);
    }
    void TearDown() override { engine::AudioDevice::Shutdown(); }
};

::testing::Environment* const kDevice =
    ::testing::AddGlobalTestEnvironment(new NullDeviceEnvironment);

}  // namespace
