// `Routine`: a C++20 coroutine that the world advances once per frame. A routine started on a
// component runs at once up to its first wait and belongs to that component: it ends when it
// returns, when stopped through its (weak) handle, or when the component is destroyed, and its
// frame is destroyed then, so RAII guards inside it run. A member routine of an object also
// stops when that object is destroyed, whoever started or awaits it.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

struct Time;
class RoutineScheduler;

namespace detail {
struct RoutineState;
}

// A weak handle to a started routine; reads as not running once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : m_state(std::move(s)) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    bool operator==(const RoutineHandle& o) const {
        return !m_state.owner_before(o.m_state) && !o.m_state.owner_before(m_state);
    }
    const std::weak_ptr<detail::RoutineState>& State() const { return m_state; }

private:
    std::weak_ptr<detail::RoutineState> m_state;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept = default;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    RoutineHandle Handle() const { return RoutineHandle(m_state); }
    bool Valid() const { return m_state != nullptr; }
    bool Done() const;

    // Awaiting a routine runs it at once as a child; the caller resumes in the frame it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    friend class RoutineScheduler;
    explicit Routine(std::shared_ptr<detail::RoutineState> s) : m_state(std::move(s)) {}
    void Release();
    std::shared_ptr<detail::RoutineState> m_state;
};

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, PhysicsStep, Predicate, Handle, Ready };

struct RoutineState {
    Routine::Frame frame;
    RoutineScheduler* scheduler = nullptr;
    std::weak_ptr<RoutineState> parent;  // the routine awaiting this one as a child
    std::weak_ptr<Anchor> owner;
    std::weak_ptr<Anchor> self;  // the object whose member routine this is, if any
    bool done = false;
    bool stopRequested = false;
    bool topLevel = false;

    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int64_t sinceFrame = 0;
    int64_t sinceStep = 0;
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> awaited;

    void DestroyFrame();
};

}  // namespace detail

struct Routine::promise_type {
    std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();

    promise_type() = default;
    // The first parameter of a member routine is its object: remembering it lets the routine
    // stop with that object rather than resume with a dead `this`.
    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&...) {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) {
            state->self = static_cast<const Object&>(self).GetAnchor();
        }
    }

    Routine get_return_object() {
        state->frame = Frame::from_promise(*this);
        return Routine(state);
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Frame h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

struct Routine::ChildAwaiter {
    explicit ChildAwaiter(Routine&& r) : child(std::move(r)) {}
    Routine child;
    bool await_ready() const { return !child.Valid() || child.Done(); }
    std::coroutine_handle<> await_suspend(Routine::Frame parent);
    void await_resume() const {}
};

// The awaitables. Every wait suspends at least until the next resume phase, except waits on a
// condition that already holds (a predicate that is true, a routine that has ended).
// Each has a constructor on purpose: GCC 12 destroys a brace-initialised aggregate temporary
// twice when it is the operand of co_await.
struct NextFrame {
    NextFrame() {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Frame h) const;
    void await_resume() const {}
};

struct WaitForSeconds {  // game time: stands still while the time scale is 0
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Frame h) const;
    void await_resume() const {}
};

struct WaitForRealSeconds {
    explicit WaitForRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Frame h) const;
    void await_resume() const {}
};

struct NextPhysicsStep {
    NextPhysicsStep() {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Frame h) const;
    void await_resume() const {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Frame h);
    void await_resume() const {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Frame h);
    void await_resume() const {}
};

struct WaitFor {  // a routine started elsewhere, by its handle
    explicit WaitFor(RoutineHandle h) : handle(std::move(h)) {}
    RoutineHandle handle;
    bool await_ready() const { return !handle.Running(); }
    void await_suspend(Routine::Frame h) const;
    void await_resume() const {}
};

// Resumes routines at the right points of the frame. Owned by the world.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now; the caller keeps `routine` to own its frame.
    void Start(Routine& routine, const std::shared_ptr<Anchor>& owner);
    void Stop(const RoutineHandle& handle);
    // Stops the member routines of `object` that run for another owner (awaited by another
    // object's routine, or started on one); their awaiters go on at the next resume.
    void StopRoutinesOf(const Object& object);

    void ResumeAfterPhysicsStep();
    void ResumeFrame();
    void OnPhysicsStep() { ++m_physicsSteps; }
    int64_t PhysicsSteps() const { return m_physicsSteps; }

    // While a routine runs, frames are never destroyed under it: kills wait until it yields.
    bool Executing() const { return m_depth > 0; }
    void DeferKill(std::shared_ptr<detail::RoutineState> state);

    void Suspend(const std::shared_ptr<detail::RoutineState>& state, detail::WaitKind kind);
    const Time& GetTime() const { return m_time; }
    size_t WaitingCount() const;

private:
    friend struct Routine::ChildAwaiter;
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Kill(const std::shared_ptr<detail::RoutineState>& state);
    void FlushKills();
    bool Ready(const detail::RoutineState& s, bool physicsPhase) const;
    void RunPhase(bool physicsPhase);
    void ResumeWaitsOnEndedRoutines();
    void NoteGuest(const std::shared_ptr<detail::RoutineState>& state);

    const Time& m_time;
    std::vector<std::shared_ptr<detail::RoutineState>> m_waiting;
    std::vector<std::shared_ptr<detail::RoutineState>> m_kills;
    std::vector<std::weak_ptr<detail::RoutineState>> m_guests;  // routines whose object is not their owner
    int m_depth = 0;
    int64_t m_physicsSteps = 0;
};

}  // namespace engine
