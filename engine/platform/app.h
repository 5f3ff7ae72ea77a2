// The application shell: SDL window, GL context and the frame loop. It knows nothing of what a
// frame holds: Run calls the caller's frame function (the world), whose render hook calls
// Render. The App owns the window, the context and every listener registered on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"

union SDL_Event;

namespace engine {

class CommandLine;

struct AppConfig {
    bool headless = false;
    int frames = -1;             // stop after this many frames; -1 runs until closed
    std::string screenshotPath;  // PNG of the last frame when frames > 0
    std::string prefDir;         // empty: the platform's default
    int width = 1280;
    int height = 720;
    std::string title;                   // empty: the AppIdentity's application
    float headlessDelta = 1.0f / 60.0f;  // the fixed real delta of every headless frame
    int fps = 60;                        // pacing target where vsync does not pace
    // Samples per pixel of the window; -1: 4 on a display, none offscreen, where the software
    // rasteriser would pay for each sample in full.
    int multisample = -1;

    // The engine's options from a parsed command line (see App::RegisterOptions).
    static std::optional<AppConfig> FromCommandLine(const CommandLine& commandLine,
                                                    std::string& error);
};

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // --help, --headless, --frames, --screenshot, --pref-dir, --width, --height, --fps, --msaa.
    static void RegisterOptions(CommandLine& commandLine);

    // Headless: SDL events only, no window and no GL. False (logged) when the window or the
    // context cannot be made.
    bool Init(const AppConfig& config);

    // Polls events and calls `frame` with the real delta until quit, the frame limit, a
    // SIGINT/SIGTERM or RequestQuit. The first frame gets 1/fps, headless frames the fixed
    // delta. Returns the exit status: non-zero only when a requested screenshot failed.
    int Run(const std::function<void(float realDelta)>& frame);

    // Clears the drawable and runs the render callbacks. Call once per frame from the world's
    // render hook; no-op headless. A frame that rendered and is the last of `frames` is
    // written to the screenshot path just before its swap.
    void Render();
    void SetClearColor(float r, float g, float b, float a = 1.0f);
    // What Render clears the colour to; the render callbacks start on it, depth at the far end.
    std::array<float, 4> ClearColor() const;
    // The current back buffer as an opaque PNG; call after drawing, before the swap.
    bool SaveScreenshot(const std::string& path);
    // The current back buffer as RGBA rows top to bottom, alpha as drawn; needs a GL context.
    static std::optional<std::vector<uint8_t>> ReadBackBuffer(int width, int height,
                                                             std::string& error);

    Connection AddEventListener(std::function<void(const SDL_Event&)> listener);
    // Called when the OS is about to background the app; phones may kill it without a quit.
    Connection AddBackgroundListener(std::function<void()> listener);
    // The window gaining (true) or losing (false) the keyboard focus.
    Connection AddFocusListener(std::function<void(bool focused)> listener);
    // The OS sending the app to the background (true) and bringing it back (false).
    Connection AddPauseListener(std::function<void(bool paused)> listener);
    Connection AddRenderCallback(std::function<void(int width, int height)> callback);

    void RequestQuit();
    bool QuitRequested() const;

    // Headless reports the configured size, so layout and bots still have a screen.
    int DrawableWidth() const;
    int DrawableHeight() const;
    int WindowWidth() const;
    int WindowHeight() const;
    bool Headless() const;
    const AppConfig& Config() const;
    // Frames started by Run so far.
    int FrameIndex() const;
    // Wall time of the last finished frame: its callback, the swap and the wait for the frame
    // before it, without the pacing delay.
    double LastFrameSeconds() const;

    // Destroys the context and the window and quits SDL; safe to call twice.
    void Shutdown();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace engine
