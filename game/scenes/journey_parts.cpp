/*
 * Builds the pieces that several screens reuse: meshes loaded on demand, two landmark materials,
 * and templates for the preview rig and the card face. Meshes and materials live in function
 * statics and are shared by all users for the whole session. Templates are built once per call and
 * handed to the caller's TemplateStore, which keeps them while the screen instantiates copies
 * through the returned raw pointer. A rig and a face are made separately; the caller joins them by
 * giving the rig camera's texture to the face's raw image.
 */
#include "game/scenes/journey_parts.h"

#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/mesh_assets.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/object_preview.h"
#include "game/meta/card_canvas.h"
#include "game/scenes/game_hud.h"
#include "game/ui/ui_kit.h"

namespace twin {

std::shared_ptr<engine::Mesh> JourneyParts::Mesh(const std::string& name) {
    // Shared for the session: the same few meshes serve every visit.
    static std::map<std::string, std::shared_ptr<engine::Mesh>> loaded;
    // The returned mesh is the cached object itself, so a change made through one user shows on
    // every other.
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<engine::Mesh> mesh;
    std::string error;
    if (std::optional<engine::MeshAsset> asset =
            engine::MeshAssets::Load("meshes/journey/", name, error)) {
        mesh = asset->mesh;
    } else {
        engine::Log::Warning("JourneyParts: " + error + "; that piece stays empty");
    }
    // The fallback is cached as well. A missing mesh is therefore looked up and logged once, and
    // callers can use the result without a null test.
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>();
        mesh->name = name;
    }
    loaded[name] = mesh;
    return mesh;
}

engine::GameObject* JourneyParts::MeshChild(engine::GameObject* parent, const std::string& name,
                                            const std::string& mesh,
                                            std::shared_ptr<engine::Material> material) {
    engine::GameObject* o = parent->CreateChild(name);
    o->AddComponent<engine::MeshFilter>()->sharedMesh = Mesh(mesh);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

std::shared_ptr<engine::Material> JourneyParts::LockedLook() {
    // A dark slate silhouette: the shape tells, the colours wait.
    static std::shared_ptr<engine::Material> m = [] {
        // Made on the first call only and then shared; tinting the returned material would
        // recolour each locked landmark that uses it.
        auto made = engine::Material::Create(engine::MaterialShader::Unlit,
                                             engine::Color(0.16f, 0.19f, 0.27f, 1.0f));
        made->name = "preview_locked";
        return made;
    }();
    return m;
}

std::shared_ptr<engine::Material> JourneyParts::OpenLook() {
    // A pale blue promise of the landmark to come.
    static std::shared_ptr<engine::Material> m = [] {
        auto made = engine::Material::Create(engine::MaterialShader::Lit,
                                             engine::Color(0.62f, 0.78f, 1.0f, 1.0f));
        made->name = "preview_open";
        return made;
    }();
    return m;
}

engine::GameObject* JourneyParts::PreviewRig(TemplateStore& store, int texturePixels) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("ObjectPreview");
    // The layer matters twice: this rig's camera draws nothing else, and other cameras can leave
    // previews out by clearing the same bit.
    t->SetLayer(kPreviewLayer);
    auto* preview = t->AddComponent<ObjectPreview>();
    engine::GameObject* cont = t->CreateChild("Cont");
    cont->SetLayer(kPreviewLayer);
    cont->transform().SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    // A landmark fits a box 4 wide and 4 tall; the box's bottom is the rig's origin.
    cont->AddComponent<engine::BoxCollider>()->size = glm::vec3(4.0f, 4.0f, 4.0f);
    // The collider only carries the size of the fit box. Disabled, it cannot take part in physics
    // or catch a ray meant for the scene.
    cont->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    engine::GameObject* pivot = t->CreateChild("CamPivot");
    pivot->transform().SetLocalPosition(glm::vec3(0.0f, 1.9f, 0.0f));
    engine::GameObject* camObject = pivot->CreateChild("Camera");
    const glm::vec3 camAt(0.0f, 2.2f, -8.6f);
    // The pivot stands at height 1.9, so the camera is at 4.1 and looks at 1.6, a little below the
    // middle of the 0 to 4 box. It is about 9 units away, which puts the box between the near
    // plane at 1 and the far plane at 14. Turning the pivot carries the camera round the object.
    camObject->transform().SetLocalPositionAndRotation(
        camAt, engine::LookRotation(glm::normalize(glm::vec3(0.0f, -0.3f, 0.0f) - camAt)));
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->fieldOfView = 32.0f;
    cam->nearClipPlane = 1.0f;
    // Neighbouring rigs stand 25 units away: beyond the far plane.
    cam->farClipPlane = 14.0f;
    cam->cullingMask = 1u << kPreviewLayer;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    // Zero alpha leaves the texture clear around the landmark, so the card behind the picture can
    // show.
    cam->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    cam->depth = -10.0f;
    // With 0 no texture is created; code that reads `targetTexture` must ask for a positive size.
    if (texturePixels > 0)
        cam->targetTexture = engine::RenderTexture::Create(texturePixels, texturePixels);
    preview->cont = cont;
    preview->cam = cam;
    preview->camPivot = pivot;
    preview->rot_accel = 6.0f;
    preview->rot_max_speed = 24.0f;
    preview->locked_mat = LockedLook();
    preview->open_mat = OpenLook();
    // Ownership moves to the store, so the pointer is good only as long as the store keeps the
    // template.
    return store.Keep(std::move(t));
}

engine::GameObject* JourneyParts::CardFace(TemplateStore& store, glm::vec2 size) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("CardFace");
    auto* rt = t->AddComponent<engine::RectTransform>();
    // Anchored to the left middle of its parent, which suits a row of cards; a user that wants it
    // centred must change the anchors on its copy.
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f, 0.5f);
    rt->pivot = glm::vec2(0.5f);
    rt->sizeDelta = size;
    auto* face = t->AddComponent<CardCanvas>();
    engine::GameObject* root = t.get();
    engine::Image* frame = root->AddComponent<engine::Image>();
    frame->sprite = UiKit::PlateSprite();
    frame->type = engine::Image::Type::Sliced;
    frame->pixelsPerUnitMultiplier = 1.6f;
    face->background = frame;
    root->AddComponent<engine::Button>();

    // The picture fills the top of the card above the ribbon.
    const float ribbonH = std::round(size.y * 0.2f);
    engine::RectTransform* window =
        UiKit::Rect(root, "Picture", glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -10.0f),
                    glm::vec2(size.x - 20.0f, size.y - ribbonH - 24.0f));
    auto* raw = window->gameObject().AddComponent<engine::RawImage>();
    // The picture and the ribbon let rays through, so a tap on them lands on the frame, where the
    // button sits.
    raw->raycastTarget = false;
    face->rawImage = raw;

    engine::Image* ribbon =
        UiKit::Plate(root, "Ribbon", glm::vec2(0.0f, 8.0f), glm::vec2(size.x - 16.0f, ribbonH),
                     UiKit::kGold, glm::vec2(0.5f, 0.0f));
    ribbon->raycastTarget = false;
    face->ribon = ribbon;
    engine::Text* name = UiKit::Label(
        &ribbon->gameObject(), "Name", glm::vec2(0.0f), glm::vec2(size.x - 36.0f, ribbonH - 8.0f),
        static_cast<int>(ribbonH * 0.38f), true, engine::Color::kWhite);
    face->object_name = name;
    engine::Image* icon =
        UiKit::Icon(root, "ThemeIcon", "icons/theme_kings.png", glm::vec2(6.0f, -6.0f),
                    std::round(size.x * 0.24f), glm::vec2(0.0f, 1.0f));
    face->themeIcons.emplace_back(icon);
    // Parts in `frontObjects` belong to a revealed card, those in `hiddenObjects` to a concealed
    // one. The question mark starts inactive, so a fresh copy does not show both sets.
    face->frontObjects.emplace_back(&ribbon->gameObject());
    face->frontObjects.emplace_back(&icon->gameObject());

    engine::Text* unknown = UiKit::Label(
        root, "Unknown", glm::vec2(0.0f, -ribbonH * 0.3f), glm::vec2(size.x, size.y * 0.5f),
        static_cast<int>(size.y * 0.3f), true, engine::Color(1.0f, 1.0f, 1.0f, 0.85f));
    unknown->text = "?";
    face->hiddenObjects.emplace_back(&unknown->gameObject());
    unknown->gameObject().SetActive(false);
    return store.Keep(std::move(t));
}

glm::vec2 JourneyParts::CanvasSize(glm::vec2 screen) {
    // Written as a negated test so that NaN is caught along with zero and negative sizes; dividing
    // by a scale derived from those would give a useless canvas. Otherwise a 2560 by 1440 screen
    // at scale 2 gives 1280 by 720 units.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return UiKit::kReferenceResolution;
    return screen / engine::CanvasScaler::ScaleWithScreen(screen, UiKit::kReferenceResolution,
                                                          UiKit::kMatchWidthOrHeight);
}

}  // namespace twin
