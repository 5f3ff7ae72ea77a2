// `IslandFactory`: builds the island object hierarchy from the assets: the island object with
// its generator and record, the island base (top cap with the ground collider, middle band,
// one bottom template per biome) and the container of the placed copies. Used by the game
// scene, the main menu and the inspector; the built objects belong to the world's scene.
#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/mesh.h"
#include "game/generation/island_color_palette.h"

namespace engine {
class Material;
class World;
}  // namespace engine

namespace twin {

class Island;
class IslandBase;
class IslandGenerator;

struct IslandParts {
    engine::GameObject* root = nullptr;  // "Island": generator and record
    IslandGenerator* generator = nullptr;
    Island* island = nullptr;
    IslandBase* base = nullptr;                  // on "island_base", layer 11
    engine::GameObject* objects_cont = nullptr;  // "objects_cont"
};

class IslandFactory {
public:
    // The base meshes, authored for radius 6.
    struct Meshes {
        std::shared_ptr<engine::Mesh> top;
        std::shared_ptr<engine::Mesh> middle;
        std::shared_ptr<engine::Mesh> bottom_snow;
        std::shared_ptr<engine::Mesh> bottom_desert;
        std::shared_ptr<engine::Mesh> bottom_forest;
    };

    // From "meshes/island/" (top, middle, bottom_snow, bottom_desert, bottom_forest). A missing
    // or broken file is logged and leaves that part an empty mesh.
    static Meshes LoadMeshes();

    // With the loaded meshes and the registered palettes.
    static IslandParts Build(engine::World& world, engine::GameObject* parent = nullptr);
    static IslandParts Build(engine::World& world, engine::GameObject* parent, const Meshes& meshes,
                             const IslandColorPalette::List& palettes);
};

}  // namespace twin
