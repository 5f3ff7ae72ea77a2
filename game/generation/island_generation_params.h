// `IslandGenerationParams`: the data asset that sizes endless free-play islands by level, with
// the tier formulas. Loaded from JSON with `Settings`; the registered instance is shared.
#pragma once

#include <memory>
#include <string>

#include "game/config/json_reader.h"

namespace twin {

class IslandGenerationParams {
public:
    int maxLevel = 0;  // growth runs over the first maxLevel - 1 tiers; must be at least 2
    int levelOffset = 0;
    float min_min_island_radius = 5;
    float min_max_island_radius = 5;
    float max_min_island_radius = 12;
    float max_max_island_radius = 12;
    float min_landmark_probability = 0.1f;
    float max_landmark_probability = 0.4f;
    int min_differences_count = 3;
    int max_differences_count = 5;

    // The registered asset, or null before one is enabled.
    static IslandGenerationParams* Instance();
    // Registers the asset (or clears the registration with null).
    static void SetInstance(std::shared_ptr<IslandGenerationParams> params);

    // Where level_number sits within its tier: 0, 1/a, ..., (a-1)/a for a tier of a levels.
    float GetProgressRatio(int level_number) const;
    float GetMinRadiusAtLevel(int level) const;
    float GetMaxRadiusAtLevel(int level) const;
    int GetDifferencesAtRadius(float radius) const;
    float GetLandmarkProbabilityAtLevel(int level) const;
    static int Sum(int n);
    static int InvSum(int level);

    // Reads the asset; null (with a fatal problem in `report`) when it cannot be used.
    static std::shared_ptr<IslandGenerationParams> Load(const std::string& file,
                                                        AssetReport& report);

private:
    // L / S of the formulas: overall progress through the growth levels.
    float Progress(int level) const;
};

}  // namespace twin
