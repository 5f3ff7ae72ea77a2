// `ChallengeMapKeyCounter`: the map's key display, following `Currency.OnKeysChanged`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace twin {

class ChallengeMapKeyCounter : public engine::ComponentOf<ChallengeMapKeyCounter> {
public:
    engine::Ref<engine::Text> text;

    void UpdateCounter(int keys);
    void Start() override;
    void OnDestroy() override;

private:
    // Held from Start to OnDestroy; while it is held, key changes reach UpdateCounter, and
    // resetting it ends those calls. An unset text is skipped.
    engine::ScopedConnection m_keys;
};

}  // namespace twin
