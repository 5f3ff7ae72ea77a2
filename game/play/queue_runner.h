// `QueueRunner`: the global first-in-first-out work queue. Actions run at once, one after the
// other; a routine holds the queue until it has finished. An item with a group name goes
// directly behind the leading run of its own group.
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

    static QueueRunner* instance() { return s_instance.Get(); }
    static const std::deque<QueueItem>& items() { return s_items; }
    static bool running() { return s_running; }

private:
    static void Insert(QueueItem item);
    static engine::Routine CorrerQueue();

    static engine::Ref<QueueRunner> s_instance;
    static std::deque<QueueItem> s_items;
    static bool s_running;
};

}  // namespace twin
