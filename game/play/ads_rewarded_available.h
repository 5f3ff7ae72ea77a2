// `AdsRewardedAvailable`: shows the skip-island button only while a rewarded ad could pay for
// it, play is open and differences are left. Its watch runs on the level loop's object, so it
// goes on while the button itself is hidden.
#pragma once

#include "engine/core/component.h"

namespace twin {

class AdsRewardedAvailable : public engine::ComponentOf<AdsRewardedAvailable> {
public:
    enum class RewardAction { SkipIsland = 0 };

    RewardAction rewardAction = RewardAction::SkipIsland;

    // Whether the button should be shown now.
    bool Available() const;

    void Start() override;
};

}  // namespace twin
