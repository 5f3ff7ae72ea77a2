/*
 * A loop compares Available() with the object's active state once a frame and writes only when the
 * two differ. It ends by itself as soon as the button or the GameManager is gone.
 */
#include "game/play/ads_rewarded_available.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/play/game_manager.h"
#include "game/services/wrap_ads.h"

namespace twin {
namespace {

engine::Routine Watch(engine::Ref<AdsRewardedAvailable> button) {
    while (button && GameManager::Instance()) {
        const bool available = button->Available();
        engine::GameObject& object = button->gameObject();
        if (available != object.activeSelf()) object.SetActive(available);
        co_await engine::NextFrame();
    }
}

}  // namespace

bool AdsRewardedAvailable::Available() const {
    GameManager* gm = GameManager::Instance();
    return rewardAction == RewardAction::SkipIsland && WrapAds::RewardedSkipIslandAvailable() &&
           gm && gm->UserControlAllowed() && gm->DifferencesLeft() > 0;
}

void AdsRewardedAvailable::Start() {
    // With no GameManager at this moment no loop begins, and the object keeps the active state it
    // already has.
    if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(Watch(this));
}

}  // namespace twin
