// A world with one scene, an 800x600 screen and the input layer stepping it, plus helpers
// that build UI objects and tap through the real input path with injected fingers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace twin_test {

struct UiWorld : ::testing::Test {
    engine::World world;
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        engine::Screen::SetSize(800, 600);
        engine::Screen::SetDpi(0.0f);
        engine::Input::Current().Reset();
        engine::UiEventSystem::Current().Reset();
        world.RegisterScene("Test", [](engine::Scene&) {});
        world.LoadSceneNow(0);
        world.SetInputHook([] { engine::Input::Current().Update(); });
    }
    void TearDown() override {
        world.Clear();
        engine::Input::Current().Reset();
        engine::UiEventSystem::Current().Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kDt);
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0,
                                   bool raycaster = true) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        if (raycaster) o->AddComponent<engine::GraphicRaycaster>();
        return o;
    }

    // A rectangle centred at `centre` (canvas units from the parent's centre) of `size`.
    engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name,
                                 glm::vec2 centre, glm::vec2 size) {
        engine::GameObject* o = parent->CreateChild(name);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return o;
    }

    engine::GameObject* MakeImage(engine::GameObject* parent, const std::string& name,
                                  glm::vec2 centre, glm::vec2 size) {
        engine::GameObject* o = MakeRect(parent, name, centre, size);
        o->AddComponent<engine::Image>();
        return o;
    }

    // A button whose clicks are counted in `clicks`.
    engine::Button* MakeButton(engine::GameObject* parent, const std::string& name,
                               glm::vec2 centre, glm::vec2 size, int* clicks) {
        engine::GameObject* o = MakeImage(parent, name, centre, size);
        auto* b = o->AddComponent<engine::Button>();
        if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }

    // Screen pixels (origin bottom left) of a point given relative to the screen's centre.
    static glm::vec2 At(glm::vec2 fromCentre) { return engine::Screen::Size() * 0.5f + fromCentre; }

    void Press(glm::vec2 p, int id = 0) {
        engine::Input::Current().InjectTouch(id, engine::TouchPhase::Began, p);
        Step();
    }
    void MoveTo(glm::vec2 p, int id = 0) {
        engine::Input::Current().InjectTouch(id, engine::TouchPhase::Moved, p);
        Step();
    }
    void Release(glm::vec2 p, int id = 0) {
        engine::Input::Current().InjectTouch(id, engine::TouchPhase::Ended, p);
        Step();
    }
    void Tap(glm::vec2 p, int id = 0) {
        Press(p, id);
        Release(p, id);
    }
};

}  // namespace twin_test
