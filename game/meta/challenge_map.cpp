/*
 * Sets up the quest map and carries a selection to everything that depends on it. Start has
 * CreateLines collect the nodes and settle their states before it reselects the saved quest,
 * because selection looks nodes up in that list and refuses locked ones. A tap and the restored
 * quest both go through OnNodeClicked, which replaces the effect, shows the pop-up, directs the
 * camera and stores the quest's id. Update shows or hides node flags by zoom, and
 * CheckAchievements turns completion counts into unlocks.
 */
#include "game/meta/challenge_map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/platform/pref_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/input_toggler.h"
#include "game/generation/challenge.h"
#include "game/generation/currency.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/meta/challenge_map_camera.h"
#include "game/meta/challenge_map_key_counter.h"
#include "game/meta/challenge_map_node.h"
#include "game/meta/challenge_pop_up.h"
#include "game/meta/collection_screen.h"
#include "game/meta/selection_effect.h"
#include "game/services/wrap_analytics.h"
#include "game/services/wrap_game_services.h"
#include "game/ui/transition.h"

namespace twin {

std::string ChallengeMap::LastQuestSelected() {
    return engine::PrefStore::Current().GetString(kLastQuestKey);
}

void ChallengeMap::LastQuestSelected(const std::string& id) {
    engine::PrefStore::Current().SetString(kLastQuestKey, id);
}

// Returns null for an id that no node's challenge carries, so Start ignores a saved quest that is
// not on this map.
ChallengeMapNode* ChallengeMap::FindNode(const std::string& challengeId) const {
    for (const auto& ref : nodes) {
        ChallengeMapNode* node = ref.Get();
        if (node && node->challenge && node->challenge->id == challengeId) return node;
    }
    return nullptr;
}

void ChallengeMap::Start() {
    world().SetAutoSimulation(false);
    CreateLines();
    // With a transition, input is allowed by the callback given to UnCover; without one it is
    // allowed directly, or the map could stay unresponsive.
    if (Transition* t = Transition::Instance()) {
        t->UnCover([] { InputToggler::Allow_input(true); });
    } else {
        InputToggler::Allow_input(true);
    }
    if (ChallengeMapKeyCounter* counter = key_counter.Get())
        counter->UpdateCounter(Currency::Keys());
    std::string last = LastQuestSelected();
    // An empty or blank id selects nothing. The `true` places the camera at once, so the map opens
    // on the saved quest instead of gliding to it.
    if (last.find_first_not_of(" \t\r\n") != std::string::npos) {
        if (ChallengeMapNode* node = FindNode(last)) OnNodeClicked(node, true);
    }
    WrapAnalytics::LogEvent(Settings::FTUEString("ViewMap"));
    CheckAchievements();
}

void ChallengeMap::OnDestroy() {
    // The next scene expects the physics as every scene starts.
    world().SetAutoSimulation(true);
}

void ChallengeMap::Update() {
    PinchCamera* pinch = pinch_camera.Get();
    // Without a pinch camera the flags stay on. With the limit at 20, a zoom of 20 shows them and
    // 20.1 hides them.
    const bool visible = !pinch || pinch->zoom <= kFlagZoomLimit;
    for (const auto& ref : nodes) {
        if (ChallengeMapNode* node = ref.Get()) node->is_visible(visible);
    }
}

void ChallengeMap::CreateLines() {
    nodes.clear();
    // Nodes are handled in two passes: each one gets its map and its completion check before
    // UpdateState runs on the first, so a state that looks at other nodes finds them already
    // checked.
    for (ChallengeMapNode* node : world().FindObjectsOfType<ChallengeMapNode>()) {
        node->map = this;
        node->CheckCompleted();
        nodes.emplace_back(node);
    }
    for (const auto& ref : nodes) {
        ref->UpdateState();
        ref->UpdateIcon();
    }
    const engine::GameObject* lineTemplate = line_prefab.Get();
    // A missing template costs only the lines; the node states are already set.
    if (!lineTemplate) return;
    std::vector<const ChallengeMapNode*> processed;
    for (const auto& refA : nodes) {
        ChallengeMapNode* a = refA.Get();
        for (const auto& refB : a->links) {
            ChallengeMapNode* b = refB.Get();
            // `processed` holds the nodes whose links have been gone through. When A and B list
            // each other, A draws the line and B then skips it, so the pair does not get two.
            if (!b || std::find(processed.begin(), processed.end(), b) != processed.end()) continue;
            const glm::vec3 pa = a->transform().position();
            const glm::vec3 pb = b->transform().position();
            engine::GameObject* line = world().Instantiate(*lineTemplate, &gameObject());
            line->transform().SetPosition((pa + pb) * 0.5f);
            // The line is centred between the nodes and stops half of node_radius short of each
            // centre: nodes 10 apart with a radius of 2 get a length of 8, leaving 1 at either
            // end. The floor of 0 keeps close nodes from giving a negative scale.
            const float length = std::max(glm::distance(pa, pb) - node_radius, 0.0f);
            // The unit mesh runs along x: turned to look at A, then a quarter turn about up.
            glm::vec3 to = pa - (pa + pb) * 0.5f;
            // Height is dropped so that the line turns only about the up axis. Nodes directly
            // above each other then leave a vector of zero length, which cannot be normalized, so
            // they get the identity rotation.
            to.y = 0.0f;
            glm::quat look = glm::length(to) > 1e-5f
                                 ? engine::LookRotation(glm::normalize(to), glm::vec3(0, 1, 0))
                                 : glm::quat(1, 0, 0, 0);
            line->transform().SetRotation(look * engine::AngleAxis(90.0f, glm::vec3(0, 1, 0)));
            line->transform().SetLocalScale(glm::vec3(length, 1.0f, line_width));
            // One locked end is enough for the locked colour.
            const bool open = a->state != NodeState::locked && b->state != NodeState::locked;
            if (auto* l = line->GetComponent<ChallengeMapLine>()) {
                if (engine::MeshRenderer* r = l->spr.Get())
                    r->material()->color = open ? unlocked_color : locked_color;
            }
        }
        processed.push_back(a);
    }
}

void ChallengeMap::OnNodeClicked(ChallengeMapNode* node, bool moveCameraInstant) {
    // Ignoring the current node keeps a repeated tap from restarting its effect and pop-up.
    if (!node || node == selected.Get() || node->state == NodeState::locked) return;
    selected = node;
    if (SelectionEffect* live = selecition_instance.Get()) live->Close();
    // Dropped right after Close, so a missing template or effect component does not leave the
    // reference on the closing effect.
    selecition_instance.Reset();
    if (const engine::GameObject* t = selection_prefab.Get()) {
        engine::GameObject* fx =
            world().Instantiate(*t, node->transform().position(), glm::quat(1, 0, 0, 0));
        if (auto* effect = fx->GetComponent<SelectionEffect>()) {
            selecition_instance = effect;
            effect->StartRoutine(effect->Show());
        }
    }
    // Cleared first, so that picking an unfinished quest does not leave an earlier quest's object
    // preselected in the collection.
    CollectionScreen::preselected().Reset();
    if (node->challenge && node->challenge->IsCompleted())
        CollectionScreen::preselected() = node->challenge->to_prefab;
    if (ChallengePopUp* p = popUp.Get()) p->Show(node);
    WrapAnalytics::LogEvent(Settings::FTUEString("LevelSelected"));
    if (ChallengeMapCamera* cam = challenge_cam.Get())
        cam->SetPosCorrection(node->transform().position(), moveCameraInstant);
    if (node->challenge) LastQuestSelected(node->challenge->id);
}

void ChallengeMap::OnHide() {
    // Forgetting the node lets the same one be tapped again, which OnNodeClicked would otherwise
    // ignore. The stored quest id stays, so the next visit still opens on it.
    selected.Reset();
    if (ChallengePopUp* p = popUp.Get()) p->Hide();
}

void ChallengeMap::OnHome() {
    Transition::GoToScene("Menu");
}

void ChallengeMap::OnCollection() {
    CollectionScreen::fromScreen() = CollectionFromScreen::Map;
    Transition::GoToScene("Collection");
}

void ChallengeMap::CheckAchievements() {
    Settings* settings = Settings::Instance();
    if (!settings) return;
    int done = 0;
    int total = 0;
    for (const auto& t : settings->themes) {
        if (!t) continue;
        done += t->GetCompletedCount();
        total += static_cast<int>(t->ObjectsList.size());
    }
    // The cast drops the fraction, so 199 of 200 counts as 99, not 100. With no objects at all the
    // result is 0 rather than a division by zero.
    const int p = total > 0 ? static_cast<int>(static_cast<float>(done) / total * 100.0f) : 0;
    // Tests the count and not the percentage, since 1 of 200 is already rounded down to 0.
    if (done >= 1) WrapGameServices::UnlockAchievement("Junior Explorer");
    if (p >= 50) WrapGameServices::UnlockAchievement("Tireless Explorer");
    if (p >= 100) {
        WrapGameServices::UnlockAchievement("Master Explorer");
        WrapGameServices::UnlockAchievement("Conquerer");
    }
    const std::pair<const std::shared_ptr<Theme>*, const char*> lands[] = {
        {&settings->LandOfKings, "Land of Kings"},
        {&settings->LandOfEmperors, "Land of Emperors"},
        {&settings->LandOfPharaohs, "Land of Pharaohs"}};
    // Thresholds add up: at 60 a land unlocks both its 10% and 50% achievements. The achievement
    // name is built from the text in the table, as in "Land of Kings 10%", so editing that text
    // changes which one is requested. An empty land is skipped, which also avoids dividing by
    // zero.
    for (const auto& [land, name] : lands) {
        const Theme* t = land->get();
        if (!t || t->ObjectsList.empty()) continue;
        const int q = static_cast<int>(static_cast<float>(t->GetCompletedCount()) /
                                       static_cast<float>(t->ObjectsList.size()) * 100.0f);
        if (q >= 10) WrapGameServices::UnlockAchievement(std::string(name) + " 10%");
        if (q >= 50) WrapGameServices::UnlockAchievement(std::string(name) + " 50%");
        if (q >= 100) WrapGameServices::UnlockAchievement(std::string(name) + " 100%");
    }
}

ChallengeMapNode* ChallengeMap::Selected() const {
    return selected.Get();
}

}  // namespace twin
