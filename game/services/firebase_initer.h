// `FirebaseIniter`: the start-up of the remote backend. None is wired in: `Init` does nothing
// and the services-ready event is never raised; the configuration store listens to it anyway.
#pragma once

#include "engine/core/event.h"

namespace twin {

class FirebaseIniter {
public:
    static engine::Event<> OnFirebaseInit;
    // The start-up hook, once when the application starts.
    static void Init();
};

}  // namespace twin
