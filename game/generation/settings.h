// `Settings`: the game's global settings asset, read from JSON at start-up. Holds the themes and
// lands, the hint economy and free-play values, makes the free-play challenge, owns the player's
// gyroscope and vibration preferences and the first-run flag. The registered instance owns the
// themes and the island-generation parameters loaded with it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/config/json_reader.h"
#include "game/data/biome.h"

namespace twin {

class AdsSettings;
class Challenge;
class IslandGenerationParams;
class Theme;
class WorldObjectManager;

struct ThemeLeaderboardPair {
    std::shared_ptr<Theme> theme;
    std::string leaderboardName;
};

class Settings : public std::enable_shared_from_this<Settings> {
public:
    std::vector<std::shared_ptr<Theme>> themes;  // every themed land, in display order
    std::shared_ptr<Theme> LandOfKings;
    std::shared_ptr<Theme> LandOfEmperors;
    std::shared_ptr<Theme> LandOfPharaohs;
    std::string LeaderboardName;  // the free-play leaderboard; blank means none
    float themed_object_probablity = 1;
    int max_hint_amount = 5;
    int start_hint_amount = 5;
    int hintPerEndlessLevel = 0;
    static bool FTUE;  // true during the first run of the application
    Biome FreeplayBiomes = Biome::none;
    std::string freeplayIcon;  // sprite, by resource path
    int infinite_unlocked_condition = 3;

    static constexpr const char* gyroKey = "Set_GyroEnabled";
    static constexpr const char* VibrationKey = "Set_VibrationEnabled";
    static constexpr const char* ftue_key = "ftue_already";

    static Settings* Instance();
    // The ads configuration (made by the services layer), or null.
    static AdsSettings* Ads();
    static float IslandDragSpeed();  // 0 without an instance
    static void IslandDragSpeed(float value);
    static int AntiAliasing();
    static void AntiAliasing(int samples);
    static int aa() { return AntiAliasing(); }
    static void aa(int samples) { AntiAliasing(samples); }
    static int TargetFPS();
    static void TargetFPS(int fps);
    static bool GyroEnabled();
    static void GyroEnabled(bool enabled);
    static bool VibrationEnabled();
    static void VibrationEnabled(bool enabled);
    // "ftue_" + s during the first run, s otherwise.
    static std::string FTUEString(std::string_view s);
    // Once at application start: copies the touch controller template, if there is one and no
    // copy is alive yet, into an object that survives scene loads.
    static void InitStuff();

    // The same free-play challenge all run long, its biome refreshed from FreeplayBiomes.
    std::shared_ptr<Challenge> freeplayChallenge();
    void GenerateFreePlayChallenge();
    // The leaderboard mapped to `theme`, or nothing.
    std::optional<std::string> ThemeToLeaderboard(const Theme* theme) const;

    // Registers this asset (and its island-generation parameters), makes a new free-play
    // challenge, reads the preferences and sets the first-run flag.
    void OnEnable();
    // Clears the registration if this asset holds it, and the first-run flag and preferences
    // with it.
    void OnDisable();

    // The touch-gesture controller to copy in InitStuff (the input layer provides it).
    void SetTouchControllerTemplate(std::unique_ptr<engine::GameObject> controllerTemplate);
    const std::shared_ptr<IslandGenerationParams>& islandGenerationParamsAsset() const {
        return islandGenerationParams;
    }

    // Reads the settings file with the parameters and themes it names; themes resolve their
    // objects against the catalog. Null (with a fatal problem) when the asset cannot be used.
    static std::shared_ptr<Settings> Load(const std::string& file,
                                          const WorldObjectManager& catalog, AssetReport& report);

private:
    std::shared_ptr<IslandGenerationParams> islandGenerationParams;
    std::unique_ptr<engine::GameObject> touchControllerTemplate;
    std::shared_ptr<AdsSettings> adsSettings;
    static std::shared_ptr<Settings> instance;
    float islandDragSpeed = 0.2f;
    static bool m_GyroEnabled;
    static bool m_VibrationEnabled;
    std::map<const Theme*, std::string> themeToLeaderboardDict;
    std::vector<ThemeLeaderboardPair> themesToLeadearboard;
    std::shared_ptr<Challenge> m_infinitePlayChallenge;
};

}  // namespace twin
