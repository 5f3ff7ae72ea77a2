// `AudioDevice`: the one audio output of the process (an OpenAL Soft device and its context).
// It owns both; clips and sources are released through it on shutdown. With no output at all
// every audio call is a silent no-op, logged once.
#pragma once

#include <string>

namespace engine {

class AudioDevice {
public:
    AudioDevice() = delete;

    // Opens the output once; later calls return the first result. `silent` (headless) runs
    // the same mixing on OpenAL Soft's `null` backend unless ALSOFT_DRIVERS names another.
    // False when there is no output: audio then does nothing.
    static bool Init(bool silent);
    // Headless runs go many times faster than the wall clock: mixed on a loopback device that
    // `Advance` moves by game time, sounds end when the game says they have, and their sources
    // return to the pools. Falls back to Init(true) where the extension is missing.
    static bool InitFollowingGameTime();
    // With a loopback device, mixes `seconds` of sound (and throws it away); otherwise nothing.
    static void Advance(float seconds);
    // Releases every source and buffer and closes the device; Init may be called again.
    static void Shutdown();

    // True once Init has run, whatever its result.
    static bool Initialized();
    // True while sound is being mixed (a device, possibly the null one, is open).
    static bool IsOpen();
    // Opens the output for the first user that comes before Init (tests, tools).
    static bool EnsureInit();
    static std::string DeviceName();
    // False without an output, on OpenAL Soft's null backend (ALSOFT_DRIVERS "null") and on the
    // game-time loopback: nothing played reaches anyone, so clips need their length but not
    // their sound.
    static bool Heard();

    // Seconds of the output's own clock (the samples it has mixed), or of the steady clock
    // without one: the timeline of streamed sources, which must agree with what is heard.
    static double ClockSeconds();

    // Sources that can sound at once (the device's mono sources); 32 without an output.
    static int MaxVoices();
    // OpenAL sources alive now, over every AudioSource; flat while sounds are pooled.
    static int LiveSources();

    // Master pause: stops the mixer, every source keeps its state and position.
    static void SetPaused(bool paused);
    static bool Paused();
    // Master volume over every source, linear 0..1.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
};

}  // namespace engine
