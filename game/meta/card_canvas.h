// The landmark cards: `CardCanvas` is one card face (frame, ribbon, land icons, name, the live
// preview picture, and the sets of pieces shown on a known or a hidden card); `Card` is the quest
// pop-up's card (a face and its preview rig); `CardMovement` floats that card and slides it in
// and out when the quest changes. Faces and rigs belong to their screens.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/generation/node_state.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
class Text;
struct Sprite;
}  // namespace engine

namespace twin {

class ObjectPreview;
class ThemedObject;

class CardCanvas : public engine::ComponentOf<CardCanvas> {
public:
    std::vector<engine::Ref<engine::Image>> themeIcons;
    engine::Ref<engine::Text> object_name;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Image> background;
    engine::Color background_locked{0.80f, 0.84f, 0.90f, 1.0f};
    engine::Color background_completed{1.0f, 0.97f, 0.90f, 1.0f};
    engine::Color background_hidden{0.36f, 0.41f, 0.52f, 1.0f};
    engine::Ref<engine::Image> ribon;
    engine::Color ribon_locked{0.55f, 0.60f, 0.70f, 1.0f};
    engine::Color ribon_completed{0.91f, 0.72f, 0.29f, 1.0f};
    std::vector<engine::Ref<engine::GameObject>> frontObjects;
    std::vector<engine::Ref<engine::GameObject>> hiddenObjects;
    engine::Event<> OnPressed;

    void SetObject(const ThemedObject& to);
    void LockObject();
    void ShowObject();
    void HideObject();
    void Pressed();
    bool Hidden() const { return m_hidden; }

    // Taps on a button of the face raise OnPressed.
    void Awake() override;

private:
    bool m_hidden = false;
    engine::ScopedConnection m_click;
};

class Card : public engine::ComponentOf<Card> {
public:
    engine::Ref<CardCanvas> card_canvas;
    engine::Ref<ObjectPreview> preview;

    void SetObject(const ThemedObject& to);
    void LockObject();
    void OpenObject();
};

class CardMovement : public engine::ComponentOf<CardMovement> {
public:
    float speed_rot_x = 0.5f;
    float amp_rot_x = 2.0f;
    float speed_rot_y = 0.6f;
    float amp_rot_y = 15.0f;
    float speed_rot_z = 0.7f;
    float amp_rot_z = 2.0f;
    float duration = 0.75f;
    engine::AnimationCurve curve;
    glm::vec2 inside_pos{0.0f};
    glm::vec2 outside_pos{0.0f};
    engine::Ref<Card> card;

    void SetObject(ThemedObject* to, NodeState state);
    void Hide();
    engine::Routine ChangeObjectC(engine::Ref<ThemedObject> to, NodeState state);
    engine::Routine ShowC();
    engine::Routine HideC();
    bool IsVisible() const { return is_visible; }

    void Start() override;
    void Update() override;

private:
    engine::Routine SlideTo(glm::vec2 target);
    bool is_visible = false;
    bool m_sliding = false;
};

}  // namespace twin
