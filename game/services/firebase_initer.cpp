/*
 * Gives the static event its single definition, beside an empty hook.
 */
#include "game/services/firebase_initer.h"

namespace twin {

engine::Event<> FirebaseIniter::OnFirebaseInit;

void FirebaseIniter::Init() {}

}  // namespace twin
