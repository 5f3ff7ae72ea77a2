// `DiferenceCounter`: the row of dots on the play screen, one per difference of the island,
// lit left to right as differences are found; the whole row fades away after the last one.
// The counter owns its dot copies (children of its object); the dot template is shared.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

#include "engine/core/color.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace twin {

class DiferenceCounter : public engine::ComponentOf<DiferenceCounter> {
public:
    // One dot: a UI image, copied once per difference.
    std::shared_ptr<engine::GameObject> image;
    int difCant = 3;
    float sep = 40.0f;  // UI units between neighbouring dot centres
    // A found dot changes its fill as well as its colour: the template shows an open ring, a
    // found dot this sprite in this colour. No sprite: found dots keep the template's.
    std::shared_ptr<engine::Sprite> foundSprite;
    engine::Color foundColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    int cd = 0;  // dots marked so far: the next one to mark
    std::vector<engine::Ref<engine::GameObject>> puntos;
    std::vector<bool> founds;

public:
    // Rebuilds the row for difCant dots, centred on the counter, and fades it in.
    void Generate();
    void SetDiffCant(int val);
    // Marks the next dot; the loop calls it once per found difference.
    void FindDiff();
    void Show();
    void Hide();

    // The dot mark: full white, shrinking from 1.5 times its size; hides the row after the
    // last one.
    engine::Routine Effect(engine::Ref<engine::GameObject> target);
    engine::Routine ShowC();
    engine::Routine HideC();

    // The dots left to right, and how many are marked (tests and the bot).
    const std::vector<engine::Ref<engine::GameObject>>& Dots() const { return puntos; }
    int FoundCount() const { return cd; }

private:
    void SetDotAlpha(engine::GameObject* dot, float alpha, bool found) const;
};

}  // namespace twin
