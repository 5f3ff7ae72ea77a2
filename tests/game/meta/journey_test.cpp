// The screens between islands, headless, through the real input path: the authored quest map
// and its checks, node states derived from saves, opening quests with keys, the remembered
// selection, the collection's cards and the unlock screen's ways on.
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/platform/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/camera/object_preview.h"
#include "game/generation/quest_map_data.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/meta/card_canvas.h"
#include "game/meta/challenge_map.h"
#include "game/meta/challenge_map_camera.h"
#include "game/meta/challenge_map_node.h"
#include "game/meta/challenge_pop_up.h"
#include "game/meta/collection_screen.h"
#include "game/meta/node_price_ui.h"
#include "game/meta/unlock_screen.h"
#include "tests/game/scenes/game_scene_fixture.h"

namespace scene_test {
namespace {

using twin::NodeState;

class JourneyTest : public GameSceneTest {
protected:
    void TearDown() override {
        twin::CollectionScreen::preselected().Reset();
        twin::CollectionScreen::fromScreen() = twin::CollectionFromScreen::Map;
        GameSceneTest::TearDown();
    }

    std::string SceneName() const {
        engine::Scene* s = world->ActiveScene();
        return s ? s->name() : "";
    }
    twin::ChallengeMap* LoadMap() {
        world->LoadSceneNow(world->SceneIndex("Map"));
        Step(3);
        return world->FindObjectOfType<twin::ChallengeMap>();
    }
    // Waits until the input gate opens after the uncover.
    void WaitForInput() {
        ASSERT_TRUE(RunUntil([] { return twin::InputToggler::Allow_input(); }, 5.0f));
    }
    void Unlock(const std::string& objectId) {
        twin::WorldObjectManager::Instance()->FindThemedObject(objectId)->IsUnlocked(true);
    }
    // Loads "Map" and waits for the pop-up of the reselected quest to stand still.
    twin::ChallengeMap* MapWithPopUp() {
        twin::ChallengeMap* map = LoadMap();
        EXPECT_TRUE(map && map->Selected());
        WaitForInput();
        Step(30);
        return map;
    }
    glm::vec2 ScreenPoint(const twin::ChallengeMapNode& node) {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(node.transform().position() +
                                                                       glm::vec3(0, 0.6f, 0));
        return glm::vec2(s.x, s.y);
    }
};

// The problems of a map file, each naming the file and the entry.
TEST_F(JourneyTest, MapAssetProblemsNameTheFileAndTheEntry) {
    struct Case {
        const char* name;
        const char* json;
        const char* path;     // where the problem is reported
        const char* message;  // part of it
        size_t nodesKept;
    };
    const Case cases[] = {
        {"unknown link",
         R"({"nodes": [{"challenge": "kings_1", "position": [0, 0], "links": ["kings_9"]}]})",
         "$.nodes[0].links[0]", "no node called \"kings_9\"", 1},
        {"duplicate id",
         R"({"nodes": [{"challenge": "kings_1", "position": [0, 0]},
                       {"challenge": "kings_1", "position": [4, 0]}]})",
         "$.nodes[1].challenge", "another node already stands for \"kings_1\"", 1},
        {"no such quest", R"({"nodes": [{"challenge": "kings_99", "position": [0, 0]}]})",
         "$.nodes[0].challenge", "no quest called \"kings_99\"", 0},
        {"no challenge at all", R"({"nodes": [{"position": [0, 0], "cost": 3}]})", "$.nodes[0]",
         "challenge", 0},
        {"unknown state",
         R"({"nodes": [{"challenge": "kings_1", "position": [0, 0], "state": "ajar"}]})",
         "$.nodes[0].state", "ajar", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twin::AssetReport report;
        auto doc = twin::JsonReader::ParseText(c.json, "quest_map.json", report);
        ASSERT_TRUE(doc);
        auto map =
            twin::QuestMapData::Parse(*doc, "quest_map.json", *twin::QuestList::Instance(), report);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->nodes.size(), c.nodesKept);
        bool found = false;
        for (const twin::AssetProblem& p : report.Problems()) {
            EXPECT_EQ(p.file, "quest_map.json");
            if (p.path.rfind(c.path, 0) == 0 && p.Message().find(c.message) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << "no problem at " << c.path << " mentioning " << c.message;
    }
}

// The shipped map is clean, places every quest, and a player who always plays what is open
// and opens what the keys allow finishes the whole campaign from a fresh save.
TEST_F(JourneyTest, AuthoredMapIsCleanAndTheCampaignCanBeFinished) {
    twin::AssetReport report;
    auto map =
        twin::QuestMapData::Load(twin::QuestMapData::kFile, *twin::QuestList::Instance(), report);
    ASSERT_TRUE(map);
    for (const twin::AssetProblem& p : report.Problems())
        ADD_FAILURE() << p.Message();
    EXPECT_EQ(map->nodes.size(), twin::QuestList::Instance()->challenges.size());

    std::set<std::string> done;
    std::set<std::string> opened;
    int keys = 0;
    for (const auto& n : map->nodes) {
        if (n.state == NodeState::unlocked_open) opened.insert(n.id);
    }
    while (done.size() < map->nodes.size()) {
        const twin::QuestMapNodeData* next = nullptr;
        for (const auto& n : map->nodes) {
            if (!done.contains(n.id) && opened.contains(n.id)) {
                next = &n;
                break;
            }
        }
        if (!next) {
            for (const auto& n : map->nodes) {
                bool reachable = false;
                for (const std::string& l : n.links)
                    reachable = reachable || done.contains(l);
                if (!done.contains(n.id) && reachable && n.cost <= keys) {
                    keys -= n.cost;
                    opened.insert(n.id);
                    next = &n;
                    break;
                }
            }
        }
        ASSERT_TRUE(next) << "stuck with " << keys << " keys after " << done.size() << " quests";
        done.insert(next->id);
        keys += next->challenge->keysPrize;
    }
}

// States derived at map start from what is saved.
TEST_F(JourneyTest, NodeStatesFollowTheSaves) {
    struct Case {
        const char* name;
        std::vector<std::string> unlocked;  // prizes won
        std::vector<std::string> openKeys;  // quests opened with keys
        std::map<std::string, NodeState> expected;
    };
    const Case cases[] = {
        {"fresh save: the first quest is open as authored, its neighbour locked",
         {},
         {},
         {{"kings_1", NodeState::unlocked_open},
          {"kings_2", NodeState::locked},
          {"emperors_1", NodeState::locked}}},
        {"a completed quest unlocks its neighbours closed",
         {"kings_knight"},
         {},
         {{"kings_1", NodeState::completed},
          {"kings_2", NodeState::unlocked_closed},
          {"kings_3", NodeState::locked}}},
        {"an opened neighbour is open",
         {"kings_knight"},
         {"kings_2"},
         {{"kings_2", NodeState::unlocked_open}, {"kings_3", NodeState::locked}}},
        {"the \"_open\" key opens a node whatever its neighbours",
         {},
         {"emperors_3"},
         {{"emperors_3", NodeState::unlocked_open}, {"emperors_2", NodeState::locked}}},
        {"a crossroads opens three ways",
         {"kings_castle"},
         {},
         {{"kings_5", NodeState::completed},
          {"kings_4", NodeState::unlocked_closed},
          {"emperors_1", NodeState::unlocked_closed},
          {"pharaohs_1", NodeState::unlocked_closed},
          {"kings_1", NodeState::unlocked_open}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        for (const std::string& id : c.unlocked)
            Unlock(id);
        for (const std::string& id : c.openKeys)
            engine::PrefStore::Current().SetInt(twin::ChallengeMapNode::OpenKey(id), 1);
        twin::ChallengeMap* map = LoadMap();
        ASSERT_TRUE(map);
        for (const auto& [id, state] : c.expected) {
            twin::ChallengeMapNode* node = map->FindNode(id);
            ASSERT_TRUE(node) << id;
            EXPECT_EQ(node->state, state) << id;
        }
        // Locked nodes show no fog; closed ones carry a price label.
        for (const auto& ref : map->Nodes()) {
            EXPECT_EQ(ref->my_fog->activeSelf(), ref->state != NodeState::locked);
            EXPECT_EQ(ref->PriceLabel() != nullptr, ref->state == NodeState::unlocked_closed);
        }
    }
}

// Opening a closed quest with exactly its price spends the keys once and writes "_open"; with
// one key short nothing changes and the pop-up says why. Both as a fresh process reads them.
TEST_F(JourneyTest, OpeningWithAndWithoutEnoughKeys) {
    for (const int spare : {0, -1}) {
        SCOPED_TRACE(spare == 0 ? "exactly the price" : "one key short");
        const std::string dbPath =
            (prefsDir->Path() / ("open" + std::to_string(-spare) + ".db")).string();
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(dbPath));
        Unlock("kings_castle");  // kings_4, emperors_1 and pharaohs_1 stand closed
        twin::ChallengeMap::LastQuestSelected("emperors_1");
        const int cost = twin::QuestMapData::Instance()->Find("emperors_1")->cost;
        ASSERT_GT(cost, 0);
        twin::Currency::Keys(cost + spare);

        twin::ChallengeMap* map = MapWithPopUp();
        ASSERT_TRUE(map);
        twin::ChallengeMapNode* node = map->Selected();
        ASSERT_EQ(node->challenge->id, "emperors_1");
        ASSERT_EQ(node->state, NodeState::unlocked_closed);
        twin::ChallengePopUp* popUp = map->popUp.Get();
        Press(ButtonNamed(popUp->gameObject(), "Action"));
        Step(2);
        // Short of keys, pressing again changes nothing either (once open, it would play).
        if (spare < 0) Press(ButtonNamed(popUp->gameObject(), "Action"));
        Step(2);

        engine::PrefStore::SetCurrent(engine::PrefStore::Open(dbPath));
        const bool opened = spare == 0;
        EXPECT_EQ(twin::Currency::Keys(), opened ? 0 : cost - 1);
        EXPECT_EQ(engine::PrefStore::Current().HasKey("emperors_1_open"), opened);
        EXPECT_EQ(node->state, opened ? NodeState::unlocked_open : NodeState::unlocked_closed);
        EXPECT_EQ(node->PriceLabel() == nullptr, opened);
        EXPECT_EQ(popUp->button_text->gameObject().activeSelf(), opened);
        if (opened) {
            EXPECT_EQ(popUp->button_text->text, engine::Localization::Get("play_challenge"));
        } else {
            EXPECT_TRUE(popUp->status_text->gameObject().activeSelf());
            EXPECT_NE(popUp->status_text->text.find("1"), std::string::npos)
                << popUp->status_text->text;
        }
    }
}

// A quest's prize unlocked completes its node on the next visit and unlocks the next quest;
// pressing Play on an open quest makes it current and leaves for "Game".
TEST_F(JourneyTest, AFinishedQuestCompletesItsNodeAndPlayLeavesForTheGame) {
    twin::ChallengeMap* map = LoadMap();
    ASSERT_EQ(map->FindNode("kings_1")->state, NodeState::unlocked_open);
    Unlock("kings_knight");
    map = LoadMap();
    EXPECT_EQ(map->FindNode("kings_1")->state, NodeState::completed);
    EXPECT_EQ(map->FindNode("kings_2")->state, NodeState::unlocked_closed);

    engine::PrefStore::Current().SetInt("kings_2_open", 1);
    twin::ChallengeMap::LastQuestSelected("kings_2");
    map = MapWithPopUp();
    Press(ButtonNamed(map->popUp->gameObject(), "Action"));
    ASSERT_TRUE(RunUntil([this] { return SceneName() == "Game"; }, 5.0f));
    EXPECT_EQ(twin::Challenge::currentChallenge()->id, "kings_2");
}

// A tap on a node selects it and is remembered; the next visit reselects it with the camera on
// it at once. Locked nodes cannot be selected.
TEST_F(JourneyTest, TheSelectionIsRememberedAcrossVisits) {
    Unlock("kings_knight");
    twin::ChallengeMap* map = LoadMap();
    WaitForInput();
    EXPECT_EQ(map->Selected(), nullptr);
    twin::ChallengeMapNode* locked = map->FindNode("kings_3");
    Tap(ScreenPoint(*locked));
    EXPECT_EQ(map->Selected(), nullptr);
    twin::ChallengeMapNode* next = map->FindNode("kings_2");
    Tap(ScreenPoint(*next));
    ASSERT_EQ(map->Selected(), next);
    EXPECT_EQ(twin::ChallengeMap::LastQuestSelected(), "kings_2");

    map = LoadMap();
    ASSERT_TRUE(map->Selected());
    EXPECT_EQ(map->Selected()->challenge->id, "kings_2");
    EXPECT_EQ(map->popUp->CurrentNode(), map->Selected());
    const glm::vec3 rig = engine::Camera::main()->transform().parent()->position();
    EXPECT_NEAR(glm::distance(rig, map->Selected()->transform().position()), 0.0f, 0.3f);
}

// Flags and price labels follow the zoom: shown up to the threshold, gone past it, back again
// when the map comes closer (a label only fades in after it was once hidden).
TEST_F(JourneyTest, FlagsAndPricesHidePastTheZoomThreshold) {
    Unlock("kings_castle");
    twin::ChallengeMap* map = LoadMap();
    auto* pinch = world->FindObjectOfType<twin::PinchCamera>();
    ASSERT_TRUE(pinch);
    twin::ChallengeMapNode* closed = map->FindNode("emperors_1");
    ASSERT_EQ(closed->state, NodeState::unlocked_closed);
    auto flagScale = [closed] { return closed->CurrentVisual()->flag->transform().localScale().x; };
    auto priceAlpha = [closed] { return closed->PriceLabel()->c_group->alpha; };
    pinch->SetZoom(twin::ChallengeMap::kFlagZoomLimit);
    Step(30);
    EXPECT_FLOAT_EQ(flagScale(), 1.0f);
    EXPECT_FLOAT_EQ(priceAlpha(), 0.0f);
    pinch->SetZoom(twin::ChallengeMap::kFlagZoomLimit + 0.5f);
    Step(30);
    EXPECT_NEAR(flagScale(), 0.0f, 1e-4f);
    pinch->SetZoom(twin::ChallengeMap::kFlagZoomLimit - 2.0f);
    Step(30);
    EXPECT_NEAR(flagScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(priceAlpha(), 1.0f, 1e-4f);
}

// Each land's cards: exactly its unlocked landmarks are known, the others hidden and locked.
TEST_F(JourneyTest, TheCollectionShowsExactlyTheUnlockedObjects) {
    const std::set<std::string> won = {"kings_knight", "kings_castle", "emperors_torii",
                                       "pharaohs_obelisk"};
    for (const std::string& id : won)
        Unlock(id);
    twin::CollectionScreen::preselected() =
        twin::WorldObjectManager::Instance()->FindThemedObject("emperors_torii");
    world->LoadSceneNow(world->SceneIndex("Collection"));
    Step(3);
    auto* screen = world->FindObjectOfType<twin::CollectionScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(twin::CollectionScreen::TimesVisitedCollection(), 1);
    // The preselected object's land and card, once.
    const auto& themes = twin::Settings::Instance()->themes;
    EXPECT_EQ(themes[static_cast<size_t>(screen->SelectedTheme())]->id, "Emperors");
    ASSERT_TRUE(screen->CurrentCard());
    EXPECT_EQ(screen->CurrentCard()->Object()->id, "emperors_torii");
    EXPECT_FALSE(twin::CollectionScreen::preselected());
    WaitForInput();

    for (size_t t = 0; t < themes.size(); ++t) {
        SCOPED_TRACE(themes[t]->id);
        Press(screen->ThemeButtons()[t]->GetComponent<engine::Button>());
        Step(2);
        ASSERT_EQ(screen->SelectedTheme(), static_cast<int>(t));
        ASSERT_EQ(screen->Cards().size(), themes[t]->ObjectsList.size());
        int known = 0;
        for (const auto& card : screen->Cards()) {
            const bool collected = won.contains(card->Object()->id);
            EXPECT_EQ(card->Card_canvas()->Hidden(), !collected) << card->Object()->id;
            known += collected ? 1 : 0;
        }
        EXPECT_EQ(screen->t_objectCount->text,
                  std::to_string(known) + "/" + std::to_string(themes[t]->ObjectsList.size()));
        // Only the cards in the window and the selected one keep a live preview.
        EXPECT_GE(screen->RenderingCards(), 1);
        EXPECT_LE(screen->RenderingCards(), screen->pooledRenderTextures);
    }
    // A hidden card's words are the locked ones.
    for (const auto& card : screen->Cards()) {
        if (!card->Card_canvas()->Hidden()) continue;
        Press(card->Card_canvas()->GetComponent<engine::Button>());
        EXPECT_EQ(screen->t_objectName->text, engine::Localization::Get("locked_object_name"));
        break;
    }
}

// The unlock screen shows what was handed over, consumes it, and each button leads where it
// should; the collection opens on the object just won.
TEST_F(JourneyTest, TheUnlockScreenButtonsLeadOn) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c :
         {Case{"Map", "Map"}, Case{"Collection", "Collection"}, Case{"Home", "Menu"}}) {
        SCOPED_TRACE(c.button);
        Unlock("kings_castle");
        twin::ThemedObject* castle =
            twin::WorldObjectManager::Instance()->FindThemedObject("kings_castle");
        twin::UnlockScreen::objectToShow() = castle;
        twin::UnlockScreen::rewardToGive() = 3;
        twin::UnlockScreen::hintsToGive() = 0;
        world->LoadSceneNow(world->SceneIndex("Unlock"));
        Step(2);
        auto* unlock = world->FindObjectOfType<twin::UnlockScreen>();
        ASSERT_TRUE(unlock);
        EXPECT_FALSE(twin::UnlockScreen::objectToShow());
        EXPECT_EQ(twin::UnlockScreen::rewardToGive(), 0);
        EXPECT_EQ(unlock->t_prizeAmount->text, "+3");
        EXPECT_FALSE(unlock->t_hintAmount->gameObject().activeSelf());
        EXPECT_EQ(unlock->t_objectName->text, engine::Localization::Get("kings_castle"));
        ASSERT_TRUE(unlock->CurrentPreview() && unlock->CurrentPreview()->model());
        ASSERT_TRUE(RunUntil([unlock] { return unlock->Idle(); }, 10.0f));

        engine::Button* button = nullptr;
        for (engine::Button* b : world->FindObjectsOfType<engine::Button>()) {
            if (b->gameObject().name() == c.button) button = b;
        }
        Press(button);
        EXPECT_FALSE(twin::InputToggler::Allow_input());
        ASSERT_TRUE(RunUntil([&] { return SceneName() == c.scene; }, 6.0f)) << SceneName();
        if (std::string(c.scene) == "Collection") {
            Step(2);
            auto* collection = world->FindObjectOfType<twin::CollectionScreen>();
            ASSERT_TRUE(collection && collection->CurrentCard());
            EXPECT_EQ(collection->CurrentCard()->Object(), castle);
            EXPECT_EQ(twin::CollectionScreen::fromScreen(), twin::CollectionFromScreen::Map);
        }
    }
}

}  // namespace
}  // namespace scene_test
