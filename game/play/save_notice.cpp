/*
 * Shows a plate when the prefs store hands over a save warning, then hides it after shownSeconds
 * of unscaled time.
 */
#include "game/play/save_notice.h"

#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "engine/ui/localized_text.h"

namespace twin {

void SaveNotice::Update() {
    if (m_secondsLeft > 0.0f) {
        m_secondsLeft -= world().time().unscaledDeltaTime;
        if (m_secondsLeft <= 0.0f && plate) plate->SetActive(false);
        // The store is not asked for a warning while the plate is still up.
        return;
    }
    engine::PrefStore& prefs = engine::PrefStore::Current();
    if (!prefs.TakeSaveWarning()) return;
    bool newer = prefs.GetSaveState() == engine::PrefStore::SaveState::Refused;
    if (message) message->SetKey(newer ? "save_newer_version" : "save_paused");
    if (plate) plate->SetActive(true);
    m_secondsLeft = shownSeconds;
}

}  // namespace twin
