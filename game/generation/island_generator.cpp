/*
 * Builds an island in one long routine that draws its choices from RandomManager, so the order and
 * number of draws decide the result. GenerateIsland clears the old copies, prepares the base, then
 * feeds template pools through PlaceObjects, which instantiates each template high above the
 * island and tries spots with hand-made physics steps. Decide puts a kept copy into
 * island->objects, the list that the difference picks, variants, drop and shadows all read. Copies
 * stay up in the air until the ground collider is back on and DropAll runs; measuring and
 * announcing follow, because they need the settled positions.
 */
#include "game/generation/island_generator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/island_layers.h"
#include "game/data/part_name.h"
#include "game/generation/collision_checker.h"
#include "game/generation/island.h"
#include "game/generation/island_base.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/random_manager.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"

namespace twin {
namespace {

// Collectibles are not among the catalog's random templates (they have their own list), so
// they reach an island only as the quest prize or, once unlocked, through the themed steps.
IslandGenerator::Pool CatalogPool(Biome biome, bool allowDiff, bool isLandmark, Pack pack) {
    WorldObjectManager* catalog = WorldObjectManager::Instance();
    // Without a catalog the pool is empty, which the picking code accepts: it still makes its
    // draws and places nothing.
    if (!catalog) return {};
    return catalog->GetWorldObjects(biome, allowDiff, isLandmark, pack);
}

// A list of one. (GCC 12 cannot keep a braced list alive across co_await.)
IslandGenerator::Pool One(WorldObject* wo) {
    IslandGenerator::Pool pool;
    pool.emplace_back(wo);
    return pool;
}

// Placement turns automatic simulation off; a routine stopped half-way must not leave it so.
struct AutoSimulationOff {
    // The flag belongs to the world, so while a guard lives the physics advances through Simulate
    // alone. The destructor runs when the routine's frame is destroyed, which covers a routine
    // dropped at a co_await.
    explicit AutoSimulationOff(engine::World& w) : world(&w) { w.SetAutoSimulation(false); }
    ~AutoSimulationOff() { world->SetAutoSimulation(true); }
    engine::World* world;
};

}  // namespace

void IslandGenerator::Start() {
    EnsureLinks();
}

// Start and GenerateIsland both call this, and a link already set is left alone, so repeated calls
// are harmless. A missing record or container is created, but the base may stay null, which is why
// later uses of ib are guarded.
void IslandGenerator::EnsureLinks() {
    if (!island) island = GetComponent<Island>();
    if (!island) {
        engine::Log::Warning("IslandGenerator: no Island record on '" + gameObject().name() +
                             "'; one is added");
        island = gameObject().AddComponent<Island>();
    }
    if (!ib) ib = world().FindObjectOfType<IslandBase>();
    if (!objects_cont) {
        engine::Log::Warning("IslandGenerator: no objects_cont on '" + gameObject().name() +
                             "'; one is made");
        objects_cont = gameObject().CreateChild("objects_cont");
    }
}

// One fixed step run by hand. It is what refreshes the overlaps after a copy is moved, since
// automatic simulation is off during placement.
void IslandGenerator::Simulate() {
    world().Simulate(world().time().fixedDeltaTime);
}

void IslandGenerator::Destroy(engine::GameObject& object) {
    // Off at once, so a discarded copy overlaps nothing for the rest of the frame.
    object.SetActive(false);
    world().Destroy(&object);
}

void IslandGenerator::Clear() {
    if (objects_cont) {
        // Detaching moves the next child to index 0, so the loop ends once no child is left. The
        // detach has to come first: destroying alone leaves the object in the world until later in
        // the frame, and the loop would keep meeting the same child.
        while (engine::Transform* child = objects_cont->transform().GetChild(0)) {
            child->SetParent(nullptr);
            Destroy(child->gameObject());
        }
    }
    if (island) {
        island->differences.clear();
        island->objects.clear();
    }
}

std::shared_ptr<IslandColorPalette> IslandGenerator::GetPalette(Biome biome) {
    std::vector<std::shared_ptr<IslandColorPalette>> matching;
    for (const auto& p : palettes) {
        if (p && p->bioma == biome) matching.push_back(p);
    }
    const int index = RandomManager::Range(0, static_cast<int>(matching.size()));
    // The index is used only when something matched; with no match the range is empty and the
    // drawn value is dropped.
    return matching.empty() ? nullptr : matching[index];
}

// Walks the running sum of the weights until it reaches the drawn share of the total. With weights
// 1 and 3 and a draw of 0.5 the threshold is 2: the running sum is 1 after the first entry and 4
// after the second, so the second is picked. A draw of 0.25 gives a threshold of exactly 1 and
// picks the first. Null entries add no weight and cannot be picked.
WorldObject* IslandGenerator::GetRandomWithProbability(const Pool& pool) {
    double sum = 0;
    for (const auto& wo : pool) {
        if (wo) sum += wo->probability;
    }
    const float total = static_cast<float>(sum);
    const float v = RandomManager::value();
    const double threshold = static_cast<double>(total) * static_cast<double>(v);
    double running = 0;
    for (const auto& wo : pool) {
        if (!wo) continue;
        running += wo->probability;
        if (threshold <= running) return wo.Get();
    }
    // A sample of 1.0f with a total rounded up to single precision lies past the exact sum: no
    // pick, as for an empty pool.
    return nullptr;
}

// Picks with replacement, so one template can come up several times. maxCount is an upper limit on
// the copies: a repeated unique template is skipped and a copy that finds no free spot is
// destroyed. The pool is taken by value because the routine sleeps between placements and must own
// what it reads.
engine::Routine IslandGenerator::PickAndPlaceObjects(int maxCount, Pool filtered) {
    for (int i = 0; i < maxCount; ++i) {
        // An empty pool still makes its draw and then places nothing.
        WorldObject* pick = GetRandomWithProbability(filtered);
        if (pick) co_await PlaceObjects(false, One(pick));
    }
}

// Tops the differences up to cant, counting those already chosen: with cant 5 and the prize
// already in the list, four tries remain. A try is spent even when SelectDiff returns null or no
// candidate is left, so the loop ends and the island may finish with fewer. An object stays a
// candidate while it has free differences, so it can supply more than one.
void IslandGenerator::SelectRandomDiffs(int cant) {
    std::vector<WorldObject*> candidates;
    for (const auto& wo : island->objects) {
        if (wo && wo->allowDiff && wo->StillHasFreeDifferences()) candidates.push_back(wo.Get());
    }
    int remaining = cant - static_cast<int>(island->differences.size());
    while (remaining > 0) {
        if (!candidates.empty()) {
            const int index = RandomManager::Range(0, static_cast<int>(candidates.size()));
            WorldObject* item = candidates[index];
            if (WorldObject* diff = item->SelectDiff()) island->differences.emplace_back(diff);
            if (!item->StillHasFreeDifferences()) candidates.erase(candidates.begin() + index);
        }
        --remaining;
    }
}

void IslandGenerator::SelectRandomVariations() {
    for (const auto& wo : island->objects) {
        if (wo) wo->RandomizeVairant();
    }
}

void IslandGenerator::RemoveColliders() {
    for (const auto& wo : island->objects) {
        if (wo) wo->UpdateCollidersForDiff();
    }
}

// Compares with kept copies only, since the record is filled by Decide. The match is by substring,
// so a template called "rock" counts as present once a copy whose name contains "rock_big" is
// kept.
bool IslandGenerator::IsOnIsland(const WorldObject& wo) const {
    const std::string& name = wo.gameObject().name();
    for (const auto& placed : island->objects) {
        if (placed && placed->gameObject().name().find(name) != std::string::npos) return true;
    }
    return false;
}

bool IslandGenerator::IsColliding(const WorldObject& wo) const {
    const engine::GameObject& self = wo.gameObject();
    for (const CollisionChecker* checker : self.GetComponentsInChildren<CollisionChecker>(true)) {
        for (const engine::Ref<engine::GameObject>& ref : checker->cols) {
            const engine::GameObject* other = ref.Get();
            // Empty references, the object itself and its direct children are not obstacles;
            // anything else in a checker's list is.
            if (!other || other == &self || other->parent() == &self) continue;
            return true;
        }
    }
    return false;
}

// The tint is read once, so the patches of one copy match. Only direct children are looked at, and
// the colour list is sized to the vertex count, one colour for each vertex.
void IslandGenerator::Colorize(WorldObject& wo, const IslandColorPalette& palette) {
    const engine::Color tint = palette.TerrainColor();
    for (const auto& child : wo.gameObject().children()) {
        if (!PartNameHas(child->name(), "_ter")) continue;
        if (auto* filter = child->GetComponent<engine::MeshFilter>();
            filter && filter->sharedMesh) {
            // A private copy: the loaded mesh is shared by every copy of every island.
            auto mesh = std::make_shared<engine::Mesh>(*filter->sharedMesh);
            mesh->colors.assign(mesh->vertices.size(), tint);
            mesh->MarkChanged();
            filter->sharedMesh = std::move(mesh);
        }
        if (auto* renderer = child->GetComponent<engine::MeshRenderer>();
            renderer && vertex_material) {
            renderer->SetSharedMaterial(vertex_material);
        }
    }
}

void IslandGenerator::AddGroundShadows() {
    // The mesh and material are made on the first call and shared by all later shadows; each
    // shadow differs only in its transform.
    if (!m_shadowMesh) {
        // Darker toward the middle in three rings: a blob, not a coin. One fan of 16 triangles
        // whose u runs from the centre (0) to the rim (1): its lines of equal u are the rings'
        // 16-sided edges, so a strip of alphas read at u draws them, five times fewer
        // triangles than a ring of its own each.
        engine::MeshBuilder b;
        constexpr int kSides = 16;
        constexpr int kSteps = 100;
        const float edges[] = {0.45f, 0.75f};
        const float alphas[] = {0.26f, 0.15f, 0.07f};
        auto at = [](int i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSides;
            return glm::vec3(std::cos(a), 0.0f, std::sin(a));
        };
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        // Rim points go in as i + 1 and then i, so the cross product of the two edges points up
        // and agrees with the normal given. The disc has radius 1, which lets the scale below
        // stand directly for a radius.
        for (int i = 0; i < kSides; ++i)
            b.AddTriangle(glm::vec3(0.0f), at(i + 1), at(i), up,
                          engine::Color(0.05f, 0.07f, 0.10f));
        m_shadowMesh = b.Build("ground_shadow");
        m_shadowMesh->uv.clear();
        // A vertex has length 0 at the centre or 1 on the rim, so any limit between the two tells
        // them apart. The v of 0.5 is the middle of the one-texel-high strip.
        for (const glm::vec3& v : m_shadowMesh->vertices)
            m_shadowMesh->uv.emplace_back(glm::length(v) > 0.5f ? 1.0f : 0.0f, 0.5f);
        std::vector<uint8_t> strip(kSteps * 4, 255);
        for (int i = 0; i < kSteps; ++i) {
            // Texel i covers u in [i, i + 1) / kSteps; nearest sampling keeps the steps sharp.
            const float u = static_cast<float>(i) / kSteps;
            const int ring = u < edges[0] ? 0 : (u < edges[1] ? 1 : 2);
            // Adding 0.5 rounds to the nearest byte: 0.26 becomes 66, 0.15 becomes 38 and 0.07
            // becomes 18. The colour bytes stay at 255, so only the alpha changes along the strip.
            strip[i * 4 + 3] = static_cast<uint8_t>(alphas[ring] * 255.0f + 0.5f);
        }
        auto rings = engine::Texture::FromRGBA(kSteps, 1, std::move(strip));
        rings->filterLinear = false;
        rings->mipmaps = false;
        m_shadowMaterial = engine::Material::Create(engine::MaterialShader::UnlitTextured);
        m_shadowMaterial->name = "ground_shadow";
        m_shadowMaterial->mainTexture = std::move(rings);
        m_shadowMaterial->transparent = true;
        // Under every other transparent thing (trails, particles).
        m_shadowMaterial->renderQueue = 2900;
    }
    for (const engine::Ref<WorldObject>& ref : island->objects) {
        WorldObject* wo = ref.Get();
        if (!wo || wo->underground || wo->border || (wo->_isDiff && !wo->hasChildren)) continue;
        const glm::vec3 scale = wo->transform().localScale();
        // Written as "not greater than zero" so that a NaN is refused as well as zero or a
        // negative number; the scale is a divisor below.
        if (!(scale.x > 0.0f) || !(scale.y > 0.0f) || !(wo->radius > 0.0f)) continue;
        engine::GameObject* blob = wo->gameObject().CreateChild("ground_shadow");
        blob->SetLayer(IslandLayers::kObjects);
        // Just above the ground, and as wide as the footprint whatever the copy's own scale.
        blob->transform().SetLocalPosition(glm::vec3(0.0f, 0.04f / scale.y, 0.0f));
        // Dividing by the copy's scale cancels it in the world. For radius 2 and scale 0.5, r is
        // 1.9, the local scale is 3.8 and the disc ends up 1.9 wide from centre to rim.
        const float r = 0.95f * wo->radius;
        blob->transform().SetLocalScale(glm::vec3(r / scale.x, 1.0f, r / scale.z));
        blob->AddComponent<engine::MeshFilter>()->sharedMesh = m_shadowMesh;
        blob->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m_shadowMaterial);
    }
}

// Grows in proportion to the island and stops at the cap. With prop_scale_radius 6 and
// max_prop_scale 1.4, radius 6 gives 1, radius 7.5 gives 1.25 and radius 9 gives 1.4 rather than
// 1.5. A cap below 1 is treated as 1, so props are not shrunk.
float IslandGenerator::PropScale(float radius) const {
    if (!(prop_scale_radius > 0.0f) || !(radius > prop_scale_radius)) return 1.0f;
    return std::min(radius / prop_scale_radius, std::max(1.0f, max_prop_scale));
}

void IslandGenerator::Decide(WorldObject& copy, bool keep) {
    // Raised before either outcome, so a listener sees a copy that is about to be destroyed while
    // it is still active.
    onPlacementDecided.Invoke(&copy, keep);
    if (keep) {
        island->objects.emplace_back(&copy);
    } else {
        Destroy(copy.gameObject());
    }
}

// Handles the templates one after another, each waiting for the decision on the one before, so a
// later copy is tested against those already kept. The kind is tested in order: a landmark flag
// wins over underground, and underground over border.
engine::Routine IslandGenerator::PlaceObjects(bool checkLandmarkRadius, Pool list) {
    AutoSimulationOff off(world());
    for (const engine::Ref<WorldObject>& ref : list) {
        WorldObject* wo = ref.Get();
        if (!wo) continue;
        if (wo->unique && IsOnIsland(*wo)) continue;
        engine::GameObject* object = world().Instantiate(wo->gameObject(), glm::vec3(0, 60, 0),
                                                         glm::quat(1, 0, 0, 0), objects_cont.Get());
        WorldObject* copy = object ? object->GetComponent<WorldObject>() : nullptr;
        if (!copy) continue;
        // Before its start-up step, which applies the base scale.
        copy->scaleEnforce *= PropScale(island->radius);
        copy->LoadMeshFilters();
        copy->InitializeIfLandmark();
        if (island->palette) Colorize(*copy, *island->palette);
        object->SetLayer(IslandLayers::kObjects);
        for (const auto& child : object->children())
            child->SetLayer(IslandLayers::kObjects);

        // The copy can be destroyed while the routine sleeps, so the placement routines receive a
        // Ref, which they can test after a wait, and not the raw pointer.
        engine::Ref<WorldObject> placed(copy);
        if (copy->isLandmark) {
            co_await PlaceLandmarkObject(placed, checkLandmarkRadius);
        } else if (copy->underground) {
            co_await PlaceObjectUnderGround(placed, 20);
        } else if (copy->border) {
            co_await PlaceObjectBorder(placed, 20);
        } else {
            co_await PlaceSurfaceObject(placed, 20);
        }
    }
    // The guard lives until this routine ends, so simulation has to be turned on by hand before
    // waiting for a regular physics step.
    world().SetAutoSimulation(true);
    co_await engine::NextPhysicsStep();
}

engine::Routine IslandGenerator::PlaceLandmarkObject(engine::Ref<WorldObject> obj,
                                                     bool checkLandmarkRadius) {
    obj->transform().SetLocalPosition(glm::vec3(0, 60, 0));
    co_await engine::NextFrame();
    if (!obj) co_return;
    // A landmark stands on the island's axis and gets no overlap test, only the optional size
    // test. The quest prize is placed with that test off, so a prize that is a landmark is kept
    // whatever its radius.
    Decide(*obj, !(checkLandmarkRadius && obj->radius > island->radius));
}

engine::Routine IslandGenerator::PlaceSurfaceObject(engine::Ref<WorldObject> obj,
                                                    int failTryCount) {
    co_await TrySpots(obj, failTryCount, Tries::BeforeStartUp, [this](WorldObject& wo) {
        const glm::vec3 s = RandomManager::onUnitSphere();
        // The x and y of a unit vector lie inside the unit disc, so the centre lands at most d
        // from the axis. For island radius 10 and object radius 2, d is 8.3, which lets the
        // footprint pass the edge by at most 0.3. The height of 60 is temporary; DropObject brings
        // the copy down.
        const float d = island->radius + (-0.85f) * wo.radius;
        wo.transform().SetLocalPosition(glm::vec3(s.x * d, 60.0f, s.y * d));
        wo.transform().Rotate(glm::vec3(0, 1, 0), 360.0f * RandomManager::value(),
                              engine::Space::World);
    });
}

engine::Routine IslandGenerator::PlaceObjectUnderGround(engine::Ref<WorldObject> obj,
                                                        int failTryCount) {
    co_await TrySpots(obj, failTryCount, Tries::AfterStartUp, [this](WorldObject& wo) {
        const glm::vec3 s = RandomManager::onUnitSphere();
        float y = std::clamp(-std::fabs(s.y), -0.6f, -0.4f);
        // The divisor equals radius / 6, which cancels the later multiplication by the radius and
        // keeps the depth between 2.4 and 3.6 below the origin on any island. At radius 12, for
        // example, -0.6 becomes -0.3, and -0.3 * 12 is -3.6, the same as at radius 6.
        y = y / ((island->radius - 6.0f) / 6.0f + 1.0f);
        const glm::vec3 origin = transform().position();
        wo.transform().SetPosition(origin + glm::vec3(s.x, y, s.z) * island->radius);
        wo.transform().LookAt(origin);
    });
}

engine::Routine IslandGenerator::PlaceObjectBorder(engine::Ref<WorldObject> obj, int failTryCount) {
    co_await TrySpots(obj, failTryCount, Tries::AfterStartUp, [this](WorldObject& wo) {
        // The turn must come before the move, because the position is taken from the new forward
        // direction. Stepping backwards along it leaves the copy facing the axis, 1.3 outside the
        // edge: 7.3 out for radius 6.
        wo.transform().Rotate(glm::vec3(0, 1, 0), 360.0f * RandomManager::value(),
                              engine::Space::World);
        wo.transform().SetLocalPosition(-wo.transform().forward() * (island->radius + 1.3f));
    });
}

engine::Routine IslandGenerator::TrySpots(engine::Ref<WorldObject> obj, int failTryCount,
                                          Tries when, std::function<void(WorldObject&)> spot) {
    if (when == Tries::AfterStartUp) {
        co_await engine::NextFrame();
        if (!obj) co_return;
    }
    // Nothing in this loop waits for a frame, so the reference needs testing only after the waits
    // around it. When every try overlaps, the copy stays at the last spot and the test after the
    // next frame decides its fate.
    for (int i = 0; i < failTryCount; ++i) {
        spot(*obj);
        Simulate();
        if (!IsColliding(*obj)) break;
    }
    co_await engine::NextFrame();
    if (!obj) co_return;
    Decide(*obj, !IsColliding(*obj));
}

engine::Routine IslandGenerator::DropAll() {
    // Indexed, with the size read again each time round, because the list could change while the
    // routine waits and an iterator might then be invalid.
    for (size_t i = 0; i < island->objects.size(); ++i) {
        if (WorldObject* wo = island->objects[i].Get()) DropObject(*wo);
        if (i % 4 == 0) co_await engine::NextPhysicsStep();
    }
}

void IslandGenerator::DropObject(WorldObject& wo) {
    if (wo.border || wo.underground) return;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world());
    std::optional<engine::RaycastHit> hit;
    if (physics) {
        // Only the ground layer is tested, so a copy hanging above another prop still finds the
        // terrain.
        hit = physics->Raycast(wo.transform().position(), glm::vec3(0, -1, 0),
                               engine::PhysicsWorld::kInfinity,
                               IslandLayers::Mask(IslandLayers::kGround));
    }
    if (!hit) {
        engine::Log::Debug("oh no :(");
        const glm::vec3 at = wo.transform().position();
        engine::Log::Warning("IslandGenerator: no ground under '" + wo.gameObject().name() +
                             "' at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                             ", " + std::to_string(at.z) + "); it stays where it was");
        return;
    }
    wo.transform().SetPosition(
        glm::vec3(hit->point.x, hit->point.y + objects_surface_offset, hit->point.z));
    // Takes the slope's normal as up while keeping the heading chosen at placement as nearly as
    // the slope allows.
    wo.transform().SetRotation(engine::LookRotation(wo.transform().forward(), hit->normal));
    // A hop that began before settling took its rest height up in the air.
    if (wo.startY != -1) wo.startY = wo.transform().localPosition().y;
    wo.Ready();
}

void IslandGenerator::RaiseBuriedDifferences() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world());
    if (!physics) return;
    for (const auto& ref : island->differences) {
        WorldObject* diff = ref.Get();
        if (!diff || diff->underground || diff->border) continue;
        std::optional<engine::Bounds> box;
        for (const engine::MeshRenderer* r :
             diff->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
            const std::shared_ptr<engine::Mesh>* mesh = r->mesh();
            if (!mesh || !*mesh || (*mesh)->vertices.empty()) continue;
            if (box) {
                box->Encapsulate(r->bounds());
            } else {
                box = r->bounds();
            }
        }
        if (!box) continue;
        const glm::vec3 above(box->center.x, box->max().y + 50.0f, box->center.z);
        std::optional<engine::RaycastHit> ground =
            physics->Raycast(above, glm::vec3(0, -1, 0), engine::PhysicsWorld::kInfinity,
                             IslandLayers::Mask(IslandLayers::kGround));
        if (!ground || ground->point.y < box->max().y) continue;
        diff->transform().SetPosition(diff->transform().position() +
                                      glm::vec3(0, ground->point.y - box->min().y, 0));
    }
}

engine::Routine IslandGenerator::GenerateIsland(IslandProperties ip) {
    EnsureLinks();
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world())) {
        IslandLayers::Configure(*physics);
    }
    Clear();
    // Gives the copies just destroyed a frame to go before new ones are placed.
    co_await engine::NextFrame();

    // Palette and base. Without a palette for the biome the island gets plain colours; the
    // draws of the pick and of the noise offset are made all the same.
    std::shared_ptr<IslandColorPalette> palette = GetPalette(ip.biome);
    if (!palette) {
        engine::Log::Warning(std::string("IslandGenerator: no palette for biome '") +
                             BiomeName(ip.biome) + "'; using plain colours");
        palette = IslandColorPalette::Fallback(ip.biome);
    }
    if (ib) {
        ib->UpdateBase(palette);
    } else {
        RandomManager::Range(0.0f, 3000.0f);
    }
    island->palette = palette;
    if (ib) ib->SetScale(ip.radius);
    island->radius = ip.radius;
    // The ground collider stays off while spots are tried, so that the base itself is not among
    // the things a copy can overlap, and comes back before the drop.
    if (ib) ib->ToggleCollision(false);
    island->biome = ip.biome;

    if (ip.special) {
        // The quest prize: placed first, always difference number one; no landmark is tried.
        if (WorldObject* special = ip.special->wo()) {
            co_await PlaceObjects(false, One(special));
            // The record was emptied above, so its front can only be the prize. It may be missing,
            // because a prize that is not a landmark can fail to find a free spot.
            if (!island->objects.empty() && island->objects.front()) {
                if (WorldObject* diff = island->objects.front()->SelectDiff()) {
                    island->differences.emplace_back(diff);
                }
            }
        } else {
            engine::Log::Error("IslandGenerator: the special object '" + ip.special->id +
                               "' has no WorldObject");
        }
    } else if (RandomManager::value() < ip.landmarkProbability) {
        Pool candidates;
        for (const auto& wo : CatalogPool(ip.biome, true, true, Pack::general)) {
            if (wo->radius < island->radius) candidates.push_back(wo);
        }
        // A quest without a prize has no theme: only the catalog's landmarks compete.
        if (ip.theme) {
            for (const engine::Ref<ThemedObject>& themed : ip.theme->ObjectsList) {
                WorldObject* wo = themed ? themed->wo() : nullptr;
                if (wo && wo->isLandmark && themed->IsUnlocked() && wo->radius < island->radius) {
                    candidates.emplace_back(wo);
                }
            }
        }
        // Drawn even with no candidate, so that the rest of the level stays as seeded.
        const int index = RandomManager::Range(0, static_cast<int>(candidates.size()));
        if (!candidates.empty()) co_await PlaceObjects(true, One(candidates[index].Get()));
    }

    if (ip.theme) {
        Pool filtered;
        for (const engine::Ref<ThemedObject>& themed : ip.theme->ObjectsList) {
            WorldObject* wo = themed ? themed->wo() : nullptr;
            if (wo && !wo->isLandmark && themed->IsUnlocked()) filtered.emplace_back(wo);
        }
        if (!filtered.empty()) {
            const float perRadius =
                Settings::Instance() ? Settings::Instance()->themed_object_probablity : 1.0f;
            // The upper limit is the smaller of the pool size and the radius times the setting.
            // With 5 unlocked templates, radius 6 and a setting of 0.5, m is 3, and the draw gives
            // 0 to 3 picks because the upper bound of Range is exclusive.
            const int m = engine::RoundToEven(
                std::min(static_cast<float>(filtered.size()), ip.radius * perRadius));
            const int n = RandomManager::Range(0, m + 1);
            co_await PickAndPlaceObjects(n, filtered);
        }
    }

    const Pack packs = Pack::general | Pack::pre_register;
    // Props that may differ come first, so the difference pick sees them together with any prize,
    // landmark and themed objects. The 16 after it come from the pool without differences and fill
    // the space that is left.
    co_await PickAndPlaceObjects(10, CatalogPool(ip.biome, true, false, packs));
    SelectRandomDiffs(ip.suggested_dif_count);
    co_await PickAndPlaceObjects(16, CatalogPool(ip.biome, false, false, packs));

    SelectRandomVariations();
    RemoveColliders();
    // DropAll casts rays at this collider, so it must be on by now; the frame after it lets the
    // change take effect before the first ray.
    if (ib) ib->ToggleCollision(true);
    co_await engine::NextFrame();
    co_await DropAll();
    RaiseBuriedDifferences();

    bool any = false;
    engine::Bounds box;
    for (const engine::MeshRenderer* r :
         gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
        // A renderer with nothing to draw is no visible part of the island.
        const std::shared_ptr<engine::Mesh>* mesh = r->mesh();
        if (!mesh || !*mesh || (*mesh)->vertices.empty()) continue;
        if (any) {
            box.Encapsulate(r->bounds());
        } else {
            box = r->bounds();
            any = true;
        }
    }
    // The centre is stored relative to the island's position. The shadows are added after this, so
    // they do not widen the stored bounds. With nothing visible the record keeps its earlier
    // bounds.
    if (any) {
        box.center -= transform().position();
        island->bounds = box;
    }
    AddGroundShadows();
    AnnounceIsland(ip);
}

void IslandGenerator::AnnounceIsland(const IslandProperties& ip) {
    GeneratedIsland generated;
    generated.radius = ip.radius;
    generated.biome = ip.biome;
    // Falls back to looking the record up, so an island can be announced before the links are
    // made.
    Island* record = island ? island.Get() : GetComponent<Island>();
    if (record) {
        generated.island = &gameObject();
        generated.boundsCenter = record->bounds.center;
        generated.boundsExtents = record->bounds.extents;
        // What must stay in view at every yaw is the farthest reach from the vertical axis,
        // which for a square of props is more than the box's extent.
        const glm::vec3 axis = record->transform().position();
        for (const engine::MeshRenderer* r :
             record->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
            const engine::Bounds b = r->bounds();
            if (b.extents == glm::vec3(0.0f)) continue;
            // Distance from the axis to the box's centre, plus the larger horizontal half-size. A
            // box centred 3 and 4 away with half-sizes 1 and 2 reaches 5 + 2 = 7. Boxes of zero
            // size are skipped, as they show nothing.
            const float out = glm::length(glm::vec2(b.center.x - axis.x, b.center.z - axis.z));
            generated.reach = std::max(generated.reach, out + std::max(b.extents.x, b.extents.z));
        }
    }
    OnIslandGenerated.Invoke(generated);
}

}  // namespace twin
