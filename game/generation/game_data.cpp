#include "game/generation/game_data.h"

#include "game/config/json_reader.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/quest_list.h"
#include "game/generation/quest_map_data.h"
#include "game/generation/settings.h"
#include "game/generation/world_object_manager.h"

namespace twin {

bool LoadGameData(std::string& error) {
    AssetReport report;
    std::shared_ptr<WorldObjectManager> catalog = WorldObjectManager::Load(kCatalogFile, report);
    std::shared_ptr<Settings> settings;
    std::shared_ptr<QuestList> quests;
    // Themes and quests point into the catalog, so without it there is nothing to resolve.
    if (catalog) {
        settings = Settings::Load(kSettingsFile, *catalog, report);
        if (settings) quests = QuestList::Load(kQuestsFile, *catalog, settings->themes, report);
    }
    // A bad map entry leaves that node out; only an unreadable map file stops the game.
    std::shared_ptr<QuestMapData> map;
    if (quests) map = QuestMapData::Load(QuestMapData::kFile, *quests, report);
    // Palettes are never fatal: an island without one gets plain colours.
    IslandColorPalette::List palettes = IslandColorPalette::Load(kIslandPalettesFile, report);
    report.LogWarnings();
    if (!catalog || !settings || !quests || !map || report.HasFatal()) {
        error = report.FatalText();
        if (error.empty()) error = "game data: the assets could not be loaded";
        return false;
    }
    WorldObjectManager::SetInstance(std::move(catalog));
    settings->OnEnable();
    QuestList::SetInstance(std::move(quests));
    QuestMapData::SetInstance(std::move(map));
    IslandColorPalette::SetRegistered(std::move(palettes));
    return true;
}

void UnloadGameData() {
    if (Settings* s = Settings::Instance()) s->OnDisable();
    WorldObjectManager::SetInstance(nullptr);
    QuestList::SetInstance(nullptr);
    QuestMapData::SetInstance(nullptr);
    IslandColorPalette::SetRegistered({});
}

}  // namespace twin
