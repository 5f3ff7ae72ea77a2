// `QueueItem`: one piece of work for the queue: an action or a routine, with the group name
// that decides where it is inserted.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/routine.h"

namespace twin {

class QueueItem {
public:
    explicit QueueItem(std::function<void()> action, std::string insert_group_name = "")
        : action(std::move(action)), insert_group_name(std::move(insert_group_name)) {}
    explicit QueueItem(engine::Routine corut, std::string insert_group_name = "")
        : corut(std::move(corut)), insert_group_name(std::move(insert_group_name)) {}

    const std::function<void()>& Action() const { return action; }
    void Action(std::function<void()> value) { action = std::move(value); }
    engine::Routine& Corut() { return corut; }
    void Corut(engine::Routine value) { corut = std::move(value); }
    const std::string& InsertGroupName() const { return insert_group_name; }

private:
    std::function<void()> action;
    engine::Routine corut;
    std::string insert_group_name;
};

}  // namespace twin
