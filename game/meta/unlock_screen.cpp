/*
 * Presents a won landmark and then leaves for another scene. Start opens the cover, and
 * SetAndShowObject reads the hand-over, builds the preview rig, fills the texts and starts Rise,
 * which gives the player control when it ends. The three exits share m_leaving, so the first one
 * taken wins. The map and collection exits wait in CoverAndWait before they load their scene.
 */
#include "game/meta/unlock_screen.h"

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_player.h"
#include "game/camera/object_preview.h"
#include "game/camera/object_rotator_unlock.h"
#include "game/data/input_toggler.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/meta/collection_screen.h"
#include "game/ui/transition.h"
#include "game/ui/ui_kit.h"

namespace twin {

// The public accessors return references into this one record, so a caller must write its values
// before Start reads them.
UnlockScreen::State& UnlockScreen::state() {
    return engine::WorldState<State>();
}

engine::Ref<ThemedObject>& UnlockScreen::objectToShow() {
    return state().objectToShow;
}

int& UnlockScreen::rewardToGive() {
    return state().rewardToGive;
}

int& UnlockScreen::hintsToGive() {
    return state().hintsToGive;
}

void UnlockScreen::Start() {
    if (Transition* t = Transition::Instance()) {
        // Input opens only when the uncovering reports its end; without a transition there is
        // nothing to wait for.
        t->UnCover([] { InputToggler::Allow_input(true); });
    } else {
        InputToggler::Allow_input(true);
    }
    // TestObject is used only when no landmark was handed over.
    if (!objectToShow()) objectToShow() = TestObject;
    SetAndShowObject();
}

bool UnlockScreen::Idle() const {
    const ObjectRotatorUnlock* r = rotatorUnlock.Get();
    return r && r->allow_user_control && !m_leaving;
}

void UnlockScreen::SetAndShowObject() {
    ThemedObject* object = objectToShow().Get();
    if (!object) return;
    // Kept separately because the hand-over is cleared below, while the collection exit still
    // needs the landmark.
    currentObjectPrefab = object;
    const engine::GameObject* t = objectPreviewPrefab.Get();
    engine::GameObject* at = objectPosition.Get();
    // Without a template or a position there is no preview, but the texts below are still filled.
    if (t && at) {
        engine::GameObject* rigObject =
            world().Instantiate(*t, at->transform().position(), at->transform().rotation(), at);
        if (auto* rig = rigObject->GetComponent<ObjectPreview>()) {
            currentPreview = rig;
            rig->SetObject(object->gameObject());
            // The scene's camera shows the landmark; the rig's own would draw it twice.
            if (engine::Camera* cam = rig->cam.Get()) world().Destroy(&cam->gameObject());
            // Destruction waits for the end of the frame, so the reference is dropped now to keep
            // the rig from using the doomed camera.
            rig->cam.Reset();
        }
    }
    std::shared_ptr<Theme> theme = object->GetTheme();
    if (engine::Image* icon = themeIcon.Get(); icon && theme)
        icon->sprite = UiKit::Sprite(theme->icon);
    if (engine::Text* text = t_objectName.Get()) text->text = engine::Localization::Get(object->id);
    if (engine::Text* text = t_objectDescription.Get())
        text->text = engine::Localization::Get(object->id + "_desc");
    if (engine::Text* text = t_prizeAmount.Get()) text->text = "+" + std::to_string(rewardToGive());
    if (engine::Text* text = t_themeTitle.Get(); text && theme)
        text->text = theme->ReadableThemeName();
    // With no hints won, the icon and the amount are both hidden instead of showing "+0".
    const bool hints = hintsToGive() > 0;
    if (engine::Image* icon = i_hintIcon.Get()) icon->gameObject().SetActive(hints);
    if (engine::Text* text = t_hintAmount.Get()) {
        text->gameObject().SetActive(hints);
        if (hints) text->text = "+" + std::to_string(hintsToGive());
    }
    // These are cleared only after the prize text has read them, so a later visit does not show
    // the same landmark and keys again.
    objectToShow().Reset();
    rewardToGive() = 0;
    AudioPlayer::PlayAudio("unlock_fanfare");
    StartRoutine(Rise());
}

engine::Routine UnlockScreen::Rise() {
    ObjectRotatorUnlock* r = rotatorUnlock.Get();
    if (!r) co_return;
    // The player's spin is locked out while the rise moves the landmark.
    r->allow_user_control = false;
    co_await engine::WaitFor(r->Rise());
    // The rotator is looked up again because it may have gone during the wait.
    if (ObjectRotatorUnlock* still = rotatorUnlock.Get()) still->allow_user_control = true;
}

engine::Routine UnlockScreen::Lower(std::function<void()> callback) {
    ObjectRotatorUnlock* r = rotatorUnlock.Get();
    if (!r) co_return;
    // Control stays off after lowering; nothing here turns it back on.
    r->allow_user_control = false;
    co_await engine::WaitFor(r->Lower());
    if (callback) callback();
}

engine::Routine UnlockScreen::CoverAndWait() {
    // No advertisement plays here; the wait only ends early once the cover is up.
    auto deadline = std::make_shared<double>(world().time().realtimeSinceStartup + 5.0);
    if (Transition* t = Transition::Instance()) {
        t->Cover([deadline] { *deadline = 0; });
    } else {
        *deadline = 0;
    }
    while (world().time().realtimeSinceStartup < *deadline)
        co_await engine::NextFrame();
}

engine::Routine UnlockScreen::ShowInterstitialAndContinue() {
    co_await CoverAndWait();
    world().LoadScene("Map");
}

engine::Routine UnlockScreen::ShowInterstitialAndGoToCollection() {
    co_await CoverAndWait();
    // Both values must be in place before the load, since the collection scene takes its starting
    // selection and origin from them.
    CollectionScreen::preselected() = currentObjectPrefab;
    CollectionScreen::fromScreen() = CollectionFromScreen::Map;
    world().LoadScene("Collection");
}

void UnlockScreen::OnGoToMap() {
    if (m_leaving) return;
    // Set before the routine starts, so a second tap during the wait cannot start another scene
    // change.
    m_leaving = true;
    InputToggler::Allow_input(false);
    StartRoutine(ShowInterstitialAndContinue());
}

void UnlockScreen::OnGoToCollection() {
    if (m_leaving) return;
    m_leaving = true;
    InputToggler::Allow_input(false);
    StartRoutine(ShowInterstitialAndGoToCollection());
}

void UnlockScreen::OnGoToHome() {
    if (m_leaving) return;
    m_leaving = true;
    // The whole change is left to Transition here, without the wait the other two exits use.
    Transition::GoToScene("Menu");
}

ThemedObject* UnlockScreen::CurrentObject() const {
    return currentObjectPrefab.Get();
}

ObjectPreview* UnlockScreen::CurrentPreview() const {
    return currentPreview.Get();
}

}  // namespace twin
