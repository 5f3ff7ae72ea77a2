// Shared fixture of the camera tests: a world with the input hook, a registered Settings asset
// on in-memory prefs, a 1280x720 screen at the reference density and the authored camera rig.
// Frames are stepped with explicit deltas; fingers are injected through the real input path.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/platform/pref_store.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_rig_builder.h"
#include "game/generation/settings.h"

namespace camera_test {

inline constexpr float kDt = 1.0f / 60.0f;

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        SetScreen(1280, 720);
        engine::Screen::SetDpi(0.0f);
        engine::Input::Current().Reset();
        engine::Input::Current().InjectGyro(glm::vec3(0.0f));
        settings = std::make_shared<twin::Settings>();
        settings->OnEnable();
        twin::Settings::FTUE = false;
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        settings->OnDisable();
        engine::Input::Current().InjectGyro(std::nullopt);
        engine::Input::Current().Reset();
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
    }

    // The old world goes first: only one world is current at a time.
    void NewWorld() {
        world.reset();
        engine::Input::Current().Reset();
        engine::Input::Current().InjectGyro(glm::vec3(0.0f));
        world = std::make_unique<engine::World>();
        world->SetInputHook([] { engine::Input::Current().Update(); });
    }
    static void SetScreen(int width, int height) { engine::Screen::SetSize(width, height); }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i)
            world->Frame(dt);
    }
    double GameTime() const { return world->time().time; }

    // A finger through the input layer; it is applied at the next frame's input step.
    static void Finger(int id, engine::TouchPhase phase, glm::vec2 at) {
        engine::Input::Current().InjectTouch(id, phase, at);
    }

    std::shared_ptr<twin::Settings> settings;
    std::unique_ptr<engine::World> world;
};

class RigTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        rig = twin::CameraRigBuilder::Build(*world);
        control = rig.control;
        Step();  // Start hooks
    }

    twin::CameraRigParts rig;
    twin::CameraControl* control = nullptr;
};

}  // namespace camera_test
