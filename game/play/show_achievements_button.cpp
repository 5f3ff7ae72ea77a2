/*
 * Each component finds the button on its own object in Awake and forwards presses to the game
 * services; without a button it does nothing.
 */
#include "game/play/show_achievements_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/generation/settings.h"
#include "game/services/wrap_game_services.h"

namespace twin {

void ShowAchievementsButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Subscribe(this, &ShowAchievementsButton::Pressed);
}

void ShowAchievementsButton::Pressed() {
    WrapGameServices::ShowAchievementsUI();
}

void ShowLeaderboardsButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Subscribe(this, &ShowLeaderboardsButton::Pressed);
}

void ShowLeaderboardsButton::Pressed() {
    Settings* settings = Settings::Instance();
    const std::string board = settings ? settings->LeaderboardName : std::string();
    // Null settings, an empty name and one made of blanks all lead to the general view. Any other
    // name is passed on as written, without trimming.
    if (board.find_first_not_of(" \t\r\n") == std::string::npos) {
        WrapGameServices::ShowLeaderboardsUI();
    } else {
        WrapGameServices::ShowLeaderboardsUI(board);
    }
}

}  // namespace twin
