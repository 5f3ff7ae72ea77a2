// `ThemedObject`: the collectible landmark component on a catalog template, beside its
// `WorldObject`, with its persisted unlocked state ("themed_obj_" + id). The catalog owns the
// templates; `themedObjectDict` (filled by the quest map) maps each to the quest awarding it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace twin {

class Challenge;
class Theme;
class WorldObject;

class ThemedObject : public engine::ComponentOf<ThemedObject> {
public:
    std::string id;  // also its localisation key; id + "_desc" is the description's

    // Filled by the quest map; the current world's, empty in a new one.
    static std::map<const ThemedObject*, std::shared_ptr<Challenge>>& themedObjectDict();
    // The quest that awards this object, or null.
    std::shared_ptr<Challenge> myChallenge() const;

    // True only when the stored integer is exactly 1.
    bool IsUnlocked() const;
    void IsUnlocked(bool unlocked);
    std::string UnlockKey() const { return "themed_obj_" + id; }

    // The WorldObject on the same object, looked up once.
    WorldObject* wo();
    const std::string& displayName() const { return id; }
    // The first of the settings' themes that lists an object with this id; null when none does.
    std::shared_ptr<Theme> GetTheme() const;

private:
    engine::Ref<WorldObject> _wo;
};

}  // namespace twin
