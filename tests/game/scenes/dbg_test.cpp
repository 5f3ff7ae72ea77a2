/*
 * Prints where the hint markers, their meshes and their targets stand after a press of the hint
 * button, and where each camera puts the marker on screen. None of the printed figures is compared
 * with anything, so they are there to be read.
 */
#include "tests/game/scenes/game_scene_fixture.h"
#include "game/play/hint_effect.h"
#include "engine/render/mesh_filter.h"
using scene_test::GameSceneTest;
TEST_F(GameSceneTest, Dbg) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    // Thirty frames of 1/30 s give the hint button a second to fade in before it is pressed.
    Step(30);
    Press(HintButton());
    Step(30);
    auto effects = world->FindObjectsOfType<twin::HintEffect>();
    printf("effects %zu\n", effects.size());
    for (auto* e : effects) {
        auto p = e->transform().position();
        printf("pos %f %f %f active %d layer %d\n", p.x, p.y, p.z, (int)e->gameObject().activeInHierarchy(), e->gameObject().layer());
        for (auto* r : e->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
            auto b = r->bounds();
            printf(" r %s en %d live %d c %f %f %f e %f %f %f\n", r->gameObject().name().c_str(), (int)r->enabled(), (int)r->IsActiveAndEnabled(), b.center.x,b.center.y,b.center.z,b.extents.x,b.extents.y,b.extents.z);
        }
        auto* t = e->target.Get();
        // The target can be null; its line is then left out.
        if (t) { auto q = t->transform().position(); printf("target %s %f %f %f\n", t->name().c_str(), q.x,q.y,q.z); }
        for (auto* c : engine::Camera::allCameras()) { auto s = c->WorldToScreenPoint(p); printf("cam %s %f %f %f\n", c->gameObject().name().c_str(), s.x, s.y, s.z);}
    }
}
