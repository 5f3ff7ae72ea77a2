// `IslandGenerator`: turns one level's IslandProperties into a finished island on the real frame
// loop: clears the previous island, colours and shapes the base, places the special object or a
// landmark, collectibles and props, picks the differences, settles everything on the ground,
// measures the island and announces it. Every choice is a draw from RandomManager, in a fixed
// order. A component on the island object; the copies it places live under `objects_cont`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/data/biome.h"
#include "game/data/generated_island.h"
#include "game/generation/island.h"
#include "game/generation/island_properties.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace twin {

class IslandBase;
class IslandColorPalette;
class WorldObject;

class IslandGenerator : public engine::ComponentOf<IslandGenerator> {
public:
    using Pool = std::vector<engine::Ref<WorldObject>>;

    // Raised once per completed generation; the camera, the pins and the weather listen.
    static inline engine::Event<const GeneratedIsland&>& OnIslandGenerated =
        GeneratedIsland::OnIslandGenerated;

    std::vector<std::shared_ptr<IslandColorPalette>> palettes;
    engine::Ref<IslandBase> ib;  // found by type before the first frame when not set
    engine::Ref<engine::GameObject> objects_cont;
    engine::Ref<Island> island;  // the record on the same object
    float objects_surface_offset = -0.1f;
    std::shared_ptr<engine::Material> vertex_material;  // for the terrain patches of copies
    // Props grow with the island past this radius, so that a large island is not a plain of
    // tiny objects once the camera has framed it; 0 keeps every prop at its authored size.
    float prop_scale_radius = 0;
    float max_prop_scale = 1;
    // The scale every copy takes on an island of this radius.
    float PropScale(float radius) const;

    // For inspection: every copy at the moment it is kept (true) or destroyed (false).
    engine::Event<WorldObject*, bool> onPlacementDecided;

    Island* GetIsland() const { return island.Get(); }

    // The whole generation. Run it on this component (or await it from a routine of one that
    // this generator outlives); it ends when the island is complete.
    engine::Routine GenerateIsland(IslandProperties ip);
    // Raises OnIslandGenerated for the island as it stands: the record's bounds, the reach of
    // its renderers from its axis, and the level's radius and biome.
    void AnnounceIsland(const IslandProperties& ip);

    // Detaches and destroys every placed copy and empties the record's lists (not `found`).
    void Clear();
    // One of the biome's palettes, with one draw; null when none is for that biome.
    std::shared_ptr<IslandColorPalette> GetPalette(Biome biome);
    // Weighted pick with one draw (made for an empty pool too); null for an empty pool.
    WorldObject* GetRandomWithProbability(const Pool& pool);
    // maxCount times: a weighted pick from `filtered` and its placement.
    engine::Routine PickAndPlaceObjects(int maxCount, Pool filtered);
    void SelectRandomDiffs(int cant);
    void SelectRandomVariations();
    void RemoveColliders();

    // Placement of single copies.
    engine::Routine PlaceObjects(bool checkLandmarkRadius, Pool list);
    engine::Routine PlaceLandmarkObject(engine::Ref<WorldObject> obj, bool checkLandmarkRadius);
    engine::Routine PlaceSurfaceObject(engine::Ref<WorldObject> obj, int failTryCount);
    engine::Routine PlaceObjectUnderGround(engine::Ref<WorldObject> obj, int failTryCount);
    engine::Routine PlaceObjectBorder(engine::Ref<WorldObject> obj, int failTryCount);
    // Overlaps anything but its own parts, as of the last physics step.
    bool IsColliding(const WorldObject& wo) const;
    // A placed copy's name contains the template's name.
    bool IsOnIsland(const WorldObject& wo) const;
    // Terrain patches ("_ter" children) take the palette's terrain colour and vertex_material.
    void Colorize(WorldObject& wo, const IslandColorPalette& palette);
    // Settles every surface object on the ground, yielding a physics step after objects 0, 4, 8...
    engine::Routine DropAll();
    void DropObject(WorldObject& wo);
    // A difference part that a slope has swallowed can be neither seen nor tapped: it is
    // raised until it stands on the ground.
    void RaiseBuriedDifferences();

    void Start() override;

    // A soft dark disc on the ground under every standing prop, so that nothing seems to float.
    // Presentation only: no draw, and none under a whole-object difference, whose shadow would
    // be in both views.
    void AddGroundShadows();

private:
    std::shared_ptr<engine::Mesh> m_shadowMesh;
    std::shared_ptr<engine::Material> m_shadowMaterial;

    // The links the routine needs, taken now if Start has not run yet.
    void EnsureLinks();
    void Simulate();
    // Whether a copy's tries draw before its start-up step or wait a frame for it to draw first.
    enum class Tries { BeforeStartUp, AfterStartUp };
    // The tries of one copy: `spot` moves it, physics steps once, and the first spot that
    // overlaps nothing ends the tries; a frame later the copy is kept if it still overlaps
    // nothing.
    engine::Routine TrySpots(engine::Ref<WorldObject> obj, int failTryCount, Tries when,
                             std::function<void(WorldObject&)> spot);
    // Decides a copy after its tries: kept into the record, or destroyed.
    void Decide(WorldObject& copy, bool keep);
    void Destroy(engine::GameObject& object);
};

}  // namespace twin
