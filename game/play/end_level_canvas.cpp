/*
 * Fills and slides the end-of-level panel, and remembers the last challenge so that the panel can
 * return with the same content. GoToCameraView and HandleShareClose are a pair: the first swaps
 * the panel for the screenshot overlay and centres the island, the second undoes both when the
 * overlay starts to close.
 */
#include "game/play/end_level_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/generation/challenge.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/play/level_labels.h"
#include "game/services/share_ingame.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/ui_kit.h"

namespace twin {

EndLevelCanvasEv EndLevelCanvas::OnClose;

void EndLevelCanvas::Open(const std::shared_ptr<Challenge>& challenge, bool animated) {
    // A null challenge skips the update, so the panel opens with its earlier texts and still
    // remembers the earlier challenge.
    if (challenge) UpdateValues(challenge);
    if (OpenCloseMenuSlideAlpha* panel = slider.Get()) {
        panel->Open(animated);
    } else {
        engine::Log::Warning("EndLevelCanvas on '" + gameObject().name() +
                             "': no slider; the panel cannot open");
    }
}

void EndLevelCanvas::Close(bool animated) {
    OnClose.Invoke();
    if (OpenCloseMenuSlideAlpha* panel = slider.Get()) panel->Close(animated);
}

void EndLevelCanvas::OpenWithLastChallenge() {
    Open(currentChallenge, true);
}

void EndLevelCanvas::UpdateValues(const std::shared_ptr<Challenge>& challenge) {
    // Stored before the null test: a direct call with null forgets the remembered challenge but
    // keeps the texts.
    currentChallenge = challenge;
    if (!challenge) return;
    const Challenge& c = *challenge;
    const int level = c.Current_level();
    if (LevelLabels::IsFreePlay(c)) {
        if (t_themeTitle) t_themeTitle->text = engine::Localization::Get("menu_zenMode");
        // The level was advanced before the panel opens: this is the next level's number.
        if (t_chapterCount) t_chapterCount->text = LevelLabels::Shown(level);
        return;
    }
    std::shared_ptr<Theme> theme = c.to_prefab ? c.to_prefab->GetTheme() : nullptr;
    if (theme) {
        if (t_themeTitle) t_themeTitle->text = theme->ReadableThemeName();
        if (i_themeIcon) {
            // A theme whose icon yields no sprite leaves the earlier image in place.
            if (auto sprite = UiKit::Sprite(theme->icon)) i_themeIcon->sprite = sprite;
        }
    } else {
        engine::Log::Warning("EndLevelCanvas: challenge '" + c.id +
                             "' has no landmark with a theme (to_prefab); title and icon kept");
    }
    // Islands completed so far.
    if (t_chapterCount) t_chapterCount->text = LevelLabels::OutOf(level, c.islands_count);
}

void EndLevelCanvas::GoToCameraView() {
    ShareIngame* share = shareIngame.Get();
    if (!share) {
        // Without the overlay nothing would ever bring the panel back.
        engine::Log::Warning("EndLevelCanvas on '" + gameObject().name() +
                             "': no shareIngame; the camera view is unavailable");
        return;
    }
    // Close must come before share->Open, because it raises OnClose and the overlay closes itself
    // on that event. Subscribing last also keeps a close start caused by this call from bringing
    // the panel straight back.
    Close(true);
    share->Open();
    ShareIngame::OnCloseStart.Subscribe(this, &EndLevelCanvas::HandleShareClose);
    OnIslandToSide.Invoke(false);
}

void EndLevelCanvas::HandleShareClose() {
    // The subscription serves one trip only; if it stayed, later closings of the overlay would
    // open the panel again without a camera view having been asked for.
    ShareIngame::OnCloseStart.Unsubscribe(this, &EndLevelCanvas::HandleShareClose);
    Open(currentChallenge, true);
    OnIslandToSide.Invoke(true);
}

}  // namespace twin
