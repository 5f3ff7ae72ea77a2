// `WorldObject`: the component on the root of every placeable prop template and of each placed
// copy, with its placement rules, its footprint radius, its start-up step (scale jitter and hop
// timings, drawn from the seeded source) and its differences: variant parts, the two view-only
// copies of a difference and the tap that finds it. The catalog owns templates; the island owns
// copies.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/pointer_handler.h"
#include "engine/physics/mesh_collider.h"
#include "game/data/biome.h"

namespace engine {
class Material;
}

namespace twin {

class WorldObject : public engine::ComponentOf<WorldObject>, public engine::PointerClickHandler {
public:
    // A difference was tapped while input was allowed; the level loop's FindDiff listens.
    static engine::Event<WorldObject*> OnDiffTapped;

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
    // One hop of 0.3 seconds. The hops of a copy on the surface wait until it has been set down.
    void StartJump();
    // Takes the rest rotation and a random sway phase once the copy stands on the ground.
    void Ready();
    // The footprint radius from the root's collider as the object stands now; the current value
    // when the collider has nothing to measure.
    float MeasureRadius() const;

    // Differences. Collects the variant parts: direct children named "diff" (any case); only
    // those with a mesh collider can become differences.
    void InitializeIfLandmark();
    bool StillHasFreeDifferences() const;
    // Makes one difference and returns what the player must find: this object, or the new
    // WorldObject on a variant part picked with one seeded draw. Null when nothing is free.
    WorldObject* SelectDiff();
    // Hides go's renderer and adds "subObj" (drawn in one view, layer 9 or 10 from the unseeded
    // source) and "subObj2" (off until found), both showing go's mesh and materials.
    void SetDifference(engine::GameObject& go);
    // Hides each unchosen variant part when its seeded draw is below one half.
    void RandomizeVairant();
    // Leaves only differences tappable: every collider of a plain object off, of a difference on,
    // and of the variant parts on exactly for the chosen ones.
    void UpdateCollidersForDiff();
    // Reveals a found difference in both views: mat where it was seen, mat2 in the other view.
    void Show(std::shared_ptr<engine::Material> mat, std::shared_ptr<engine::Material> mat2);
    // Every mesh renderer in the hierarchy gets mat in its first slot.
    void SetMaterial(std::shared_ptr<engine::Material> mat);
    // A tap (press and release over its collider).
    void OnPointerClick(engine::PointerEventData& data) override;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Jump(float time);
    engine::Routine Hops(float delay, float period);

    bool m_setScale = true;
    // Ready has run: the generator is done moving this copy, so a hop can no longer turn the
    // island it settles into.
    bool m_settled = false;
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
