/*
 * Builds sample islands outside normal play, for looking at generated results. Both scenes
 * generate an island at a shared workshop position, wait for the generator to finish, then move it
 * into its row and add it to the islands list; building one at a time keeps them from overlapping
 * there. TestScene makes one island per biome and lets its other methods swap differences and sky
 * colours. TestProgression walks up through the levels, can drop the oldest islands, and keeps a
 * title under each one.
 */
#include "game/debug/test_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/generation/challenge.h"
#include "game/generation/island.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_generator.h"
#include "game/generation/progression_manager.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"
#include "game/ui/ui_kit.h"

namespace twin {
namespace {

constexpr glm::vec3 kWorkshop{-50.0f, 0.0f, 0.0f};  // where an island is generated

// Taps on a test island do nothing: its differences take no hits.
void DisableColliders(engine::GameObject& root) {
    for (auto* c : root.GetComponentsInChildren<engine::MeshCollider>(true))
        c->SetEnabled(false);
}

Island* RecordOf(const TestIsland& t) {
    // Null without a generator or an island, so callers must test the result.
    return t.generator ? t.generator->GetIsland() : nullptr;
}

std::shared_ptr<Challenge> FreePlay() {
    Settings* s = Settings::Instance();
    return s ? s->freeplayChallenge() : nullptr;
}

}  // namespace

// TestScene.

void TestScene::Start() {
    StartRoutine(Build());
}

engine::Routine TestScene::Build() {
    islands.clear();
    std::shared_ptr<Challenge> freeplay = FreePlay();
    if (!freeplay) {
        engine::Log::Error("TestScene: no Settings; no free-play challenge to build islands for");
        co_return;
    }
    // One generated level is shared by the three islands, so they differ in biome while the other
    // settings passed in stay equal.
    IslandProperties ip =
        ProgressionManager::GenerateLevel(*freeplay, engine::Random::Range(1, 100));
    ip.radius = 8;
    for (Biome b : {Biome::forest, Biome::desert, Biome::snow}) {
        ip.biome = b;
        co_await CreateIsland(ip);
    }
}

engine::Routine TestScene::CreateIsland(IslandProperties ip) {
    IslandParts parts = IslandFactory::Build(world(), &gameObject());
    parts.root->transform().SetLocalPosition(kWorkshop);
    TestIsland made{parts.root, parts.generator, {}};
    co_await parts.generator->GenerateIsland(ip);
    // The root may have been destroyed while generation was awaited, so it is tested again before
    // use.
    if (!made.root) co_return;
    if (Island* record = RecordOf(made)) {
        for (auto& d : record->differences) {
            if (d) DisableColliders(d->gameObject());
        }
    }
    // The list size before the push is the island's slot: the first three stand at 0, sep_h and 2
    // × sep_h.
    made.root->transform().SetLocalPosition(
        glm::vec3(static_cast<float>(islands.size()) * sep_h, 0.0f, 0.0f));
    islands.push_back(made);
}

// Swaps difference n for a copy of the given object in the same place, and does nothing when the
// island has no such difference. The old object is destroyed last, because its parent and
// transform are read for the copy and the record must stop pointing at it first.
void TestScene::Replace(TestIsland& t, size_t n, const engine::GameObject& with) {
    Island* record = RecordOf(t);
    if (!record || record->differences.size() <= n || !record->differences[n]) return;
    WorldObject* old = record->differences[n].Get();
    engine::GameObject& oldObject = old->gameObject();
    engine::GameObject* parent = oldObject.parent();
    engine::GameObject* copy = world().Instantiate(with, parent);
    copy->transform().SetPosition(oldObject.transform().position());
    copy->transform().SetRotation(oldObject.transform().rotation());
    // Both objects share a parent, so the local scale carries over unchanged.
    copy->transform().SetLocalScale(oldObject.transform().localScale());
    DisableColliders(*copy);
    if (auto* wo = copy->GetComponent<WorldObject>()) {
        record->differences[n] = wo;
    } else {
        // A copy that is no WorldObject cannot stand in the record, so the entry goes and later
        // differences move down one index.
        record->differences.erase(record->differences.begin() + static_cast<long>(n));
    }
    world().Destroy(&oldObject);
}

void TestScene::TestSpecific() {
    if (!specific) return;
    for (TestIsland& t : islands)
        Replace(t, 0, specific->gameObject());
}

void TestScene::NextBiome() {
    WorldObjectManager* catalog = WorldObjectManager::Instance();
    if (!catalog) return;
    const Biome biomes[] = {Biome::forest, Biome::desert, Biome::snow};
    // Islands are matched to biomes by position, so this order must stay the same as in Build.
    for (size_t k = 0; k < islands.size() && k < 3; ++k) {
        std::vector<WorldObject*> fitting;
        for (const auto& wo : catalog->allObjects) {
            // Biomes are compared as bits, so an object marked for several fits each of them.
            if (wo && (static_cast<int>(wo->biome) & static_cast<int>(biomes[k])) != 0)
                fitting.push_back(wo.Get());
        }
        if (fitting.empty()) continue;
        // The remainder wraps the running index: with 5 fitting objects, an oi of 7 picks number
        // 2. Each island wraps by its own count.
        Replace(islands[k], 0, fitting[static_cast<size_t>(oi) % fitting.size()]->gameObject());
    }
    ++oi;
}

void TestScene::NextThemed() {
    if (!theme || theme->ObjectsList.empty()) return;
    const size_t count = theme->ObjectsList.size();
    for (TestIsland& t : islands) {
        // Changes the second difference, leaving the one NextBiome swaps. Both methods advance the
        // same oi, so using one also moves the other along.
        if (ThemedObject* o = theme->ObjectsList[static_cast<size_t>(oi) % count].Get())
            Replace(t, 1, o->gameObject());
    }
    ++oi;
}

void TestScene::ChangeDayNight() {
    if (DayNightCycle* sky = DayNightCycle::Instance()) sky->space = true;
    if (palettes.empty()) return;
    const glm::vec3 c = palettes[static_cast<size_t>(pi) % palettes.size()];
    if (engine::Camera* cam = this->sky.Get())
        cam->backgroundColor = engine::Color(c.x, c.y, c.z, 1);
    ++pi;
}

// TestProgression.

void TestProgression::Start() {
    StartRoutine(Walk());
}

engine::Routine TestProgression::Walk() {
    islands.clear();
    level = 0;
    // An interval of 0 would never reach maxIslands, and CreateIsland divides by it.
    if (maxIslands <= 0 || interval <= 0) {
        done = true;
        co_return;
    }
    while (true) {
        // Checked before each island, so switching autoGenerate off lets the current one finish
        // and then holds the walk, which resumes at the next level.
        while (!autoGenerate)
            co_await engine::NextFrame();
        co_await CreateIsland(level);
        // Drops the oldest until the limit holds: with a limit of 5, the sixth island removes the
        // first. A limit of 0 or less keeps them all.
        while (maxIslandsAndroid > 0 && static_cast<int>(islands.size()) > maxIslandsAndroid) {
            if (islands.front().root) world().Destroy(islands.front().root.Get());
            // The title is made on the canvas, not under the island, so it needs its own destroy.
            if (islands.front().title) world().Destroy(&islands.front().title->gameObject());
            islands.erase(islands.begin());
        }
        level += interval;
        // With maxIslands 10 and interval 4, levels 0, 4 and 8 are built, and 12 ends the walk.
        if (level >= maxIslands) break;
    }
    done = true;
}

engine::Routine TestProgression::CreateIsland(int n) {
    std::shared_ptr<Challenge> freeplay = FreePlay();
    if (!freeplay) co_return;
    IslandProperties ip = ProgressionManager::GenerateLevel(*freeplay, n);
    IslandParts parts = IslandFactory::Build(world(), &gameObject());
    parts.root->transform().SetLocalPosition(kWorkshop);
    TestIsland made{parts.root, parts.generator, {}};
    co_await parts.generator->GenerateIsland(ip);
    if (!made.root) co_return;
    Island* record = RecordOf(made);
    if (showDiffs && diff_mat && record) {
        for (auto& d : record->differences) {
            if (!d) continue;
            for (auto* r : d->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
                r->SetSharedMaterial(diff_mat);
        }
    }
    DisableColliders(gameObject());
    // The place follows from the level, not the list size, so removing old islands shifts nothing.
    // With sep_h 20 and interval 5, level 10 stands at 40, two steps along.
    const float x = static_cast<float>(n) * (sep_h / static_cast<float>(interval));
    made.root->transform().SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
    if (engine::GameObject* canvas = titleCanvas.Get()) {
        const std::string special = ip.special ? ip.special->id : " ";
        engine::Text* title =
            UiKit::Label(canvas, "Title " + std::to_string(n), glm::vec2(0.0f),
                         glm::vec2(260.0f, 110.0f), 22, true, engine::Color::kWhite);
        title->text =
            std::to_string(n) + " \n " + special + " \n " + std::to_string(ip.suggested_dif_count);
        title->raycastTarget = false;
        made.title = title;
    }
    islands.push_back(made);
    if (controlCamera) {
        if (engine::Camera* cam = engine::Camera::main()) {
            // From the third island on, the camera looks at the second newest, which leaves the
            // newest beside it; with one or two it looks at the newest. Only x changes.
            const size_t k = islands.size() > 2 ? islands.size() - 2 : islands.size() - 1;
            glm::vec3 p = cam->transform().position();
            p.x = islands[k].root ? islands[k].root->transform().position().x : p.x;
            cam->transform().SetPosition(p);
        }
    }
}

// Places titles after the frame's updates, so a camera moved there is already taken into account.
void TestProgression::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    const glm::vec2 screen(engine::Camera::ScreenSize());
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    // Titles stand under their islands on screen.
    for (const TestIsland& t : islands) {
        if (!t.root || !t.title) continue;
        auto* rt = t.title->GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = engine::Canvas::Of(t.title->gameObject());
        if (!rt || !canvas) continue;
        const glm::vec3 at = t.root->transform().position() + glm::vec3(0.0f, -6.0f, 0.0f);
        const glm::vec3 s = cam->WorldToScreenPoint(at);
        // Converts pixels to canvas units from the screen's centre: on 1000 × 800 at scale 2, the
        // point (700, 300) becomes (100, -50).
        rt->anchoredPosition = (glm::vec2(s.x, s.y) - screen * 0.5f) / canvas->scaleFactor();
        // A point behind the camera still projects to some position, so its title is hidden.
        t.title->gameObject().SetActive(s.z > 0);
    }
}

}  // namespace twin
