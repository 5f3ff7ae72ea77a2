/*
 * Subscribes to four relay events in Awake; enter and exit maintain pointer_over, which the
 * release handler reads to choose between sound_out and silence.
 */
#include "game/menu/button_sound_in_out.h"

#include "engine/core/game_object.h"
#include "engine/ui/pointer_event_relay.h"
#include "game/audio/audio_player.h"

namespace twin {

void Button_sound_in_out::Awake() {
    engine::PointerEventRelay* relay = GetComponent<engine::PointerEventRelay>();
    if (!relay) relay = gameObject().AddComponent<engine::PointerEventRelay>();
    trigger = relay;
    // The handlers capture this, so the connections are kept as members and end together with the
    // component.
    m_down = relay->onPointerDown.Subscribe(
        [this](const engine::PointerEventData&) { AudioPlayer::PlayAudio(sound_in); });
    m_up = relay->onPointerUp.Subscribe([this](const engine::PointerEventData&) {
        if (pointer_over) AudioPlayer::PlayAudio(sound_out);
    });
    m_enter = relay->onPointerEnter.Subscribe(
        [this](const engine::PointerEventData&) { pointer_over = true; });
    m_exit = relay->onPointerExit.Subscribe(
        [this](const engine::PointerEventData&) { pointer_over = false; });
}

}  // namespace twin
