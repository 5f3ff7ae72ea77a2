/*
 * Runs queued work one item at a time through a single coroutine on a hidden host object.
 * AddToQueue wraps the work in an item, Insert places it and starts CorrerQueue if none is
 * running, and CorrerQueue drains the deque from the front. The items live in the world's state
 * rather than in the component, so work may be queued before Init.
 */
#include "game/play/queue_runner.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace twin {

QueueRunner::State& QueueRunner::state() {
    return engine::WorldState<State>();
}

void QueueRunner::Init() {
    State& s = state();
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::GameObject* host = world->CreateGameObject("Queue Runner");
    host->SetHideFlags(engine::HideFlags::HideAndDontSave);
    world->DontDestroyOnLoad(host);
    s.s_instance = host->AddComponent<QueueRunner>();
    // Work left by a runner that no longer exists is picked up by the new one.
    s.s_running = false;
    if (!s.s_items.empty()) s.s_instance->StartRoutine(CorrerQueue());
}

void QueueRunner::AddToQueue(std::function<void()> action, std::string insert_group_name) {
    Insert(QueueItem(std::move(action), std::move(insert_group_name)));
}

void QueueRunner::AddToQueue(engine::Routine routine, std::string insert_group_name) {
    Insert(QueueItem(std::move(routine), std::move(insert_group_name)));
}

// For group "a", a queue of a, a, b takes the new item at index 2, while b, a takes it at index 0,
// ahead of b. An item already being run has left the deque and does not count.
void QueueRunner::Insert(QueueItem item) {
    State& s = state();
    if (item.InsertGroupName().empty()) {
        s.s_items.push_back(std::move(item));
    } else {
        size_t lead = 0;
        while (lead < s.s_items.size() &&
               s.s_items[lead].InsertGroupName() == item.InsertGroupName()) {
            ++lead;
        }
        s.s_items.insert(s.s_items.begin() + static_cast<std::ptrdiff_t>(lead), std::move(item));
    }
    // A running loop checks the deque again after each item and will reach the new one; a second
    // loop would break the one-at-a-time order.
    if (s.s_running || s.s_items.empty()) return;
    if (!s.s_instance) {
        engine::Log::Error("QueueRunner: no runner (Init has not run); the work waits in the queue");
        return;
    }
    s.s_instance->StartRoutine(CorrerQueue());
}

engine::Routine QueueRunner::CorrerQueue() {
    state().s_running = true;
    // A runner destroyed mid-queue must not leave the queue marked as running forever.
    struct Done {
        ~Done() { state().s_running = false; }
    } done;
    while (!state().s_items.empty()) {
        // The item is moved out and popped before it runs, because its action may itself add to
        // the deque.
        QueueItem item = std::move(state().s_items.front());
        state().s_items.pop_front();
        if (item.Action()) {
            item.Action()();
            continue;
        }
        if (!item.Corut().Valid()) continue;
        QueueRunner* runner = state().s_instance.Get();
        if (!runner) co_return;
        engine::RoutineHandle handle = runner->StartRoutine(std::move(item.Corut()));
        co_await engine::WaitFor{handle};
    }
}

}  // namespace twin
