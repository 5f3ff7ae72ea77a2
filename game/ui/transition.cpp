/*
 * Hides scene changes by fading one image's alpha. `Awake` registers the first instance in the
 * world's slot, where `GoTo` finds it, shuts the input gate and passes the load to `Cover` as its
 * finishing callback. `Cover` and `UnCover` run a routine while the component is active and
 * otherwise jump to the end state, so the callback runs either way. Neither `GoTo` nor the fades
 * reopen the gate or start `UnCover`.
 */
#include "game/ui/transition.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/data/input_toggler.h"

namespace twin {

Transition* Transition::Instance() {
    return engine::WorldInstance<Transition>().Get();
}

void Transition::Awake() {
    engine::Ref<Transition>& instance = engine::WorldInstance<Transition>();
    if (instance && instance.Get() != this) {
        // Hidden at once: the duplicate's cover must not show for the frame it still lives.
        gameObject().SetActive(false);
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(&gameObject());
    if (engine::Image* image = cover.Get()) {
        // The colour goes on with its own alpha, 1 by default, so the first scene starts covered
        // until `UnCover` runs.
        image->color = transitionColor;
    } else {
        engine::Log::Warning("Transition on '" + gameObject().name() +
                             "': no cover image; scene changes are not covered");
    }
}

engine::RoutineHandle Transition::Cover(std::function<void()> onFinish,
                                        std::optional<engine::Color> nondefaultColor) {
    engine::Color c = nondefaultColor.value_or(transitionColor);
    if (!IsActiveAndEnabled()) {
        // Nothing to animate on, but the caller's next step must still happen.
        SetCoverAlpha(c, 1.0f);
        if (onFinish) onFinish();
        return {};
    }
    return StartRoutine(Cover_C(std::move(onFinish), c));
}

engine::RoutineHandle Transition::UnCover(std::function<void()> onFinish) {
    if (!IsActiveAndEnabled()) {
        if (engine::Image* image = cover.Get()) SetCoverAlpha(image->color, 0.0f);
        if (onFinish) onFinish();
        return {};
    }
    return StartRoutine(UnCover_C(std::move(onFinish)));
}

// Callback and colour come by value: they must live in the routine's frame, since `Cover` returns
// before the fade ends.
engine::Routine Transition::Cover_C(std::function<void()> onFinish, engine::Color c) {
    co_await engine::Tween({.duration = durationClose, .clock = engine::TweenClock::Real},
                           [&](float x) { SetCoverAlpha(c, std::clamp(x, 0.0f, 1.0f)); });
    // A zero duration never enters the loop; the screen must still be covered.
    SetCoverAlpha(c, 1.0f);
    if (onFinish) onFinish();
}

engine::Routine Transition::UnCover_C(std::function<void()> onFinish) {
    // Read from the image rather than from transitionColor, so a cover made in a one-off colour
    // also leaves in that colour.
    engine::Color c = cover ? cover->color : transitionColor;
    co_await engine::Tween({.duration = durationOpen, .clock = engine::TweenClock::Real},
                           [&](float x) { SetCoverAlpha(c, 1.0f - std::clamp(x, 0.0f, 1.0f)); });
    SetCoverAlpha(c, 0.0f);
    if (onFinish) onFinish();
}

void Transition::SetCoverAlpha(const engine::Color& rgb, float a) {
    if (engine::Image* image = cover.Get()) image->color = engine::Color(rgb.r, rgb.g, rgb.b, a);
}

// `load` must hold a function: without a transition it is called unchecked, and an empty
// std::function throws.
void Transition::GoTo(std::function<void()> load) {
    InputToggler::Allow_input(false);
    if (Transition* transition = Instance()) {
        transition->Cover(std::move(load));
    } else {
        load();
    }
}

void Transition::GoToScene(const std::string& scene) {
    // The name is copied because the lambda runs after the fade, when the caller's string may be
    // gone. The world is looked up at that time too.
    GoTo([scene] {
        if (engine::World* world = engine::World::Current()) world->LoadScene(scene);
    });
}

void Transition::GoToScene(int sceneIndex) {
    GoTo([sceneIndex] {
        if (engine::World* world = engine::World::Current()) world->LoadScene(sceneIndex);
    });
}

}  // namespace twin
