/*
 * Fills a row with theme ribbons when the component starts. Start clears the old children, copies
 * the template for the themes in the settings and has SetTheme write the icon and percentage. The
 * figures are read once, so a ribbon does not follow later progress.
 */
#include "game/meta/ribons_percentage.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/ui/ui_kit.h"

namespace twin {

std::string RibonPercentage::PercentText(int completed, int total) {
    // A theme without objects gives 0% instead of a division by zero. Truncation keeps 199 of 200
    // at 99%, not 100%.
    const int p =
        total > 0
            ? static_cast<int>(static_cast<float>(completed) / static_cast<float>(total) * 100.0f)
            : 0;
    return std::to_string(p) + "%";
}

void RibonPercentage::SetTheme(const Theme& theme) {
    if (engine::Image* i = icon.Get()) i->sprite = UiKit::Sprite(theme.icon);
    if (engine::Text* t = percentage.Get())
        t->text =
            PercentText(theme.GetCompletedCount(), static_cast<int>(theme.ObjectsList.size()));
}

void RibonsPercentage::Start() {
    // Destroys wait for the frame's end, so the children stay put while they are listed.
    for (int i = 0; i < transform().childCount(); ++i)
        world().Destroy(&transform().GetChild(i)->gameObject());
    // The old children are marked for destruction before the copies join the same parent;
    // otherwise the loop above would take the new ribbons too.
    Settings* settings = Settings::Instance();
    const engine::GameObject* t = ribon_prefab.Get();
    if (!settings || !t) return;
    // Kept as a float so that half steps survive: four themes at spacing 150 stand at -225, -75,
    // 75 and 225.
    const float count = static_cast<float>(settings->themes.size());
    int k = 0;
    for (const auto& theme : settings->themes) {
        if (!theme) continue;
        engine::GameObject* copy = world().Instantiate(*t, &gameObject());
        // Laid out in a row, centred on this object.
        if (auto* rt = copy->GetComponent<engine::RectTransform>())
            rt->anchoredPosition =
                glm::vec2((static_cast<float>(k) - (count - 1) * 0.5f) * spacing, 0.0f);
        if (auto* ribbon = copy->GetComponent<RibonPercentage>()) ribbon->SetTheme(*theme);
        ++k;
    }
}

}  // namespace twin
