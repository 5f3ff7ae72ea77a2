// What the screens between islands share: the baked journey meshes, the preview rig template
// (an `ObjectPreview` with its fit box and circling camera), the card face template, the looks
// of locked and opened landmarks, and the canvas size the layouts are drawn for.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Material;
class Mesh;
class RenderTexture;
}  // namespace engine

namespace twin {

class TemplateStore;

struct JourneyParts {
    // Objects shown by the preview rigs stand on this layer, which only the rig cameras see.
    static constexpr int kPreviewLayer = 20;

    // A mesh of meshes/journey/ (the mesh baker makes them); an empty mesh, logged, if missing.
    static std::shared_ptr<engine::Mesh> Mesh(const std::string& name);
    // A child showing a journey mesh with `material`.
    static engine::GameObject* MeshChild(engine::GameObject* parent, const std::string& name,
                                         const std::string& mesh,
                                         std::shared_ptr<engine::Material> material);
    static std::shared_ptr<engine::Material> LockedLook();
    static std::shared_ptr<engine::Material> OpenLook();
    // A preview rig whose camera draws into a `texturePixels` square texture, or into nothing
    // when 0 (the unlock screen shows the object with its own camera).
    static engine::GameObject* PreviewRig(TemplateStore& store, int texturePixels);
    // A card face `size` canvas units large: frame, ribbon with the name, the land's icon, the
    // preview picture, and a question mark for hidden cards. Taps raise CardCanvas.OnPressed.
    static engine::GameObject* CardFace(TemplateStore& store, glm::vec2 size);
    // The canvas of a screen of that size, as UiKit's scaler lays it out.
    static glm::vec2 CanvasSize(glm::vec2 screen);
    static bool Tall(glm::vec2 screen) { return screen.y > screen.x; }
};

}  // namespace twin
