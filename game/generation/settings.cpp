/*
 * Loads the game's settings asset, registers it, and gives static access to the preferences and
 * values the rest of the game asks for. Load builds a Settings from JSON without registering it;
 * OnEnable then makes it the current instance, publishes its generation parameters and ads
 * settings, and reads the stored preferences. OnDisable undoes this for the asset that is still
 * registered. The gyroscope, vibration and first-run flags are static, so they exist without an
 * instance but hold only their defaults until OnEnable has run.
 */
#include "game/generation/settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "game/generation/challenge.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/theme.h"
#include "game/services/ads_settings.h"

namespace twin {
namespace {

constexpr int kMaxHints = 99;

// Held here until the platform shell offers its own switches for them.
int g_antiAliasing = 0;
int g_targetFps = 60;

// The copy of the touch controller template the current world keeps.
struct TouchControllerCopy {
    engine::Ref<engine::GameObject> controller;
};

// The copy belongs to the world's state rather than to Settings, so a new world starts without one
// and InitStuff can make it again.
engine::Ref<engine::GameObject>& TouchController() {
    return engine::WorldState<TouchControllerCopy>().controller;
}

// The spellings accepted in the `platformsWithAds` list of the settings file.
constexpr EnumName kPlatformNames[] = {
    {"PC", ShowPlatformBased::PC},
    {"Android", ShowPlatformBased::Android},
    {"IOS", ShowPlatformBased::IOS},
    {"Editor", ShowPlatformBased::Editor},
    {"ItchIO", ShowPlatformBased::ItchIO},
    {"WebGL", ShowPlatformBased::WebGL},
    {"ProAndroid", ShowPlatformBased::ProAndroid},
    {"ProIos", ShowPlatformBased::ProIos},
};

}  // namespace

std::shared_ptr<Settings> Settings::instance;
bool Settings::FTUE = false;
bool Settings::m_GyroEnabled = true;
bool Settings::m_VibrationEnabled = true;

Settings* Settings::Instance() {
    return instance.get();
}

AdsSettings* Settings::Ads() {
    return instance ? instance->adsSettings.get() : nullptr;
}

// Getter and setter share a name and differ by their parameter. Without an instance the setter
// drops the value.
float Settings::IslandDragSpeed() {
    return instance ? instance->islandDragSpeed : 0.0f;
}

void Settings::IslandDragSpeed(float value) {
    if (instance) instance->islandDragSpeed = value;
}

int Settings::AntiAliasing() {
    return g_antiAliasing;
}
void Settings::AntiAliasing(int samples) {
    g_antiAliasing = samples;
}
int Settings::TargetFPS() {
    return g_targetFps;
}
void Settings::TargetFPS(int fps) {
    g_targetFps = fps;
}

bool Settings::GyroEnabled() {
    return m_GyroEnabled;
}

// Updates the cached flag and the stored preference together; the getter reads only the cache, so
// writing the preference elsewhere would go unnoticed until the next OnEnable.
void Settings::GyroEnabled(bool enabled) {
    m_GyroEnabled = enabled;
    engine::PrefStore::Current().SetInt(gyroKey, enabled ? 1 : 0);
}

bool Settings::VibrationEnabled() {
    return m_VibrationEnabled;
}

void Settings::VibrationEnabled(bool enabled) {
    m_VibrationEnabled = enabled;
    engine::PrefStore::Current().SetInt(VibrationKey, enabled ? 1 : 0);
}

// During the first run "start" becomes "ftue_start"; afterwards it is returned unchanged.
std::string Settings::FTUEString(std::string_view s) {
    return FTUE ? "ftue_" + std::string(s) : std::string(s);
}

void Settings::InitStuff() {
    engine::World* world = engine::World::Current();
    if (!world || !world->IsPlaying() || !instance || !instance->touchControllerTemplate) return;
    // A live copy ends the call here, so calling again does not add a second controller.
    if (TouchController()) return;
    engine::GameObject* copy = world->Instantiate(*instance->touchControllerTemplate);
    if (!copy) return;
    world->DontDestroyOnLoad(copy);
    TouchController() = copy;
}

void Settings::SetTouchControllerTemplate(std::unique_ptr<engine::GameObject> controllerTemplate) {
    touchControllerTemplate = std::move(controllerTemplate);
}

void Settings::GenerateFreePlayChallenge() {
    // Keeps an existing challenge, so pointers handed out earlier still refer to the one in use.
    // OnEnable has to reset the member first to get a new one.
    if (m_infinitePlayChallenge) return;
    auto challenge = std::make_shared<Challenge>();
    challenge->id = "Freeplay";
    challenge->islands_count = -1;
    m_infinitePlayChallenge = std::move(challenge);
}

std::shared_ptr<Challenge> Settings::freeplayChallenge() {
    GenerateFreePlayChallenge();
    // Written on every call, so a change to FreeplayBiomes reaches the shared challenge, including
    // for those who already hold it.
    m_infinitePlayChallenge->biome = FreeplayBiomes;
    return m_infinitePlayChallenge;
}

std::optional<std::string> Settings::ThemeToLeaderboard(const Theme* theme) const {
    auto it = themeToLeaderboardDict.find(theme);
    if (it == themeToLeaderboardDict.end()) return std::nullopt;
    return it->second;
}

// The asset must already be owned by a shared_ptr, as the one from Load is, because
// shared_from_this throws otherwise.
void Settings::OnEnable() {
    m_infinitePlayChallenge.reset();
    GenerateFreePlayChallenge();
    instance = shared_from_this();
    IslandGenerationParams::SetInstance(islandGenerationParams);
    // Load already makes one; this covers a Settings built in another way, so that there is an
    // object to register.
    if (!adsSettings) adsSettings = std::make_shared<AdsSettings>();
    AdsSettings::Register(adsSettings.get());

    engine::PrefStore& prefs = engine::PrefStore::Current();
    // A preference that was never stored counts as on, and any stored value other than 1 counts as
    // off.
    m_GyroEnabled = prefs.GetInt(gyroKey, 1) == 1;
    m_VibrationEnabled = prefs.GetInt(VibrationKey, 1) == 1;

    themeToLeaderboardDict.clear();
    for (const ThemeLeaderboardPair& pair : themesToLeadearboard) {
        // try_emplace keeps the first entry, so a theme listed twice maps to its first
        // leaderboard.
        themeToLeaderboardDict.try_emplace(pair.theme.get(), pair.leaderboardName);
    }

    // Written at once, so that a crash during the first run still ends the first run.
    if (prefs.GetInt(ftue_key, 0) == 0) {
        // Nothing here clears the flag: enabling again in the same run finds the stored 1 and
        // leaves FTUE true. In the next run the stored 1 keeps it at its default, false.
        FTUE = true;
        prefs.SetInt(ftue_key, 1);
    }
}

void Settings::OnDisable() {
    // An asset that has been replaced must not tear down its successor's registration. The
    // parameters and ads settings below are compared for the same reason.
    if (instance.get() != this) return;
    if (IslandGenerationParams::Instance() == islandGenerationParams.get()) {
        IslandGenerationParams::SetInstance(nullptr);
    }
    if (AdsSettings::Registered() == adsSettings.get()) AdsSettings::Register(nullptr);
    // What OnEnable read ends with the registration, so the next one starts as a new run.
    FTUE = false;
    m_GyroEnabled = true;
    m_VibrationEnabled = true;
    // Kept last because this may release the final reference and destroy the object; no member may
    // be touched after it.
    instance.reset();
}

std::shared_ptr<Settings> Settings::Load(const std::string& file, const WorldObjectManager& catalog,
                                         AssetReport& report) {
    std::optional<nlohmann::json> doc = JsonReader::ParseFile(file, report);
    if (!doc) return nullptr;
    JsonReader r(*doc, file, report);
    if (!r.ExpectObject()) return nullptr;

    auto settings = std::make_shared<Settings>();
    // Kept apart from the reader's own failures so that the asset's problem is not reported twice,
    // yet Load still returns null.
    bool broken = false;  // an asset named here has reported its own fatal problem
    std::string paramsFile;
    if (r.Required("islandGenerationParams", paramsFile)) {
        settings->islandGenerationParams = IslandGenerationParams::Load(paramsFile, report);
        broken |= !settings->islandGenerationParams;
    }

    if (std::optional<JsonReader> list = r.Member("themes", true)) {
        for (JsonReader& element : list->Elements()) {
            JsonReader e = element.Entry("theme left out");
            if (!e.json().is_string()) {
                e.Fail("expected the path of a theme file, found " +
                       std::string(e.json().type_name()));
                continue;
            }
            std::string themeFile = e.json().get<std::string>();
            std::shared_ptr<Theme> theme = Theme::Load(themeFile, catalog, report);
            if (!theme) {
                // The loop goes on after a failed theme, so one load reports the problems of all
                // the listed themes.
                broken = true;
                continue;
            }
            // Lands and leaderboard pairs refer to themes by id, so ids must be unique; the first
            // theme with an id stays.
            bool duplicate = false;
            for (const auto& t : settings->themes)
                duplicate |= t->id == theme->id;
            if (duplicate) {
                e.Fail("another theme has the id " + Quoted(theme->id));
                continue;
            }
            settings->themes.push_back(std::move(theme));
        }
        // With a broken theme the empty list is only a consequence, and the real cause has been
        // reported already.
        if (list->json().is_array() && settings->themes.empty() && !broken) {
            r.FailAt("themes", "free play needs at least one theme");
        }
    }

    // Lands and pairs get the same Theme objects that `themes` holds, not copies.
    // ThemeToLeaderboard relies on this, since it looks themes up by address.
    auto findTheme = [&](const std::string& id) -> std::shared_ptr<Theme> {
        for (const auto& t : settings->themes) {
            if (t->id == id) return t;
        }
        return nullptr;
    };
    // A missing or empty id leaves the land null without a message. An unknown id only warns, so
    // it does not make the load fail.
    auto readLand = [&](const char* key, std::shared_ptr<Theme>& land) {
        std::string id;
        if (!r.Optional(key, id) || id.empty()) return;
        land = findTheme(id);
        if (!land) r.WarnAt(key, "unknown theme " + Quoted(id) + "; the land stays unset");
    };
    readLand("LandOfKings", settings->LandOfKings);
    readLand("LandOfEmperors", settings->LandOfEmperors);
    readLand("LandOfPharaohs", settings->LandOfPharaohs);

    r.Optional("LeaderboardName", settings->LeaderboardName);
    r.Optional("islandDragSpeed", settings->islandDragSpeed, Limits::Above(0));
    if (std::optional<JsonReader> pairs = r.Member("themesToLeadearboard", false)) {
        for (JsonReader& element : pairs->Elements()) {
            JsonReader e = element.Entry("pair left out");
            if (!e.ExpectObject()) continue;
            std::string themeId;
            ThemeLeaderboardPair pair;
            e.Required("theme", themeId);
            e.Required("leaderboardName", pair.leaderboardName);
            e.CheckUnknownFields();
            // Checked before the lookup, so a pair with no theme id is not also reported as naming
            // an unknown theme.
            if (e.Failed()) continue;
            pair.theme = findTheme(themeId);
            if (!pair.theme) {
                e.FailAt("theme", "unknown theme " + Quoted(themeId));
                continue;
            }
            settings->themesToLeadearboard.push_back(std::move(pair));
        }
    }
    r.Optional("themed_object_probablity", settings->themed_object_probablity, Limits::AtLeast(0));
    // The hint button shows one dot per possible hint.
    const Limits hints = Limits::Between(0, kMaxHints);
    r.Optional("max_hint_amount", settings->max_hint_amount, hints);
    r.Optional("start_hint_amount", settings->start_hint_amount, hints);
    r.Optional("hintPerEndlessLevel", settings->hintPerEndlessLevel, hints);
    // The list may be present and still name no biome, which needs its own check.
    if (r.RequiredFlags("FreeplayBiomes", settings->FreeplayBiomes, kBiomeNames) &&
        settings->FreeplayBiomes == Biome::none) {
        r.FailAt("FreeplayBiomes", "free play needs at least one biome");
    }
    r.Optional("freeplayIcon", settings->freeplayIcon);
    settings->adsSettings = std::make_shared<AdsSettings>();
    r.OptionalFlags("platformsWithAds", settings->adsSettings->platformsWithAds, kPlatformNames);
    r.Optional("infinite_unlocked_condition", settings->infinite_unlocked_condition,
               Limits::Between(0, 1000));
    r.CheckUnknownFields();
    // Tested only at the end, so that a single load reports as many problems as it can.
    if (r.Failed() || broken) return nullptr;
    return settings;
}

}  // namespace twin
