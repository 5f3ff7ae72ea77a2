// `Theme`: the data asset of one themed land (Kings, Emperors, Pharaohs): its id, art names and
// the collectible landmarks it shows, in collection order. `Settings` owns the loaded themes;
// the entries point at catalog templates.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "game/config/json_reader.h"

namespace twin {

class ThemedObject;
class WorldObjectManager;

class Theme {
public:
    std::string id;             // "theme_" + id is its localisation key
    std::string icon;           // sprite of labels and cards, by resource path
    std::string model_map;      // name of the quest-map sub-node template for this land
    std::string map_flag_icon;  // sprite of the map flag, by resource path
    std::vector<engine::Ref<ThemedObject>> ObjectsList;

    // The localised name of the land; the key itself until a translator is installed.
    std::string ReadableThemeName() const;
    // How many entries of ObjectsList are unlocked.
    int GetCompletedCount() const;
    // An entry of ObjectsList has this id.
    bool Lists(std::string_view themedObjectId) const;

    // Looks up localisation keys for ReadableThemeName (the localisation table installs it).
    static void SetTranslator(std::function<std::string(const std::string&)> translate);

    // Reads a theme file, resolving its entries against the catalog (unknown ones are left
    // out with a warning). Null, with a fatal problem reported, when the file cannot be used.
    static std::shared_ptr<Theme> Load(const std::string& file, const WorldObjectManager& catalog,
                                       AssetReport& report);
};

}  // namespace twin
