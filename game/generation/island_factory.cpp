/*
 * Builds the object tree of one island: a root with the island record and generator, a rock base
 * with its ground collider, and a container for placed objects. Meshes are loaded first, or passed
 * in by the caller, then hung on the parts, and the components are wired to each other by
 * reference. The result has no bottom and no generated content yet; those come from later calls on
 * the base and generator.
 */
#include "game/generation/island_factory.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/mesh_assets.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/island_layers.h"
#include "game/generation/island.h"
#include "game/generation/island_base.h"
#include "game/generation/island_generator.h"

namespace twin {
namespace {

constexpr const char* kFolder = "meshes/island/";

std::shared_ptr<engine::Mesh> LoadOne(const std::string& name) {
    std::string error;
    if (std::optional<engine::MeshAsset> asset = engine::MeshAssets::Load(kFolder, name, error))
        return asset->mesh;
    engine::Log::Warning("IslandFactory: " + error + "; that part of the island base stays empty");
    // A failed load gives an empty mesh, not null, so building goes on and only that part is
    // missing.
    auto empty = std::make_shared<engine::Mesh>();
    empty->name = name;
    return empty;
}

void AddMesh(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
             const std::shared_ptr<engine::Material>& material) {
    object.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    object.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

// The finished template is handed over as shared and const: IslandBase::UpdateBase instantiates it
// and edits only the copy's private mesh.
std::shared_ptr<const engine::GameObject> BottomTemplate(
    const char* name, std::shared_ptr<engine::Mesh> mesh,
    const std::shared_ptr<engine::Material>& material) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate(name);
    t->SetLayer(IslandLayers::kGround);
    AddMesh(*t, std::move(mesh), material);
    return std::shared_ptr<const engine::GameObject>(std::move(t));
}

}  // namespace

IslandFactory::Meshes IslandFactory::LoadMeshes() {
    Meshes m;
    m.top = LoadOne("top");
    m.middle = LoadOne("middle");
    m.bottom_snow = LoadOne("bottom_snow");
    m.bottom_desert = LoadOne("bottom_desert");
    m.bottom_forest = LoadOne("bottom_forest");
    return m;
}

IslandParts IslandFactory::Build(engine::World& world, engine::GameObject* parent) {
    // Loads the five meshes again on every call; to build several islands, load them once and use
    // the other overload.
    return Build(world, parent, LoadMeshes(), IslandColorPalette::Registered());
}

IslandParts IslandFactory::Build(engine::World& world, engine::GameObject* parent,
                                 const Meshes& meshes, const IslandColorPalette::List& palettes) {
    // Everything on the island is vertex coloured.
    std::shared_ptr<engine::Material> material =
        engine::Material::Create(engine::MaterialShader::Lit);
    material->name = "island_vertex";

    IslandParts parts;
    parts.root = world.CreateGameObject("Island", parent);
    parts.island = parts.root->AddComponent<Island>();

    engine::GameObject* base = parts.root->CreateChild("island_base");
    base->SetLayer(IslandLayers::kGround);
    engine::GameObject* top = base->CreateChild("top");
    top->SetLayer(IslandLayers::kGround);
    AddMesh(*top, meshes.top, material);
    engine::GameObject* middle = base->CreateChild("middle");
    middle->SetLayer(IslandLayers::kGround);
    AddMesh(*middle, meshes.middle, material);
    // The ground: the top cap's triangles, for rays only (see IslandLayers).
    auto* ground = base->AddComponent<engine::MeshCollider>();
    ground->convex = false;
    // Starts on the loaded mesh; IslandBase::CaptureOriginals later points it at the private top
    // it reshapes, so the ground follows the relief.
    ground->sharedMesh = meshes.top;

    // Must sit on the collider's object, since IslandBase looks for the ground among its own
    // object's components.
    parts.base = base->AddComponent<IslandBase>();
    parts.base->i_top = top;
    parts.base->i_middle = middle;
    parts.base->s_base = BottomTemplate("bottom_snow", meshes.bottom_snow, material);
    parts.base->d_base = BottomTemplate("bottom_desert", meshes.bottom_desert, material);
    parts.base->f_base = BottomTemplate("bottom_forest", meshes.bottom_forest, material);

    // Beside the base, not under it, so IslandBase::SetScale does not stretch placed objects: at
    // radius 9 the base is scaled by 1.5 in x and z.
    parts.objects_cont = parts.root->CreateChild("objects_cont");

    parts.generator = parts.root->AddComponent<IslandGenerator>();
    parts.generator->palettes = palettes;
    parts.generator->ib = parts.base;
    parts.generator->objects_cont = parts.objects_cont;
    parts.generator->island = parts.island;
    parts.generator->vertex_material = material;
    parts.generator->prop_scale_radius = 4.5f;
    parts.generator->max_prop_scale = 2.0f;

    // A world without physics still gets its island; only the layer setup is skipped.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world)) {
        IslandLayers::Configure(*physics);
    }
    return parts;
}

}  // namespace twin
