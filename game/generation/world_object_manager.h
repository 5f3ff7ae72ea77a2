// `WorldObjectManager`: the catalog of world-object templates, read from JSON, and the query
// that picks the ones fitting a biome, a role and a pack set. The catalog owns its templates
// (inactive hierarchies that never run); the registered instance is shared by the game.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/config/json_reader.h"
#include "game/data/biome.h"

namespace twin {

class ThemedObject;
class WorldObject;

class WorldObjectManager {
public:
    std::vector<engine::Ref<WorldObject>> allObjects;  // in authored order
    // The templates with a ThemedObject: placed as a quest's prize or through their theme once
    // unlocked, never by the catalog's query.
    std::vector<engine::Ref<WorldObject>> collectibles;

    WorldObjectManager() = default;
    WorldObjectManager(const WorldObjectManager&) = delete;
    WorldObjectManager& operator=(const WorldObjectManager&) = delete;

    static WorldObjectManager* Instance();
    static void SetInstance(std::shared_ptr<WorldObjectManager> catalog);

    // The templates, in catalog order, whose biome covers every flag of `biome`, whose
    // allowDiff and isLandmark equal the arguments, and whose pack flags all lie in `pack`.
    std::vector<engine::Ref<WorldObject>> GetWorldObjects(Biome biome, bool allowDiff,
                                                          bool isLandmark,
                                                          Pack pack = Pack::general) const;

    // The template with that name, in either list, or null.
    WorldObject* Find(std::string_view name) const;
    // The collectible with that id, or null.
    ThemedObject* FindThemedObject(std::string_view id) const;

    // Takes a template whose root carries a WorldObject (null otherwise) and appends it to
    // allObjects, or to collectibles.
    WorldObject* Add(std::unique_ptr<engine::GameObject> objectTemplate, bool collectible = false);

    // Reads the catalog file and builds its templates. Bad entries are left out with a warning;
    // null (with a fatal problem) when the file cannot be used at all.
    static std::shared_ptr<WorldObjectManager> Load(const std::string& file, AssetReport& report);

private:
    std::vector<std::unique_ptr<engine::GameObject>> m_templates;
};

}  // namespace twin
