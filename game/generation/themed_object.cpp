/*
 * Keeps a themed object's unlocked flag in the preference store and finds what belongs to the
 * object: its challenge, its WorldObject and its theme. Challenges come from a per-world map keyed
 * by the object's address, so another instance with the same id has no entry of its own there.
 */
#include "game/generation/themed_object.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/world_object.h"

namespace twin {

namespace {

struct ThemedObjectState {
    std::map<const ThemedObject*, std::shared_ptr<Challenge>> themedObjectDict;
};

}  // namespace

std::map<const ThemedObject*, std::shared_ptr<Challenge>>& ThemedObject::themedObjectDict() {
    return engine::WorldState<ThemedObjectState>().themedObjectDict;
}

std::shared_ptr<Challenge> ThemedObject::myChallenge() const {
    const auto& dict = themedObjectDict();
    // Uses find rather than operator[], so asking does not add an empty entry.
    auto it = dict.find(this);
    return it == dict.end() ? nullptr : it->second;
}

bool ThemedObject::IsUnlocked() const {
    return engine::PrefStore::Current().GetInt(UnlockKey(), 0) == 1;
}

void ThemedObject::IsUnlocked(bool unlocked) {
    engine::PrefStore::Current().SetInt(UnlockKey(), unlocked ? 1 : 0);
}

WorldObject* ThemedObject::wo() {
    // Looked up once and then remembered; a null result is tried again on the next call.
    if (!_wo) _wo = GetComponent<WorldObject>();
    return _wo.Get();
}

std::shared_ptr<Theme> ThemedObject::GetTheme() const {
    Settings* settings = Settings::Instance();
    if (!settings) return nullptr;
    for (const std::shared_ptr<Theme>& theme : settings->themes) {
        // The first theme in `themes` order that lists this id wins.
        if (theme && theme->Lists(id)) return theme;
    }
    return nullptr;
}

}  // namespace twin
