// `QueueRunner`: the global first-in-first-out work queue. Actions run at once, one after the
// other; a routine holds the queue until it has finished. An item with a group name goes
// directly behind the leading run of its own group. The queue is the current world's.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/play/queue_item.h"

namespace twin {

class QueueRunner : public engine::ComponentOf<QueueRunner> {
public:
    // Start-up hook: makes the hidden runner that survives scene loads.
    static void Init();
    static void AddToQueue(std::function<void()> action, std::string insert_group_name = "");
    static void AddToQueue(engine::Routine routine, std::string insert_group_name = "");

    static QueueRunner* instance() { return state().s_instance.Get(); }
    static const std::deque<QueueItem>& items() { return state().s_items; }
    static bool running() { return state().s_running; }

private:
    static void Insert(QueueItem item);
    static engine::Routine CorrerQueue();

    struct State {
        engine::Ref<QueueRunner> s_instance;
        std::deque<QueueItem> s_items;
        bool s_running = false;
    };
    static State& state();
};

}  // namespace twin
