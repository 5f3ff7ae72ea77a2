/*
 * Runs coroutines cooperatively: Start resumes a routine up to its first wait, an awaiter records
 * the wait in the shared state and queues it through Suspend, and RunPhase resumes the queued
 * states whose condition holds. Awaiting a child transfers control straight to it, and its final
 * awaiter transfers back to the parent. While routine code executes, its frame may be on the call
 * stack, so Stop and Release then only mark the state and queue a kill, which the outermost Resume
 * carries out.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using detail::RoutineState;
using detail::WaitKind;

bool RoutineHandle::Running() const {
    auto s = m_state.lock();
    return s && !s->done && s->frame;
}

void RoutineState::DestroyFrame() {
    // The state reads as ended before destroy() runs, because destructors of the frame's locals
    // may come back to it.
    Routine::Frame f = frame;
    frame = {};
    done = true;
    if (f) f.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

Routine::~Routine() { Release(); }

// An empty or moved-from routine counts as done.
bool Routine::Done() const { return !m_state || m_state->done || !m_state->frame; }

void Routine::Release() {
    if (!m_state) return;
    // Leaves m_state empty, so a second Release does nothing. A deferred kill hands this reference
    // to the queue, which keeps the state alive until the flush.
    std::shared_ptr<RoutineState> s = std::move(m_state);
    if (!s->frame) return;
    if (!s->done && s->scheduler && s->scheduler->Executing()) {
        s->scheduler->DeferKill(std::move(s));
    } else {
        s->DestroyFrame();
    }
}

Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter(std::move(*this)); }

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Routine::Frame parent) {
    const std::shared_ptr<RoutineState>& p = parent.promise().state;
    RoutineState& c = *child.m_state;
    // The child needs these before it runs: its own waits find the scheduler through its state,
    // and NoteGuest compares its owner. The parent is not in m_waiting meanwhile; the child's end
    // or Kill brings it back.
    c.parent = p;
    c.owner = p->owner;
    c.scheduler = p->scheduler;
    if (c.scheduler) c.scheduler->NoteGuest(child.m_state);
    return c.frame;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Frame h) noexcept {
    // This copy keeps the state alive once DestroyFrame has destroyed the promise that also holds
    // it.
    std::shared_ptr<RoutineState> s = h.promise().state;
    s->done = true;
    if (auto parent = s->parent.lock()) {
        s->parent.reset();
        // A parent marked for stopping stays suspended, so that FlushKills can destroy its frame.
        if (parent->frame && !parent->stopRequested && !parent->done) return parent->frame;
        return std::noop_coroutine();
    }
    // A top-level routine frees its frame as soon as it ends; its owner keeps only the state.
    if (s->topLevel) s->DestroyFrame();
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn the type. The exception goes no further, so the routine still
        // reaches its final suspend and a waiting parent continues.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

namespace {
// Set by Start or by the awaiting parent; the waits below dereference it, so a routine must have
// been started through one of them.
RoutineScheduler* SchedulerOf(Routine::Frame h) { return h.promise().state->scheduler; }
}  // namespace

void NextFrame::await_suspend(Routine::Frame h) const {
    SchedulerOf(h)->Suspend(h.promise().state, WaitKind::NextFrame);
}

void WaitForSeconds::await_suspend(Routine::Frame h) const {
    auto& s = h.promise().state;
    // An absolute deadline: 2 seconds awaited at time 10 gives 12.
    s->until = SchedulerOf(h)->GetTime().time + seconds;
    SchedulerOf(h)->Suspend(s, WaitKind::GameSeconds);
}

void WaitForRealSeconds::await_suspend(Routine::Frame h) const {
    auto& s = h.promise().state;
    s->until = SchedulerOf(h)->GetTime().realtimeSinceStartup + seconds;
    SchedulerOf(h)->Suspend(s, WaitKind::RealSeconds);
}

void NextPhysicsStep::await_suspend(Routine::Frame h) const {
    SchedulerOf(h)->Suspend(h.promise().state, WaitKind::PhysicsStep);
}

void WaitUntil::await_suspend(Routine::Frame h) {
    h.promise().state->predicate = std::move(predicate);
    SchedulerOf(h)->Suspend(h.promise().state, WaitKind::Predicate);
}

void WaitWhile::await_suspend(Routine::Frame h) {
    // Stored negated, so that both predicate waits share one kind and one check.
    h.promise().state->predicate = [p = std::move(predicate)] { return !p(); };
    SchedulerOf(h)->Suspend(h.promise().state, WaitKind::Predicate);
}

void WaitFor::await_suspend(Routine::Frame h) const {
    // Only a weak reference, so waiting does not keep the target's state alive.
    h.promise().state->awaited = handle.State();
    SchedulerOf(h)->Suspend(h.promise().state, WaitKind::Handle);
}

RoutineScheduler::~RoutineScheduler() {
    m_depth = 0;
    FlushKills();
}

void RoutineScheduler::Start(Routine& routine, const std::shared_ptr<Anchor>& owner) {
    std::shared_ptr<RoutineState> s = routine.m_state;  // the caller's list may grow meanwhile
    if (!s || !s->frame || s->done) return;
    // Set before Resume, because the body runs up to its first wait inside this call.
    s->scheduler = this;
    s->owner = owner;
    s->topLevel = true;
    NoteGuest(s);
    Resume(s);
}

void RoutineScheduler::Suspend(const std::shared_ptr<RoutineState>& state, WaitKind kind) {
    state->wait = kind;
    // Ready compares against these, so that frame and physics waits last until a later frame or
    // step.
    state->sinceFrame = m_time.frameCount;
    state->sinceStep = m_physicsSteps;
    m_waiting.push_back(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    std::shared_ptr<RoutineState> s = handle.State().lock();
    if (!s || s->done || !s->frame || s->stopRequested) return;
    if (Executing()) {
        DeferKill(std::move(s));
    } else {
        Kill(s);
    }
}

void RoutineScheduler::NoteGuest(const std::shared_ptr<RoutineState>& state) {
    std::shared_ptr<Anchor> self = state->self.lock();
    // Only routines whose own anchor differs from their owner's are listed. Ended entries are
    // dropped at each addition, which bounds the list.
    if (!self || self == state->owner.lock()) return;
    std::erase_if(m_guests, [](const std::weak_ptr<RoutineState>& w) {
        auto s = w.lock();
        return !s || s->done || !s->frame;
    });
    m_guests.push_back(state);
}

void RoutineScheduler::StopRoutinesOf(const Object& object) {
    const std::shared_ptr<Anchor>& anchor = object.GetAnchor();
    // Killing one guest can end others (its children); each is looked at once it is reached.
    for (size_t i = 0; i < m_guests.size(); ++i) {
        std::shared_ptr<RoutineState> s = m_guests[i].lock();
        if (!s || s->self.lock() != anchor) continue;
        Stop(RoutineHandle(s));
    }
}

void RoutineScheduler::DeferKill(std::shared_ptr<RoutineState> state) {
    // Keeps the routine from being resumed between now and the flush.
    state->stopRequested = true;
    m_kills.push_back(std::move(state));
}

void RoutineScheduler::Kill(const std::shared_ptr<RoutineState>& s) {
    std::shared_ptr<RoutineState> parent = s->parent.lock();
    s->DestroyFrame();
    // A caller awaiting a stopped child is not left hanging: it goes on at the next resume.
    if (parent && parent->frame && !parent->done && !parent->stopRequested) {
        // Ready waits pass only in ResumeFrame, not after a physics step.
        Suspend(parent, WaitKind::Ready);
    }
}

void RoutineScheduler::FlushKills() {
    while (!m_kills.empty()) {
        std::vector<std::shared_ptr<RoutineState>> kills;
        // Destroying frames can queue more kills, so the batch is detached first and the outer
        // loop runs until none are left.
        kills.swap(m_kills);
        for (auto& s : kills) {
            // An earlier kill in the batch may already have destroyed this frame, as when a parent
            // takes its child along.
            if (s->frame) Kill(s);
        }
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    // Cleared before resuming, since the body may record its next wait during resume(). Callers
    // pass a reference of their own, not a slot of m_waiting, which can reallocate meanwhile.
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    ++m_depth;
    s->frame.resume();
    --m_depth;
    // Only at depth zero is no routine frame left on the call stack.
    if (m_depth == 0) FlushKills();
}

bool RoutineScheduler::Ready(const RoutineState& s, bool physicsPhase) const {
    if (physicsPhase) return s.wait == WaitKind::PhysicsStep && m_physicsSteps > s.sinceStep;
    switch (s.wait) {
        case WaitKind::NextFrame:
            return m_time.frameCount > s.sinceFrame;
        case WaitKind::GameSeconds:
            // The frame test makes even a zero wait last a frame: begun in frame 7, it can end
            // from frame 8 on.
            return m_time.frameCount > s.sinceFrame && m_time.time >= s.until;
        case WaitKind::RealSeconds:
            return m_time.frameCount > s.sinceFrame && m_time.realtimeSinceStartup >= s.until;
        case WaitKind::Predicate:
            // Not tied to sinceFrame, so a wait begun before this frame's pass can end within the
            // same frame.
            return s.predicate && s.predicate();
        case WaitKind::Handle: {
            auto target = s.awaited.lock();
            return !target || target->done || !target->frame;
        }
        case WaitKind::Ready:
            return true;
        case WaitKind::PhysicsStep:
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeWaitsOnEndedRoutines() {
    // A routine that ended in this pass releases its waiters in the same pass, wherever they
    // stand in the list.
    bool resumed = true;
    // Repeats until a round resumes nothing. If A waits on B, B on C, and the list is A, B, then
    // C's end frees B in the first round and A in the second.
    while (resumed) {
        resumed = false;
        for (size_t i = 0; i < m_waiting.size(); ++i) {
            std::shared_ptr<RoutineState> s = m_waiting[i];
            if (!s || s->wait != WaitKind::Handle || !s->frame || s->done || s->stopRequested) continue;
            if (!Ready(*s, false)) continue;
            m_waiting[i].reset();
            Resume(s);
            resumed = true;
        }
    }
}

void RoutineScheduler::RunPhase(bool physicsPhase) {
    // Routines that start waiting during this pass are looked at from the next pass on.
    const size_t count = m_waiting.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = m_waiting[i];
        if (!s) continue;
        if (!s->frame || s->done || s->stopRequested) {
            m_waiting[i].reset();
            continue;
        }
        if (!Ready(*s, physicsPhase)) continue;
        // Emptied before Resume, which may append the same state for its next wait. Erasing here
        // would shift the indices, so null slots are removed after the pass.
        m_waiting[i].reset();
        Resume(s);
    }
    ResumeWaitsOnEndedRoutines();
    std::erase(m_waiting, nullptr);
}

void RoutineScheduler::ResumeAfterPhysicsStep() { RunPhase(true); }
void RoutineScheduler::ResumeFrame() { RunPhase(false); }

size_t RoutineScheduler::WaitingCount() const {
    size_t n = 0;
    // Routines marked for stopping still count until their frame is destroyed.
    for (auto& s : m_waiting) {
        if (s && s->frame && !s->done) ++n;
    }
    return n;
}

}  // namespace engine
