// The difference side of WorldObject: variant parts, the view-only copies of a difference,
// which colliders stay tappable, the tap and the reveal of a found difference.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/input_toggler.h"
#include "game/data/island_layers.h"
#include "game/data/part_name.h"
#include "game/generation/random_manager.h"
#include "game/generation/world_object.h"

namespace twin {
namespace {

// Null in gives null out, so Show can test a child and its renderer with one check.
engine::MeshRenderer* RendererOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

engine::Event<WorldObject*> WorldObject::OnDiffTapped;

// Running this again forgets earlier choices, since every part is entered as not chosen. A "diff"
// child without a mesh collider still sets hasChildren; if there is no other, diffChildrenDict
// stays empty, StillHasFreeDifferences is false and SelectDiff returns null.
void WorldObject::InitializeIfLandmark() {
    if (gameObject().children().empty()) return;
    diffChildrenList.clear();
    diffChildrenDict.clear();
    for (const auto& child : gameObject().children()) {
        if (!PartNameHas(child->name(), "diff")) continue;
        hasChildren = true;
        if (auto* collider = child->GetComponent<engine::MeshCollider>()) {
            diffChildrenList.emplace_back(collider);
            diffChildrenDict.emplace_back(collider, false);
        }
    }
}

bool WorldObject::StillHasFreeDifferences() const {
    if (!hasChildren) return !_isDiff;
    return std::any_of(diffChildrenDict.begin(), diffChildrenDict.end(),
                       [](const auto& entry) { return !entry.second; });
}

WorldObject* WorldObject::SelectDiff() {
    if (!hasChildren) {
        SetDifference(gameObject());
        _isDiff = true;
        return this;
    }
    std::vector<engine::Ref<engine::MeshCollider>> free;
    for (const auto& part : diffChildrenList) {
        auto it = std::find_if(diffChildrenDict.begin(), diffChildrenDict.end(),
                               [&](const auto& entry) { return entry.first == part; });
        if (it != diffChildrenDict.end() && !it->second) free.push_back(part);
    }
    // Leaving before the draw keeps the seeded sequence untouched when nothing is free. With three
    // free parts the draw below gives index 0, 1 or 2.
    if (free.empty()) return nullptr;
    engine::Ref<engine::MeshCollider> part =
        free[RandomManager::Range(0, static_cast<int>(free.size()))];
    for (auto& entry : diffChildrenDict) {
        if (entry.first == part) entry.second = true;
    }
    if (!part) return nullptr;
    // InitializeIfLandmark has not run on the new component, so its hasChildren is false and the
    // call below takes the first branch: the part itself gets the view copies and becomes the
    // difference.
    auto* sub = part->gameObject().AddComponent<WorldObject>();
    // Left on, Start would set the local scale to scaleEnforce, which is 1 here, and a part scaled
    // to 2 would shrink to half its size.
    sub->SetScale(false);
    return sub->SelectDiff();
}

// Mesh and materials are read once, here. A mesh given to go's filter afterwards does not reach
// the two copies, so go's mesh has to be loaded first.
void WorldObject::SetDifference(engine::GameObject& go) {
    auto* filter = go.GetComponent<engine::MeshFilter>();
    auto* renderer = go.GetComponent<engine::MeshRenderer>();
    const std::shared_ptr<engine::Mesh> mesh = filter ? filter->sharedMesh : nullptr;
    std::vector<std::shared_ptr<engine::Material>> materials;
    if (renderer) materials = renderer->sharedMaterials;

    engine::MeshRenderer* views[2] = {nullptr, nullptr};
    const char* names[2] = {"subObj", "subObj2"};
    for (int i = 0; i < 2; ++i) {
        // A new child starts on go's pose; only its scale is reset.
        engine::GameObject* sub = go.CreateChild(names[i]);
        sub->transform().SetLocalScale(glm::vec3(1.0f));
        sub->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
        views[i] = sub->AddComponent<engine::MeshRenderer>();
        views[i]->sharedMaterials = materials;
    }
    views[1]->SetEnabled(false);
    if (renderer) renderer->SetEnabled(false);
    // Presentation only: which view shows it is not part of the level's seed.
    views[0]->gameObject().SetLayer(
        engine::Random::Range(IslandLayers::kDiffViewA, IslandLayers::kDiffViewB + 1));
}

void WorldObject::RandomizeVairant() {
    if (!hasChildren) return;
    for (const auto& part : diffChildrenList) {
        auto it = std::find_if(diffChildrenDict.begin(), diffChildrenDict.end(),
                               [&](const auto& entry) { return entry.first == part; });
        if (it == diffChildrenDict.end() || it->second) continue;
        // The draw stands first in the condition, so a part that is gone still uses one up and
        // later seeded draws do not shift. A draw of 0.49 hides the part, 0.5 keeps it.
        // Differences have to be chosen before this runs: SelectDiff does not look at whether a
        // part is active.
        if (RandomManager::value() < 0.5f && part) part->gameObject().SetActive(false);
    }
}

void WorldObject::UpdateCollidersForDiff() {
    // Box colliders count too: a boxed difference must take taps, a boxed prop must not.
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true)) {
        // A landmark's own _isDiff stays false when one of its parts is chosen, so this pass turns
        // even that part off. The loop over diffChildrenDict has to come after it to turn the
        // chosen parts on again.
        c->SetEnabled(_isDiff);
    }
    if (!hasChildren) return;
    for (const auto& [collider, chosen] : diffChildrenDict) {
        if (collider) collider->SetEnabled(chosen);
    }
}

void WorldObject::Show(std::shared_ptr<engine::Material> mat,
                       std::shared_ptr<engine::Material> mat2) {
    engine::Transform* seen = transform().Find("subObj");
    engine::Transform* other = transform().Find("subObj2");
    engine::MeshRenderer* seenRenderer = RendererOf(seen);
    engine::MeshRenderer* otherRenderer = RendererOf(other);
    if (!seenRenderer || !otherRenderer) {
        engine::Log::Warning("WorldObject: '" + gameObject().name() +
                             "' is not a difference (no subObj and subObj2); nothing to show");
        return;
    }
    seenRenderer->SetSharedMaterial(std::move(mat));
    otherRenderer->SetSharedMaterial(std::move(mat2));
    // The second copy goes to the view the first is not in: seen in view B, it goes to A. The
    // layer is set before the renderer is turned on.
    other->gameObject().SetLayer(seen->gameObject().layer() == IslandLayers::kDiffViewB
                                     ? IslandLayers::kDiffViewA
                                     : IslandLayers::kDiffViewB);
    otherRenderer->SetEnabled(true);
}

void WorldObject::SetMaterial(std::shared_ptr<engine::Material> mat) {
    for (engine::MeshRenderer* r :
         gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        r->SetSharedMaterial(mat);
    }
}

void WorldObject::OnPointerClick(engine::PointerEventData&) {
    // For a variant part _isDiff is set on the part's own component, not on the landmark holding
    // it, so listeners receive the part.
    if (!InputToggler::Allow_input() || !_isDiff) return;
    // Every collider of the difference goes off, not only the root's: a difference with a
    // collider on another part would otherwise be found twice.
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true)) {
        c->SetEnabled(false);
    }
    OnDiffTapped.Invoke(this);
}

}  // namespace twin
