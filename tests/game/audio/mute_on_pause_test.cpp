/*
 * Checks that mute requests from pausing and from losing focus add up in one shared count, and
 * that the master volume is 0 while the count is above zero and 1 otherwise. Each event list is
 * replayed on the single persistent MuteOnPause object, with the count put back to 0 first.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "game/audio/mute_on_pause.h"

using twin::MuteOnPause;

namespace {

TEST(MuteOnPause, CountsMuteRequestsFromPauseAndFocus) {
    engine::World world;
    MuteOnPause* mute = MuteOnPause::Create();
    ASSERT_TRUE(mute);
    EXPECT_EQ(MuteOnPause::Create(), mute);
    EXPECT_EQ(mute->gameObject().name(), "Mute on Pause");
    EXPECT_EQ(mute->gameObject().scene(), &world.PersistentScene());

    enum Event { Pause, Resume, FocusLost, FocusGained };
    struct Case {
        const char* name;
        std::vector<Event> events;
        int count;
        bool audible;
    } cases[] = {
        {"pause", {Pause}, 1, false},
        {"pause, resume", {Pause, Resume}, 0, true},
        {"two requests, one release", {Pause, FocusLost, Resume}, 1, false},
        {"focus lost and back", {FocusLost, FocusGained}, 0, true},
        {"release without request", {FocusGained}, 0, true},
        {"stray release, then a request", {Resume, Pause}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is static and outlives a case, so without this the 1 left by the pause case
        // would carry into the next.
        MuteOnPause::MuteSources(0);
        for (Event e : c.events) {
            if (e == Pause || e == Resume) mute->OnApplicationPause(e == Pause);
            if (e == FocusLost || e == FocusGained) mute->OnApplicationFocus(e == FocusGained);
        }
        EXPECT_EQ(MuteOnPause::MuteSources(), c.count);
        EXPECT_EQ(engine::AudioDevice::MasterVolume(), c.audible ? 1.0f : 0.0f);
    }
}

}  // namespace
