// `ChallengeMap`: the "Map" scene's screen. At start it derives every node's state, draws the
// lines between linked nodes, uncovers the screen, shows the keys and reselects the last quest;
// a tap on a node selects it (selection effect, camera glide, quest pop-up). It owns the live
// selection effect and the lines; the nodes are scene objects it finds at start.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace twin {

class ChallengeMapCamera;
class ChallengeMapKeyCounter;
class ChallengeMapNode;
class ChallengePopUp;
class PinchCamera;
class PriceUIManager;
class SelectionEffect;

class ChallengeMap : public engine::ComponentOf<ChallengeMap> {
public:
    // Flags and price labels show while the zoom value is at most this.
    static constexpr float kFlagZoomLimit = 20.0f;
    static constexpr const char* kLastQuestKey = "last_Quest_selected";

    engine::Ref<engine::GameObject> selection_prefab;  // template with a SelectionEffect
    engine::Ref<ChallengePopUp> popUp;
    engine::Ref<engine::GameObject> line_prefab;  // template with a ChallengeMapLine
    engine::Ref<engine::GameObject> obj_locked;   // ChallengeMapSubNode templates
    engine::Ref<engine::GameObject> obj_unlocked_closed;
    engine::Ref<engine::GameObject> obj_unlocked_open;
    // Each land's `model_map` by name: the visual of a completed node.
    std::map<std::string, engine::Ref<engine::GameObject>> model_maps;
    float node_radius = 2.0f;
    float line_width = 0.5f;
    float unlocked_fog_radius = 5.0f;
    float completed_fog_radius = 10.0f;
    engine::Color locked_color{0.55f, 0.58f, 0.64f, 1.0f};
    engine::Color unlocked_color{0.96f, 0.84f, 0.45f, 1.0f};
    engine::Ref<ChallengeMapKeyCounter> key_counter;
    engine::Ref<ChallengeMapCamera> challenge_cam;
    engine::Ref<PinchCamera> pinch_camera;
    engine::Ref<PriceUIManager> price_manager;

    static std::string LastQuestSelected();
    static void LastQuestSelected(const std::string& id);

    void OnNodeClicked(ChallengeMapNode* node, bool moveCameraInstant = false);
    void CreateLines();
    void CheckAchievements();
    void OnHome();
    void OnCollection();
    void OnHide();
    void ShareScreenshot() {}

    ChallengeMapNode* Selected() const;
    const std::vector<engine::Ref<ChallengeMapNode>>& Nodes() const { return nodes; }
    ChallengeMapNode* FindNode(const std::string& challengeId) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<SelectionEffect> selecition_instance;
    engine::Ref<ChallengeMapNode> selected;
    std::vector<engine::Ref<ChallengeMapNode>> nodes;
};

}  // namespace twin
