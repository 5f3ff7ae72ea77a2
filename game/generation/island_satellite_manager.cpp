/*
 * Picks the rock templates that match a biome, puts copies of them round the island and keeps
 * references to those copies. AddSatellites destroys the old set before it builds the new one, and
 * reads radius and palette from the Island record beside it, so that record should be filled in
 * first. Afterwards the rocks move themselves.
 */
#include "game/generation/island_satellite_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/generation/island.h"
#include "game/generation/island_satellite.h"

namespace twin {

void IslandSatelliteManager::AddSatellites(Biome biome) {
    ClearSatellites();
    // ClearSatellites leaves its entries in place, so the list is emptied here, also for the early
    // return below.
    currentRocas = {};

    // Plain pointers are enough, as islaRocas keeps the templates alive during the call.
    std::vector<const engine::GameObject*> pool;
    for (const auto& rock : islaRocas) {
        const IslandSatellite* s = rock ? rock->GetComponent<IslandSatellite>() : nullptr;
        if (s && s->biome == biome) pool.push_back(rock.get());
    }
    const int count = static_cast<int>(pool.size());
    const int a = engine::Random::Range(0, count);
    if (count == 0) {
        engine::Log::Warning(std::string("IslandSatelliteManager: no satellite rock in islaRocas "
                                         "for biome '") +
                             BiomeName(biome) + "'; the island floats alone");
        return;
    }

    const Island* island = GetComponent<Island>();
    if (!island) {
        engine::Log::Warning("IslandSatelliteManager: no Island record on '" + gameObject().name() +
                             "'; rocks orbit a radius of 0 in their own colours");
    }
    engine::GameObject* parent = container ? container.Get() : &gameObject();

    // 2, 3 or 4 rocks with chances 1/3, 4/9 and 2/9.
    for (int i = 0; i < engine::Random::Range(2, 5); ++i) {
        // The loop's limit is drawn anew on each pass, which gives the uneven chances above. Rocks
        // follow on from a random start and wrap: with three templates and a = 2 the order is 2,
        // 0, 1, and a fourth rock repeats 2.
        const engine::GameObject* rock = pool[static_cast<size_t>((a + i) % count)];
        engine::GameObject* copy = world().Instantiate(*rock, parent);
        IslandSatellite* satellite = copy->GetComponent<IslandSatellite>();
        satellite->negativeRotation = negativeRotation;
        satellite->Init(island ? island->radius : 0.0f, island ? island->palette : nullptr,
                        island_base, pivot_y);
        currentRocas.emplace_back(satellite);
    }
}

void IslandSatelliteManager::ClearSatellites() {
    // Rocks already gone are dropped first, because the loop below dereferences every entry left.
    std::erase_if(currentRocas, [](const engine::Ref<IslandSatellite>& r) { return !r; });
    for (const engine::Ref<IslandSatellite>& rock : currentRocas) {
        world().Destroy(&rock->gameObject());
    }
}

}  // namespace twin
