/*
 * Follows the row of dots that counts found differences through its life: SetDiffCant builds it,
 * FindDiff fills it from the left, and the last find makes it fade out. The animations advance
 * with the world's frames, so a case steps a chosen number of frames and then samples alpha, scale
 * and sprite; 30 steps are half a second. Replacing a row destroys its dots, so the live ones have
 * to be collected again afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/play/diference_counter.h"
#include "game/play/play_hud.h"
#include "tests/engine/ui/ui_fixture.h"

using twin::DiferenceCounter;
using twin_test::UiWorld;

namespace {

// The counter as the play screen builds it, driven at 60 frames per second of game time.
struct Dots : UiWorld {
    DiferenceCounter* counter = nullptr;

    void SetUp() override {
        UiWorld::SetUp();
        counter = twin::PlayHud::DifferenceDots(twin::PlayHud::Canvas(world));
        Step();  // a running game: frames have a delta
    }
    std::vector<engine::GameObject*> Live() const {
        std::vector<engine::GameObject*> out;
        // The counter holds handles, and one whose dot has been destroyed tests false and is
        // skipped.
        for (const auto& dot : counter->Dots()) {
            if (dot) out.push_back(dot.Get());
        }
        return out;
    }
    static float Alpha(engine::GameObject* dot) {
        return dot->GetComponent<engine::Graphic>()->color.a;
    }
    static float Scale(engine::GameObject* dot) { return dot->transform().localScale().x; }
};

TEST_F(Dots, RowsAreCentredOnTheCounter) {
    struct Case {
        int count;
        std::vector<float> xs;
    };
    // Neighbours stand 40 apart around zero, so dot i of n sits at (i - (n - 1) / 2) * 40: five
    // dots begin at -80, two at -20. A negative count gives an empty row, as zero does.
    for (const Case& c : {Case{5, {-80, -40, 0, 40, 80}}, Case{1, {0}}, Case{2, {-20, 20}},
                          Case{0, {}}, Case{-3, {}}}) {
        counter->SetDiffCant(c.count);
        std::vector<engine::GameObject*> dots = Live();
        ASSERT_EQ(dots.size(), c.xs.size()) << c.count;
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_FLOAT_EQ(dots[i]->GetComponent<engine::RectTransform>()->anchoredPosition.x,
                            c.xs[i]);
            EXPECT_FLOAT_EQ(dots[i]->transform().localPosition().x, c.xs[i]);
            EXPECT_EQ(dots[i]->parent(), &counter->gameObject());
        }
        Step();
    }
}

TEST_F(Dots, ANewRowReplacesTheOldOneAtOnce) {
    counter->SetDiffCant(4);
    std::vector<engine::GameObject*> old = Live();
    Step(40);
    counter->SetDiffCant(2);
    // The old dots are switched off at once but can still be reached here. After the next step
    // these pointers must not be used.
    for (engine::GameObject* o : old)
        EXPECT_FALSE(o->activeSelf());  // gone from this frame
    Step();
    EXPECT_TRUE(counter->Dots().size() == 2u && Live().size() == 2u);
    // Counts the children as well as the handles, so dots dropped from the list but left in the
    // hierarchy would be noticed.
    EXPECT_EQ(counter->gameObject().children().size(), 2u);
    EXPECT_EQ(counter->FoundCount(), 0);
}

TEST_F(Dots, TheRowFadesInAsOpenRingsThatFillWhenFound) {
    counter->SetDiffCant(3);
    // The first step runs within the call, a frame's worth of fade.
    EXPECT_GT(Alpha(Live()[0]), 0.0f);
    EXPECT_LT(Alpha(Live()[0]), 0.85f);
    Step(30);
    for (engine::GameObject* dot : Live()) {
        EXPECT_FLOAT_EQ(Alpha(dot), 0.85f);
        EXPECT_EQ(dot->GetComponent<engine::Graphic>()->color.r, 1.0f);
    }
    // Kept before the find, since the same image gets another sprite when its dot is filled.
    const auto open = Live()[0]->GetComponent<engine::Image>()->sprite;
    counter->FindDiff();
    Step(30);
    // Found reads by fill and colour, not by colour alone.
    auto* found = Live()[0]->GetComponent<engine::Image>();
    EXPECT_NE(found->sprite, open);
    EXPECT_EQ(found->sprite, counter->foundSprite);
    EXPECT_LT(found->color.b, 0.5f);
    EXPECT_EQ(Live()[1]->GetComponent<engine::Image>()->sprite, open);
}

TEST_F(Dots, FindsLightDotsLeftToRightEachWithItsOwnShrink) {
    counter->SetDiffCant(4);
    Step(30);
    counter->FindDiff();
    Step(3);
    counter->FindDiff();  // a quick second find
    std::vector<engine::GameObject*> dots = Live();
    EXPECT_EQ(Alpha(dots[0]), 1.0f);
    EXPECT_EQ(Alpha(dots[1]), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(dots[2]), 0.85f);
    EXPECT_GT(Scale(dots[1]), Scale(dots[0]));  // started later, still bigger
    EXPECT_LE(Scale(dots[1]), 1.5f);
    // The shrink runs from 1.5 down to 1. The second dot has only just started, while the first is
    // three frames ahead.
    EXPECT_GT(Scale(dots[1]), 1.4f);
    // Fifteen steps outlast the 12 frames of a 0.2 s shrink, so both dots are back at their normal
    // size.
    Step(15);
    EXPECT_FLOAT_EQ(Scale(dots[0]), 1.0f);
    EXPECT_FLOAT_EQ(Scale(dots[1]), 1.0f);
    EXPECT_EQ(counter->FoundCount(), 2);
    EXPECT_FLOAT_EQ(Alpha(dots[3]), 0.85f);  // not the last one yet: the row stays
}

TEST_F(Dots, AfterTheLastFindTheRowFadesOutOnceItsShrinkEnds) {
    counter->SetDiffCant(2);
    Step(30);
    counter->FindDiff();
    Step(20);
    counter->FindDiff();
    std::vector<engine::GameObject*> dots = Live();
    int frames = 0;
    // The last dot stays at full alpha until the fade begins, so counting frames at exactly 1
    // measures the wait. The limit of 60 ends the loop if the fade never comes.
    while (Alpha(dots[1]) == 1.0f && frames < 60) {
        Step();
        ++frames;
    }
    // The hide starts when the 0.2 s shrink ends: 12 frames, give or take the float sum.
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    EXPECT_FLOAT_EQ(Scale(dots[1]), 1.0f);
    // Every marked dot fades from 0.8, whatever it showed.
    EXPECT_LT(Alpha(dots[0]), 0.8f);
    EXPECT_GT(Alpha(dots[0]), 0.7f);
    EXPECT_FLOAT_EQ(Alpha(dots[0]), Alpha(dots[1]));
    // Together with the one fading frame already seen this makes 30, half a second, by which the
    // row must be gone.
    Step(29);
    EXPECT_EQ(Alpha(dots[0]), 0.0f);
    EXPECT_EQ(Alpha(dots[1]), 0.0f);
}

TEST_F(Dots, RebuildingDuringTheFadeOutShowsTheNewRow) {
    counter->SetDiffCant(1);
    Step(30);
    counter->FindDiff();
    // Three frames more than the shrink takes, so the row is already fading when it is replaced.
    Step(15);  // hiding now
    counter->SetDiffCant(3);
    // A fade-out still running from the old row would hold the new dots below 0.85.
    Step(40);
    for (engine::GameObject* dot : Live())
        EXPECT_FLOAT_EQ(Alpha(dot), 0.85f);
}

TEST_F(Dots, AnimationsRunOnGameTime) {
    counter->SetDiffCant(2);
    Step(30);
    world.SetTimeScale(0.0f);
    Step();
    // The find still registers while time stands still: the dot takes its starting scale of 1.5
    // and stays there, since the paused frames add no time.
    counter->FindDiff();
    Step(30);
    EXPECT_FLOAT_EQ(Scale(Live()[0]), 1.5f);  // paused with the game
    world.SetTimeScale(1.0f);
    Step(15);
    EXPECT_FLOAT_EQ(Scale(Live()[0]), 1.0f);
}

TEST_F(Dots, MoreFindsThanDotsAreIgnored) {
    counter->SetDiffCant(1);
    // Uses up the only dot. The next find must leave the count at 1 and be reported by a warning.
    counter->FindDiff();
    engine::LogCapture log;
    counter->FindDiff();
    EXPECT_EQ(counter->FoundCount(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "find 2 with only 1 dots"));

    // Without a template no dots can be made, so the request for three has to end in an empty row
    // and a warning, not a crash.
    counter->image.reset();
    counter->SetDiffCant(3);
    EXPECT_TRUE(counter->Dots().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no image template"));
}

}  // namespace
