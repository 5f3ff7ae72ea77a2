// `CurrentLevelSign`: the large sign shown while an island is being prepared: the quest's
// theme, its landmark's name and the level number. Its fader fades the whole sign; the sign
// refers to its texts and icon, which belong to its hierarchy.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace twin {

class Challenge;
class UIGraphicsFader;

class CurrentLevelSign : public engine::ComponentOf<CurrentLevelSign> {
public:
    engine::Ref<engine::Image> theme_icon;
    engine::Ref<engine::Text> theme_text;
    engine::Ref<engine::Text> object_text;
    engine::Ref<engine::Text> chapter_text;
    engine::Ref<engine::Text> level_number_text;
    engine::Ref<UIGraphicsFader> fader;

    void UpdateSign(const std::shared_ptr<Challenge>& challenge);
    void FadeIn();
    void FadeOut();
};

}  // namespace twin
