// The sky camera clears no colour of its own: its backdrop must cover every pixel of any
// window, from a phone held upright to a very wide desktop, in every kind of weather.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "tests/support/offscreen.h"

namespace {

using twin::AtmosphereBuilder;

struct Case {
    int width, height;
    float hour;
    glm::vec2 weather;
};

// Magenta pixels: what the app's clear left where the sky drew nothing.
int Uncovered(const std::vector<uint8_t>& rgba) {
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += rgba[i] > 240 && rgba[i + 1] < 16 && rgba[i + 2] > 240;
    return n;
}

TEST(SkyCover, TheBackdropCoversEveryPixelOfAnyWindow) {
    const Case cases[] = {
        {108, 234, 12.0f, {0.0f, 0.0f}},  // phone upright
        {150, 200, 0.0f, {1.0f, 0.9f}},   // tablet, stormy night
        {320, 180, 18.5f, {0.3f, 0.3f}},  // desktop at dusk
        {800, 100, 6.0f, {0.0f, 1.0f}},   // a window dragged very wide
    };
    const twin::AtmosphereLaunch before = AtmosphereBuilder::launch;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        twin_test::VideoDriver driver("offscreen");
        engine::App app;
        engine::AppConfig config;
        config.width = c.width;
        config.height = c.height;
        std::string why;
        if (!twin_test::InitApp(app, config, why)) {
            TWIN_SKIP_WITHOUT_GL("no offscreen GL context: " << why);
        }
        std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Install(app);
        if (!renderer) TWIN_SKIP_WITHOUT_GL("the renderer could not start on this context");
        app.SetClearColor(1.0f, 0.0f, 1.0f);
        {
            engine::World world;
            world.SetRenderHook([&app] { app.Render(); });
            engine::GameObject* rig = world.CreateGameObject("Rig");
            twin::AtmosphereRig atmosphere;
            atmosphere.yawPivot = rig;
            for (int i = 0; i < 2; ++i) {
                auto* view = rig->CreateChild(i ? "Right" : "Left")->AddComponent<engine::Camera>();
                view->rect = {i * 0.5f, 0.0f, 0.5f, 1.0f};
                atmosphere.views.push_back(view);
            }
            AtmosphereBuilder::launch = {true, c.hour, c.weather};
            AtmosphereBuilder::Build(world, atmosphere);
            AtmosphereBuilder::launch = before;
            for (int i = 0; i < 3; ++i)
                world.Frame(1.0f / 60.0f);
            std::string error;
            auto rgba = engine::App::ReadBackBuffer(c.width, c.height, error);
            ASSERT_TRUE(rgba) << error;
            EXPECT_EQ(Uncovered(*rgba), 0);
            world.SetPlaying(false);
            world.Clear();
        }
        renderer.reset();
        app.Shutdown();
    }
}

}  // namespace
