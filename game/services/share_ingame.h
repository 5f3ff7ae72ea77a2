// `ShareIngame`: the overlay of the end-of-level camera view. It fades in over the finished
// island, frames it with a frame and a logo the player cycles through, and saves the framed
// picture (where the platform has no share sheet, "share" is hidden). It closes itself when
// the end-of-level panel closes (`panelClose`, set by the scene). Owns only its fade routine.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
class Image;
struct Sprite;
class Text;
}  // namespace engine

namespace twin {

using ShareImageIngameEv = engine::Event<>;

class ShareIngame : public engine::ComponentOf<ShareIngame> {
public:
    std::vector<engine::Ref<engine::Image>> frameImages;
    std::vector<std::shared_ptr<engine::Sprite>> possibleFrames;  // null: no frame
    std::vector<engine::Ref<engine::GameObject>> possibleLogos;   // empty slots are skipped
    engine::Ref<engine::CanvasGroup> shareCanvasGroup;
    float openAnimationTime = 0.35f;
    engine::AnimationCurve openAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Hidden while the picture is taken; the share button is hidden without a share sheet.
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::GameObject> shareButton;
    engine::Ref<engine::Text> message;  // where saving says how it went
    // The end-of-level panel's close event; the overlay closes with the panel.
    engine::Event<>* panelClose = nullptr;

    static ShareImageIngameEv OnOpenStart;
    static ShareImageIngameEv OnOpenFinish;
    static ShareImageIngameEv OnCloseStart;
    static ShareImageIngameEv OnCloseFinish;
    // Raised with the saved file, or an empty path when saving failed.
    static engine::Event<const std::filesystem::path&> OnSaved;

    void Open();
    void Close();
    void OnShareButtonPressed();
    void OnNextFrame();
    void OnNextLogo();
    // Saves the framed picture as a PNG in the pictures folder and says where.
    void OnDownloadImage();
    // No share sheet is wired in: nothing happens.
    void OnShareScreenshot();
    void UpdateFrame();
    void UpdateLogo();
    void Subscribe();
    void Unsubscribe();

    bool IsOpen() const { return isOpen; }
    bool Animating() const { return animating; }
    float CurrentAnimationTime() const { return currentAnimationTime; }
    int CurrentFrameIndex() const { return currentFrameIndex; }
    int CurrentLogoIndex() const { return currentLogoIndex; }
    // Whether the platform offers a share sheet.
    static bool HasShareSheet();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Open_C();
    engine::Routine Close_C();
    engine::Routine Save_C();
    void SetAlpha(float open);

    bool isOpen = false;
    engine::RoutineHandle currentRoutine;
    float currentAnimationTime = 0;
    bool animating = false;
    int currentFrameIndex = 0;
    int currentLogoIndex = 0;
    engine::Connection m_panelClose;
};

}  // namespace twin
