// `ShowAchievementsButton` and `ShowLeaderboardsButton`: open the game services' own screens
// when the button on the same object is pressed (nothing opens while no service is wired in).
#pragma once

#include "engine/core/component.h"

namespace twin {

class ShowAchievementsButton : public engine::ComponentOf<ShowAchievementsButton> {
public:
    void Pressed();
    void Awake() override;
};

// The view of `Settings.LeaderboardName`, or the general view when that is blank.
class ShowLeaderboardsButton : public engine::ComponentOf<ShowLeaderboardsButton> {
public:
    void Pressed();
    void Awake() override;
};

}  // namespace twin
