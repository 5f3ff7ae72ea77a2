// `SaveNotice`: tells the player, once a session, that progress cannot be saved right now (a
// full disk, a lock, a read-only save, a save of a newer version). A small plate on the play
// screen that shows for a few seconds and takes no taps; the prefs store says when.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class LocalizedText;
}

namespace twin {

class SaveNotice : public engine::ComponentOf<SaveNotice> {
public:
    engine::Ref<engine::GameObject> plate;  // hidden until there is something to say
    engine::Ref<engine::LocalizedText> message;
    float shownSeconds = 5.0f;

    void Update() override;

private:
    float m_secondsLeft = 0.0f;
};

}  // namespace twin
