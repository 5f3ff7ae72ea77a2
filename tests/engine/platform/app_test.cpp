/*
 * Checks the engine's application shell through its public calls: option validation, the frame
 * loop, events, PNG files and real GL frames. Most App tests share one order: build an AppConfig,
 * call Init, register listeners or render callbacks, then hand Run a per-frame lambda whose
 * captured counters are checked once Run returns. The headless tests need no display and get a
 * fixed time step. The windowed ones run once per SDL video driver, skip where no GL context can
 * be had, and read pixels back through ReadPng. Log output is captured wherever a failure has to
 * be reported.
 */
#include "engine/platform/app.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/platform/image_io.h"
#include "tests/support/offscreen.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using twin_test::TempDir;

// One row of the option table: the arguments after the program name, and either the exact error
// text or a check of the resulting config.
struct ConfigCase {
    const char* label;
    std::vector<std::string> args;
    std::string error;  // empty: valid
    // Left empty in the rows that expect an error, so it is tested before it is called.
    std::function<void(const AppConfig&)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* os) {
    *os << c.label;
}

class AppConfigFromCommandLine : public testing::TestWithParam<ConfigCase> {};

// Runs two stages. Parse has to succeed for each row, even the invalid ones, because it checks
// only the form of the arguments; the expected errors come from FromCommandLine, which checks the
// values.
TEST_P(AppConfigFromCommandLine, ValidatesEveryEngineOption) {
    const ConfigCase& c = GetParam();
    CommandLine commandLine;
    App::RegisterOptions(commandLine);
    // A mutable copy, since argv needs char* and the case is const. The program name goes in
    // before any pointer is taken, because inserting moves the strings and short ones keep their
    // text inside the object.
    std::vector<std::string> strings = c.args;
    strings.insert(strings.begin(), "twinisles");
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    std::string error;
    ASSERT_TRUE(commandLine.Parse(static_cast<int>(argv.size()), argv.data(), error)) << error;

    std::optional<AppConfig> config = AppConfig::FromCommandLine(commandLine, error);
    EXPECT_EQ(config.has_value(), c.error.empty());
    // Compared for valid rows as well, so a successful conversion must leave the error empty.
    EXPECT_EQ(error, c.error);
    if (config && c.check) c.check(*config);
}

// Limits are tested from both sides: 64 and 8192 pass as sizes while 63 and 8193 fail, and 1 frame
// passes while 0 fails. A number too large for int gets its own message, different from the one
// for a size outside the limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppConfigFromCommandLine,
    testing::Values(
        ConfigCase{"Defaults",
                   {},
                   "",
                   [](const AppConfig& c) {
                       EXPECT_FALSE(c.headless);
                       // This default cannot be typed in, since --frames=-1 is refused below, so
                       // it stays distinct from any requested count.
                       EXPECT_EQ(c.frames, -1);
                       EXPECT_EQ(c.width, 1280);
                       EXPECT_EQ(c.height, 720);
                       EXPECT_EQ(c.fps, 60);
                       EXPECT_FLOAT_EQ(c.headlessDelta, 1.0f / 60.0f);
                       EXPECT_EQ(c.screenshotPath, "");
                       EXPECT_EQ(c.prefDir, "");
                   }},
        ConfigCase{"HeadlessFrames",
                   {"--headless", "--frames", "5"},
                   "",
                   [](const AppConfig& c) {
                       EXPECT_TRUE(c.headless);
                       EXPECT_EQ(c.frames, 5);
                   }},
        ConfigCase{
            "OneFrame", {"--frames=1"}, "", [](const AppConfig& c) { EXPECT_EQ(c.frames, 1); }},
        ConfigCase{"ZeroFrames", {"--frames", "0"}, "--frames must be at least 1 (got 0)", {}},
        ConfigCase{"NegativeFrames", {"--frames=-1"}, "--frames must be at least 1 (got -1)", {}},
        ConfigCase{
            "FramesNotANumber", {"--frames=ten"}, "--frames expects a whole number, got 'ten'", {}},
        ConfigCase{"SmallestAndLargestSize",
                   {"--width", "64", "--height", "8192"},
                   "",
                   [](const AppConfig& c) {
                       EXPECT_EQ(c.width, 64);
                       EXPECT_EQ(c.height, 8192);
                   }},
        ConfigCase{
            "WidthTooSmall", {"--width=63"}, "--width must be between 64 and 8192 (got 63)", {}},
        ConfigCase{"HeightTooLarge",
                   {"--height=8193"},
                   "--height must be between 64 and 8192 (got 8193)",
                   {}},
        ConfigCase{"WidthOutOfIntRange",
                   {"--width=99999999999"},
                   "--width: 99999999999 is out of range",
                   {}},
        ConfigCase{"Screenshot",
                   {"--screenshot", "shot.png", "--frames", "3"},
                   "",
                   [](const AppConfig& c) {
                       EXPECT_EQ(c.screenshotPath, "shot.png");
                       EXPECT_EQ(c.frames, 3);
                   }},
        ConfigCase{"ScreenshotHeadless",
                   {"--headless", "--screenshot", "shot.png"},
                   "--screenshot needs a window (not --headless)",
                   {}},
        ConfigCase{"ScreenshotEmpty", {"--screenshot="}, "--screenshot needs a file path", {}},
        ConfigCase{"PrefDir",
                   {"--pref-dir", "/tmp/saves"},
                   "",
                   [](const AppConfig& c) { EXPECT_EQ(c.prefDir, "/tmp/saves"); }},
        ConfigCase{"PrefDirEmpty", {"--pref-dir="}, "--pref-dir needs a directory", {}},
        ConfigCase{"FpsSetsHeadlessStep",
                   {"--fps", "30", "--headless"},
                   "",
                   [](const AppConfig& c) {
                       EXPECT_EQ(c.fps, 30);
                       // The fixed headless step follows the frame rate: 30 frames a second gives
                       // about 0.0333 seconds a frame.
                       EXPECT_FLOAT_EQ(c.headlessDelta, 1.0f / 30.0f);
                   }},
        ConfigCase{"FpsZero", {"--fps=0"}, "--fps must be between 1 and 1000 (got 0)", {}}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.label); });

AppConfig Headless(int frames, float delta = 0.25f) {
    AppConfig config;
    config.headless = true;
    config.frames = frames;
    config.headlessDelta = delta;
    return config;
}

TEST(AppHeadless, RunsExactlyTheFrameLimitWithTheFixedDelta) {
    App app;
    ASSERT_TRUE(app.Init(Headless(5, 0.25f)));
    EXPECT_TRUE(app.Headless());
    // Layout and bots still need a screen without a window.
    EXPECT_EQ(app.DrawableWidth(), 1280);
    EXPECT_EQ(app.DrawableHeight(), 720);
    // Comparing the whole vector checks the number of frames and each delta at once: five entries,
    // all exactly 0.25.
    std::vector<float> deltas;
    EXPECT_EQ(app.Run([&](float delta) { deltas.push_back(delta); }), 0);
    EXPECT_EQ(deltas, std::vector<float>(5, 0.25f));
}

TEST(AppHeadless, RenderIsANoOpAndScreenshotsFail) {
    TempDir dir;
    App app;
    ASSERT_TRUE(app.Init(Headless(2)));
    int renders = 0;
    Connection connection = app.AddRenderCallback([&](int, int) { ++renders; });
    // Render is called in both frames, so a count of zero means the callback was skipped, not that
    // nobody asked for a frame.
    app.Run([&](float) { app.Render(); });
    EXPECT_EQ(renders, 0);

    // Capturing starts after the run, so the error found below comes from SaveScreenshot and not
    // from Init or Run.
    LogCapture log;
    EXPECT_FALSE(app.SaveScreenshot(dir.File("shot.png")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no window"));
    EXPECT_FALSE(fs::exists(dir.File("shot.png")));
}

// A missing Init must show in three ways: a nonzero status, no call of the frame function, and a
// log line that names Init.
TEST(AppHeadless, RunWithoutInitFails) {
    LogCapture log;
    App app;
    bool called = false;
    EXPECT_NE(app.Run([&](float) { called = true; }), 0);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Init"));
}

// Sends an event that needs nothing but its type; the other fields are zero. SDL_PushEvent returns
// 1 when the event was queued, 0 when a filter dropped it and a negative number on error, so only
// 1 will do. The assertion leaves just this helper, so the calling test carries on after a
// failure.
void PushEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// One way to end the loop. The function runs inside a frame and gets the App, although most rows
// go through SDL or a signal instead.
struct StopCase {
    const char* label;
    std::function<void(App&)> stop;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.label;
}

class AppStops : public testing::TestWithParam<StopCase> {};

// Every way out ends the loop after the frame that asked, and none leaks into the next run.
TEST_P(AppStops, AfterTheFrameThatAsked) {
    App app;
    // The limit of 10 is well above the frame that asks to stop, so a count of 2 can only come
    // from the request.
    ASSERT_TRUE(app.Init(Headless(10)));
    int frames = 0;
    EXPECT_EQ(app.Run([&](float) {
        if (++frames == 2) GetParam().stop(app);
    }),
              0);
    EXPECT_EQ(frames, 2);
    // Still set after Run has returned, so a caller can tell a requested stop from a run that
    // reached its frame limit.
    EXPECT_TRUE(app.QuitRequested());
    app.Shutdown();

    // Reuses the same App. A quit flag or a queued quit event left over from the first run would
    // end this one before its third frame.
    ASSERT_TRUE(app.Init(Headless(3)));
    EXPECT_FALSE(app.QuitRequested());
    frames = 0;
    app.Run([&](float) { ++frames; });
    EXPECT_EQ(frames, 3);
}

// The signal rows raise the signal in the test process itself. raise returns only after the
// handler has run, and with the default action the whole test program would die, so these rows
// also depend on Init having installed handlers.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppStops,
    testing::Values(StopCase{"RequestQuit", [](App& app) { app.RequestQuit(); }},
                    StopCase{"SdlQuit", [](App&) { PushEvent(SDL_QUIT); }},
                    StopCase{"AppTerminating", [](App&) { PushEvent(SDL_APP_TERMINATING); }},
                    StopCase{"WindowClose",
                             [](App&) {
                                 // Built by hand because a close request is a subtype: the type is
                                 // the general SDL_WINDOWEVENT, and PushEvent sets nothing beyond
                                 // the type.
                                 SDL_Event event{};
                                 event.type = SDL_WINDOWEVENT;
                                 event.window.event = SDL_WINDOWEVENT_CLOSE;
                                 SDL_PushEvent(&event);
                             }},
                    StopCase{"Sigint", [](App&) { raise(SIGINT); }},
                    StopCase{"Sigterm", [](App&) { raise(SIGTERM); }}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.label); });

TEST(AppHeadless, ForwardsEveryEventAndCallsBackgroundListeners) {
    App app;
    ASSERT_TRUE(app.Init(Headless(1)));
    std::vector<Uint32> seen;
    std::vector<Sint32> codes;
    int backgrounded = 0;
    Connection events = app.AddEventListener([&](const SDL_Event& e) {
        seen.push_back(e.type);
        // The code field shows that the listener gets the event's contents and not just its type.
        // It is valid only for user events, hence the test on the type.
        if (e.type == SDL_USEREVENT) codes.push_back(e.user.code);
    });
    Connection background = app.AddBackgroundListener([&] { ++backgrounded; });

    // Both events are queued before Run, and the config allows a single frame, so they must be
    // delivered in that one pass.
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    user.user.code = 42;
    SDL_PushEvent(&user);
    PushEvent(SDL_APP_WILLENTERBACKGROUND);
    // Starts at -1 so that a frame that never ran differs from a frame that ran before any event
    // arrived, which would give 0.
    int framesSeenEvents = -1;
    app.Run([&](float) { framesSeenEvents = static_cast<int>(seen.size()); });

    // Polled before the frame, so the frame already sees them.
    EXPECT_EQ(framesSeenEvents, 2);
    // The order matters too: listeners hear events in the order they were pushed. The background
    // event appears here as well, so its special handling does not hide it from the general
    // listeners.
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_USEREVENT, SDL_APP_WILLENTERBACKGROUND}));
    EXPECT_EQ(codes, std::vector<Sint32>{42});
    EXPECT_EQ(backgrounded, 1);
}

TEST(AppHeadless, DisconnectedListenersHearNothing) {
    App app;
    ASSERT_TRUE(app.Init(Headless(1)));
    int events = 0;
    int background = 0;
    Connection eventConnection = app.AddEventListener([&](const SDL_Event&) { ++events; });
    Connection backgroundConnection = app.AddBackgroundListener([&] { ++background; });
    eventConnection.Disconnect();
    backgroundConnection.Disconnect();
    // This one event would reach both kinds of listener if they were still connected, as the
    // previous test shows, so a single push covers both counts.
    PushEvent(SDL_APP_WILLENTERBACKGROUND);
    app.Run([](float) {});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(background, 0);
}

// Width and height differ so that swapping them shows, and the pixels all differ so that a moved
// one shows. The values stay within a byte: the last pixel, i = 5, is 200, 250, 35, 105. Alpha is
// below 255 throughout, so dropping it or multiplying it into the colours would show as well.
TEST(ImageIo, RoundTripKeepsEveryPixelInPlace) {
    TempDir dir;
    const int width = 3;
    const int height = 2;
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 40), static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>(i * 7), static_cast<uint8_t>(100 + i)});
    }
    std::string error;
    ASSERT_TRUE(WritePng(dir.File("a.png"), width, height, rgba, error)) << error;
    int w = 0;
    int h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadPng(dir.File("a.png"), w, h, back, error)) << error;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(back, rgba);
}

TEST(ImageIo, AnImageWiderThanAnyTextureIsRefusedBeforeItIsDecoded) {
    TempDir dir;
    std::string error;
    const int side = engine::kMaxImageSide;
    // Tries the largest allowed side and one pixel more. Writing succeeds for both, so the limit
    // is enforced on reading only.
    for (int width : {side, side + 1}) {
        SCOPED_TRACE(width);
        std::vector<uint8_t> row(static_cast<size_t>(width) * 4, 200);
        ASSERT_TRUE(WritePng(dir.File("wide.png"), width, 1, row, error)) << error;
        int w = 0;
        int h = 0;
        std::vector<uint8_t> out;
        const bool read = ReadPng(dir.File("wide.png"), w, h, out, error);
        EXPECT_EQ(read, width <= side);
        // Reached only for side + 1. The expected text spells out 8193 and 8192, so it has to
        // change together with kMaxImageSide.
        if (!read) {
            EXPECT_NE(error.find(
                          "wide.png: cannot read image (8193x1 is larger than 8192 pixels a side)"),
                      std::string::npos)
                << error;
        }
    }
}

// The error string is shared by all steps, so each one looks for its own file name or size, not
// just for some text.
TEST(ImageIo, FailuresNameTheFile) {
    TempDir dir;
    std::string error;
    std::vector<uint8_t> four(4, 0);
    int w = 0;
    int h = 0;
    std::vector<uint8_t> out;

    // Two pixels at 4 bytes each need 8 bytes, but the buffer holds 4. The length is checked
    // against the size, so the writer does not read past the end.
    EXPECT_FALSE(WritePng(dir.File("short.png"), 2, 1, four, error));
    EXPECT_NE(error.find("short.png"), std::string::npos) << error;
    EXPECT_NE(error.find("needs 8"), std::string::npos) << error;

    // The empty buffer matches a size of 0x1 exactly, so this has to be refused for the zero width
    // itself.
    EXPECT_FALSE(WritePng(dir.File("empty.png"), 0, 1, {}, error));
    EXPECT_NE(error.find("0x1"), std::string::npos) << error;

    // The parent directories do not exist and WritePng is expected to fail rather than create
    // them.
    std::string unwritable = dir.File("missing/dir/x.png");
    EXPECT_FALSE(WritePng(unwritable, 1, 1, four, error));
    EXPECT_NE(error.find(unwritable), std::string::npos) << error;

    EXPECT_FALSE(ReadPng(dir.File("absent.png"), w, h, out, error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;

    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadPng opens it.
    std::ofstream(dir.File("junk.png")) << "not an image";
    EXPECT_FALSE(ReadPng(dir.File("junk.png"), w, h, out, error));
    EXPECT_NE(error.find("junk.png"), std::string::npos) << error;
}

// Real GL frames: offscreen (EGL, no display) always, x11 when a display is there (Xvfb).
class AppWindow : public testing::TestWithParam<const char*> {
protected:
    // The old driver is saved before the possible skip, because TearDown runs after a skipped
    // SetUp too and would otherwise remove a value the user had set. It is copied into a string
    // since setenv may invalidate the pointer from getenv. The new driver has to be in place
    // before Init, as SDL reads the variable when video starts.
    void SetUp() override {
        const char* previous = std::getenv("SDL_VIDEODRIVER");
        if (previous) m_previousDriver = previous;
        std::string driver = GetParam();
        if (driver == "x11" && !std::getenv("DISPLAY")) TWIN_SKIP_WITHOUT_GL("no DISPLAY for x11");
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    }
    void TearDown() override {
        // An empty optional means the variable was not set at all, which is different from being
        // set to an empty string, so it is removed instead of restored.
        if (m_previousDriver) {
            setenv("SDL_VIDEODRIVER", m_previousDriver->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    // False, with the reason, when this machine cannot give the driver a GL 3.3 context at all.
    bool InitOrSkip(App& app, const AppConfig& config) {
        // Only reports the result. The skip has to be issued in the test body, since returning
        // from this helper would not leave the test.
        return twin_test::InitApp(app, config, m_skipReason);
    }

    // Small size for quick frames, and unequal sides so that swapped dimensions are noticed.
    AppConfig Window(int frames) const {
        AppConfig config;
        config.width = 320;
        config.height = 200;
        config.frames = frames;
        return config;
    }

    std::string m_skipReason;

private:
    std::optional<std::string> m_previousDriver;
};

struct Rgb {
    int r, g, b;
};

// Row 0 is the top of the image and each pixel takes 4 bytes: at width 320, x = 160 and y = 10
// start at byte (10 * 320 + 160) * 4 = 13440. Colours may be off by 2 for the driver's rounding
// from float to byte, while alpha must be exactly opaque. The caller must have checked the image
// size first, because the index is not checked here.
void ExpectPixel(const std::vector<uint8_t>& rgba, int width, int x, int y, Rgb want,
                 const char* where) {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    EXPECT_NEAR(p[0], want.r, 2) << where;
    EXPECT_NEAR(p[1], want.g, 2) << where;
    EXPECT_NEAR(p[2], want.b, 2) << where;
    EXPECT_EQ(p[3], 255) << where;
}

TEST_P(AppWindow, ScreenshotIsTheLastFrameUpsideRight) {
    TempDir dir;
    App app;
    AppConfig config = Window(3);
    config.screenshotPath = dir.File("last.png");
    if (!InitOrSkip(app, config)) TWIN_SKIP_WITHOUT_GL(m_skipReason);
    EXPECT_FALSE(app.Headless());
    EXPECT_EQ(app.DrawableWidth(), 320);
    EXPECT_EQ(app.DrawableHeight(), 200);
    EXPECT_EQ(app.WindowWidth(), 320);
    EXPECT_EQ(app.WindowHeight(), 200);

    std::vector<std::pair<int, int>> renderSizes;
    // Paints the top quarter red; in GL's bottom-up rows that is the highest y range.
    Connection paint = app.AddRenderCallback([&](int width, int height) {
        renderSizes.emplace_back(width, height);
        // The scissor limits glClear to the box and is left enabled afterwards. The centre and
        // bottom can therefore show the last frame's colour only if the clear in Render covers the
        // whole drawable in spite of it.
        glEnable(GL_SCISSOR_TEST);
        // At height 200 the box starts at y = 150 and is 50 rows high, which are rows 0 to 49 of
        // the saved image. Taking the height as the remainder keeps it flush with the top edge
        // when the division rounds down.
        glScissor(0, height * 3 / 4, width, height - height * 3 / 4);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    });

    std::vector<float> deltas;
    int frame = 0;
    int status = app.Run([&](float delta) {
        deltas.push_back(delta);
        ++frame;
        // Earlier frames get another colour, so a screenshot of the wrong frame shows.
        if (frame < 3) {
            app.SetClearColor(0.9f, 0.9f, 0.1f);
        } else {
            // Half-transparent on purpose: the saved pixels must still have alpha 255.
            app.SetClearColor(0.2f, 0.4f, 0.6f, 0.5f);
        }
        app.Render();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(renderSizes, (std::vector<std::pair<int, int>>(3, {320, 200})));
    ASSERT_EQ(deltas.size(), 3u);
    // Only the first delta has a set value, one frame at 60 per second. Later ones depend on the
    // machine, so they need only be finite and above zero.
    EXPECT_FLOAT_EQ(deltas[0], 1.0f / 60.0f);
    for (float d : deltas)
        EXPECT_TRUE(std::isfinite(d) && d > 0.0f) << d;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(ReadPng(config.screenshotPath, width, height, rgba, error)) << error;
    // Fatal on a mismatch, because the pixel lookups below would read outside the buffer of a
    // smaller image.
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    // The third frame's colour in bytes: 0.2, 0.4 and 0.6 times 255.
    const Rgb clear{51, 102, 153};
    ExpectPixel(rgba, width, 160, 100, clear, "centre");
    // A flipped image would put the red band at row 190 and the clear colour here.
    ExpectPixel(rgba, width, 160, 10, {255, 0, 0}, "top");
    ExpectPixel(rgba, width, 160, 190, clear, "bottom");
}

TEST_P(AppWindow, QuitBeforeTheLastFrameWarnsAndWritesNothing) {
    TempDir dir;
    App app;
    AppConfig config = Window(5);
    config.screenshotPath = dir.File("never.png");
    if (!InitOrSkip(app, config)) TWIN_SKIP_WITHOUT_GL(m_skipReason);
    LogCapture log;
    int frames = 0;
    // Quitting early still counts as a normal end, so the status is 0 and the lost screenshot
    // shows up only as a warning.
    EXPECT_EQ(app.Run([&](float) {
        ++frames;
        app.Render();
        app.RequestQuit();
    }),
              0);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(fs::exists(config.screenshotPath));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "never.png")) << "no warning about the screenshot";
}

TEST_P(AppWindow, UnwritableScreenshotFailsTheRun) {
    TempDir dir;
    App app;
    AppConfig config = Window(1);
    config.screenshotPath = dir.File("missing/dir/shot.png");
    if (!InitOrSkip(app, config)) TWIN_SKIP_WITHOUT_GL(m_skipReason);
    LogCapture log;
    // Rendering works here; the nonzero status comes from the screenshot alone, so a script that
    // wants the picture can notice the failure.
    EXPECT_NE(app.Run([&](float) { app.Render(); }), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, config.screenshotPath));
}

TEST_P(AppWindow, ExplicitScreenshotReadsWhatWasDrawn) {
    TempDir dir;
    App app;
    if (!InitOrSkip(app, Window(1))) TWIN_SKIP_WITHOUT_GL(m_skipReason);
    app.SetClearColor(0.0f, 1.0f, 0.0f);
    // Starts false, so the test also fails if the frame function never runs.
    bool saved = false;
    app.Run([&](float) {
        app.Render();
        // Called after Render within the same frame, so there is a finished picture to read. No
        // screenshot path is set in the config, which keeps Run from writing one of its own.
        saved = app.SaveScreenshot(dir.File("green.png"));
    });
    ASSERT_TRUE(saved);
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(ReadPng(dir.File("green.png"), width, height, rgba, error)) << error;
    ASSERT_EQ(width, 320);
    ExpectPixel(rgba, width, 0, 0, {0, 255, 0}, "corner");
}

TEST_P(AppWindow, ResizeReachesTheRenderCallbacks) {
    App app;
    // The 30 frames are an upper bound for the resize to arrive. If it never does, the run ends
    // and the checks fail instead of the test hanging.
    if (!InitOrSkip(app, Window(30))) TWIN_SKIP_WITHOUT_GL(m_skipReason);
    std::pair<int, int> rendered{};
    Connection size = app.AddRenderCallback([&](int w, int h) { rendered = {w, h}; });
    int frames = 0;
    app.Run([&](float) {
        // As a user dragging the window edge would; the event arrives on a later frame.
        if (++frames == 1) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 256, 128);
        app.Render();
        // Stops as soon as a callback has been given the new size, so the usual run is much
        // shorter than the limit.
        if (rendered == std::pair{256, 128}) app.RequestQuit();
    });
    EXPECT_EQ(rendered, (std::pair{256, 128}));
    EXPECT_EQ(app.DrawableWidth(), 256);
    EXPECT_EQ(app.DrawableHeight(), 128);
    EXPECT_EQ(app.WindowWidth(), 256);
    EXPECT_EQ(app.WindowHeight(), 128);
}

// Each string is both the value for SDL_VIDEODRIVER and the suffix of the test name, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, AppWindow, testing::Values("offscreen", "x11"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace engine
