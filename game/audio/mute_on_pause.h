// `MuteOnPause`: silences the whole output while the application is paused or has lost
// focus, by counting mute requests. One instance, made at start-up, survives scene loads;
// the count is the world's, and the requests end with it. The app forwards its pause and focus
// changes to the instance.
#pragma once

#include "engine/core/component.h"

namespace twin {

class MuteOnPause : public engine::ComponentOf<MuteOnPause> {
public:
    static MuteOnPause* Instance() { return state().m_instance.Get(); }
    // Start-up: the "Mute on Pause" object, once.
    static MuteOnPause* Create();

    // Current mute requests. Callers add 1 to request silence and subtract 1 to release it;
    // the output is audible while the value set is 0 or below, and the count never stays
    // below 0.
    static int MuteSources() { return state().m_MuteSources; }
    static void MuteSources(int n);

    // The application was paused (sent to the background) or resumed.
    void OnApplicationPause(bool paused);
    // The application gained or lost the focus.
    void OnApplicationFocus(bool focused);

    void OnDestroy() override;

private:
    struct State {
        engine::Ref<MuteOnPause> m_instance;
        int m_MuteSources = 0;
        // A world that has ended holds no silence.
        ~State();
    };
    static State& state();
};

}  // namespace twin
