/*
 * Fills the sign's texts and icon from a challenge and passes fades on to its fader. UpdateSign
 * works in two steps: the landmark sets the name and theme, then the island count picks the
 * chapter and number texts, where free play replaces the landmark name. References are checked
 * before use, so a sign may lack some of its parts.
 */
#include "game/play/current_level_sign.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/generation/challenge.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/play/level_labels.h"
#include "game/ui/ui_graphics_fader.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {
void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->text = std::move(value);
}
}  // namespace

void CurrentLevelSign::UpdateSign(const std::shared_ptr<Challenge>& challenge) {
    if (!challenge) {
        engine::Log::Warning("CurrentLevelSign: no challenge to show");
        return;
    }
    const Challenge& c = *challenge;
    const int level = c.Current_level();

    std::shared_ptr<Theme> theme;
    if (const ThemedObject* landmark = c.to_prefab.Get()) {
        theme = landmark->GetTheme();
        SetText(object_text, engine::Localization::Get(landmark->id));
        if (!theme) {
            engine::Log::Warning("CurrentLevelSign: landmark '" + landmark->id + "' of '" + c.id +
                                 "' is in no theme; the sign shows no theme");
        }
    } else {
        SetText(object_text, "");
    }
    if (theme) {
        if (theme_icon) {
            if (auto sprite = UiKit::Sprite(theme->icon)) theme_icon->sprite = sprite;
        }
        SetText(theme_text, theme->ReadableThemeName());
    }
    // Hidden without a theme, since the previous challenge's theme name would otherwise stay on
    // show.
    if (engine::Text* t = theme_text.Get()) t->gameObject().SetActive(theme != nullptr);

    // A count below 2 has no progress to show: it is free play or the prologue.
    if (c.islands_count < 2) {
        if (LevelLabels::IsFreePlay(c)) {
            // Replaces the landmark name set above, so it has to come after it.
            SetText(object_text, engine::Localization::Get("menu_zenMode"));
            SetText(chapter_text, engine::Localization::Get("level"));
            SetText(level_number_text, LevelLabels::Shown(level));
        } else {
            SetText(chapter_text, engine::Localization::Get("prologue"));
            SetText(level_number_text, "");
        }
    } else {
        SetText(chapter_text, engine::Localization::Get("level"));
        // The level is an index from 0, so the second island of five passes 2 and 5.
        SetText(level_number_text, LevelLabels::OutOf(level + 1, c.islands_count));
    }
}

void CurrentLevelSign::FadeIn() {
    if (UIGraphicsFader* f = fader.Get()) f->FadeIn();
}

void CurrentLevelSign::FadeOut() {
    if (UIGraphicsFader* f = fader.Get()) f->FadeOut();
}

}  // namespace twin
