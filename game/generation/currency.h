// `Currency`: the two persisted counters, hints and keys. Both live only in the prefs store and
// are read from it at every access; a write stores at once and then raises the change event.
// Callers keep the values in range (hint rewards are clamped by the level loop).
#pragma once

#include "engine/core/event.h"

namespace twin {

using CurrencyEv = engine::Event<int>;

class Currency {
public:
    static constexpr const char* hintsKey = "Currency_hints";
    static constexpr const char* keysKey = "Currency_keys";

    static CurrencyEv OnHintsChanged;
    static CurrencyEv OnKeysChanged;

    // `Settings.start_hint_amount` until the first write.
    static int Hints();
    static void Hints(int value);
    static int Keys();
    static void Keys(int value);
};

}  // namespace twin
