// Theme ribbons: `RibonsPercentage` rebuilds one `RibonPercentage` per land under itself, each
// showing the land's icon and how much of it is collected.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace twin {

class Theme;

class RibonPercentage : public engine::ComponentOf<RibonPercentage> {
public:
    engine::Ref<engine::Text> percentage;
    engine::Ref<engine::Image> icon;

    // "37%" for 3 of 8: the share truncated.
    static std::string PercentText(int completed, int total);
    void SetTheme(const Theme& theme);
};

class RibonsPercentage : public engine::ComponentOf<RibonsPercentage> {
public:
    engine::Ref<engine::GameObject> ribon_prefab;  // template with a RibonPercentage
    float spacing = 150.0f;                        // canvas units between ribbons

    void Start() override;
};

}  // namespace twin
