// A real GL frame for render tests: an offscreen SDL window (EGL, no display), the renderer
// installed on it and a world whose render hook draws. Skips when no context can be made.
// Set TWIN_RENDER_SHOTS to a folder to keep every checked frame as a PNG.
#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/platform/image_io.h"
#include "engine/render/renderer.h"

namespace engine::testing_render {

struct Rgba {
    int r, g, b, a;
};

class Pixels {
public:
    Pixels() = default;
    Pixels(int width, int height, std::vector<uint8_t> rgba)
        : m_width(width), m_height(height), m_rgba(std::move(rgba)) {}
    // Top-left origin, as the image files.
    Rgba At(int x, int y) const {
        const uint8_t* p = m_rgba.data() + (static_cast<size_t>(y) * m_width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    float Brightness(int x, int y) const {
        Rgba c = At(x, y);
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& rgba() const { return m_rgba; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
};

inline ::testing::AssertionResult Near(const Rgba& got, const Rgba& want, int tolerance = 3) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure()
               << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
               << ", " << want.g << ", " << want.b << ")";
    }
    return ::testing::AssertionSuccess();
}

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    void SetUp() override {
        if (const char* previous = std::getenv("SDL_VIDEODRIVER")) m_previousDriver = previous;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        AppConfig config;
        config.width = kWidth;
        config.height = kHeight;
        std::string why;
        {
            LogCapture log;
            if (!m_app.Init(config)) {
                for (const LogRecord& r : log.Records())
                    why += r.text + "\n";
                GTEST_SKIP() << "no offscreen GL context: " << why;
            }
        }
        m_renderer = Renderer::Install(m_app);
        if (!m_renderer) GTEST_SKIP() << "the renderer could not start on this context";
        m_app.SetClearColor(0.0f, 0.0f, 0.0f);
        m_world = std::make_unique<World>();
        m_world->SetRenderHook([this] { m_app.Render(); });
    }

    void TearDown() override {
        m_world.reset();
        m_renderer.reset();
        m_app.Shutdown();
        if (m_previousDriver) {
            setenv("SDL_VIDEODRIVER", m_previousDriver->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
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
    std::optional<std::string> m_previousDriver;
};

}  // namespace engine::testing_render
