/*
 * Derives a level's theme, radius, difference count, landmark probability and biome from a seeded
 * series of random draws. Free play draws a theme and takes its numbers from the generation
 * parameters, while a quest interpolates its own ranges and uses its prize's theme. The number and
 * order of draws are part of the result, so adding, dropping or moving one changes the islands
 * that existing ids and levels give.
 */
#include "game/generation/progression_manager.h"

#include <md5.h>

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "game/generation/challenge.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/random_manager.h"
#include "game/generation/settings.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"

namespace twin {
namespace {

// Free play without loaded parameters still gets islands (maxLevel 2 keeps the sums finite).
const IslandGenerationParams& Params() {
    // Looked up on every call, so parameters registered later take over from the fallback.
    if (IslandGenerationParams* p = IslandGenerationParams::Instance()) return *p;
    // A function-local static is built once, so the error is logged once however many levels use
    // the fallback.
    static const IslandGenerationParams fallback = [] {
        engine::Log::Error("ProgressionManager: no IslandGenerationParams loaded; using defaults");
        IslandGenerationParams p;
        p.maxLevel = 2;
        return p;
    }();
    return fallback;
}

}  // namespace

int ProgressionManager::LevelSeed(std::string_view id, int level) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(id.data()), id.size());
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    const uint32_t h = uint32_t{digest[0]} | uint32_t{digest[1]} << 8 | uint32_t{digest[2]} << 16 |
                       uint32_t{digest[3]} << 24;
    // Added as unsigned because signed overflow would be undefined. Digest bytes 1, 2, 0, 0 give 1
    // + 2 * 256 = 513, so level 3 has seed 516.
    return static_cast<int32_t>(h + static_cast<uint32_t>(level));
}

IslandProperties ProgressionManager::GenerateLevel(const Challenge& current_challenge) {
    return GenerateLevel(current_challenge, current_challenge.Current_level());
}

IslandProperties ProgressionManager::GenerateLevel(const Challenge& c, int current_level) {
    // Must come before every draw below; otherwise the island would depend on whatever used the
    // generator earlier.
    RandomManager::StartRandomSeeded(LevelSeed(c.id, current_level));

    std::vector<Biome> candidates;
    for (Biome b : WorldObject::GetEnumList<Biome>()) {
        if (HasAllFlags(c.biome, b)) candidates.push_back(b);
    }

    float t;
    if (c.islands_count >= 1) {
        t = 1.0f / static_cast<float>(c.islands_count) + static_cast<float>(current_level);
    } else {
        // This draw happens only without a positive island count. Free play does not use t, yet
        // the draw still shifts the ones after it.
        t = RandomManager::Range(0.0f, 1.0f);
    }

    IslandProperties ip;
    if (c.to_prefab) ip.theme = c.to_prefab->GetTheme();

    const bool freePlay = c.IsFreePlay();
    if (freePlay) {
        const std::vector<std::shared_ptr<Theme>>& themes = Settings::Instance()->themes;
        // The draw is made even without themes, so that the sequence stays the same.
        int index = RandomManager::Range(0, static_cast<int>(themes.size()));
        ip.theme = themes.empty() ? nullptr : themes[index];
        const IslandGenerationParams& p = Params();
        ip.radius =
            engine::Lerp(p.GetMinRadiusAtLevel(current_level), p.GetMaxRadiusAtLevel(current_level),
                         p.GetProgressRatio(current_level));
        // Depends on the radius just computed, so the radius has to be set first.
        ip.suggested_dif_count = p.GetDifferencesAtRadius(ip.radius);
        ip.landmarkProbability = p.GetLandmarkProbabilityAtLevel(current_level);
    } else {
        ip.radius = engine::Lerp(c.radius.x, c.radius.y, t);
        ip.suggested_dif_count = engine::RoundToEven(engine::Lerp(
            static_cast<float>(c.diff_count.x), static_cast<float>(c.diff_count.y), t));
        ip.landmarkProbability =
            engine::Lerp(c.landmark_probability.x, c.landmark_probability.y, t);
    }

    // Drawn before the empty check, so the draw is made either way. Without candidates the biome
    // stays none.
    int biomeIndex = RandomManager::Range(0, static_cast<int>(candidates.size()));
    if (candidates.empty()) {
        engine::Log::Error("ProgressionManager: challenge '" + c.id + "' allows no biome");
    } else {
        ip.biome = candidates[biomeIndex];
    }

    // Levels count from 0: with 5 islands the prize appears on level 4. A count below 1 has no
    // last level, so it gets no special.
    if (c.islands_count >= 1 && !freePlay && current_level == c.islands_count - 1) {
        ip.special = c.to_prefab;
    }
    ip.island_number = current_level;
    return ip;
}

}  // namespace twin
