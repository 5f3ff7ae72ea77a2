// `UnlockScreen`: the "Unlock" scene's screen. It shows the landmark the level loop just handed
// over (`objectToShow()`, with the keys and hints won) rising on its pedestal, with its name,
// description and land, and leads on to the map, to the collection with this landmark selected,
// or to the menu. It consumes the hand-over and persists nothing; the rig it makes is its own.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace twin {

class ObjectPreview;
class ObjectRotatorUnlock;
class ThemedObject;

class UnlockScreen : public engine::ComponentOf<UnlockScreen> {
public:
    static engine::Ref<ThemedObject>& objectToShow();  // a catalog template
    static int& rewardToGive();                        // keys won
    static int& hintsToGive();                         // hints won

    engine::Ref<engine::GameObject> objectPreviewPrefab;  // ObjectPreview template
    engine::Ref<engine::GameObject> objectPosition;
    engine::Ref<engine::Text> t_objectName;
    engine::Ref<engine::Text> t_objectDescription;
    engine::Ref<engine::Text> t_prizeAmount;
    engine::Ref<engine::Text> t_themeTitle;
    engine::Ref<engine::Text> t_hintAmount;
    engine::Ref<engine::Image> i_hintIcon;
    engine::Ref<engine::Image> themeIcon;
    engine::Ref<ThemedObject> TestObject;
    engine::Ref<ObjectRotatorUnlock> rotatorUnlock;

    void SetAndShowObject();
    engine::Routine Rise();
    engine::Routine Lower(std::function<void()> callback);
    void OnGoToMap();
    void OnGoToCollection();
    void OnGoToHome();

    ThemedObject* CurrentObject() const;
    ObjectPreview* CurrentPreview() const;
    // The rise is over and the player may spin the landmark.
    bool Idle() const;

    void Start() override;

private:
    struct State {
        engine::Ref<ThemedObject> objectToShow;
        int rewardToGive = 0;
        int hintsToGive = 0;
    };
    static State& state();

    engine::Routine ShowInterstitialAndContinue();
    engine::Routine ShowInterstitialAndGoToCollection();
    engine::Routine CoverAndWait();
    engine::Ref<ThemedObject> currentObjectPrefab;
    engine::Ref<ObjectPreview> currentPreview;
    bool m_leaving = false;
};

}  // namespace twin
