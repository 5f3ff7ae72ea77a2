// `InputToggler`: the global input gate. Closing it switches off tap handling on every canvas
// not tagged "NoDisableInput" and makes world-object taps be ignored. One flag, not a counter:
// the last setter wins. The gate is the current world's and opens with every new world.
#pragma once

namespace twin {

class InputToggler {
public:
    static bool Allow_input();
    static void Allow_input(bool value);
    // Start-up hook: re-applies the gate after every scene load. Safe to call again.
    static void AddListener();

private:
    struct State;
    static State& state();
};

}  // namespace twin
