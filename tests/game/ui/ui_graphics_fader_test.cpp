/*
 * Runs a fader over a small canvas and checks the alpha it writes into each graphic, the clock it
 * follows and the touch catching it switches. The fixture builds the graphics and adds the fader
 * but calls no Step, so a test can still set initialState before the first frame starts the
 * component. After that the tests read the graphics' own colours and raycastTarget flags and
 * compare them with the authored values. Expected alpha is the authored alpha times the fade curve
 * at the current visibility.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_graphics_fader.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Color;
using twin::InitialState;
using twin::UIGraphicsFader;
using twin_test::UiWorld;

namespace {

// A fader over a tinted plate, a label and an icon authored without touch catching.
struct Fader : UiWorld {
    engine::GameObject* root = nullptr;
    engine::Image* plate = nullptr;
    engine::Text* label = nullptr;
    engine::Image* icon = nullptr;
    UIGraphicsFader* fader = nullptr;
    const Color plateColor{0.9f, 0.6f, 0.3f, 0.8f};
    const Color labelColor{0.1f, 0.2f, 0.3f, 1.0f};

    void SetUp() override {
        UiWorld::SetUp();
        root = MakeCanvas("Canvas");
        plate = MakeImage(root, "Plate", {0, 0}, {200, 100})->GetComponent<engine::Image>();
        plate->color = plateColor;
        label = MakeRect(&plate->gameObject(), "Label", {0, 0}, {200, 40})
                    ->AddComponent<engine::Text>();
        label->color = labelColor;
        icon = MakeImage(root, "Icon", {0, 60}, {40, 40})->GetComponent<engine::Image>();
        icon->raycastTarget = false;
        fader = root->AddComponent<UIGraphicsFader>();
    }
    // The factor is the curve's output, not the raw visibility. With a factor of 0.5 the plate
    // must hold 0.8 * 0.5 = 0.4 and the label 0.5. The icon is not covered, so tests check it
    // apart.
    void ExpectAlphaFactor(float factor) {
        EXPECT_NEAR(plate->color.a, plateColor.a * factor, 1e-5f);
        EXPECT_NEAR(label->color.a, labelColor.a * factor, 1e-5f);
        // Only alpha changes.
        EXPECT_EQ(plate->color.r, plateColor.r);
        EXPECT_EQ(plate->color.g, plateColor.g);
        EXPECT_EQ(label->color.b, labelColor.b);
    }
};

TEST_F(Fader, InitialStatesSetWhereItStartsAndWhereItGoes) {
    struct Case {
        InitialState state;
        float current, intended;
    };
    engine::GameObject* cases = MakeCanvas("Cases");
    for (Case c : {Case{InitialState::Hidden, 0, 0}, Case{InitialState::Visible, 1, 1},
                   Case{InitialState::FadesIn, 0, 1}, Case{InitialState::FadesOut, 1, 0}}) {
        engine::GameObject* o = MakeImage(cases, "Case", {0, 0}, {10, 10});
        o->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0.5f);
        auto* f = o->AddComponent<UIGraphicsFader>();
        f->initialState = c.state;
        Step();  // Start, then one frame of fading
        EXPECT_EQ(f->intendedVisibility, c.intended) << static_cast<int>(c.state);
        // The gap is 1, -1 or 0, so one frame adds kDt * fadeSpeed, takes it away or changes
        // nothing: Hidden and Visible must stay exactly where they started.
        float moved = c.current + (c.intended - c.current) * kDt * f->fadeSpeed;
        EXPECT_NEAR(f->CurrentVisibility(), moved, 1e-5f) << static_cast<int>(c.state);
        // Show() answers for the target, not for what is on screen: FadesIn is barely visible
        // after one frame and still counts as shown.
        EXPECT_EQ(f->Show(), c.intended > 0.5f);
    }
}

TEST_F(Fader, FadingOutScalesEachAuthoredAlphaAndEndsAfterOneOverTheSpeed) {
    fader->initialState = InitialState::FadesOut;
    Step();
    const float v1 = fader->CurrentVisibility();
    EXPECT_NEAR(v1, 1.0f - kDt * 1.2f, 1e-5f);
    ExpectAlphaFactor(fader->fadeCurve.Evaluate(v1));
    // 45 frames of 1/60 s at speed 1.2 take off 0.9, so about 0.1 is left. The 7 frames below
    // bring the total to 0.867 s, just past the 0.833 s a full fade needs.
    Step(44);  // 0.75 s in
    EXPECT_GT(fader->CurrentVisibility(), 0.0f);
    ExpectAlphaFactor(fader->fadeCurve.Evaluate(fader->CurrentVisibility()));
    Step(7);  // past 1 / 1.2 s
    EXPECT_EQ(fader->CurrentVisibility(), 0.0f);
    ExpectAlphaFactor(0.0f);
    EXPECT_EQ(icon->color.a, 0.0f);

    fader->FadeIn();
    Step(60);
    ExpectAlphaFactor(1.0f);
}

TEST_F(Fader, AShowBeforeTheFirstFrameIsKept) {
    // The level loop fades the sign in from its own Start, which may run first.
    fader->initialState = InitialState::Hidden;
    fader->FadeIn();
    Step();
    EXPECT_EQ(fader->intendedVisibility, 1.0f);
    EXPECT_NEAR(fader->CurrentVisibility(), kDt * fader->fadeSpeed, 1e-5f);  // from hidden

    engine::GameObject* other = MakeCanvas("Other");
    MakeImage(other, "Image", {0, 0}, {10, 10});
    auto* visible = other->AddComponent<UIGraphicsFader>();
    visible->initialState = InitialState::Visible;
    // The opposite case: the early call must also win over an initial state of Visible.
    visible->FadeOut();
    Step();
    EXPECT_EQ(visible->intendedVisibility, 0.0f);
    EXPECT_LT(visible->CurrentVisibility(), 1.0f);
}

TEST_F(Fader, TheCurveEasesBothEnds) {
    fader->initialState = InitialState::Visible;
    Step();
    fader->CurrentVisibility(0.25f);  // applied at once
    // The smoothstep 3v² - 2v³, worked out by hand: 0.1875 - 0.03125 = 0.15625 at a quarter, well
    // below linear.
    const float eased = 3 * 0.25f * 0.25f - 2 * 0.25f * 0.25f * 0.25f;
    ExpectAlphaFactor(eased);
}

TEST_F(Fader, HiddenElementsStopCatchingTouchesButNeverGainWhatTheyLacked) {
    fader->disable_raycast_target = true;
    fader->initialState = InitialState::Hidden;
    Step();
    EXPECT_FALSE(plate->raycastTarget);
    EXPECT_FALSE(icon->raycastTarget);
    EXPECT_FALSE(label->raycastTarget);  // texts are authored without it
    fader->FadeIn();
    EXPECT_TRUE(plate->raycastTarget);  // at once, not at the end of the fade
    EXPECT_FALSE(icon->raycastTarget);
    EXPECT_FALSE(label->raycastTarget);
    fader->FadeOut();
    EXPECT_FALSE(plate->raycastTarget);

    // Without the option touch catching is left alone.
    fader->disable_raycast_target = false;
    // The fade-out above left this false, so it is raised by hand; otherwise the last check could
    // not tell an untouched flag from a cleared one.
    plate->raycastTarget = true;
    fader->FadeOut();
    EXPECT_TRUE(plate->raycastTarget);
}

TEST_F(Fader, ChoosesItsClock) {
    fader->initialState = InitialState::FadesIn;
    world.SetTimeScale(0.0f);
    Step(60);
    EXPECT_EQ(fader->CurrentVisibility(), 1.0f);  // UI fades run on real time

    // The time scale is still 0, so on the scaled clock the fade-out is pending but gains no time.
    // Restoring the scale lets it run without a second FadeOut call.
    fader->useUnscaledTime = false;
    fader->FadeOut();
    Step(60);
    EXPECT_EQ(fader->CurrentVisibility(), 1.0f);
    world.SetTimeScale(1.0f);
    Step(60);
    EXPECT_EQ(fader->CurrentVisibility(), 0.0f);
}

TEST_F(Fader, RecapturingTakesNewAuthoredColours) {
    fader->initialState = InitialState::Visible;
    Step();
    plate->color = Color(0.2f, 0.4f, 0.6f, 0.5f);
    fader->UpdateInitialColors();
    // The curve gives 0.5 at one half, so the newly captured alpha of 0.5 comes out as 0.25.
    fader->CurrentVisibility(0.5f);
    EXPECT_FLOAT_EQ(plate->color.r, 0.2f);
    EXPECT_NEAR(plate->color.a, 0.5f * fader->fadeCurve.Evaluate(0.5f), 1e-6f);
}

TEST_F(Fader, DestroyedElementsAreSkipped) {
    fader->initialState = InitialState::FadesOut;
    Step();
    // Destroyed once the fade is under way, so the fader has already worked on both graphics. The
    // rest of the fade must still reach the icon.
    world.Destroy(&plate->gameObject());  // with the label under it
    Step(60);
    EXPECT_EQ(fader->CurrentVisibility(), 0.0f);
    EXPECT_EQ(icon->color.a, 0.0f);
}

}  // namespace
