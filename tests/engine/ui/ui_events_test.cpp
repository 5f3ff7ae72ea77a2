/*
 * Drives the UI with injected touches, keys and text, and checks which object receives the press,
 * click, hover, drag or edit. The fixture puts one canvas with one button at the screen centre and
 * counts its clicks; tests add covers, groups, scroll views or fields around it. At() turns points
 * measured from the centre into the screen points that the touch helpers and raycasts take. Where
 * a test injects input directly, it takes effect at the next Step(), so several injections before
 * one step belong to the same frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_event_relay.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using twin_test::UiWorld;

namespace {

struct UiEvents : UiWorld {
    GameObject* canvas = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        UiWorld::SetUp();
        canvas = MakeCanvas("Canvas");
        // The button counts into the fixture's own field, so a test can reset clicks between cases
        // without subscribing again.
        button = MakeButton(canvas, "Button", {0, 0}, {100, 50}, &clicks);
        // No fade, so tints can be compared exactly right after an event instead of partway
        // through a transition.
        button->colors.fadeDuration = 0.0f;
    }
};

// A finger's path as points relative to the screen centre; the button spans ±50 x ±25.
struct Path {
    const char* name;
    std::vector<glm::vec2> points;  // press at the first, release at the last
    int clicks;
};

TEST_F(UiEvents, ClickNeedsPressAndReleaseOnTheButton) {
    // A click depends on where the finger goes down and where it lifts, not on the way between:
    // sliding out to y 80, past the edge at 25, and back still counts. This holds for a button
    // with nothing draggable around it.
    const std::vector<Path> paths = {
        {"tap inside", {{0, 0}, {0, 0}}, 1},
        {"small slide inside", {{-10, 0}, {20, 5}}, 1},
        {"press inside, release outside", {{0, 0}, {120, 0}}, 0},
        {"press outside, release inside", {{0, 100}, {0, 0}}, 0},
        {"slide out and back in", {{0, 0}, {0, 80}, {0, 0}}, 1},
        {"tap beside it", {{70, 0}, {70, 0}}, 0},
    };
    for (const Path& path : paths) {
        clicks = 0;
        Press(At(path.points.front()));
        // Only the points between the first and the last are moves. A two-point path has none, so
        // Release alone carries the finger to its final place.
        for (size_t i = 1; i + 1 < path.points.size(); ++i)
            MoveTo(At(path.points[i]));
        Release(At(path.points.back()));
        EXPECT_EQ(clicks, path.clicks) << path.name;
    }
}

TEST_F(UiEvents, PressedButtonShowsItsPressedTintWhileTheFingerIsOnIt) {
    engine::Graphic* image = button->GetComponent<engine::Image>();
    // One frame lets the button apply its initial tint before it is read.
    Step();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    Press(At({0, 0}));
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    // The finger is still down here; the pressed tint needs both the press and the finger over the
    // button.
    MoveTo(At({0, 80}));
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    MoveTo(At({0, 0}));
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    Release(At({0, 0}));
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    EXPECT_EQ(image->color, engine::Color::kWhite);  // the authored colour is never touched

    clicks = 0;
    button->interactable = false;
    // interactable is a plain field, so the button picks the change up in the next frame.
    Step();
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, QuickTapWithinOneFrameStillClicks) {
    // Both phases arrive before any frame runs. Handling only the latest phase of a touch would
    // lose the press, and the click with it.
    Input::Current().InjectTouch(0, TouchPhase::Began, At({0, 0}));
    Input::Current().InjectTouch(0, TouchPhase::Ended, At({0, 0}));
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, CanvasWithoutAnEnabledRaycasterTakesNoTaps) {
    auto* caster = canvas->GetComponent<engine::GraphicRaycaster>();
    caster->SetEnabled(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(engine::UiEventSystem::IsPointerOverUi(At({0, 0})));
    // A disabled raycaster answers a direct query with nothing as well, not just the event system.
    EXPECT_TRUE(caster->Raycast(At({0, 0})).empty());

    caster->SetEnabled(true);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(caster->Raycast(At({0, 0})).size(), 1u);

    // The gate closing between press and release: the release finds nothing to click.
    Press(At({0, 0}));
    caster->SetEnabled(false);
    Release(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, TapsGoToTheTopMostTarget) {
    // A second canvas over the first with its own button on the same spot.
    int topClicks = 0;
    // Order 5 places this canvas above the fixture's; the change to -1 further down moves it
    // below, and the same tap then reaches the other button.
    GameObject* top = MakeCanvas("Top", 5);
    MakeButton(top, "TopButton", {0, 0}, {100, 50}, &topClicks);
    Tap(At({0, 0}));
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);

    top->GetComponent<engine::Canvas>()->sortingOrder = -1;
    Tap(At({0, 0}));
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 1);

    // Within a canvas, a later sibling covers an earlier one; a non-target lets taps through.
    GameObject* cover = MakeImage(canvas, "Cover", {0, 0}, {300, 300});
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::UiEventSystem::Raycast(At({0, 0})), cover);
    cover->GetComponent<engine::Image>()->raycastTarget = false;
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, CanvasGroupsSwitchInteractionAndHitsLikeNestedFlags) {
    // Panel (group) > Inner (group) > B, over the fixture's button, which waits aside.
    button->gameObject().SetActive(false);
    GameObject* panel = MakeRect(canvas, "Panel", {0, 0}, {400, 400});
    GameObject* inner = MakeRect(panel, "Inner", {0, 0}, {400, 400});
    GameObject* b = MakeImage(inner, "B", {0, 0}, {100, 50});
    int innerClicks = 0;
    b->AddComponent<engine::Button>()->onClick.Subscribe([&] { ++innerClicks; });
    auto* outer = panel->AddComponent<engine::CanvasGroup>();
    // The inner group keeps its own defaults, so in the cases it only passes on or cuts off what
    // the outer group says.
    auto* group = inner->AddComponent<engine::CanvasGroup>();

    struct Case {
        const char* name;
        bool outerInteractable, outerBlocks, innerIgnoresParents;
        int clicks;
        bool overUi;
    };
    // The two flags fail differently. Without interactable the image is still hit, so the point
    // counts as UI but no click follows; without blocksRaycasts it is not hit at all. An inner
    // group that ignores its parents is spared both.
    const Case cases[] = {
        {"both groups on", true, true, false, 1, true},
        {"outer not interactable: seen but inert", false, true, false, 0, true},
        {"outer not blocking: taps fall through", true, false, false, 0, false},
        {"inner ignores an inert parent", false, true, true, 1, true},
        {"inner ignores a non-blocking parent", true, false, true, 1, true},
    };
    for (const Case& c : cases) {
        outer->interactable = c.outerInteractable;
        outer->blocksRaycasts = c.outerBlocks;
        group->ignoreParentGroups = c.innerIgnoresParents;
        innerClicks = 0;
        Tap(At({0, 0}));
        EXPECT_EQ(innerClicks, c.clicks) << c.name;
        EXPECT_EQ(engine::UiEventSystem::IsPointerOverUi(At({0, 0})), c.overUi) << c.name;
    }
    // Falling through reaches what lies below on the same spot.
    button->gameObject().SetActive(true);
    outer->blocksRaycasts = false;
    group->ignoreParentGroups = false;
    clicks = 0;
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, TouchesKnowWhetherTheyAreOverTheUi) {
    Input& input = Input::Current();
    // The first argument is the finger's id, while GetTouch() takes an index: index 0 is finger 1
    // and index 1 is finger 2.
    input.InjectTouch(1, TouchPhase::Began, At({0, 0}));      // on the button
    input.InjectTouch(2, TouchPhase::Began, At({200, 200}));  // on nothing
    Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_TRUE(input.GetTouch(0).overUi);
    EXPECT_TRUE(input.GetTouch(0).startedOverUi);
    EXPECT_FALSE(input.GetTouch(1).overUi);
    EXPECT_TRUE(input.IsPointerOverUi());  // the primary one
    // A drag that began on the button moves no camera, even once off the button.
    input.InjectTouch(1, TouchPhase::Moved, At({150, 0}));
    input.InjectTouch(2, TouchPhase::Moved, At({210, 200}));
    Step();
    EXPECT_FALSE(input.GetTouch(0).overUi);
    EXPECT_TRUE(input.GetTouch(0).startedOverUi);
    // By default only fingers that did not start on the UI count, which leaves finger 2 and its 10
    // pixels. With true both are averaged: (150 + 10) / 2 = 80.
    EXPECT_EQ(input.ScreenDelta(), glm::vec2(10, 0));
    EXPECT_EQ(input.ScreenDelta(true), glm::vec2(80, 0));
}

TEST_F(UiEvents, WorldPressesIgnoreTouchesThatLandOnTheUi) {
    int picks = 0;
    // Returns no object, so each call is counted but there is nothing to press.
    Input::Current().SetWorldPicker([&](glm::vec2) -> GameObject* {
        ++picks;
        return nullptr;
    });
    Tap(At({0, 0}));
    // The button took the touch, so the world is never asked.
    EXPECT_EQ(picks, 0);
    Tap(At({200, 200}));
    EXPECT_EQ(picks, 1);  // the press found nothing, so the release asks nothing
}

// Records the events a relay passes on.
TEST_F(UiEvents, RelayReportsPressHoverAndReleaseInOrder) {
    std::vector<std::string> log;
    auto* relay = button->gameObject().AddComponent<engine::PointerEventRelay>();
    relay->onPointerDown.Subscribe([&](const engine::PointerEventData&) { log.push_back("down"); });
    relay->onPointerUp.Subscribe([&](const engine::PointerEventData&) { log.push_back("up"); });
    relay->onPointerClick.Subscribe(
        [&](const engine::PointerEventData&) { log.push_back("click"); });
    relay->onPointerEnter.Subscribe(
        [&](const engine::PointerEventData&) { log.push_back("enter"); });
    relay->onPointerExit.Subscribe([&](const engine::PointerEventData&) { log.push_back("exit"); });

    Tap(At({0, 0}));
    // The relay and the button sit on the same object and both are told. A lifted finger no longer
    // hovers, hence the exit at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    log.clear();
    // Dragged off before release: the release happens outside, so a sound tied to it while
    // the pointer is over the control stays silent.
    Press(At({0, 0}));
    MoveTo(At({0, 120}));
    Release(At({0, 120}));
    // The object that was pressed still gets its up event, after the exit, but no click.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "exit", "up"}));
}

TEST_F(UiEvents, HandlerThatDestroysTheUiMidTapIsSafe) {
    // Destroys the canvas holding the button while that button's own click is being delivered. The
    // tap still counts once, and the second tap finds no button to count it.
    button->onClick.Subscribe([this] { world.Destroy(canvas); });
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    Step();
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    canvas = nullptr;
}

TEST_F(UiEvents, DraggingAScrollViewFromAButtonScrollsInsteadOfClicking) {
    GameObject* view = MakeImage(canvas, "View", {0, -150}, {400, 100});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    GameObject* content = MakeRect(view, "Content", {0, 0}, {1200, 100});
    auto* rt = content->GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.0f, 0.5f};
    rt->pivot = {0.0f, 0.5f};
    scroll->content = rt;
    int cardClicks = 0;
    MakeButton(content, "Card", {0, 0}, {100, 80}, &cardClicks);  // content's centre: x 600

    // Scrolled so that the card (at x 600 of the content) is in view.
    rt->anchoredPosition.x = -450;
    // The view's left edge is at -200, the content is shifted by -450 and the card sits 600 into
    // it, so the card's centre is at x -50.
    glm::vec2 card = At({-200 - 450 + 600, -150});
    Tap(card);
    EXPECT_EQ(cardClicks, 1);

    Press(card);
    MoveTo(card + glm::vec2(-5, 0));  // under the drag threshold
    // This move crosses the threshold and starts the drag, which goes to the scroll view around
    // the card. Content travel is counted from here, so the next 40 pixels take it from -450 to
    // about -490, and the pending click is dropped.
    MoveTo(card + glm::vec2(-40, 0));
    MoveTo(card + glm::vec2(-80, 0));
    Release(card + glm::vec2(-80, 0));
    EXPECT_EQ(cardClicks, 1);
    EXPECT_LT(rt->anchoredPosition.x, -480.0f);
}

// A card that is tapped to pick it and dragged to move it.
class DraggableCard : public engine::ComponentOf<DraggableCard>,
                      public engine::PointerClickHandler,
                      public engine::DragHandler {
public:
    // OnBeginDrag comes once per drag, so drags counts whole gestures however many moves they
    // contain.
    int clicks = 0, drags = 0;
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
    void OnBeginDrag(engine::PointerEventData&) override { ++drags; }
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}
};

TEST_F(UiEvents, ADragIsNeverAlsoAClick) {
    auto* card = MakeImage(canvas, "Card", {200, 0}, {100, 100})->AddComponent<DraggableCard>();
    Tap(At({200, 0}));
    Press(At({200, 0}));
    // Thirty pixels is past the drag threshold. From then on the gesture is a drag, even though
    // the finger lifts over the card where it went down, so clicks stays at the 1 from the tap.
    MoveTo(At({230, 0}));
    Release(At({200, 0}));  // back where it started, but it was a drag
    EXPECT_EQ(card->clicks, 1);
    EXPECT_EQ(card->drags, 1);
}

TEST_F(UiEvents, InputFieldEditsWhileFocusedAndReportsTheEnd) {
    GameObject* fieldObject = MakeImage(canvas, "Field", {0, 150}, {300, 40});
    auto* field = fieldObject->AddComponent<engine::InputField>();
    GameObject* label = MakeRect(fieldObject, "Label", {0, 0}, {300, 40});
    field->textComponent = label->AddComponent<engine::Text>();
    // Counted in code points, not bytes: "niño" uses four of the six although it takes five bytes
    // in UTF-8.
    field->characterLimit = 6;
    std::vector<std::string> changes, ends;
    field->onValueChanged.Subscribe([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.Subscribe([&](const std::string& s) { ends.push_back(s); });

    // Text typed without focus is dropped, not held back for the field that is focused later.
    Input::Current().InjectText("ignored");  // nothing is focused yet
    Step();
    EXPECT_EQ(field->text(), "");

    Tap(At({0, 150}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::Current().TextInputActive());
    Input::Current().InjectText("niño");
    Step();
    // Removes one whole code point, leaving "niñ".
    Input::Current().InjectKey(engine::Key::Backspace);
    Step();
    // Three code points plus four would make seven, so the "!" is cut off and the rest is kept.
    Input::Current().InjectText("ñ¡¿!");  // over the limit of six code points
    Step();
    EXPECT_EQ(field->text(), "niññ¡¿");
    // One report per edit with the resulting text; the shortened input also gives a single report.
    EXPECT_EQ(changes, (std::vector<std::string>{"niño", "niñ", "niññ¡¿"}));

    Tap(At({200, 200}));  // a press elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::Current().TextInputActive());
    EXPECT_EQ(ends, (std::vector<std::string>{"niññ¡¿"}));

    Tap(At({0, 150}));
    // Return ends the edit as a press elsewhere does. The end is reported again although nothing
    // was typed this time.
    Input::Current().InjectKey(engine::Key::Return);
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
