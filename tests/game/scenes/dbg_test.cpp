#include "tests/game/scenes/game_scene_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
using scene_test::GameSceneTest;
TEST_F(GameSceneTest, Dbg) {
    Start(FreePlay());
    ASSERT_TRUE(WaitForPlay());
    Step(30);
    auto* b = HintButton();
    auto* rt = b->GetComponent<engine::RectTransform>();
    auto r = rt->ScreenRect();
    printf("rect %f %f %f %f\n", r.x, r.y, r.width, r.height);
    auto* hit = engine::UiEventSystem::Raycast(r.center());
    printf("hit %s\n", hit ? hit->name().c_str() : "none");
    printf("active %d interact %d\n", (int)b->IsActiveAndEnabled(), (int)b->IsInteractable());
    auto* icon = gm()->hint_counter->icon.Get();
    printf("icon active %d alpha %f raycast %d\n", (int)icon->gameObject().activeInHierarchy(), icon->color.a, (int)icon->raycastTarget);
    for (auto* c : world->FindObjectsOfType<engine::GraphicRaycaster>(true)) printf("caster %s %d\n", c->gameObject().name().c_str(), (int)c->AcceptsInput());
}
