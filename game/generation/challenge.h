// `Challenge`: one quest record (or the free-play challenge) with its persisted level counter,
// and the hand-over of the challenge being played. Records are shared: the quest list
// and `Settings` own them; `currentChallenge` keeps the one in play, for the current world.
#pragma once

#include <climits>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/data/biome.h"

namespace twin {

class ThemedObject;

// Raised with the challenge id and the level written.
using ChallengeLevelEv = engine::Event<const std::string&, int>;

class Challenge {
public:
    enum class TimeLimitType { NoTimeLimit = 0, Ascending = 1, Descending = 2 };

    std::string id;
    Biome biome = Biome::none;
    glm::ivec2 time_limit{0, 60};
    TimeLimitType timeLimitType = TimeLimitType::NoTimeLimit;
    int islands_count = 5;  // zero or less: endless
    glm::vec2 radius{3, 9};
    glm::ivec2 diff_count{3, 9};
    glm::vec2 landmark_probability{0, 1};
    engine::Ref<ThemedObject> to_prefab;  // the prize; a catalog template
    glm::vec2 humidity{0, 1};
    glm::vec2 windiness{0, 1};
    int keysPrize = 0;
    int keysPrizeSecondTime = 0;
    int hintPrize = 1;
    float angle_modifier = 0;

    // The last level: one past it still fits an int, so "the next level" never overflows.
    static constexpr int kMaxLevel = INT_MAX - 1;

    // The challenge in play, handed from the menus to the level loop; none in a new world.
    static std::shared_ptr<Challenge>& currentChallenge();
    static ChallengeLevelEv OnCurrentLevelChange;

    // This very record is the settings' free-play challenge (identity, not id).
    bool IsFreePlay() const;
    // The persisted index of the next level ("Challenge_lvl_current_" + id), 0 when absent or
    // negative, at most kMaxLevel.
    int Current_level() const;
    // Stores the level (held to 0..kMaxLevel), logs it and raises OnCurrentLevelChange.
    void Current_level(int value);
    // The prize exists and is unlocked.
    bool IsCompleted() const;

    std::string LevelKey() const { return "Challenge_lvl_current_" + id; }
};

}  // namespace twin
