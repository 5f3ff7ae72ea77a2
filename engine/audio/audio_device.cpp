/*
 * Keeps the one OpenAL device and context, with their settings, in a single state object. The
 * device is either the default output, opened on demand through EnsureInit, or a loopback device
 * that mixes only when Advance hands it game time. A failed opening is remembered, so later calls
 * do not try again until Shutdown resets the state. Pause and master volume are stored even while
 * no device is open. The lists of live sources and clips and the shared OpenAL error check are
 * here too.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// `initialized` with a null context means that opening was tried and failed. The function pointers
// stay null where an extension is missing, so each use tests them first.
struct DeviceState {
    bool initialized = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int maxVoices = 32;
    bool paused = false;
    float masterVolume = 1.0f;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device
    LPALCGETINTEGER64VSOFT clock = nullptr;   // the device clock, where the extension is
    // Frames owed to the loopback mix, with the fraction carried from one Advance to the next.
    double pendingFrames = 0;
    std::vector<ALshort> scratch;
    bool nullBackend = false;  // mixing into nothing (headless, or chosen)
};

constexpr int kLoopbackRate = 22050;
constexpr int kMostVoices = 256;  // OpenAL Soft's own ceiling

// Leaked on purpose: clips in static caches are released after ordinary statics are gone.
DeviceState& State() {
    static auto* state = new DeviceState();
    return *state;
}

void FindDeviceClock(DeviceState& s) {
    s.clock = nullptr;
    if (s.device && alcIsExtensionPresent(s.device, "ALC_SOFT_device_clock")) {
        s.clock = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
            alcGetProcAddress(s.device, "alcGetInteger64vSOFT"));
    }
}

// The game sends nothing to effect slots; each auxiliary send costs OpenAL Soft room in every
// one of its 256 voices (about 1 MB for the default two).
std::vector<ALCint> ContextAttributes(ALCdevice* device, std::vector<ALCint> attributes) {
    if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
        attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
    }
    // The attribute list has to end in 0, even when it is otherwise empty; callers pass theirs
    // without it.
    attributes.push_back(0);
    return attributes;
}

}  // namespace

namespace detail {

std::vector<AudioSource*>& LiveAudioSources() {
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}

// A plain int needs no destruction, so unlike the lists it can be an ordinary static.
int& LiveAlSources() {
    static int count = 0;
    return count;
}

std::vector<AudioClip*>& LiveAudioClips() {
    static auto* clips = new std::vector<AudioClip*>();
    return *clips;
}

// Reading the error also clears it. A failure is logged once for each `where`, but false is
// returned each time, so a call failing in every frame does not flood the log.
bool AlCheck(const char* where) {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    static std::set<std::string> reported;
    if (reported.insert(where).second) {
        const ALchar* text = alGetString(error);
        Log::Warning(std::string("audio: ") + where +
                     " failed: " + (text ? text : "unknown error"));
    }
    return false;
}

}  // namespace detail

bool AudioDevice::Init(bool silent) {
    DeviceState& s = State();
    if (s.initialized) return s.context != nullptr;
    // Set before the attempt, so that a failure is not repeated with each sound loaded.
    s.initialized = true;

    // OpenAL Soft reads the backend list once, at its first call; an explicit choice wins.
    if (silent) setenv("ALSOFT_DRIVERS", "null", 0);

    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Read after setenv, so it covers both a silent start and a choice made in the environment.
    // Only the exact value "null" counts.
    s.nullBackend = drivers && std::string_view(drivers) == "null";
    s.device = alcOpenDevice(nullptr);
    if (s.device) {
        const std::vector<ALCint> attributes = ContextAttributes(s.device, {});
        s.context = alcCreateContext(s.device, attributes.data());
        if (!s.context || !alcMakeContextCurrent(s.context)) {
            // The context goes before its device; both pointers end up null, which leads to the
            // warning below.
            if (s.context) alcDestroyContext(s.context);
            s.context = nullptr;
            alcCloseDevice(s.device);
            s.device = nullptr;
        }
    }
    if (!s.context) {
        Log::Warning("audio: no output device could be opened; sound is off");
        return false;
    }

    ALCint mono = 0;
    alcGetIntegerv(s.device, ALC_MONO_SOURCES, 1, &mono);
    // A browser's OpenAL names no limit (INT_MAX): pool as many as OpenAL Soft allows.
    s.maxVoices = mono > 0 ? std::min(mono, kMostVoices) : 32;
    if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device")) {
        s.pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
            alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
        s.resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
            alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
    }
    FindDeviceClock(s);
    alListenerf(AL_GAIN, s.masterVolume);
    // SetPaused may have been called while there was no device to pause.
    if (s.paused && s.pause) s.pause(s.device);
    alGetError();
    Log::Info("audio: output '" + DeviceName() + "', " + std::to_string(s.maxVoices) + " voices");
    return true;
}

// Opens a device that mixes only on request. If the extension, a function or the context is
// missing, it falls back to a silent Init; the state is written only after everything has
// succeeded, so Init finds it untouched.
bool AudioDevice::InitFollowingGameTime() {
    DeviceState& s = State();
    if (s.initialized) return s.context != nullptr;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return Init(true);
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !render) {
        if (device) alcCloseDevice(device);
        return Init(true);
    }
    // Mono 16-bit output makes one frame one ALshort, which is why Advance can size its buffer by
    // frames.
    const std::vector<ALCint> attributes =
        ContextAttributes(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                   ALC_SHORT_SOFT, ALC_FREQUENCY, kLoopbackRate});
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Init(true);
    }
    s.initialized = true;
    s.device = device;
    s.context = context;
    s.render = render;
    s.nullBackend = true;  // what it mixes is thrown away
    s.pendingFrames = 0;
    FindDeviceClock(s);
    ALCint mono = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    s.maxVoices = mono > 0 ? mono : 32;
    alListenerf(AL_GAIN, s.masterVolume);
    alGetError();
    Log::Info("audio: mixed by game time, " + std::to_string(s.maxVoices) + " voices");
    return true;
}

// Mixes as many frames as the game time covers. A step of 1/60 s is 367.5 frames: the first call
// mixes 367 and keeps 0.5, the next mixes 368.
void AudioDevice::Advance(float seconds) {
    DeviceState& s = State();
    // The negated comparison turns away NaN as well as zero and negative steps.
    if (!s.render || !s.device || s.paused || !(seconds > 0.0f)) return;
    s.pendingFrames += static_cast<double>(seconds) * kLoopbackRate;
    // A long stall is not worth mixing a minute of silence for: a second covers every effect.
    s.pendingFrames = std::min(s.pendingFrames, static_cast<double>(kLoopbackRate));
    const int frames = static_cast<int>(s.pendingFrames);
    if (frames <= 0) return;
    s.pendingFrames -= frames;
    s.scratch.resize(static_cast<size_t>(frames));
    s.render(s.device, s.scratch.data(), frames);
}

bool AudioDevice::EnsureInit() {
    if (State().initialized) return IsOpen();
    return Init(false);
}

// Audio objects are released while the context still exists, then the context goes, then the
// device. Volume and pause are kept for the next opening.
void AudioDevice::Shutdown() {
    DeviceState& s = State();
    if (s.context) {
        detail::ReleaseAudioObjects();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.initialized = false;
    s.pause = nullptr;
    s.resume = nullptr;
    s.render = nullptr;
    s.clock = nullptr;
    s.pendingFrames = 0;
}

bool AudioDevice::Initialized() {
    return State().initialized;
}

bool AudioDevice::IsOpen() {
    return State().context != nullptr;
}

std::string AudioDevice::DeviceName() {
    DeviceState& s = State();
    if (!s.device) return "";
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

// False for the loopback device too, which sets nullBackend because its mix is discarded.
bool AudioDevice::Heard() {
    return IsOpen() && !State().nullBackend;
}

// The device clock and the steady clock start from different points, so only differences between
// readings of the same clock mean anything.
double AudioDevice::ClockSeconds() {
    DeviceState& s = State();
    if (s.clock && s.device) {
        ALCint64SOFT nanoseconds = 0;
        s.clock(s.device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        return static_cast<double>(nanoseconds) * 1e-9;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int AudioDevice::MaxVoices() {
    return State().maxVoices;
}

int AudioDevice::LiveSources() {
    return detail::LiveAlSources();
}

// The flag is stored even without a device. The loopback device gets no pause function; there
// Advance stops mixing while the flag is set.
void AudioDevice::SetPaused(bool paused) {
    DeviceState& s = State();
    if (s.paused == paused) return;
    s.paused = paused;
    if (!s.device) return;
    if (paused && s.pause) s.pause(s.device);
    if (!paused && s.resume) s.resume(s.device);
}

bool AudioDevice::Paused() {
    return State().paused;
}

void AudioDevice::SetMasterVolume(float volume) {
    DeviceState& s = State();
    // A volume of 1.5 is stored as 1. Without a context it waits here until a device opens and
    // takes it as the listener gain.
    s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (s.context) {
        alListenerf(AL_GAIN, s.masterVolume);
        detail::AlCheck("alListenerf(AL_GAIN)");
    }
}

float AudioDevice::MasterVolume() {
    return State().masterVolume;
}

}  // namespace engine
