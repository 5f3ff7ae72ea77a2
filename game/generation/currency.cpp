/*
 * Passes two integer counters straight through to the prefs store, keeping no copy in memory. Each
 * setter stores before it raises its event, so handlers run with the new value already written.
 */
#include "game/generation/currency.h"

#include "engine/platform/pref_store.h"
#include "game/generation/settings.h"

namespace twin {

CurrencyEv Currency::OnHintsChanged;
CurrencyEv Currency::OnKeysChanged;

namespace {

int StartHints() {
    // A fresh Settings asset starts with 5: the same when none is loaded.
    Settings* settings = Settings::Instance();
    return settings ? settings->start_hint_amount : 5;
}

}  // namespace

int Currency::Hints() {
    // The default is not written back: until the first write, the count follows whichever settings
    // are loaded.
    return engine::PrefStore::Current().GetInt(hintsKey, StartHints());
}

void Currency::Hints(int value) {
    engine::PrefStore::Current().SetInt(hintsKey, value);
    OnHintsChanged.Invoke(value);
}

int Currency::Keys() {
    return engine::PrefStore::Current().GetInt(keysKey, 0);
}

void Currency::Keys(int value) {
    engine::PrefStore::Current().SetInt(keysKey, value);
    OnKeysChanged.Invoke(value);
}

}  // namespace twin
