/*
 * Decides whether a frame test without a GL context skips or fails, switches SDL's video driver
 * through the environment for an object's lifetime, and turns a failed start into a readable
 * reason. SDL looks at the variable when its video starts, so a VideoDriver has to exist before
 * InitApp runs.
 */
#include "tests/support/offscreen.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace twin_test {

bool GlRequired() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string value = ci;
    return !value.empty() && value != "0" && value != "false";
}

void NoGl(const char* file, int line, const std::string& why) {
    if (GlRequired()) {
        GTEST_FAIL_AT(file, line) << "CI is set, so this frame test must run: " << why;
    }
    GTEST_SKIP() << why;
}

VideoDriver::VideoDriver(const char* name) {
    // Copied before setenv, which may invalidate getenv's pointer. Unset is kept apart from empty,
    // as the two are restored differently.
    if (const char* previous = std::getenv("SDL_VIDEODRIVER")) m_previous = previous;
    setenv("SDL_VIDEODRIVER", name, 1);
}

VideoDriver::~VideoDriver() {
    if (m_previous) {
        setenv("SDL_VIDEODRIVER", m_previous->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

bool InitApp(engine::App& app, const engine::AppConfig& config, std::string& why) {
    engine::LogCapture log;
    if (app.Init(config)) return true;
    why.clear();
    for (const engine::LogRecord& r : log.Records())
        why += r.text + "\n";
    if (why.empty()) why = "the window could not open";
    return false;
}

}  // namespace twin_test
