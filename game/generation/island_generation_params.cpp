/*
 * Turns a free-play level number into island radii, a landmark chance and a difference count, and
 * loads the numbers behind those curves from JSON. Levels fall into tiers that grow by one, so
 * tier n ends at level n(n+1)/2. Radii and landmark chance are interpolated by one overall
 * progress value, while the difference count follows from a radius. Load only builds and checks an
 * object; it takes a separate SetInstance call to make Instance return it.
 */
#include "game/generation/island_generation_params.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/math_util.h"
#include "game/generation/island_properties.h"

namespace twin {
namespace {

std::shared_ptr<IslandGenerationParams>& Registered() {
    static std::shared_ptr<IslandGenerationParams> instance;
    return instance;
}

// Exact in 64 bits, so that very high levels keep their tiers instead of wrapping around.
int64_t Sum64(int64_t n) {
    return n * (n + 1) / 2;
}

// Finds the smallest tier whose last level reaches the given one. Level 4 gives (sqrt(33) - 1) / 2
// = 2.37, rounded up to 3: tier 2 ends at level 3, tier 3 at level 6.
int64_t InvSum64(int64_t level) {
    if (level < 1) return 0;
    int64_t count =
        static_cast<int64_t>(std::ceil((std::sqrt(8.0 * double(level) + 1.0) - 1.0) / 2.0));
    if (count < 1) count = 1;
    // For very large levels the double estimate can be slightly off; these two loops correct it
    // upward or downward with exact integers.
    while (Sum64(count) < level)
        ++count;
    while (count > 1 && Sum64(count - 1) >= level)
        --count;
    return count;
}

}  // namespace

IslandGenerationParams* IslandGenerationParams::Instance() {
    // The raw pointer holds no share: it dangles once SetInstance replaces the asset and nobody
    // else owns it.
    return Registered().get();
}

void IslandGenerationParams::SetInstance(std::shared_ptr<IslandGenerationParams> params) {
    Registered() = std::move(params);
}

int IslandGenerationParams::Sum(int n) {
    // Keeps the low 32 bits, so a total past int wraps: Sum(65536) is 2147516416 and comes out as
    // -2147450880.
    return static_cast<int>(static_cast<uint32_t>(Sum64(n)));
}

int IslandGenerationParams::InvSum(int level) {
    return static_cast<int>(InvSum64(level));
}

float IslandGenerationParams::GetProgressRatio(int level_number) const {
    const int64_t l = int64_t{level_number} + levelOffset;
    const int64_t a = InvSum64(l);
    // With no offset, level 5 lies in tier 3 and two tiers below hold 3 levels, so the ratio is (5
    // - 1 - 3) / (6 - 3) = 1/3.
    const int64_t below = Sum64(a - 1);
    // L <= 0 gives a = 0, a zero denominator and minus infinity, which lerp clamps.
    float ratio = static_cast<float>(l - 1 - below) / static_cast<float>(Sum64(a) - below);
    return std::isnan(ratio) ? 0.0f : ratio;
}

float IslandGenerationParams::Progress(int level) const {
    const int64_t l = int64_t{level} + levelOffset;
    // Levels in the first maxLevel - 1 tiers: 45 for maxLevel 10, so level 9 without offset gives
    // 0.2. At Load's limit of 46340 the product is 2147349260, which still fits an int.
    const int s = (maxLevel - 1) * maxLevel / 2;
    return static_cast<float>(l) / static_cast<float>(s);
}

float IslandGenerationParams::GetMinRadiusAtLevel(int level) const {
    return engine::Lerp(min_min_island_radius, min_max_island_radius, Progress(level));
}

float IslandGenerationParams::GetMaxRadiusAtLevel(int level) const {
    return engine::Lerp(max_min_island_radius, max_max_island_radius, Progress(level));
}

float IslandGenerationParams::GetLandmarkProbabilityAtLevel(int level) const {
    return engine::Lerp(min_landmark_probability, max_landmark_probability, Progress(level));
}

int IslandGenerationParams::GetDifferencesAtRadius(float radius) const {
    float t = (radius - min_min_island_radius) / (max_max_island_radius - min_min_island_radius);
    // Floored, not rounded: with the defaults, radius 8.5 gives t = 0.5 and a count of 4.
    float count = std::floor(engine::Lerp(static_cast<float>(min_differences_count),
                                          static_cast<float>(max_differences_count), t));
    // Converting NaN to int is undefined; t is 0 / 0 when both radii and the argument are equal.
    if (std::isnan(count)) return min_differences_count;
    return static_cast<int>(count);
}

std::shared_ptr<IslandGenerationParams> IslandGenerationParams::Load(const std::string& file,
                                                                     AssetReport& report) {
    std::optional<nlohmann::json> doc = JsonReader::ParseFile(file, report);
    if (!doc) return nullptr;
    JsonReader r(*doc, file, report);
    if (!r.ExpectObject()) return nullptr;

    auto p = std::make_shared<IslandGenerationParams>();
    // maxLevel below 2 makes S zero and every free-play size NaN: nothing to fall back to.
    r.Required("maxLevel", p->maxLevel, Limits::Between(2, 46340));
    r.Optional("levelOffset", p->levelOffset, Limits::Between(-1000000, 1000000));
    const Limits radius{0, kMaxIslandRadius, true, false};
    r.Optional("min_min_island_radius", p->min_min_island_radius, radius);
    r.Optional("min_max_island_radius", p->min_max_island_radius, radius);
    r.Optional("max_min_island_radius", p->max_min_island_radius, radius);
    r.Optional("max_max_island_radius", p->max_max_island_radius, radius);
    r.Optional("min_landmark_probability", p->min_landmark_probability, Limits::Between(0, 1));
    r.Optional("max_landmark_probability", p->max_landmark_probability, Limits::Between(0, 1));
    const Limits count = Limits::Between(0, kMaxDifferences);
    r.Optional("min_differences_count", p->min_differences_count, count);
    r.Optional("max_differences_count", p->max_differences_count, count);
    r.CheckUnknownFields();
    // Each pair bounds a range: reversed, both ends go back to their defaults.
    const IslandGenerationParams defaults;
    auto inOrder = [&](const char* lowKey, auto& low, const char* highKey, auto& high,
                       auto defaultLow, auto defaultHigh) {
        // Equal ends pass. An omitted partner takes part with its default: min_min_island_radius
        // 13 alone exceeds 12, so the pair returns to 5 and 12.
        if (!(low > high)) return;
        auto text = [](auto v) {
            if constexpr (std::is_same_v<decltype(v), float>) {
                return FloatText(v);
            } else {
                return std::to_string(v);
            }
        };
        r.WarnAt(lowKey, text(low) + " is above " + highKey + " (" + text(high) + "); keeping " +
                             text(defaultLow) + " and " + text(defaultHigh));
        low = defaultLow;
        high = defaultHigh;
    };
    inOrder("min_min_island_radius", p->min_min_island_radius, "max_min_island_radius",
            p->max_min_island_radius, defaults.min_min_island_radius,
            defaults.max_min_island_radius);
    inOrder("min_max_island_radius", p->min_max_island_radius, "max_max_island_radius",
            p->max_max_island_radius, defaults.min_max_island_radius,
            defaults.max_max_island_radius);
    inOrder("min_landmark_probability", p->min_landmark_probability, "max_landmark_probability",
            p->max_landmark_probability, defaults.min_landmark_probability,
            defaults.max_landmark_probability);
    inOrder("min_differences_count", p->min_differences_count, "max_differences_count",
            p->max_differences_count, defaults.min_differences_count,
            defaults.max_differences_count);
    // The difference count divides by this span.
    if (!(p->max_max_island_radius > p->min_min_island_radius)) {
        r.FailAt("max_max_island_radius", "must be above min_min_island_radius (" +
                                              FloatText(p->min_min_island_radius) + ")");
    }
    if (r.Failed()) return nullptr;
    return p;
}

}  // namespace twin
