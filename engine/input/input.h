// `Input`: touches, gestures, the gyroscope, typed text and world presses, rebuilt once per
// frame from the SDL events queued since the last one. One process-wide instance fed by the
// app (see Install) and polled by game code; positions are drawable pixels, origin bottom left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"

union SDL_Event;

namespace engine {

class App;
class GameObject;
class World;

// Screen point → the object hit in the world, or null. The physics layer registers one that
// casts a ray through the camera under the point; without one, world presses do nothing.
using WorldPicker = std::function<GameObject*(glm::vec2 screenPoint)>;

enum class Key { Backspace, Return, Escape };

class Input {
public:
    // What the UI toolkit plugs in: hit testing for "over UI", and its event routing, which
    // runs every frame after the touches are known and before world presses. Mouse pinch
    // pairs are not routed.
    class UiLayer {
    public:
        virtual ~UiLayer() = default;
        virtual bool IsOverUi(glm::vec2 screenPoint) = 0;
        virtual void Route(const std::vector<Touch>& touches) = 0;
    };

    static Input& Current();

    // Wires the app's SDL events into Current(), makes the world's input hook run Update and
    // installs SDL haptics (windowed runs). Call once after App::Init.
    static void Install(App& app, World& world);

    // Queues one SDL event for the next Update. Events the input layer does not use are ignored.
    //
    // Where fingers come from: touch devices send SDL finger events; the desktop mouse is read
    // from its own button and motion events and is one finger while the left button is held.
    // The mouse's copies of real fingers (which == SDL_TOUCH_MOUSEID) and SDL's finger copies
    // of the mouse (touchId == SDL_MOUSE_TOUCHID) are both dropped, so no finger is counted
    // twice whatever the touch/mouse hints say.
    //
    // Pinch without two fingers: the wheel, or the left button pressed while Ctrl or Shift is
    // held, makes a pair of emulated fingers. With the modifier the pair is the mouse and its
    // mirror about the screen centre; each wheel notch spreads (away from the user) or closes a
    // pair centred on the mouse, which lifts in the first frame without wheel movement.
    void HandleEvent(const SDL_Event& event);
    // A synthetic finger, queued and processed exactly like an SDL one. `id` names the finger
    // between calls (it is not the fingerId the touch gets). Began, Moved, Ended or Canceled.
    void InjectTouch(int id, TouchPhase phase, glm::vec2 position);
    void InjectText(std::string_view utf8);
    void InjectKey(Key key);
    // Replaces the gyroscope's reading until cleared (tests and the bot).
    void InjectGyro(std::optional<glm::vec3> rotationRate);

    // Once per frame, first thing: applies the queued events, updates touches and gestures,
    // routes UI events, then presses and releases on world objects.
    void Update();
    // Forgets every touch, queued event and registration except the UI layer (tests).
    void Reset();

    // Touches of this frame, in fingerId order. Ended and Canceled touches are listed for the
    // frame in which they ended.
    const std::vector<Touch>& Touches() const { return m_touches; }
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int index) const { return m_touches.at(static_cast<size_t>(index)); }
    const Touch* FindTouch(int fingerId) const;

    // The average movement this frame of the fingers that are down, leaving out fingers that
    // went down over the UI unless asked (a drag that starts on a button moves no camera).
    glm::vec2 ScreenDelta(bool includeStartedOverUi = false) const;
    // Multiplies pixel movements to make them independent of pixel density (160 dpi gives 1).
    float ScreenFactor() const;
    // How much the fingers spread this frame: current over previous average distance to
    // their centre; 1 with fewer than two fingers.
    float PinchScale(bool includeStartedOverUi = false) const;

    // The primary pointer: the finger that went down while no other was down, until it lifts
    // (never a mouse pinch pair).
    bool PointerPressedThisFrame() const { return m_primaryPressed; }
    bool PointerReleasedThisFrame() const { return m_primaryReleased; }
    bool PointerHeld() const { return m_primaryId >= 0; }
    glm::vec2 PointerPosition() const { return m_primaryPosition; }

    bool IsOverUi(glm::vec2 screenPoint) const;
    // Over a UI raycast target: the primary pointer, or the first touch when none is primary.
    bool IsPointerOverUi() const;

    // Radians per second about the device axes; zero without a gyroscope.
    glm::vec3 GyroRotationRateUnbiased() const { return m_gyroRate; }
    bool HasGyroscope() const;

    // Text typed this frame (UTF-8) and keys pressed this frame, for the focused text field.
    void StartTextInput();
    void StopTextInput();
    bool TextInputActive() const { return m_textInput; }
    const std::string& TextThisFrame() const { return m_text; }
    bool KeyPressedThisFrame(Key key) const;

    void SetWorldPicker(WorldPicker picker) { m_picker = std::move(picker); }
    bool HasWorldPicker() const { return static_cast<bool>(m_picker); }
    void SetUiLayer(UiLayer* layer) { m_ui = layer; }
    UiLayer* GetUiLayer() const { return m_ui; }

    // Mouse-made pinch pairs start this far apart, and a wheel notch moves each finger this far
    // (both scaled by the screen density).
    static constexpr float kPinchPairSpacing = 200.0f;
    static constexpr float kWheelNotchSpread = 12.0f;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

private:
    enum class Source : uint8_t {
        Finger,
        Mouse,
        MousePinchA,
        MousePinchB,
        WheelA,
        WheelB,
        Injected
    };
    enum class Action : uint8_t { Down, Move, Up, Cancel };
    struct SourceKey {
        Source source = Source::Finger;
        int64_t device = 0;
        int64_t id = 0;
        bool operator==(const SourceKey&) const = default;
    };
    struct Pending {
        SourceKey key;
        Action action;
        glm::vec2 position;
    };
    struct Live {
        SourceKey key;
        Touch touch;
        glm::vec2 previous{0.0f};
        Ref<GameObject> worldPress;  // the object the press hit through the picker
        bool began = false;          // went down this frame
        bool ended = false;          // lifted or was cancelled this frame
    };

    void Queue(SourceKey key, Action action, glm::vec2 position);
    void ApplyQueue();
    bool Apply(const Pending& event);
    glm::vec2 MouseToScreen(int x, int y) const;
    glm::vec2 FingerToScreen(float x, float y) const;
    void UpdateScreen();
    void UpdatePrimary();
    void UpdateWheelPair();
    void UpdateGyro();
    void OpenGyro();
    void CancelAll();
    void RoutePresses();
    int FreeFingerId() const;
    glm::vec2 UiProbe(const Live& l) const;
    std::vector<const Touch*> Fingers(bool includeStartedOverUi) const;

    App* m_app = nullptr;
    UiLayer* m_ui = nullptr;
    WorldPicker m_picker;
    ScopedConnection m_appEvents;

    std::vector<Pending> m_queue;
    std::vector<Live> m_live;
    std::vector<Touch> m_touches;
    glm::vec2 m_windowScale{1.0f};  // drawable pixels per window coordinate

    bool m_ctrl = false;
    bool m_shift = false;
    bool m_mouseDown = false;
    bool m_mousePinch = false;
    glm::vec2 m_mousePosition{0.0f};
    float m_wheel = 0.0f;
    bool m_wheelPair = false;
    float m_wheelSpread = 0.0f;
    glm::vec2 m_wheelCentre{0.0f};

    int m_primaryId = -1;
    bool m_primaryPressed = false;
    bool m_primaryReleased = false;
    glm::vec2 m_primaryPosition{0.0f};

    std::string m_text;
    std::string m_textQueue;
    uint32_t m_keys = 0;
    uint32_t m_keyQueue = 0;
    bool m_textInput = false;

    struct Gyro;
    std::unique_ptr<Gyro> m_gyro;
    std::optional<glm::vec3> m_gyroOverride;
    glm::vec3 m_gyroRate{0.0f};
};

}  // namespace engine
