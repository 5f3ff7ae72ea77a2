/*
 * Feeds SDL events and injected touches into the input layer and checks what a frame then sees.
 * Events are gathered until Update, which turns them into a list of touches with phases, movement
 * since the last frame and a primary pointer; nothing is read before that call. Fingers, mouse,
 * wheel and modifier drags all end up as touches in pixels with y up. The later fixture joins the
 * input to a world, where a picker maps a press to an object and its handlers. The last tests
 * cover haptics, which need no input state.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_handler.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_haptics.h"

using engine::Input;
using engine::Key;
using engine::Screen;
using engine::Touch;
using engine::TouchPhase;
using engine::TouchSource;

namespace {

// The input layer on its own, on an 800x600 screen at the reference density.
struct InputTest : ::testing::Test {
    // One shared instance serves all the tests, so it is reset both before and after each one to
    // keep fingers and keys from leaking into the next.
    Input& input = Input::Current();

    void SetUp() override {
        // Screen is shared state as well. Density is set again each time because one test changes
        // it, and 0 stands for an unknown density.
        Screen::SetSize(800, 600);
        Screen::SetDpi(0.0f);
        input.Reset();
    }
    void TearDown() override { input.Reset(); }

    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels.
    static SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x,
                            float y) {
        // Zeroing the whole event first means that the fields not set here read as 0 instead of
        // leftover memory.
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Mouse positions are window pixels with y down. The which argument names the mouse;
    // SDL_TOUCH_MOUSEID there marks an event that SDL made from a finger.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Wheel(float y, int mouseX, int mouseY) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The whole-number field drops any fraction of a notch, so preciseY carries the exact
        // amount beside it.
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.mouseX = mouseX;
        e.wheel.mouseY = mouseY;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }

    static float Distance(const Touch& a, const Touch& b) {
        return glm::distance(a.position, b.position);
    }
    // Taking each touch's movement off its position gives where it was in the last frame, so
    // comparing this with Distance shows how far a pair spread in one frame.
    static float PreviousDistance(const Touch& a, const Touch& b) {
        return glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    }
};

TEST_F(InputTest, SdlFingersBecomeTouchesInDrawablePixelsWithYUp) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 3, 0.25f, 0.25f));
    input.Update();
    ASSERT_EQ(input.TouchCount(), 1);
    const Touch& t = input.GetTouch(0);
    // The touch gets a small number of its own, 0, and not SDL's finger id 3.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.source, TouchSource::Finger);
    // 0.25 * 800 = 200 across, and (1 - 0.25) * 600 = 450 up, since the y axis is flipped.
    EXPECT_FLOAT_EQ(t.position.x, 200.0f);
    EXPECT_FLOAT_EQ(t.position.y, 450.0f);  // a quarter down from the top
}

TEST_F(InputTest, PhasesFollowTheFingerFrameByFrame) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
    input.Update();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    // With no event since the last Update, a held finger is still listed, but at rest.
    input.Update();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0.0f));

    input.HandleEvent(Finger(SDL_FINGERMOTION, 1, 1, 0.55f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 1, 1, 0.6f, 0.5f));
    input.Update();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 80.0f, 1e-3f);  // both motions of the frame
    // The place of the press stays fixed while the finger moves away from it.
    EXPECT_EQ(input.GetTouch(0).pressPosition, glm::vec2(400.0f, 300.0f));

    input.HandleEvent(Finger(SDL_FINGERUP, 1, 1, 0.6f, 0.5f));
    input.Update();
    ASSERT_EQ(input.TouchCount(), 1);  // listed in the frame it ends
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    input.Update();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeenDownThenUp) {
    // All three events arrive before one Update. They are handed out one phase per frame, because
    // merging them would hide the press or the second tap from code that looks once a frame.
    input.InjectTouch(5, TouchPhase::Began, {100, 100});
    input.InjectTouch(5, TouchPhase::Ended, {100, 100});
    input.InjectTouch(5, TouchPhase::Began, {300, 300});  // a second tap of the same finger
    input.Update();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.PointerPressedThisFrame());
    input.Update();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    input.Update();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(300, 300));
}

TEST_F(InputTest, FingerIdsAreTheLowestFreeNumbers) {
    input.InjectTouch(10, TouchPhase::Began, {10, 10});
    input.InjectTouch(20, TouchPhase::Began, {20, 20});
    input.Update();
    input.InjectTouch(10, TouchPhase::Ended, {10, 10});
    // Two updates are needed: the first still lists finger 10 as Ended, and the second drops it
    // and frees number 0.
    input.Update();
    input.Update();
    input.InjectTouch(30, TouchPhase::Began, {30, 30});
    input.Update();
    ASSERT_EQ(input.TouchCount(), 2);
    // Finger 30 takes the freed 0 and is listed ahead of finger 20, which keeps its number 1 for
    // as long as it is down.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(30, 30));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
}

// The mouse is one finger, whichever way SDL also reports it.
TEST_F(InputTest, MouseIsOneFingerAndNeverCountedTwice) {
    // Each case holds both reports of a single press, in the order they are fed in, and the source
    // the one resulting touch must have.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        TouchSource source;
    };
    std::vector<Case> cases = {
        {"mouse with SDL's finger copy of it",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100),
          Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.125f, 0.1667f)},
         TouchSource::Mouse},
        {"finger with SDL's mouse copy of it",
         {Finger(SDL_FINGERDOWN, 3, 9, 0.125f, 0.1667f),
          MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID)},
         TouchSource::Finger},
    };
    for (const Case& c : cases) {
        input.Reset();
        for (const SDL_Event& e : c.events)
            input.HandleEvent(e);
        input.Update();
        ASSERT_EQ(input.TouchCount(), 1) << c.name;
        EXPECT_EQ(input.GetTouch(0).source, c.source) << c.name;
        // Both reports name the same spot: 0.125 * 800 = 100 and 0.1667 * 600 = 100.02 from the
        // top, so about 500 up from the bottom. The rounded fraction is why half a pixel is
        // allowed.
        EXPECT_NEAR(input.GetTouch(0).position.x, 100.0f, 0.5f) << c.name;
        EXPECT_NEAR(input.GetTouch(0).position.y, 500.0f, 0.5f) << c.name;
    }
}

TEST_F(InputTest, MouseDragMovesItsFingerAndReleaseLiftsIt) {
    input.HandleEvent(MouseMotion(50, 50));  // hovering is no touch
    input.Update();
    EXPECT_EQ(input.TouchCount(), 0);
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    input.Update();
    input.HandleEvent(MouseMotion(130, 90));
    input.Update();
    ASSERT_EQ(input.TouchCount(), 1);
    // SDL's y went from 100 to 90, which is upwards, so the movement is +10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(30, 10));  // y up
    EXPECT_EQ(input.ScreenDelta(), glm::vec2(30, 10));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 130, 90));
    input.Update();
    // Releasing the button ends the touch just as lifting a finger does.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, ScreenDeltaIsTheAverageMovementOfTheFingersDown) {
    input.InjectTouch(1, TouchPhase::Began, {100, 100});
    input.InjectTouch(2, TouchPhase::Began, {400, 100});
    input.Update();
    input.InjectTouch(1, TouchPhase::Moved, {110, 100});
    input.InjectTouch(2, TouchPhase::Moved, {430, 110});
    input.Update();
    // The movements are (10, 0) and (30, 10), so their average is (20, 5).
    EXPECT_EQ(input.ScreenDelta(), glm::vec2(20, 5));

    input.InjectTouch(1, TouchPhase::Moved, {120, 100});
    // The jump to (500, 500) would swamp the average if it counted; leaving it out gives finger
    // 1's own (10, 0).
    input.InjectTouch(2, TouchPhase::Ended, {500, 500});  // a lifted finger no longer counts
    input.Update();
    EXPECT_EQ(input.ScreenDelta(), glm::vec2(10, 0));
}

TEST_F(InputTest, ScreenFactorMakesMovementIndependentOfDensity) {
    EXPECT_FLOAT_EQ(input.ScreenFactor(), 1.0f);  // unknown density: the reference
    Screen::SetDpi(320.0f);
    // The factor falls as density rises: 320 gives 0.5 and 80 gives 2, which puts the reference at
    // 160. Multiplying movement by it makes equal thumb travel count the same on each screen.
    EXPECT_FLOAT_EQ(input.ScreenFactor(), 0.5f);  // twice the pixels for the same thumb travel
    Screen::SetDpi(80.0f);
    EXPECT_FLOAT_EQ(input.ScreenFactor(), 2.0f);
}

TEST_F(InputTest, WheelMakesAPinchPairThatSpreadsAndLifts) {
    // A wheel has no fingers, so a notch is shown as two touches around the mouse that have
    // already moved apart in their first frame.
    input.HandleEvent(Wheel(1.0f, 400, 300));
    input.Update();
    ASSERT_EQ(input.TouchCount(), 2);
    const Touch a = input.GetTouch(0), b = input.GetTouch(1);
    EXPECT_EQ(a.source, TouchSource::MousePinch);
    // Each finger moves outwards by one notch's spread, so the distance grows by two.
    EXPECT_FLOAT_EQ(Distance(a, b) - PreviousDistance(a, b), 2.0f * Input::kWheelNotchSpread);
    EXPECT_GT(input.PinchScale(), 1.0f);
    EXPECT_EQ(input.ScreenDelta(), glm::vec2(0.0f));  // a pinch turns nothing
    // The pair is not a press, so scrolling over something cannot activate it.
    EXPECT_FALSE(input.PointerPressedThisFrame());

    input.HandleEvent(Wheel(-2.0f, 400, 300));
    input.Update();
    ASSERT_EQ(input.TouchCount(), 2);
    // Two notches back move each finger inwards by two spreads, which closes the distance by four.
    EXPECT_FLOAT_EQ(Distance(input.GetTouch(0), input.GetTouch(1)) -
                        PreviousDistance(input.GetTouch(0), input.GetTouch(1)),
                    -4.0f * Input::kWheelNotchSpread);
    EXPECT_LT(input.PinchScale(), 1.0f);

    input.Update();  // no wheel this frame
    ASSERT_EQ(input.TouchCount(), 2);
    // A wheel sends no release, so a frame without a wheel event is what lifts the pair; it is
    // listed once as Ended and then goes.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.Update();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, ModifierDragPinchesAboutTheScreenCentre) {
    // Ctrl and Shift both turn a drag into a pinch, one tried from the left side of the keyboard
    // and one from the right.
    for (SDL_Keycode modifier : {SDLK_LCTRL, SDLK_RSHIFT}) {
        input.Reset();
        input.HandleEvent(KeyEvent(SDL_KEYDOWN, modifier));
        input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300));
        input.Update();
        ASSERT_EQ(input.TouchCount(), 2);
        // The second finger mirrors the mouse through the centre at (400, 300): 300 pairs with
        // 500, which is 200 apart.
        EXPECT_FLOAT_EQ(Distance(input.GetTouch(0), input.GetTouch(1)), 200.0f);
        input.HandleEvent(MouseMotion(250, 300));
        input.Update();
        // The mouse at 250 is mirrored to 550, so the distance is 300 and the scale is 300 / 200 =
        // 1.5. The two movements of -50 and +50 cancel out, so the screen delta stays zero.
        EXPECT_FLOAT_EQ(Distance(input.GetTouch(0), input.GetTouch(1)), 300.0f);
        EXPECT_FLOAT_EQ(input.PinchScale(), 1.5f);
        EXPECT_EQ(input.ScreenDelta(), glm::vec2(0.0f));
        input.HandleEvent(KeyEvent(SDL_KEYUP, modifier));  // the pinch lasts until release
        input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 250, 300));
        input.Update();
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
        // Drops the ended pair, so that the count after the next press holds just the new finger.
        input.Update();
        input.HandleEvent(
            MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300));  // modifier released: one finger
        input.Update();
        EXPECT_EQ(input.TouchCount(), 1);
    }
}

TEST_F(InputTest, PrimaryPointerIsTheFirstFingerUntilItLifts) {
    input.InjectTouch(1, TouchPhase::Began, {10, 10});
    input.Update();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PointerHeld());
    input.InjectTouch(2, TouchPhase::Began, {50, 50});
    input.Update();
    EXPECT_FALSE(input.PointerPressedThisFrame());  // a second finger is not a new press
    // The first finger keeps the pointer even though a later one has come down elsewhere.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 10));
    input.InjectTouch(1, TouchPhase::Ended, {12, 12});
    input.Update();
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.PointerHeld());
    // In the frame of the release the pointer still gives the place where the finger lifted, which
    // is what a release handler needs.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(12, 12));
    input.Update();
    // Finger 2 is not promoted to primary with a new press, as that would look like a tap the user
    // never made.
    EXPECT_FALSE(input.PointerPressedThisFrame());  // the other finger is still down
}

TEST_F(InputTest, LosingFocusCancelsEveryFinger) {
    input.InjectTouch(1, TouchPhase::Began, {10, 10});
    // One injected finger and one mouse finger, so the loss of focus is checked for both kinds.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    input.Update();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    input.Update();
    ASSERT_EQ(input.TouchCount(), 2);
    // Canceled rather than Ended tells a reader that the touch was broken off and not let go on
    // purpose.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    input.HandleEvent(
        MouseButton(SDL_MOUSEBUTTONUP, 100, 100));  // the late release changes nothing
    input.Update();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, TypedTextAndKeysLastOneFrame) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text field of an SDL event is a fixed-size array, so the copy is bounded by its size.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ñá");
    input.HandleEvent(text);
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    input.InjectText("¿");
    input.Update();
    // Text from events and injected text are joined in the order they arrived.
    EXPECT_EQ(input.TextThisFrame(), "ñá¿");
    EXPECT_TRUE(input.KeyPressedThisFrame(Key::Backspace));
    EXPECT_FALSE(input.KeyPressedThisFrame(Key::Return));
    input.Update();
    EXPECT_EQ(input.TextThisFrame(), "");
    EXPECT_FALSE(input.KeyPressedThisFrame(Key::Backspace));
}

TEST_F(InputTest, GyroscopeReadsZeroWithoutOneAndTheInjectedRateWithOne) {
    input.Update();
    EXPECT_FALSE(input.HasGyroscope());
    EXPECT_EQ(input.GyroRotationRateUnbiased(), glm::vec3(0.0f));
    input.InjectGyro(glm::vec3(0.5f, -1.0f, 0.25f));
    input.Update();
    EXPECT_TRUE(input.HasGyroscope());
    EXPECT_EQ(input.GyroRotationRateUnbiased(), glm::vec3(0.5f, -1.0f, 0.25f));
    // An empty optional takes the injected rate away, and the reading goes back to zero.
    input.InjectGyro(std::nullopt);
    input.Update();
    EXPECT_EQ(input.GyroRotationRateUnbiased(), glm::vec3(0.0f));
}

// World presses through the picker.
class PressRecorder : public engine::ComponentOf<PressRecorder>,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerClickHandler {
public:
    // Points at the fixture's list, which the component does not own; while it is null, calls are
    // not recorded.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Add("click"); }

private:
    // Puts the object's own name first, so the log shows which object received a press as well as
    // the order of the calls.
    void Add(const char* what) {
        if (log) log->push_back(gameObject().name() + " " + what);
    }
};

// Joins input, world and picker: a touch is injected, the frame's input hook updates the input,
// and the picker's answer decides which object's handlers run. The results are read from the
// shared log.
struct WorldPresses : InputTest {
    engine::World world;
    std::vector<std::string> log;
    engine::GameObject* rock = nullptr;
    engine::GameObject* tree = nullptr;
    int picks = 0;

    void SetUp() override {
        InputTest::SetUp();
        world.RegisterScene("Test", [](engine::Scene&) {});
        world.LoadSceneNow(0);
        // The world calls this in its frame, so tests must run a frame and not call Update
        // themselves; a second Update would move phases on too early.
        world.SetInputHook([] { Input::Current().Update(); });
        rock = world.CreateGameObject("rock");
        rock->AddComponent<PressRecorder>()->log = &log;
        tree = world.CreateGameObject("tree");
        // Left half of the screen is the rock, right half the tree's trunk (a child).
        engine::GameObject* trunk = world.CreateGameObject("trunk", tree);
        // The recorder sits on the parent while the picker returns the trunk, so a hit on the
        // right half has to climb one level to find a handler.
        tree->AddComponent<PressRecorder>()->log = &log;
        input.SetWorldPicker([this, trunk](glm::vec2 p) -> engine::GameObject* {
            // Counts the calls, so a test can tell a picker that found nothing from one that was
            // never asked.
            ++picks;
            return p.x < 400 ? rock : trunk;
        });
    }
    void TearDown() override {
        // Empties the world while the log still exists. As a later member, log is destroyed before
        // world, and the recorders hold a pointer to it.
        world.Clear();
        InputTest::TearDown();
    }
    // Sends one phase and runs one frame, so each call here is one step of a gesture. Inside this
    // fixture the name hides engine::Touch.
    void Touch(TouchPhase phase, glm::vec2 p) {
        input.InjectTouch(0, phase, p);
        world.Frame(1.0f / 60.0f);
    }
};

TEST_F(WorldPresses, TapOnAnObjectPressesReleasesAndClicksIt) {
    Touch(TouchPhase::Began, {100, 100});
    // The finger has moved 20 pixels but is still over the rock, which is enough for a click; the
    // click comes after the release.
    Touch(TouchPhase::Ended, {120, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"rock down", "rock up", "rock click"}));
}

TEST_F(WorldPresses, ReleaseOverAnotherObjectIsNoClick) {
    Touch(TouchPhase::Began, {100, 100});
    Touch(TouchPhase::Moved, {600, 100});
    // At x = 600 the picker answers with the trunk. The release still goes to the rock, which took
    // the press, and the click is dropped because press and release hit different objects.
    Touch(TouchPhase::Ended, {600, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"rock down", "rock up"}));
}

TEST_F(WorldPresses, AHitWithoutHandlersGoesToTheNearestParentThatHasOne) {
    Touch(TouchPhase::Began, {600, 100});
    Touch(TouchPhase::Ended, {600, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"tree down", "tree up", "tree click"}));
}

TEST_F(WorldPresses, NoPickerMeansNoPresses) {
    input.SetWorldPicker(nullptr);
    Touch(TouchPhase::Began, {100, 100});
    Touch(TouchPhase::Ended, {100, 100});
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldPresses, ObjectDestroyedWhilePressedGetsNothingMore) {
    Touch(TouchPhase::Began, {100, 100});
    world.Destroy(rock);
    // Lets the destruction take effect before the finger lifts, so the release finds a press whose
    // target is gone.
    world.Frame(1.0f / 60.0f);
    rock = nullptr;
    input.SetWorldPicker([](glm::vec2) -> engine::GameObject* { return nullptr; });
    Touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"rock down"}));
}

TEST_F(WorldPresses, PinchPairsPressNothing) {
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LCTRL));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    world.Frame(1.0f / 60.0f);
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 100));
    world.Frame(1.0f / 60.0f);
    // The picker is not even asked for a pinch pair, so nothing in the world can react to one.
    EXPECT_EQ(picks, 0);
    EXPECT_TRUE(log.empty());
}

TEST(SdlHapticsTest, WithoutADeviceEveryPatternIsSilentAndLoggedOnce) {
    // Set up before the haptics object, so that a message logged while it is being made is caught
    // as well.
    engine::LogCapture log;
    engine::SdlHaptics haptics;  // SDL's haptic subsystem is not running in tests
    EXPECT_FALSE(haptics.CanVibrate());
    haptics.Play(engine::HapticPattern::Success);
    haptics.Play(engine::HapticPattern::HeavyImpact);
    int notes = 0;
    for (const auto& r : log.Records())
        notes += r.text.find("no haptic device") != std::string::npos;
    EXPECT_EQ(notes, 1);
}

TEST(SdlHapticsTest, ImpactsGrowInStrengthAndEveryPatternIsShort) {
    using engine::HapticPattern;
    // RumbleFor is static and works without a device, which is what lets the strengths be compared
    // here.
    auto light = engine::SdlHaptics::RumbleFor(HapticPattern::LightImpact);
    auto medium = engine::SdlHaptics::RumbleFor(HapticPattern::MediumImpact);
    auto heavy = engine::SdlHaptics::RumbleFor(HapticPattern::HeavyImpact);
    EXPECT_LT(light.strength, medium.strength);
    EXPECT_LT(medium.strength, heavy.strength);
    // The patterns are listed by hand, so a new one is checked only after it has been added here.
    // Each needs a strength above 0 and up to 1, and a length of 1 to 150 milliseconds.
    for (HapticPattern p :
         {HapticPattern::Selection, HapticPattern::Success, HapticPattern::Warning,
          HapticPattern::Failure, HapticPattern::LightImpact, HapticPattern::MediumImpact,
          HapticPattern::HeavyImpact}) {
        auto r = engine::SdlHaptics::RumbleFor(p);
        EXPECT_GT(r.strength, 0.0f);
        EXPECT_LE(r.strength, 1.0f);
        EXPECT_GT(r.milliseconds, 0u);
        EXPECT_LE(r.milliseconds, 150u);
    }
}

}  // namespace
