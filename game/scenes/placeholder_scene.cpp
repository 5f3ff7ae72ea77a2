/*
 * Fills a scene with one card on a plain backdrop and moves the player on to scene 0 after a short
 * wait. The builder makes the transition cover and the card, then adds PlaceholderReturn last.
 * When that component starts, its routine lifts the cover, waits and changes scene, so the builder
 * itself never waits.
 */
#include "game/scenes/placeholder_scene.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/generation/themed_object.h"
#include "game/meta/unlock_screen.h"
#include "game/ui/transition.h"
#include "game/ui/ui_kit.h"

namespace twin {

void PlaceholderReturn::Start() {
    StartRoutine(Return());
}

engine::Routine PlaceholderReturn::Return() {
    if (Transition* t = Transition::Instance()) t->UnCover();
    // Real seconds go on counting while game time is stopped, so a paused game can't hold the
    // player here.
    co_await engine::WaitForRealSeconds(showSeconds);
    Transition::GoToScene(0);
}

void BuildPlaceholderScene(engine::World& world, const std::string& name) {
    UiKit::TransitionCover(world);
    engine::GameObject* canvas = UiKit::ScreenCanvas(world, name + " Canvas", 0);
    // Twice the reference resolution, so the backdrop still reaches the edges on screens wider or
    // taller than the reference shape.
    UiKit::Plate(canvas, "Backdrop", glm::vec2(0.0f), UiKit::kReferenceResolution * 2.0f,
                 UiKit::kCover)
        ->raycastTarget = false;
    engine::Image* card =
        UiKit::Plate(canvas, "Card", glm::vec2(0.0f), glm::vec2(560.0f, 260.0f), UiKit::kCard);
    engine::GameObject* body = &card->gameObject();
    UiKit::Label(body, "Name", glm::vec2(0.0f, 60.0f), glm::vec2(520.0f, 64.0f), 44, true,
                 UiKit::kInk)
        ->text = name;
    // This line stays for each name but "Unlock", and for "Unlock" too when no object was handed
    // over.
    std::string line = engine::Localization::Get("coming_soon");
    if (name == "Unlock") {
        // What the level loop handed over; the real screen consumes it the same way.
        if (ThemedObject* won = UnlockScreen::objectToShow().Get()) {
            line = engine::Localization::Format(
                engine::Localization::Get("placeholder_unlock"),
                {engine::Localization::Get(won->id), std::to_string(UnlockScreen::rewardToGive()),
                 std::to_string(UnlockScreen::hintsToGive())});
        }
        UnlockScreen::objectToShow().Reset();
        UnlockScreen::rewardToGive() = 0;
    }
    UiKit::Label(body, "Line", glm::vec2(0.0f, -30.0f), glm::vec2(520.0f, 60.0f), 26, false,
                 UiKit::kInkSoft)
        ->text = line;
    engine::Log::Info("Scene '" + name + "' is a placeholder; back to free play shortly");
    world.CreateGameObject(name + " Return")->AddComponent<PlaceholderReturn>();
}

}  // namespace twin
