// A UI world with the level data the play-screen displays read: fresh prefs in a scratch
// folder, a registered Settings asset with one theme ("kings") whose landmark is
// "kings_castle", and helpers that make quests and the free-play challenge at a given level.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/platform/localization.h"
#include "engine/platform/pref_store.h"
#include "game/generation/challenge.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

namespace twin_test {

struct LevelWorld : UiWorld {
    // Optional so that SetUp decides when the folder is created and TearDown when it is removed,
    // instead of tying both to the fixture's lifetime.
    std::optional<TempDir> temp;
    std::filesystem::path dir;
    std::shared_ptr<twin::Settings> settings;
    std::shared_ptr<twin::Theme> theme;
    std::unique_ptr<engine::GameObject> landmarkTemplate;
    // Borrowed from landmarkTemplate, which owns the component. The theme's object list and the
    // quests' to_prefab refer to this same object.
    twin::ThemedObject* landmark = nullptr;

    void SetUp() override {
        UiWorld::SetUp();
        temp.emplace("twin-play");
        dir = temp->Path();
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(dir / "prefs.db"));
        engine::Localization::Reload();

        settings = std::make_shared<twin::Settings>();
        theme = std::make_shared<twin::Theme>();
        theme->id = "kings";
        theme->icon = "icons/theme_kings.png";
        landmarkTemplate = engine::GameObject::CreateTemplate("castle");
        landmark = landmarkTemplate->AddComponent<twin::ThemedObject>();
        landmark->id = "kings_castle";
        theme->ObjectsList.emplace_back(landmark);
        settings->themes = {theme};
        // The asset is filled in before it is enabled, so it already has its theme when it becomes
        // the registered one.
        settings->OnEnable();
        twin::Theme::SetTranslator(
            [](const std::string& key) { return engine::Localization::Get(key); });
    }

    // The world goes first, while the settings and preferences its objects may read still exist.
    // The store moves to memory before the folder holding its file is removed.
    void TearDown() override {
        UiWorld::TearDown();
        settings->OnDisable();
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        temp.reset();
    }

    // The level counts from zero, so Quest("q3", 3, 2) is on the last of three islands. Without a
    // landmark to_prefab stays unset, which gives a quest with no object name or theme to show.
    std::shared_ptr<twin::Challenge> Quest(const std::string& id, int islands, int level,
                                           bool withLandmark = true) {
        auto c = std::make_shared<twin::Challenge>();
        c->id = id;
        c->islands_count = islands;
        if (withLandmark) c->to_prefab = landmark;
        c->Current_level(level);
        return c;
    }
    // Takes the challenge from the settings asset, so it needs SetUp to have run. Level 6 is
    // displayed as 7.
    std::shared_ptr<twin::Challenge> FreePlay(int level) {
        std::shared_ptr<twin::Challenge> c = settings->freeplayChallenge();
        c->Current_level(level);
        return c;
    }

    // Expected texts go through the same lookup as the displays, so the tests do not depend on the
    // wording of a language.
    static std::string L(const std::string& key) { return engine::Localization::Get(key); }
};

}  // namespace twin_test
