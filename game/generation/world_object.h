// `WorldObject`: the component on the root of every placeable prop template and of each placed
// copy, with its placement rules, its footprint radius and its start-up step (scale jitter and
// hop timings, drawn from the seeded source). The catalog owns templates; the island owns copies.
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/mesh_collider.h"
#include "game/generation/biome.h"

namespace twin {

class WorldObject : public engine::ComponentOf<WorldObject> {
public:
    float probability = 1;  // weight of the random pick
    bool allowDiff = false;
    bool isLandmark = false;
    float scaleRandom = 0;   // half-width of the scale jitter
    float scaleEnforce = 1;  // uniform base scale
    float rigidity = 1;      // stiffness against wind sway
    bool border = false;
    bool jumping = false;
    bool underground = false;
    engine::AnimationCurve jumpCurve;  // height offset over one hop, over [0, 1]
    float startY = -1;                 // resting local height for hops; -1: not taken yet
    bool _isDiff = false;
    float radius = 0;  // footprint radius, measured from the root's collider
    bool unique = false;
    Biome biome = Biome::none;
    Pack pack = Pack::none;
    std::vector<engine::Ref<engine::MeshCollider>> diffChildrenList;  // variant parts
    // For each variant part, whether it was chosen as a difference.
    std::vector<std::pair<engine::Ref<engine::MeshCollider>, bool>> diffChildrenDict;
    bool hasChildren = false;
    float wind_cycle_position = 0;
    float wind_cycle_rot = -1;
    glm::quat initial_rot{1, 0, 0, 0};

    // Whether the start-up step applies the scale rules (off for difference sub-objects).
    bool SetScale() const { return m_setScale; }
    void SetScale(bool value) { m_setScale = value; }

    // Every value of a flag enumeration, ascending.
    template <class T>
    static std::vector<T> GetEnumList();

    // Loads every part's mesh, then measures the radius again.
    void LoadMeshFilters();
    // Releases every part's mesh.
    void ClearMeshFilters();
    // One hop of 0.3 seconds.
    void StartJump();
    // Takes the rest rotation and a random sway phase once the copy stands on the ground.
    void Ready();
    // The footprint radius from the root's collider as the object stands now; the current value
    // when the collider has nothing to measure.
    float MeasureRadius() const;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Jump(float time);
    engine::Routine Hops(float delay, float period);

    bool m_setScale = true;
};

template <>
inline std::vector<Biome> WorldObject::GetEnumList<Biome>() {
    return {Biome::snow, Biome::desert, Biome::forest};
}
template <>
inline std::vector<Pack> WorldObject::GetEnumList<Pack>() {
    return {Pack::general, Pack::pre_register};
}

}  // namespace twin
