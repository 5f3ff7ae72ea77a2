// GL frames for tests without a display: SDL's offscreen driver (EGL; Mesa's llvmpipe works)
// and why a window could not open. A test that cannot get a context skips on a developer's
// machine but fails in CI (the `CI` variable set), so a broken GL set-up cannot pass quietly.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/app.h"

namespace twin_test {

// True when CI is set to anything but "", "0" or "false".
bool GlRequired();

// Selects an SDL video driver until destroyed, then restores the previous choice.
class VideoDriver {
public:
    explicit VideoDriver(const char* name = "offscreen");
    ~VideoDriver();
    VideoDriver(const VideoDriver&) = delete;
    VideoDriver& operator=(const VideoDriver&) = delete;

private:
    std::optional<std::string> m_previous;
};

// Records a skip, or in CI a fatal failure at file:line. Use TWIN_SKIP_WITHOUT_GL.
void NoGl(const char* file, int line, const std::string& why);

// Opens the app on the current driver; on failure `why` holds what the log said.
bool InitApp(engine::App& app, const engine::AppConfig& config, std::string& why);

}  // namespace twin_test

// Skips the test, or fails it where GL is required, and returns from the calling function
// (SetUp or the test body).
#define TWIN_SKIP_WITHOUT_GL(why) \
    return ::twin_test::NoGl(__FILE__, __LINE__, (::testing::Message() << why).GetString())
