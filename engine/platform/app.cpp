#include "engine/platform/app.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <signal.h>

#if defined(__EMSCRIPTEN__)
#include <cxxabi.h>
#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>
#endif

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <atomic>
#include <climits>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/command_line.h"
#include "engine/platform/image_io.h"

namespace engine {
namespace {

// Set from the signal handler, read by the loop; nothing else is safe to touch there.
std::atomic<bool> g_signalled{false};
// A lock inside the atomic could deadlock when the signal interrupts the very thread that holds
// it, so a platform without a lock-free bool must not compile.
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int) {
    g_signalled.store(true, std::memory_order_relaxed);
}

#if defined(__EMSCRIPTEN__)
// The browser shows an exception that escapes a frame only as a number: name its type and
// message first. Called inside a catch block.
void LogEscapingException() {
    std::string type = "an unknown type (not a std::exception)";
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        // Emscripten's JavaScript exceptions have no __cxa_current_exception_type.
        const char* mangled = typeid(e).name();
        int status = 0;
        char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        type = status == 0 && name ? name : mangled;
        std::free(name);
        what = e.what();
    } catch (...) {
    }
    Log::Error("a frame ended by an exception of type " + type + ": " + what);
}
#endif

// Call it straight after the SDL call that failed, since later SDL calls may replace the text.
std::string SdlError() {
    const char* text = SDL_GetError();
    return text && *text ? text : "no details from SDL";
}

// Reads one integer option into `out` when given, checking [min, max].
bool ReadInt(const CommandLine& commandLine, const char* name, int min, int max, int& out,
             std::string& error) {
    // An absent option leaves `out` untouched, so the default already in the config survives.
    if (!commandLine.Has(name)) return true;
    std::optional<int> value = commandLine.IntValue(name, error);
    if (!value) return false;
    if (*value < min || *value > max) {
        error = std::string("--") + name + " must be ";
        // INT_MAX as `max` means no upper limit worth printing: `--frames` with 0 reports "must be
        // at least 1 (got 0)", while `--width` with 50 reports "must be between 64 and 8192 (got
        // 50)".
        error += max == INT_MAX ? "at least " + std::to_string(min)
                                : "between " + std::to_string(min) + " and " + std::to_string(max);
        error += " (got " + std::to_string(*value) + ")";
        return false;
    }
    out = *value;
    return true;
}

// A string option that, when given, must not be empty ("--screenshot=").
bool ReadPath(const CommandLine& commandLine, const char* name, const char* what, std::string& out,
              std::string& error) {
    std::optional<std::string> value = commandLine.Value(name);
    if (!value) return true;
    if (value->empty()) {
        error = std::string("--") + name + " needs " + what;
        return false;
    }
    out = *value;
    return true;
}

// Mesa unloads its driver module when SDL tears GL down, leaving the driver's cached
// allocations without the globals that reached them, which leak checkers then report as
// ours. Pinning the driver keeps them reachable and makes a second Init cheaper.
void PinGlDriverModules() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The loader may report a null or empty name, as it does for the main program; a
            // string_view must not be built from null.
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so") || name.find("/libgallium") != std::string_view::npos) {
                // Already loaded: NOLOAD only raises its reference to never-unload.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero tells the loader to carry on with the next module, so every match gets pinned.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

}  // namespace engine

#if defined(__SANITIZE_ADDRESS__)
// SDL 2.26 leaves libdbus's connection cache behind on X11 (it never calls dbus_shutdown);
// not ours to free, and it would fail every sanitized windowed run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// The sanitizer runtimes of GCC 12 and 13 take a dynamic TLS block (the GL driver's, made by
// malloc) that happens to start 16 bytes into a page for a glibc 2.19 one and read the allocator's
// chunk header before it as the block's bounds; LeakSanitizer then scans that garbage range
// at exit and its tracer dies ("Tracer caught signal 11"), about one heap layout in 256. Those
// blocks are heap chunks reachable from the thread's vector anyway, so nothing is lost.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace engine {

// Options are read in a fixed order and the first bad one ends the chain, so `error` describes
// that one alone. No partly filled config gets out.
std::optional<AppConfig> AppConfig::FromCommandLine(const CommandLine& commandLine,
                                                    std::string& error) {
    error.clear();
    AppConfig config;
    config.headless = commandLine.Has("headless");
    if (!ReadInt(commandLine, "frames", 1, INT_MAX, config.frames, error) ||
        !ReadInt(commandLine, "width", 64, 8192, config.width, error) ||
        !ReadInt(commandLine, "height", 64, 8192, config.height, error) ||
        !ReadInt(commandLine, "fps", 1, 1000, config.fps, error) ||
        !ReadInt(commandLine, "msaa", 0, 16, config.multisample, error) ||
        !ReadPath(commandLine, "screenshot", "a file path", config.screenshotPath, error) ||
        !ReadPath(commandLine, "pref-dir", "a directory", config.prefDir, error)) {
        return std::nullopt;
    }
    // The fixed step follows the frame rate only when `--fps` was given, for example 50 gives 0.02
    // s; otherwise the config's own default stays. ReadInt has already ruled out zero.
    if (commandLine.Has("fps")) config.headlessDelta = 1.0f / static_cast<float>(config.fps);
    // A screenshot is read from the window's back buffer, which a headless run does not have;
    // refusing here saves finding out on the last frame.
    if (config.headless && !config.screenshotPath.empty()) {
        error = "--screenshot needs a window (not --headless)";
        return std::nullopt;
    }
    return config;
}

// Lives as long as the App, not as long as one Init. Shutdown keeps the subscriptions, the clear
// colour and the last sizes, so listeners may be added before Init.
struct App::State {
    AppConfig config;
    bool initialised = false;
    // Kept apart from `initialised` because Init can fail after SDL has started; Shutdown goes by
    // this flag to know whether SDL_Quit is due.
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Drawable sizes are in pixels and window sizes in screen coordinates. On a high-DPI display a
    // 1280x720 window may have a 2560x1440 drawable, so viewports need the former and window event
    // coordinates relate to the latter.
    int drawableWidth = 0;
    int drawableHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    float clear[4] = {0.55f, 0.75f, 0.92f, 1.0f};

    Event<const SDL_Event&> events;
    Event<> background;
    Event<bool> focus;
    Event<bool> pause;
    Event<int, int> render;

    bool quit = false;
    // Zero before the first frame. Run raises it before calling the frame function, which
    // therefore sees 1 in the first frame.
    int frameIndex = 0;
    // Cleared before each frame function and set at the end of Render, so that a back buffer
    // nobody drew into is not saved as a screenshot.
    bool renderedThisFrame = false;
    bool screenshotWritten = false;
    // Prevents a second attempt and makes Run return 1.
    bool screenshotFailed = false;
    GLsync frameFence = nullptr;  // end of the last frame handed to the driver
    // Covers the frame function and, with a window, the screenshot, swap and fence wait; event
    // polling and the pacing delay are left out.
    double lastFrameSeconds = 0;

    bool signalsInstalled = false;
    struct sigaction previousInt {};
    struct sigaction previousTerm {};

    // Without a window the configured size stands in for both pairs, so size queries still give
    // usable numbers in a headless run.
    void UpdateSizes() {
        if (!window) {
            windowWidth = drawableWidth = config.width;
            windowHeight = drawableHeight = config.height;
            return;
        }
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    }

    void InstallSignals() {
        // Cleared before the handlers go in: a signal left from an earlier run would end the new
        // loop at once, and clearing afterwards could lose a fresh one.
        g_signalled.store(false);
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // A second Ctrl-C still kills a loop that is stuck inside a frame.
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &previousInt);
        sigaction(SIGTERM, &action, &previousTerm);
        signalsInstalled = true;
    }

    // The early return matters: before InstallSignals the saved actions are zero-filled, and
    // writing them back would replace the process's real handlers.
    void RestoreSignals() {
        if (!signalsInstalled) return;
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
        signalsInstalled = false;
    }

    bool ShouldStop() const { return quit || g_signalled.load(std::memory_order_relaxed); }

    // Drains the whole queue, even after a quit event. The App handles each event before passing
    // it on, so a listener hearing of a resize already reads the new sizes.
    void PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING:
                    quit = true;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    // Background listeners run before pause listeners. Coming back to the
                    // foreground only sends pause(false).
                    background.Invoke();
                    pause.Invoke(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    pause.Invoke(false);
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                        quit = true;
                    } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                               event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        focus.Invoke(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                    } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                               event.window.event == SDL_WINDOWEVENT_RESIZED) {
                        // One resize by the user can produce both event kinds; the sizes are then
                        // just queried twice.
                        UpdateSizes();
                    }
                    break;
                default:
                    break;
            }
            events.Invoke(event);
        }
    }

    // A frame count of zero or less means no limit, so no frame is ever the last and Run takes no
    // screenshot. With 3 frames this turns true while the third is being processed.
    bool IsLastFrame() const { return config.frames > 0 && frameIndex >= config.frames; }
};

App::App() : m_state(std::make_unique<State>()) {}

// Fine after a failed or absent Init too, as Shutdown checks each resource before releasing it.
App::~App() {
    Shutdown();
}

// The names must match those FromCommandLine asks for, and the ranges in the help text repeat the
// limits checked there, so change both together.
void App::RegisterOptions(CommandLine& commandLine) {
    commandLine.AddFlag("help", "Show this help and exit");
    commandLine.AddFlag("headless", "No window, GL or audio device; fixed time step");
    commandLine.AddOption("frames", "N", "Stop after N frames");
    commandLine.AddOption("screenshot", "PATH",
                          "Write the last of --frames N frames to PATH (PNG)");
    commandLine.AddOption("pref-dir", "DIR", "Keep saved progress in DIR");
    commandLine.AddOption("width", "W", "Window width in pixels (64..8192, default 1280)");
    commandLine.AddOption("height", "H", "Window height in pixels (64..8192, default 720)");
    commandLine.AddOption("fps", "N",
                          "Frame rate where vsync does not pace, and the --headless step "
                          "(default 60)");
    commandLine.AddOption("msaa", "N",
                          "Samples per pixel for smooth edges (0..16; default 4 on a display, 0 "
                          "offscreen)");
}

bool App::Init(const AppConfig& config) {
    State& s = *m_state;
    if (s.initialised) {
        Log::Error("App::Init: already initialised; call Shutdown first");
        return false;
    }
    s.config = config;
    if (s.config.fps < 1) {
        Log::Warning("AppConfig.fps " + std::to_string(config.fps) +
                     " is not a frame rate; using 60");
        s.config.fps = 60;
    }
    s.quit = false;
    s.frameIndex = 0;
    s.renderedThisFrame = s.screenshotWritten = s.screenshotFailed = false;

    // A desktop mouse acts as one finger; real touches must not come back as mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    if (config.headless) {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            Log::Error("SDL could not start (headless): " + SdlError());
            return false;
        }
        s.sdlStarted = true;
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            Log::Error("SDL could not start its video subsystem: " + SdlError());
            return false;
        }
        s.sdlStarted = true;
        // Desktops often have neither; input falls back to no-ops.
        struct Optional {
            Uint32 flag;
            const char* what;
        };
        for (Optional o :
             {Optional{SDL_INIT_GAMECONTROLLER, "game controllers"},
              Optional{SDL_INIT_SENSOR, "sensors"}, Optional{SDL_INIT_HAPTIC, "haptics"}}) {
            if (SDL_InitSubSystem(o.flag) != 0) {
                Log::Info(std::string("SDL ") + o.what + " unavailable: " + SdlError());
            }
        }

#if defined(__EMSCRIPTEN__)
        // WebGL 2.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        const int kMinimumGl = 30;
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        const int kMinimumGl = 33;
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

        const char* driver = SDL_GetCurrentVideoDriver();
        const bool offscreen = driver && std::string(driver) == "offscreen";
        int samples = config.multisample >= 0 ? config.multisample : (offscreen ? 0 : 4);
        const std::string& title =
            config.title.empty() ? CurrentAppIdentity().application : config.title;
        auto makeWindow = [&] {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            s.window = SDL_CreateWindow(
                title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (s.window) s.context = SDL_GL_CreateContext(s.window);
            if (s.window && !s.context) {
                SDL_DestroyWindow(s.window);
                s.window = nullptr;
            }
        };
        makeWindow();
        if (!s.window && samples > 0) {
            // Not every driver offers multisampled windows: smooth edges are not worth no game.
            Log::Info("no " + std::to_string(samples) + "x multisampled window (" + SdlError() +
                      "); edges stay plain");
            samples = 0;
            makeWindow();
        }
        if (!s.window) {
            Log::Error("could not create a " + std::to_string(config.width) + "x" +
                       std::to_string(config.height) + " window with an OpenGL 3.3 core "
                       "context: " + SdlError());
            Shutdown();
            return false;
        }
        if (SDL_GL_MakeCurrent(s.window, s.context) != 0) {
            Log::Error("could not make the OpenGL context current: " + SdlError());
            Shutdown();
            return false;
        }
        PinGlDriverModules();
        if (epoxy_gl_version() < kMinimumGl) {
            Log::Error("OpenGL " + std::to_string(kMinimumGl / 10) + "." +
                       std::to_string(kMinimumGl % 10) + " is required, the driver gives " +
                       std::to_string(epoxy_gl_version() / 10) + "." +
                       std::to_string(epoxy_gl_version() % 10));
            Shutdown();
            return false;
        }
        if (SDL_GL_SetSwapInterval(1) != 0) {
            Log::Info("vsync unavailable (" + SdlError() + "); pacing frames to " +
                      std::to_string(config.fps) + " fps");
            SDL_GL_SetSwapInterval(0);
        }
        auto glText = [](GLenum name) {
            const GLubyte* text = glGetString(name);
            return text ? std::string(reinterpret_cast<const char*>(text)) : std::string("?");
        };
        Log::Info("OpenGL " + glText(GL_VERSION) + " on " + glText(GL_RENDERER) + " (" +
                  SDL_GetCurrentVideoDriver() + ")");
    }

    s.UpdateSizes();
    s.InstallSignals();
    s.initialised = true;
    return true;
}

int App::Run(const std::function<void(float realDelta)>& frame) {
    State& s = *m_state;
    if (!s.initialised) {
        Log::Error("App::Run: Init has not succeeded");
        return 1;
    }
    // What the frames share. In a browser the loop outlives this call's stack frame (see
    // below), so there it lives on the heap, for as long as the page.
    struct Pacing {
        double frequency = 0;
        Uint64 period = 0;
        Uint64 previous = 0;
        Uint64 deadline = 0;
        bool first = true;
    };
#if defined(__EMSCRIPTEN__)
    Pacing& pacing = *new Pacing;
#else
    Pacing pacing;
#endif
    const double& frequency = pacing.frequency;
    const Uint64& period = pacing.period;
    Uint64& previous = pacing.previous;
    Uint64& deadline = pacing.deadline;
    bool& first = pacing.first;
    pacing.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    pacing.period = static_cast<Uint64>(frequency / s.config.fps);
    previous = SDL_GetPerformanceCounter();
    deadline = previous + period;

    // One frame; false once the loop is to end.
    auto step = [&]() -> bool {
        if (s.ShouldStop()) return false;
        s.PollEvents();
        if (s.ShouldStop()) return false;

        float delta = s.config.headlessDelta;
        if (s.window) {
            Uint64 now = SDL_GetPerformanceCounter();
            delta = first ? 1.0f / static_cast<float>(s.config.fps)
                          : static_cast<float>(static_cast<double>(now - previous) / frequency);
            previous = now;
        }
        first = false;
        ++s.frameIndex;
        s.renderedThisFrame = false;
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        frame(delta);

        if (s.window) {
            // Read before the swap: afterwards the back buffer is undefined.
            if (s.IsLastFrame() && s.renderedThisFrame && !s.config.screenshotPath.empty() &&
                !s.screenshotWritten && !s.screenshotFailed) {
                if (SaveScreenshot(s.config.screenshotPath)) {
                    s.screenshotWritten = true;
                } else {
                    s.screenshotFailed = true;
                }
            }
            SDL_GL_SwapWindow(s.window);
#if defined(__EMSCRIPTEN__)
            // The browser presents and paces the frame when the callback returns; it must
            // never wait inside it.
            s.lastFrameSeconds =
                static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            (void)deadline;
#else
            // At most one frame in flight: where swaps do not block (offscreen, llvmpipe, some
            // compositors) the driver would queue frames, and their memory, without end.
            if (s.frameFence) {
                glClientWaitSync(s.frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
                glDeleteSync(s.frameFence);
            }
            s.frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            glFlush();
            // Offscreen and some compositors ignore vsync; never outrun the target rate.
            Uint64 now = SDL_GetPerformanceCounter();
            s.lastFrameSeconds = static_cast<double>(now - frameStart) / frequency;
            if (now < deadline) {
                SDL_Delay(
                    static_cast<Uint32>(static_cast<double>(deadline - now) * 1000.0 / frequency));
            } else if (now - deadline > period) {
                deadline = now;  // fell behind: do not rush to catch up
            }
            deadline += period;
#endif
        } else {
            s.lastFrameSeconds =
                static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        }
        return !s.IsLastFrame();
    };
    auto finish = [&] {
        if (!s.config.screenshotPath.empty() && !s.screenshotWritten && !s.screenshotFailed) {
            Log::Warning("screenshot " + s.config.screenshotPath +
                         " not written: the run ended before its last frame was rendered");
        }
        return s.screenshotFailed ? 1 : 0;
    };

#if defined(__EMSCRIPTEN__)
    // The browser calls each frame from its animation loop, and the page learns when play
    // ended. Entering the loop unwinds this call without destructors, but the stack pointer
    // goes back to the caller's frame: the frames' calls reuse the memory of this one, so the
    // closures (and what they refer to) are kept on the heap. The caller's frame stays.
    struct Loop {
        decltype(step)* step;
        decltype(finish)* finish;
    };
    static Loop loop;
    loop = Loop{new decltype(step)(step), new decltype(finish)(finish)};
    emscripten_set_main_loop_arg(
        [](void* arg) {
            Loop& l = *static_cast<Loop*>(arg);
            bool more = false;
            try {
                more = (*l.step)();
            } catch (...) {
                LogEscapingException();
                throw;  // the page still stops on it, as a native run would
            }
            if (more) return;
            emscripten_cancel_main_loop();
            const int status = (*l.finish)();
            EM_ASM(
                {
                    if (Module.onGameStopped) Module.onGameStopped($0);
                },
                status);
        },
        &loop, 0, 1);
    return 0;
#else
    while (step()) {
    }
    return finish();
#endif
}

// Meant to be called from Run's frame function. Clears the window's own framebuffer and then hands
// the pixel size to the render callbacks; headless it does nothing.
void App::Render() {
    State& s = *m_state;
    if (!s.window) return;
    // Whatever the previous frame's drawing left set must not mask the clear.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.drawableWidth, s.drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(s.clear[0], s.clear[1], s.clear[2], s.clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.render.Invoke(s.drawableWidth, s.drawableHeight);
    s.renderedThisFrame = true;
}

// Only stored here; the next Render uses it.
void App::SetClearColor(float r, float g, float b, float a) {
    m_state->clear[0] = r;
    m_state->clear[1] = g;
    m_state->clear[2] = b;
    m_state->clear[3] = a;
}

std::array<float, 4> App::ClearColor() const {
    const State& s = *m_state;
    return {s.clear[0], s.clear[1], s.clear[2], s.clear[3]};
}

// Needs the context current and must come before the swap. Returns tightly packed RGBA, top row
// first, and puts back the GL state it changes, on failure too.
std::optional<std::vector<uint8_t>> App::ReadBackBuffer(int width, int height,
                                                       std::string& error) {
    // Widened before multiplying so that a large size cannot overflow int; 1280x720 takes
    // 3,686,400 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint readFramebuffer = 0;
    GLint readBuffer = 0;
    GLint packAlignment = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    // GL keeps this setting per framebuffer, and this reads that of the one bound now. It is
    // therefore only restored below when that was framebuffer 0, the one changed here.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must have no padding. With an alignment of 8 left by other code, a 3-pixel row of 12
    // bytes would take 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Discards errors from earlier calls, so the one read after glReadPixels is its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLenum glError = glGetError();
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    if (readFramebuffer == 0) glReadBuffer(static_cast<GLenum>(readBuffer));
    if (glError != GL_NO_ERROR) {
        error = "glReadPixels failed (GL error " + std::to_string(glError) + ")";
        return std::nullopt;
    }
    // GL's rows run bottom-up; images top-down.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> image(pixels.size());
    for (int y = 0; y < height; ++y) {
        // At height 720, image row 0 comes from GL row 719 and row 719 from GL row 0.
        const uint8_t* from = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
        std::copy(from, from + stride, image.data() + static_cast<size_t>(y) * stride);
    }
    return image;
}

bool App::SaveScreenshot(const std::string& path) {
    State& s = *m_state;
    if (!s.window) {
        Log::Error("screenshot " + path + ": there is no window to read (headless)");
        return false;
    }
    // The back buffer is measured in pixels, so the PNG can be larger than the window size on a
    // high-DPI display.
    const int width = s.drawableWidth;
    const int height = s.drawableHeight;
    std::string error;
    std::optional<std::vector<uint8_t>> image = ReadBackBuffer(width, height, error);
    if (!image) {
        Log::Error("screenshot " + path + ": " + error);
        return false;
    }
    // A screenshot is opaque whatever alpha was drawn.
    for (size_t i = 3; i < image->size(); i += 4)
        (*image)[i] = 255;
    if (!WritePng(path, width, height, *image, error)) {
        Log::Error("screenshot: " + error);
        return false;
    }
    Log::Info("screenshot written to " + path + " (" + std::to_string(width) + "x" +
              std::to_string(height) + ")");
    return true;
}

// Receives every polled event, including those the App has already acted on.
Connection App::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    return m_state->events.Subscribe(std::move(listener));
}

Connection App::AddFocusListener(std::function<void(bool focused)> listener) {
    return m_state->focus.Subscribe(std::move(listener));
}

Connection App::AddPauseListener(std::function<void(bool paused)> listener) {
    return m_state->pause.Subscribe(std::move(listener));
}

// Called before the pause listeners, while the app is about to leave the foreground.
Connection App::AddBackgroundListener(std::function<void()> listener) {
    return m_state->background.Subscribe(std::move(listener));
}

Connection App::AddRenderCallback(std::function<void(int width, int height)> callback) {
    return m_state->render.Subscribe(std::move(callback));
}

// Takes effect at the loop's next check, so a frame under way is still finished and shown. The
// flag is a plain bool, unlike the signal one, so call this from the loop's thread.
void App::RequestQuit() {
    m_state->quit = true;
}

bool App::QuitRequested() const {
    return m_state->ShouldStop();
}

int App::DrawableWidth() const {
    return m_state->drawableWidth;
}
int App::DrawableHeight() const {
    return m_state->drawableHeight;
}
int App::WindowWidth() const {
    return m_state->windowWidth;
}
int App::WindowHeight() const {
    return m_state->windowHeight;
}
bool App::Headless() const {
    return m_state->config.headless;
}
const AppConfig& App::Config() const {
    return m_state->config;
}
int App::FrameIndex() const {
    return m_state->frameIndex;
}
double App::LastFrameSeconds() const {
    return m_state->lastFrameSeconds;
}

// Can be called repeatedly and after a partial Init. The order is fixed by dependence: the fence
// needs its context, the context its window, and both need SDL running.
void App::Shutdown() {
    State& s = *m_state;
    s.RestoreSignals();
    if (s.context) {
        if (s.frameFence) glDeleteSync(s.frameFence);
        s.frameFence = nullptr;
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (s.sdlStarted) {
        // Ends every SDL subsystem in the process, including the optional ones Init started.
        SDL_Quit();
        s.sdlStarted = false;
    }
    s.initialised = false;
}

}  // namespace engine
