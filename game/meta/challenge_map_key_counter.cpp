/*
 * Shows the player's key count as text, rewriting it on each key-change event of the currency; it
 * listens from Start until OnDestroy drops the subscription.
 */
#include "game/meta/challenge_map_key_counter.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/generation/currency.h"

namespace twin {

void ChallengeMapKeyCounter::Start() {
    m_keys = Currency::OnKeysChanged.Subscribe(this, &ChallengeMapKeyCounter::UpdateCounter);
}

void ChallengeMapKeyCounter::OnDestroy() {
    m_keys.Reset();
}

void ChallengeMapKeyCounter::UpdateCounter(int keys) {
    engine::Log::Debug("keys: " + std::to_string(keys));
    if (engine::Text* t = text.Get()) t->text = std::to_string(keys);
}

}  // namespace twin
