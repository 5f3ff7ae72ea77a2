// A real GL frame for render tests: an offscreen SDL window (EGL, no display), the renderer
// installed on it and a world whose render hook draws. Skips when no context can be made
// (fails in CI).
// Set TWIN_RENDER_SHOTS to a folder to keep every checked frame as a PNG.
#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/platform/image_io.h"
#include "engine/render/renderer.h"
#include "tests/support/offscreen.h"
#include "tests/support/pixels.h"

namespace engine::testing_render {

using twin_test::Near;
using twin_test::Pixels;
using twin_test::Rgba;

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    void SetUp() override {
        m_driver.emplace("offscreen");
        AppConfig config;
        config.width = kWidth;
        config.height = kHeight;
        std::string why;
        if (!twin_test::InitApp(m_app, config, why)) {
            TWIN_SKIP_WITHOUT_GL("no offscreen GL context: " << why);
        }
        m_renderer = Renderer::Install(m_app);
        if (!m_renderer) TWIN_SKIP_WITHOUT_GL("the renderer could not start on this context");
        m_app.SetClearColor(0.0f, 0.0f, 0.0f);
        m_world = std::make_unique<World>();
        m_world->SetRenderHook([this] { m_app.Render(); });
    }

    void TearDown() override {
        m_world.reset();
        m_renderer.reset();
        m_app.Shutdown();
        m_driver.reset();
    }

    World& world() { return *m_world; }
    Renderer& renderer() { return *m_renderer; }

    // One whole world frame, then the back buffer as drawn.
    Pixels Frame(const std::string& shot = "") {
        m_world->Frame(1.0f / 60.0f);
        Pixels pixels = ReadScreen();
        Keep(pixels, shot);
        return pixels;
    }

    static Pixels ReadScreen() {
        std::string error;
        auto rgba = engine::App::ReadBackBuffer(kWidth, kHeight, error);
        EXPECT_TRUE(rgba) << error;
        return Pixels(kWidth, kHeight, rgba ? std::move(*rgba) : std::vector<uint8_t>(
                                                                      size_t(kWidth) * kHeight * 4));
    }

    static void Keep(const Pixels& pixels, const std::string& shot) {
        const char* dir = std::getenv("TWIN_RENDER_SHOTS");
        if (!dir || shot.empty()) return;
        std::vector<uint8_t> opaque = pixels.rgba();
        for (size_t i = 3; i < opaque.size(); i += 4)
            opaque[i] = 255;
        std::string error;
        WritePng(std::string(dir) + "/" + shot + ".png", pixels.width(), pixels.height(), opaque,
                 error);
    }

private:
    App m_app;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<World> m_world;
    std::optional<twin_test::VideoDriver> m_driver;
};

}  // namespace engine::testing_render
