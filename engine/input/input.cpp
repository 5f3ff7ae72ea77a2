/*
 * Turns SDL events and injected input into one set of touches per frame, together with a primary
 * pointer, typed text, key presses and a gyroscope rate. Events arriving between frames are
 * converted to screen positions and queued. Update, run from the world's input hook, applies that
 * queue to the live fingers, publishes the result, then hands it to the UI and to objects in the
 * world. The mouse, a Ctrl or Shift drag and the wheel are expressed as fingers too, so the pinch
 * and drag queries need no cases of their own. Queries read the snapshot taken by the last Update,
 * not the queue.
 */
#include "engine/input/input.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/pointer_handler.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_haptics.h"
#include "engine/platform/app.h"

namespace engine {

namespace {

// Density at which ScreenFactor is 1; the wheel pair's pixel sizes are scaled from it.
constexpr float kReferenceDpi = 160.0f;

// A key's numeric value is its bit position, so values must stay below 32 for the shift to be
// defined.
uint32_t KeyBit(Key key) {
    return 1u << static_cast<unsigned>(key);
}

}  // namespace

struct Input::Gyro {
    // Negative until OpenGyro succeeds, which makes Sensor() return null.
    SDL_SensorID instance = -1;

    // Looked up by id every time: SDL_Quit closes sensors behind our back.
    SDL_Sensor* Sensor() const {
        if (instance < 0 || SDL_WasInit(SDL_INIT_SENSOR) == 0) return nullptr;
        return SDL_SensorFromInstanceID(instance);
    }
};

// Built on the first call and shared by the whole process, so its state outlives a world unless
// Reset is called.
Input& Input::Current() {
    static Input input;
    return input;
}

// The constructor and destructor sit below Gyro's definition because a unique_ptr needs the
// complete type to delete it.
Input::Input() : m_gyro(std::make_unique<Gyro>()) {}

Input::~Input() {
    // Sensor() returns null once the sensor subsystem is down, so a handle SDL has already closed
    // is not closed a second time.
    if (SDL_Sensor* sensor = m_gyro->Sensor()) SDL_SensorClose(sensor);
}

// Connects both halves: the app's events fill the queues, and the world's input hook drains them
// through Update. A headless app skips the density and haptics set-up but still looks for a
// gyroscope.
void Input::Install(App& app, World& world) {
    Input& input = Current();
    input.m_app = &app;
    input.m_appEvents = app.AddEventListener([](const SDL_Event& e) { Current().HandleEvent(e); });
    world.SetInputHook([] { Current().Update(); });
    if (!app.Headless()) {
#if defined(__EMSCRIPTEN__)
        // SDL counts 96 CSS pixels to the inch, already per drawable pixel. A touch screen's
        // browser lays out about 160 to the inch (a phone's density-independent pixel).
        Screen::SetDpi(static_cast<float>(EM_ASM_DOUBLE({
            var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
            return (coarse ? 160 : 96) * (window.devicePixelRatio || 1);
        })));
        Log::Debug("input: " + std::to_string(static_cast<int>(Screen::Dpi())) +
                   " drawable pixels to the inch");
#else
        float ddpi = 0.0f;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
            // SDL reports density per window unit while positions here are in drawable pixels. A
            // display of 110 with a 1440-wide window and 2880 drawable pixels gives a scale of 2
            // and a density of 220.
            float scale = app.WindowWidth() > 0
                              ? static_cast<float>(app.DrawableWidth()) / app.WindowWidth()
                              : 1.0f;
            Screen::SetDpi(ddpi * scale);
        }
#endif
        Haptics::SetCurrent(std::make_unique<SdlHaptics>());
    }
    input.OpenGyro();
    // Done once here so that events arriving before the first frame are already converted with the
    // real window scale.
    input.UpdateScreen();
}

void Input::OpenGyro() {
    // The sensor subsystem must be initialised before this runs. An already open gyroscope is
    // kept, so a repeated Install does not open another.
    if (m_gyro->Sensor() || SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
        // A gyroscope that fails to open is passed over and the search goes on to the next device.
        if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
            m_gyro->instance = SDL_SensorGetInstanceID(sensor);
            Log::Info(std::string("input: gyroscope ") +
                      (SDL_SensorGetName(sensor) ? SDL_SensorGetName(sensor) : "found"));
            return;
        }
    }
    Log::Info("input: no gyroscope; its rotation rate reads zero");
}

bool Input::HasGyroscope() const {
    return m_gyroOverride.has_value() || m_gyro->Sensor();
}

void Input::UpdateGyro() {
    // An injected rate wins over the hardware until InjectGyro receives an empty optional.
    if (m_gyroOverride) {
        m_gyroRate = *m_gyroOverride;
        return;
    }
    // Zeroed before reading, so a missing sensor or a failed read gives no rotation instead of
    // last frame's rate.
    m_gyroRate = glm::vec3(0.0f);
    if (SDL_Sensor* sensor = m_gyro->Sensor()) {
        float data[3] = {0, 0, 0};
        if (SDL_SensorGetData(sensor, data, 3) == 0)
            m_gyroRate = glm::vec3(data[0], data[1], data[2]);
    }
}

void Input::InjectGyro(std::optional<glm::vec3> rotationRate) {
    m_gyroOverride = rotationRate;
}

void Input::UpdateScreen() {
    if (!m_app) return;
    Screen::SetSize(m_app->DrawableWidth(), m_app->DrawableHeight());
    // A window with no area keeps the previous scale, which also avoids dividing by zero.
    if (m_app->WindowWidth() > 0 && m_app->WindowHeight() > 0) {
        m_windowScale =
            glm::vec2(static_cast<float>(m_app->DrawableWidth()) / m_app->WindowWidth(),
                      static_cast<float>(m_app->DrawableHeight()) / m_app->WindowHeight());
    }
}

// Scales window units to drawable pixels and flips y, since SDL counts down from the top and the
// screen space here counts up from the bottom. With a scale of 2 and a height of 1000, (10, 20)
// becomes (20, 960).
glm::vec2 Input::MouseToScreen(int x, int y) const {
    return glm::vec2(
        static_cast<float>(x) * m_windowScale.x,
        static_cast<float>(Screen::Height()) - static_cast<float>(y) * m_windowScale.y);
}

// SDL gives finger positions as fractions of the window with y downward. On an 800 by 600 screen,
// (0.25, 0.25) becomes (200, 450).
glm::vec2 Input::FingerToScreen(float x, float y) const {
    return glm::vec2(x * static_cast<float>(Screen::Width()),
                     (1.0f - y) * static_cast<float>(Screen::Height()));
}

void Input::Queue(SourceKey key, Action action, glm::vec2 position) {
    m_queue.push_back(Pending{key, action, position});
}

void Input::HandleEvent(const SDL_Event& event) {
    // Reflects a point through the screen centre, giving the second finger of a mouse pinch: on
    // 800 by 600, (200, 150) maps to (600, 450).
    auto mirrored = [](glm::vec2 p) { return Screen::Size() - p; };
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse comes on its own
            // The device id is part of the key, so equal finger ids on two touch devices remain
            // separate fingers.
            SourceKey key{Source::Finger, event.tfinger.touchId, event.tfinger.fingerId};
            Action action = event.type == SDL_FINGERDOWN ? Action::Down
                            : event.type == SDL_FINGERUP ? Action::Up
                                                         : Action::Move;
            Queue(key, action, FingerToScreen(event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL synthesises from touches are dropped, because the finger
            // events already cover them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            glm::vec2 p = MouseToScreen(event.button.x, event.button.y);
            m_mousePosition = p;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // After CancelAll has cleared m_mouseDown, the physical release still to come matches
            // the flag and is ignored here.
            if (down == m_mouseDown) return;
            m_mouseDown = down;
            // Chosen at the press and kept until the release, so letting go of Ctrl or Shift in
            // mid-drag still moves and lifts the same pair of fingers.
            if (down) m_mousePinch = m_ctrl || m_shift;
            Action action = down ? Action::Down : Action::Up;
            if (m_mousePinch) {
                Queue({Source::MousePinchA}, action, p);
                Queue({Source::MousePinchB}, action, mirrored(p));
            } else {
                Queue({Source::Mouse}, action, p);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            glm::vec2 p = MouseToScreen(event.motion.x, event.motion.y);
            m_mousePosition = p;
            // The position is recorded even with no button held, because the wheel pair is centred
            // on it; a finger moves only during a press.
            if (!m_mouseDown) return;
            if (m_mousePinch) {
                Queue({Source::MousePinchA}, Action::Move, p);
                Queue({Source::MousePinchB}, Action::Move, mirrored(p));
            } else {
                Queue({Source::Mouse}, Action::Move, p);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            float y = event.wheel.preciseY != 0.0f ? event.wheel.preciseY
                                                   : static_cast<float>(event.wheel.y);
            // A flipped direction means the system reversed the value, so it is negated to give
            // one sign convention.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // Notches add up until the next Update, which turns the total into a single movement.
            m_wheel += y;
            m_mousePosition = MouseToScreen(event.wheel.mouseX, event.wheel.mouseY);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = event.type == SDL_KEYDOWN;
            SDL_Keycode sym = event.key.keysym.sym;
            if (sym == SDLK_LCTRL || sym == SDLK_RCTRL) m_ctrl = down;
            if (sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) m_shift = down;
            // Releases matter only to the modifier flags. The other keys are recorded on key-down
            // alone, which includes the repeats of a held key; several between two frames merge
            // into one bit.
            if (!down) return;
            if (sym == SDLK_BACKSPACE) m_keyQueue |= KeyBit(Key::Backspace);
            if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) m_keyQueue |= KeyBit(Key::Return);
            if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) m_keyQueue |= KeyBit(Key::Escape);
            return;
        }
        case SDL_TEXTINPUT:
            m_textQueue += event.text.text;
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Without this, a Ctrl or Shift still marked as held could turn the first press
                // after focus returns into a pinch.
                m_ctrl = m_shift = false;
                CancelAll();
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            return;
        default:
            return;
    }
}

void Input::InjectTouch(int id, TouchPhase phase, glm::vec2 position) {
    Action action;
    switch (phase) {
        case TouchPhase::Began:
            action = Action::Down;
            break;
        case TouchPhase::Moved:
            action = Action::Move;
            break;
        case TouchPhase::Ended:
            action = Action::Up;
            break;
        case TouchPhase::Canceled:
            action = Action::Cancel;
            break;
        default:
            return;  // a stationary finger needs no event
    }
    // Injected ids have their own source and cannot collide with real fingers. The touch's public
    // fingerId is still assigned by FreeFingerId and may differ from this id. The position is
    // taken as given, already in screen space.
    Queue({Source::Injected, 0, id}, action, position);
}

void Input::InjectText(std::string_view utf8) {
    m_textQueue += utf8;
}

void Input::InjectKey(Key key) {
    m_keyQueue |= KeyBit(key);
}

// Ends every finger through the queue, so each one is reported as Canceled in a later Update
// instead of vanishing.
void Input::CancelAll() {
    // Every finger that is, or will be once the queue is applied, down.
    std::vector<SourceKey> down;
    for (const Live& l : m_live) {
        if (!l.ended) down.push_back(l.key);
    }
    // Replays the queue over the live set: a queued Down adds its finger and a queued Up or Cancel
    // removes it. A finger pressed since the last frame is thus cancelled too, and one already
    // being lifted gets no second end.
    for (const Pending& p : m_queue) {
        auto it = std::find(down.begin(), down.end(), p.key);
        if (p.action == Action::Down && it == down.end()) down.push_back(p.key);
        if ((p.action == Action::Up || p.action == Action::Cancel) && it != down.end())
            down.erase(it);
    }
    for (const SourceKey& key : down)
        Queue(key, Action::Cancel, glm::vec2(0.0f));
    m_mouseDown = false;
}

// Plays the wheel as two fingers either side of a fixed centre. They go down on the first frame
// with wheel movement, spread or close while it continues, and lift on the first frame without
// any.
void Input::UpdateWheelPair() {
    // Drawable pixels per reference pixel: at 320 to the inch ScreenFactor is 0.5 and this is 2,
    // so a notch covers the same physical distance on dense screens.
    float density = 1.0f / ScreenFactor();
    if (m_wheel != 0.0f) {
        // The centre stays where the gesture began; following the mouse would add a drag to the
        // pinch.
        glm::vec2 centre = m_wheelPair ? m_wheelCentre : m_mousePosition;
        if (!m_wheelPair) {
            m_wheelPair = true;
            m_wheelCentre = centre;
            m_wheelSpread = 0.5f * kPinchPairSpacing * density;
            // Down uses the old spread and the Move below the new one, so the first notch already
            // shows as a delta in the frame the pair begins.
            Queue({Source::WheelA}, Action::Down, centre - glm::vec2(m_wheelSpread, 0.0f));
            Queue({Source::WheelB}, Action::Down, centre + glm::vec2(m_wheelSpread, 0.0f));
        }
        // Half the distance between the fingers. The floor of one pixel stops them meeting or
        // crossing when the wheel turns inward.
        m_wheelSpread = std::max(1.0f, m_wheelSpread + m_wheel * kWheelNotchSpread * density);
        Queue({Source::WheelA}, Action::Move, centre - glm::vec2(m_wheelSpread, 0.0f));
        Queue({Source::WheelB}, Action::Move, centre + glm::vec2(m_wheelSpread, 0.0f));
        m_wheel = 0.0f;
    } else if (m_wheelPair) {
        m_wheelPair = false;
        glm::vec2 a = m_wheelCentre - glm::vec2(m_wheelSpread, 0.0f);
        glm::vec2 b = m_wheelCentre + glm::vec2(m_wheelSpread, 0.0f);
        Queue({Source::WheelA}, Action::Up, a);
        Queue({Source::WheelB}, Action::Up, b);
    }
}

// Returns the lowest id not in use: with 0 and 2 live it gives 1. Ended fingers stay in m_live
// until the next Update, so an id is not reused in the frame its finger lifts.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(m_live.begin(), m_live.end(),
                                [id](const Live& l) { return l.touch.fingerId == id; });
        if (!used) return id;
    }
}

// False when the event must wait for the next frame: a finger reports at most one begin and
// one end per frame, so a tap that went down and up between two frames is still seen.
bool Input::Apply(const Pending& e) {
    auto it =
        std::find_if(m_live.begin(), m_live.end(), [&](const Live& l) { return l.key == e.key; });
    switch (e.action) {
        case Action::Down: {
            if (it != m_live.end()) {
                // The old finger has ended this frame; the next Update removes it, and this Down
                // then starts a new one.
                if (it->ended) return false;
                it->touch.position = e.position;  // a repeated down: keep the finger
                return true;
            }
            Live l;
            l.key = e.key;
            l.touch.fingerId = FreeFingerId();
            // Setting previous to the press position makes the first delta cover only movement
            // after the press.
            l.touch.position = l.touch.pressPosition = l.previous = e.position;
            l.touch.phase = TouchPhase::Began;
            switch (e.key.source) {
                case Source::Finger:
                    l.touch.source = TouchSource::Finger;
                    break;
                case Source::Injected:
                    l.touch.source = TouchSource::Injected;
                    break;
                case Source::Mouse:
                    l.touch.source = TouchSource::Mouse;
                    break;
                default:
                    // Wheel fingers share this source with the mouse pair, which keeps them from
                    // becoming primary and from being routed to the UI or to world presses.
                    l.touch.source = TouchSource::MousePinch;
                    break;
            }
            l.began = true;
            m_live.push_back(l);
            return true;
        }
        case Action::Move:
            if (it != m_live.end() && !it->ended) it->touch.position = e.position;
            return true;
        case Action::Up:
        case Action::Cancel:
            // An end without a live finger is consumed; returning false would leave it in the
            // queue forever.
            if (it == m_live.end() || it->ended) return true;
            if (it->began) return false;
            it->ended = true;
            if (e.action == Action::Up) {
                it->touch.position = e.position;
                it->touch.phase = TouchPhase::Ended;
            } else {
                it->touch.phase = TouchPhase::Canceled;
            }
            return true;
    }
    return true;
}

// Applies what this frame can take and keeps the rest in order. Two quick taps queued as Down, Up,
// Down, Up are spread over four frames, one event in each.
void Input::ApplyQueue() {
    std::vector<Pending> later;
    std::vector<SourceKey> held;
    for (const Pending& e : m_queue) {
        // Once one event of a finger waits, its later ones must wait as well, or a Move or Up
        // could overtake the Down it belongs to.
        bool wait = std::find(held.begin(), held.end(), e.key) != held.end();
        if (!wait && Apply(e)) continue;
        later.push_back(e);
        if (!wait) held.push_back(e.key);
    }
    m_queue = std::move(later);
}

// Follows one finger as the single pointer. A release and a new press can both be reported in the
// same frame.
void Input::UpdatePrimary() {
    m_primaryPressed = m_primaryReleased = false;
    if (m_primaryId >= 0) {
        const Touch* t = FindTouch(m_primaryId);
        if (!t || !t->IsDown()) {
            if (t) m_primaryPosition = t->position;
            m_primaryReleased = true;
            m_primaryId = -1;
        } else {
            m_primaryPosition = t->position;
        }
    }
    if (m_primaryId >= 0) return;
    // A finger held since an earlier frame blocks a new primary, so lifting the first of two
    // fingers does not pass the role on, nor does a third finger take it while the second is down.
    bool otherHeld = std::any_of(m_touches.begin(), m_touches.end(), [](const Touch& t) {
        return t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
    });
    if (otherHeld) return;
    for (const Touch& t : m_touches) {
        if (t.phase == TouchPhase::Began && t.source != TouchSource::MousePinch) {
            m_primaryId = t.fingerId;
            m_primaryPosition = t.position;
            m_primaryPressed = true;
            return;
        }
    }
}

// The order matters: last frame's ended fingers go first, the wheel queues its events before the
// queue is applied, and the touches are published before the UI and the world handlers run.
void Input::Update() {
    UpdateScreen();
    std::erase_if(m_live, [](const Live& l) { return l.ended; });
    for (Live& l : m_live) {
        l.began = false;
        // Taken before the queue is applied, so the delta sums all of this frame's moves.
        l.previous = l.touch.position;
    }
    UpdateWheelPair();
    ApplyQueue();

    m_touches.clear();
    for (Live& l : m_live) {
        Touch& t = l.touch;
        t.deltaPosition = t.position - l.previous;
        if (l.began) {
            // An ended finger keeps the Ended or Canceled phase that Apply gave it.
            t.phase = TouchPhase::Began;
        } else if (!l.ended) {
            t.phase =
                t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        t.overUi = IsOverUi(UiProbe(l));
        // Fixed at the press: a finger that later slides on or off the UI keeps its original
        // answer.
        if (l.began) t.startedOverUi = t.overUi;
    }
    // Ordering by id makes the first touch the lowest id, which IsPointerOverUi relies on when
    // there is no primary.
    std::sort(m_live.begin(), m_live.end(),
              [](const Live& a, const Live& b) { return a.touch.fingerId < b.touch.fingerId; });
    for (const Live& l : m_live)
        m_touches.push_back(l.touch);

    UpdatePrimary();
    m_text = std::move(m_textQueue);
    // A moved-from string has unspecified contents, so it is cleared explicitly before new text is
    // appended.
    m_textQueue.clear();
    m_keys = m_keyQueue;
    m_keyQueue = 0;
    UpdateGyro();

    if (m_ui) {
        std::vector<Touch> pointers;
        for (const Touch& t : m_touches) {
            if (t.source != TouchSource::MousePinch) pointers.push_back(t);
        }
        m_ui->Route(pointers);
    }
    RoutePresses();
}

// A pinch pair asks about the UI where the mouse is, so both fingers agree.
glm::vec2 Input::UiProbe(const Live& l) const {
    switch (l.key.source) {
        case Source::MousePinchB:
            // Falls back to this finger's own position if its partner is no longer live.
            for (const Live& other : m_live) {
                if (other.key.source == Source::MousePinchA) return other.touch.position;
            }
            return l.touch.position;
        case Source::WheelA:
        case Source::WheelB:
            return m_wheelCentre;
        default:
            return l.touch.position;
    }
}

// Sends down, up and click to objects in the world. Apply never begins and ends a finger in one
// frame, so the down always comes in an earlier frame than the up.
void Input::RoutePresses() {
    // Walks by index and copies the touch, because a handler may call Reset and empty m_live
    // during the loop.
    for (size_t i = 0; i < m_live.size(); ++i) {
        Live& l = m_live[i];
        const Touch t = l.touch;
        if (t.source == TouchSource::MousePinch) continue;
        PointerEventData data;
        data.pointerId = t.fingerId;
        data.position = t.position;
        data.delta = t.deltaPosition;
        data.pressPosition = t.pressPosition;
        if (l.began && !t.startedOverUi && m_picker) {
            if (GameObject* hit = m_picker(t.position)) {
                // Remembered so that the up reaches the object that was pressed, wherever the
                // finger is released.
                l.worldPress = hit;
                data.hit = hit;
                data.pointerPress = hit;
                pointer::ExecuteHierarchy<PointerDownHandler>(
                    hit, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
            }
        }
        if (i >= m_live.size()) break;  // a handler reset the input
        Live& now = m_live[i];
        if (!now.ended) continue;
        GameObject* pressed = now.worldPress.Get();
        now.worldPress.Reset();
        if (!pressed) continue;
        data.pointerPress = pressed;
        pointer::ExecuteHierarchy<PointerUpHandler>(
            pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        // A click needs a real lift, not a cancel, away from the UI and with the picker finding
        // the pressed object again.
        if (t.phase != TouchPhase::Ended || t.overUi || !m_picker) continue;
        Ref<GameObject> pressedRef(pressed);
        GameObject* hit = m_picker(t.position);
        if (hit && hit == pressedRef.Get()) {
            data.hit = hit;
            pointer::ExecuteHierarchy<PointerClickHandler>(
                hit, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
}

// Drops all fingers, queued input and overrides without reporting any ends. The app link, the UI,
// the window scale and the open sensor stay, but the picker must be set again.
void Input::Reset() {
    m_queue.clear();
    m_live.clear();
    m_touches.clear();
    m_picker = nullptr;
    m_ctrl = m_shift = m_mouseDown = m_mousePinch = m_wheelPair = false;
    m_wheel = m_wheelSpread = 0.0f;
    m_mousePosition = m_wheelCentre = glm::vec2(0.0f);
    m_primaryId = -1;
    m_primaryPressed = m_primaryReleased = false;
    m_primaryPosition = glm::vec2(0.0f);
    m_text.clear();
    m_textQueue.clear();
    m_keys = m_keyQueue = 0;
    m_textInput = false;
    m_gyroOverride.reset();
    m_gyroRate = glm::vec3(0.0f);
}

// The pointer refers into m_touches and is valid only until the next Update or Reset; the same
// holds for those from Fingers.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

std::vector<const Touch*> Input::Fingers(bool includeStartedOverUi) const {
    std::vector<const Touch*> out;
    for (const Touch& t : m_touches) {
        if (!t.IsDown()) continue;
        if (t.startedOverUi && !includeStartedOverUi) continue;
        out.push_back(&t);
    }
    return out;
}

// Averages the movement of the fingers that are down: (10, 0) and (0, 10) give (5, 5), and a still
// finger halves the drag of a moving one.
glm::vec2 Input::ScreenDelta(bool includeStartedOverUi) const {
    auto fingers = Fingers(includeStartedOverUi);
    if (fingers.empty()) return glm::vec2(0.0f);
    glm::vec2 sum(0.0f);
    for (const Touch* t : fingers)
        sum += t->deltaPosition;
    return sum / static_cast<float>(fingers.size());
}

// Multiplying a pixel distance by this gives reference pixels; an unknown density leaves distances
// unchanged.
float Input::ScreenFactor() const {
    float dpi = Screen::Dpi();
    return dpi > 0.0f ? kReferenceDpi / dpi : 1.0f;
}

// Compares the fingers' total distance from their centre now and a frame ago. Fingers at x 100 and
// 300 that came from 150 and 250 have totals of 200 and 100, so the scale is 2. A steady drag of
// all fingers gives 1.
float Input::PinchScale(bool includeStartedOverUi) const {
    auto fingers = Fingers(includeStartedOverUi);
    if (fingers.size() < 2) return 1.0f;
    glm::vec2 centreNow(0.0f), centreThen(0.0f);
    for (const Touch* t : fingers) {
        centreNow += t->position;
        centreThen += t->position - t->deltaPosition;
    }
    float n = static_cast<float>(fingers.size());
    centreNow /= n;
    centreThen /= n;
    float now = 0.0f, then = 0.0f;
    for (const Touch* t : fingers) {
        now += glm::distance(t->position, centreNow);
        then += glm::distance(t->position - t->deltaPosition, centreThen);
    }
    // Fingers that coincide in either frame have no usable ratio and count as no pinch.
    return then > 0.0f && now > 0.0f ? now / then : 1.0f;
}

bool Input::IsOverUi(glm::vec2 screenPoint) const {
    return m_ui && m_ui->IsOverUi(screenPoint);
}

bool Input::IsPointerOverUi() const {
    if (const Touch* t = m_primaryId >= 0 ? FindTouch(m_primaryId) : nullptr) return t->overUi;
    return !m_touches.empty() && m_touches.front().overUi;
}

void Input::StartTextInput() {
    // The flag is kept even without SDL video, so a headless run still tracks whether text input
    // was requested.
    m_textInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    m_textInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::KeyPressedThisFrame(Key key) const {
    return (m_keys & KeyBit(key)) != 0;
}

}  // namespace engine
