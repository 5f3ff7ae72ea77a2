/*
 * Fades an overlay in and out with routines and saves the next drawn frame as a picture. Both
 * fades work on currentAnimationTime, which is 0 when closed and 1 when open, and set the
 * animating flag, which makes the share button and saving ignore presses until the fade ends.
 * Saving has to keep step with the renderer: it requests the frame, hides the buttons, waits for
 * the file, then shows them again and reports the outcome through the message and OnSaved.
 */
#include "game/services/share_ingame.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/screen_shot.h"
#include "game/services/show_platform_based.h"

namespace twin {

ShareImageIngameEv ShareIngame::OnOpenStart;
ShareImageIngameEv ShareIngame::OnOpenFinish;
ShareImageIngameEv ShareIngame::OnCloseStart;
ShareImageIngameEv ShareIngame::OnCloseFinish;
engine::Event<const std::filesystem::path&> ShareIngame::OnSaved;

// Any shared bit is enough: the four values add up to 2 + 4 + 64 + 128 = 198, which has no bit in
// common with PC (1).
bool ShareIngame::HasShareSheet() {
    return ShowPlatformBased::IsInThisPlatform(ShowPlatformBased::Android | ShowPlatformBased::IOS |
                                               ShowPlatformBased::ProAndroid |
                                               ShowPlatformBased::ProIos);
}

void ShareIngame::Awake() {
    UpdateLogo();
    UpdateFrame();
    SetAlpha(0.0f);
    // At zero alpha the group must also stop taking input, or the invisible overlay could catch
    // presses meant for what lies behind it.
    if (engine::CanvasGroup* group = shareCanvasGroup.Get()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (engine::GameObject* share = shareButton.Get()) share->SetActive(HasShareSheet());
    if (engine::Text* m = message.Get()) m->text.clear();
    Subscribe();
}

void ShareIngame::OnDestroy() {
    Unsubscribe();
}

void ShareIngame::Subscribe() {
    // Disconnecting first keeps a repeated call from leaving two subscriptions.
    m_panelClose.Disconnect();
    if (panelClose) m_panelClose = panelClose->Subscribe(this, &ShareIngame::Close);
}

void ShareIngame::Unsubscribe() {
    m_panelClose.Disconnect();
}

// Takes the linear progress of the fade; the curve shapes only the alpha, so currentAnimationTime
// stays linear and can be turned back into elapsed time.
void ShareIngame::SetAlpha(float open) {
    if (engine::CanvasGroup* group = shareCanvasGroup.Get())
        group->alpha = openAnimationCurve.Evaluate(open);
}

void ShareIngame::Open() {
    currentRoutine = StartRoutine(Open_C());
    // True from the request on, not from the end of the fade, which is why saving checks animating
    // as well.
    isOpen = true;
}

void ShareIngame::Close() {
    currentRoutine = StartRoutine(Close_C());
    isOpen = false;
}

void ShareIngame::OnShareButtonPressed() {
    if (animating) return;
    StopRoutine(currentRoutine);
    if (isOpen) {
        Close();
    } else {
        Open();
    }
}

engine::Routine ShareIngame::Open_C() {
    animating = true;
    OnOpenStart.Invoke();
    const float d = openAnimationTime;
    // Picks up from the present progress: at 0.4 with a duration of 0.35, t starts at 0.14 and
    // only the remaining 0.21 is played.
    float t = currentAnimationTime * d;
    while (t < d) {
        t += world().time().unscaledDeltaTime;
        currentAnimationTime = std::min(t / d, 1.0f);
        SetAlpha(currentAnimationTime);
        co_await engine::NextFrame();
    }
    // With no duration the loop never runs, which also avoids dividing by zero, so the end state
    // is set here.
    if (d <= 0) {
        currentAnimationTime = 1.0f;
        SetAlpha(1.0f);
    }
    if (engine::CanvasGroup* group = shareCanvasGroup.Get()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    animating = false;
    OnOpenFinish.Invoke();
}

engine::Routine ShareIngame::Close_C() {
    animating = true;
    OnCloseStart.Invoke();
    // Input goes off before the fade out, whereas opening turns it on only after the fade in; the
    // buttons work only on a fully shown overlay.
    if (engine::CanvasGroup* group = shareCanvasGroup.Get()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    const float d = openAnimationTime;
    // Mirrors the opening: at progress 0.8 and a duration of 0.35, t starts at 0.07, as if a fifth
    // of the fade had passed.
    float t = (1.0f - currentAnimationTime) * d;
    while (t < d) {
        t += world().time().unscaledDeltaTime;
        currentAnimationTime = std::max(1.0f - t / d, 0.0f);
        SetAlpha(currentAnimationTime);
        co_await engine::NextFrame();
    }
    if (d <= 0) {
        currentAnimationTime = 0.0f;
        SetAlpha(0.0f);
    }
    if (engine::Text* m = message.Get()) m->text.clear();
    animating = false;
    OnCloseFinish.Invoke();
}

void ShareIngame::OnNextFrame() {
    // An empty list would make the modulo below divide by zero. With three frames, index 2 wraps
    // to 0.
    if (possibleFrames.empty()) return;
    currentFrameIndex = (currentFrameIndex + 1) % static_cast<int>(possibleFrames.size());
    UpdateFrame();
}

void ShareIngame::UpdateFrame() {
    // An empty list or a null entry both mean no frame, and the images are disabled rather than
    // left showing the previous sprite.
    const bool has = currentFrameIndex < static_cast<int>(possibleFrames.size()) &&
                     possibleFrames[currentFrameIndex] != nullptr;
    for (const engine::Ref<engine::Image>& ref : frameImages) {
        engine::Image* image = ref.Get();
        if (!image) continue;
        image->SetEnabled(has);
        if (has) image->sprite = possibleFrames[currentFrameIndex];
    }
}

void ShareIngame::OnNextLogo() {
    if (possibleLogos.empty()) return;
    currentLogoIndex = (currentLogoIndex + 1) % static_cast<int>(possibleLogos.size());
    UpdateLogo();
}

void ShareIngame::UpdateLogo() {
    for (size_t i = 0; i < possibleLogos.size(); ++i) {
        if (engine::GameObject* logo = possibleLogos[i].Get())
            logo->SetActive(static_cast<int>(i) == currentLogoIndex);
    }
}

void ShareIngame::OnDownloadImage() {
    if (animating || !isOpen) return;
    StartRoutine(Save_C());
}

void ShareIngame::OnShareScreenshot() {}

engine::Routine ShareIngame::Save_C() {
    const std::filesystem::path file = ScreenShot::NewPicturePath();
    engine::GameObject* row = buttons.Get();
    // The picture is the frame drawn next: without the buttons and the last message.
    if (engine::Text* m = message.Get()) m->text.clear();
    const bool drawn = ScreenShot::CaptureNextFrame(file);
    if (drawn && row) row->SetActive(false);
    // Written after the frame is drawn: this one when asked from a frame's update, the next
    // one when asked between frames.
    std::error_code ec;
    // Waits three frames at most, so a write that fails cannot leave the buttons hidden for good.
    // When nothing is drawn there is no wait at all.
    for (int i = 0; drawn && i < 3 && !std::filesystem::exists(file, ec); ++i)
        co_await engine::NextFrame();
    // Fetched again because the object may have gone during the waits; the pointer taken before
    // them must not be used here.
    if (engine::GameObject* r = buttons.Get()) r->SetActive(true);
    const bool saved = drawn && std::filesystem::exists(file, ec);
    std::string text;
    if (saved) {
        text =
            engine::Localization::Format(engine::Localization::Get("share_saved"), {file.string()});
        engine::Log::Info("Picture saved to " + file.string());
        OnSaved.Invoke(file);
    } else {
        text = engine::Localization::Get("share_save_failed");
        engine::Log::Warning("The picture could not be saved to " + file.string() +
                             (drawn ? "" : ": nothing is drawn"));
        OnSaved.Invoke(std::filesystem::path());
    }
    if (engine::Text* m = message.Get()) m->text = text;
}

}  // namespace twin
