// `QuitAppButton`: ends the application; bound to a button that exists only on desktops (phones
// leave through the system), so on other devices it hides its object.
#pragma once

#include "engine/core/component.h"

namespace twin {

class QuitAppButton : public engine::ComponentOf<QuitAppButton> {
public:
    void OnQuit();

    void Awake() override;
};

}  // namespace twin
