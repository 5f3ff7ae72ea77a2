/*
 * Assembles the console from UI kit pieces, wires the parts to each other and returns pointers to
 * them. The plate carries the input field and the cheat component, while the hidden spot and its
 * tap counter belong to the canvas.
 */
#include "game/debug/cheat_console.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/debug/cheat_input_trick.h"
#include "game/debug/input_field_cheats.h"
#include "game/ui/ui_kit.h"

namespace twin {

CheatConsoleParts CheatConsole::Build(engine::World& world) {
    CheatConsoleParts parts;
    parts.canvas = UiKit::ScreenCanvas(world, "Cheat Console", 90, true, true);
    const glm::vec2 topCentre(0.5f, 1.0f);

    engine::Image* plate = UiKit::Plate(parts.canvas, "Console", glm::vec2(0.0f, -24.0f),
                                        glm::vec2(640.0f, 64.0f), UiKit::kCard, topCentre);
    parts.console = &plate->gameObject();
    parts.field = parts.console->AddComponent<engine::InputField>();
    parts.field->textComponent =
        UiKit::Label(parts.console, "Text", glm::vec2(16.0f, 0.0f), glm::vec2(600.0f, 52.0f), 28,
                     false, UiKit::kInk, engine::TextAnchor::MiddleLeft, glm::vec2(0.0f, 0.5f));

    engine::Image* messagePlate =
        UiKit::Plate(parts.console, "Messages", glm::vec2(0.0f, -188.0f), glm::vec2(640.0f, 180.0f),
                     UiKit::kHudPlate, glm::vec2(0.5f, 0.0f));
    // Neither the message plate nor its label is a raycast target, so a tap on the messages is not
    // caught by them.
    messagePlate->raycastTarget = false;
    parts.messageArea = UiKit::Label(&messagePlate->gameObject(), "Text", glm::vec2(0.0f),
                                     glm::vec2(612.0f, 164.0f), 22, false, engine::Color::kWhite,
                                     engine::TextAnchor::UpperLeft);
    parts.messageArea->raycastTarget = false;
    parts.cheats = parts.console->AddComponent<InputFieldCheats>();
    parts.cheats->messageArea = parts.messageArea;

    // Invisible but hit: a raycast target with no colour.
    engine::Image* spot =
        UiKit::Plate(parts.canvas, "Touch Here", glm::vec2(0.0f), glm::vec2(120.0f),
                     engine::Color(1, 1, 1, 0), glm::vec2(1.0f, 1.0f));
    spot->raycastTarget = true;
    // Added to the canvas and not to the console, because its Start may switch the console off,
    // and its own object has to stay active.
    parts.trick = parts.canvas->AddComponent<CheatInputTrick>();
    parts.trick->input = parts.console;
    parts.trick->touchHere = spot;
    // The seventh tap in a row shows the console; a pause of more than half a second starts the
    // count again.
    parts.trick->times = 7;
    parts.trick->maxTimeBetween = 0.5f;
    return parts;
}

}  // namespace twin
