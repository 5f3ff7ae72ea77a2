// `CheatConsole`: builds the developer console of a scene: the text field with its message
// area at the top of the screen (shown when debug mode is on) and the hidden tap area in the
// top right corner that shows it after a quick run of taps. On its own canvas, which the input
// gate never closes. Built objects belong to the world's scene.
#pragma once

namespace engine {
class GameObject;
class InputField;
class Text;
class World;
}  // namespace engine

namespace twin {

class CheatInputTrick;
class InputFieldCheats;

struct CheatConsoleParts {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* console = nullptr;  // the field and its message area
    engine::InputField* field = nullptr;
    engine::Text* messageArea = nullptr;
    InputFieldCheats* cheats = nullptr;
    CheatInputTrick* trick = nullptr;
};

class CheatConsole {
public:
    static CheatConsoleParts Build(engine::World& world);
};

}  // namespace twin
