/*
 * Composes the title in one of three shapes: free play with its level number, a quest of several
 * islands with its progress, or the landmark's name alone.
 */
#include "game/play/current_level_tittle.h"

#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "game/generation/challenge.h"
#include "game/play/level_labels.h"

namespace twin {

void CurrentLevelTittle::UpdateText() {
    engine::Text* t = text.Get();
    const Challenge* c = Challenge::currentChallenge().get();
    // Either gap leaves the old title standing, but only a missing challenge is logged.
    if (!t || !c) {
        if (!c) engine::Log::Warning("CurrentLevelTittle: no current challenge; title unchanged");
        return;
    }
    const int level = c->Current_level();
    if (LevelLabels::IsFreePlay(*c)) {
        t->text = "- " + engine::Localization::Get("menu_zenMode") + " " +
                  LevelLabels::Shown(level) + " -";
    } else if (c->islands_count > 1) {
        // The level is an index from 0, so index 1 of 5 islands is passed on as 2 and 5.
        t->text = "- " + LevelLabels::LandmarkName(*c) + " " +
                  LevelLabels::OutOf(level + 1, c->islands_count) + " -";
    } else {
        t->text = "- " + LevelLabels::LandmarkName(*c) + " -";
    }
}

}  // namespace twin
