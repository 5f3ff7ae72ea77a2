// One small null device for the whole test process.
#include "tests/game/audio/audio_fixture.h"

namespace {
::testing::Environment* const kDevice =
    ::testing::AddGlobalTestEnvironment(new audio_test::SmallDeviceEnvironment);
}
