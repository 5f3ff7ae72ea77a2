// `Coroutinator`: a hidden runner that lives for the whole application and runs routines that
// must not stop when the object that asked for them goes away. Made on first use in each world.
#pragma once

#include "engine/core/component.h"

namespace twin {

class Coroutinator : public engine::ComponentOf<Coroutinator> {
public:
    // The runner, made on first use; null while the application is not playing.
    static Coroutinator* Instance();
    // Runs a routine on the runner; an empty handle while the application is not playing.
    static engine::RoutineHandle Start(engine::Routine routine);
    static void Stop(const engine::RoutineHandle& handle);
};

}  // namespace twin
