/*
 * Builds a centred row of dot copies and animates them with routines. Generate replaces the row
 * and starts the fade-in; FindDiff marks the dot at cd, starts Effect on it and advances cd, and
 * Effect hides the row after the last dot. puntos and founds are parallel lists that the fades
 * index together at each step, so they must change together. difCant has to be set before
 * Generate; SetDiffCant does both.
 */
#include "game/play/diference_counter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace twin {

namespace {
constexpr float kEffectTime = 0.2f;
constexpr float kFadeTime = 0.5f;
constexpr float kMarkedAlpha = 0.8f;
// An open ring at this alpha still stands 3:1 against the title plate.
constexpr float kUnmarkedAlpha = 0.85f;
}  // namespace

void DiferenceCounter::Generate() {
    // The previous row's fades and marks must not reach the new dots.
    StopAllRoutines();
    for (const engine::Ref<engine::GameObject>& dot : puntos) {
        if (engine::GameObject* o = dot.Get()) {
            // Hidden now: destruction waits for the end of the frame.
            o->SetActive(false);
            world().Destroy(o);
        }
    }
    cd = 0;
    puntos.clear();
    founds.clear();
    // Without a template both lists stay empty, and FindDiff then warns and returns.
    if (!image && difCant > 0) {
        engine::Log::Warning("DiferenceCounter on '" + gameObject().name() +
                             "': no image template; no dots are shown");
    }
    for (int i = 0; image && i < difCant; ++i) {
        engine::GameObject* dot = world().Instantiate(*image, &gameObject());
        // Centres the row on zero: with sep 40, three dots stand at -40, 0 and 40, four at -60,
        // -20, 20 and 60.
        const float x = sep * static_cast<float>(i) - sep * static_cast<float>(difCant - 1) * 0.5f;
        dot->transform().SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
        // UI objects are placed by their rectangle.
        if (auto* rt = dot->GetComponent<engine::RectTransform>()) {
            rt->anchoredPosition = glm::vec2(x, 0.0f);
        }
        puntos.emplace_back(dot);
        founds.push_back(false);
    }
    StartRoutine(ShowC());
}

void DiferenceCounter::SetDiffCant(int val) {
    difCant = val;
    Generate();
}

void DiferenceCounter::FindDiff() {
    // Guards the indexing below: with three dots, a fourth call finds cd at 3 and changes nothing.
    if (cd < 0 || cd >= static_cast<int>(puntos.size())) {
        engine::Log::Warning("DiferenceCounter on '" + gameObject().name() + "': find " +
                             std::to_string(cd + 1) + " with only " +
                             std::to_string(puntos.size()) + " dots; ignored");
        return;
    }
    founds[static_cast<size_t>(cd)] = true;
    StartRoutine(Effect(puntos[static_cast<size_t>(cd)]));
    cd += 1;
}

void DiferenceCounter::Show() {
    StartRoutine(ShowC());
}

void DiferenceCounter::Hide() {
    StartRoutine(HideC());
}

engine::Routine DiferenceCounter::Effect(engine::Ref<engine::GameObject> target) {
    SetDotAlpha(target.Get(), 1.0f, true);
    // The lambda can hold target by reference because the parameter lives in the coroutine's frame
    // across the wait. The scale starts at 1.5, passes 1.25 at half time and ends at 1.
    co_await engine::Tween({.duration = kEffectTime}, [&](float x) {
        const float s = 1.5f + (1.0f - 1.5f) * std::min(x, 1.0f);
        if (engine::GameObject* dot = target.Get()) dot->transform().SetLocalScale(glm::vec3(s));
    });
    // FindDiff has advanced cd by now, so after the last of three dots it is 3 and the row fades.
    if (cd >= difCant) StartRoutine(HideC());
}

engine::Routine DiferenceCounter::ShowC() {
    co_await engine::Tween({.duration = kFadeTime}, [this](float x) {
        const float k = std::min(x, 1.0f);
        for (size_t i = 0; i < puntos.size(); ++i) {
            // Alpha is the dot's resting value times the progress: halfway, 0.4 for a found dot
            // and 0.425 for an open one.
            SetDotAlpha(puntos[i].Get(), (founds[i] ? kMarkedAlpha : kUnmarkedAlpha) * k, founds[i]);
        }
    });
}

engine::Routine DiferenceCounter::HideC() {
    co_await engine::Tween({.duration = kFadeTime}, [this](float x) {
        const float k = 1.0f - std::min(x, 1.0f);
        for (size_t i = 0; i < puntos.size(); ++i) {
            SetDotAlpha(puntos[i].Get(), (founds[i] ? kMarkedAlpha : kUnmarkedAlpha) * k, founds[i]);
        }
    });
}

void DiferenceCounter::SetDotAlpha(engine::GameObject* dot, float alpha, bool found) const {
    if (!dot) return;
    if (auto* graphic = dot->GetComponent<engine::Graphic>()) {
        // The caller's alpha replaces the one in foundColor.
        const engine::Color base = found ? foundColor : engine::Color::kWhite;
        graphic->color = engine::Color(base.r, base.g, base.b, alpha);
    }
    if (!found || !foundSprite) return;
    if (auto* picture = dot->GetComponent<engine::Image>()) {
        picture->sprite = foundSprite;
        picture->type = engine::Image::Type::Simple;
    }
}

}  // namespace twin
