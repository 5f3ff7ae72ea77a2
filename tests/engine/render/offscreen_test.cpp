// Real frames on an offscreen context: what reaches the pixels, checked where it must land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math_util.h"
#include "engine/render/camera.h"
#include "engine/render/draw_2d.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "offscreen_fixture.h"

namespace engine {
namespace {

using testing_render::Near;
using testing_render::OffscreenTest;
using testing_render::Pixels;
using testing_render::Rgba;

Rgba ToRgba(const Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255)), 255};
}

Camera* AddCamera(World& world, const char* name, const glm::vec3& position,
                  const glm::vec3& target) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetPosition(position);
    o->transform().LookAt(target);
    Camera* camera = o->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100.0f;
    return camera;
}

MeshRenderer* AddProp(World& world, const char* name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, const glm::vec3& position,
                      int layer = 0) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

glm::ivec2 ScreenPixel(const Camera& camera, const glm::vec3& world) {
    glm::vec3 p = camera.WorldToScreenPoint(world, ScreenOrigin::TopLeft);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

// The play screen's rule: one view hides layer 9, the other layer 10, so a difference drawn on
// one of the layers shows in one half only.
TEST_F(OffscreenTest, SplitViewsEachHideTheirLayer) {
    const Color background{0.2f, 0.3f, 0.5f, 1.0f};
    Camera* left = AddCamera(world(), "left", {0, 4, -10}, {0, 0, 0});
    left->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    left->SetLayerVisible(9, false);
    left->backgroundColor = background;
    Camera* right = AddCamera(world(), "right", {0, 4, -10}, {0, 0, 0});
    right->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    right->SetLayerVisible(10, false);
    right->backgroundColor = background;
    right->depth = 1;

    const Color grey{0.6f, 0.6f, 0.6f}, green{0.1f, 0.8f, 0.2f}, red{0.9f, 0.1f, 0.1f};
    auto box = MeshBuilder::Box(glm::vec3(1.2f), Color::kWhite);
    AddProp(world(), "both", box, Material::Create(MaterialShader::Unlit, grey), {0, 0, 0});
    AddProp(world(), "on 9", box, Material::Create(MaterialShader::Unlit, green), {-2, 0, 0}, 9);
    AddProp(world(), "on 10", box, Material::Create(MaterialShader::Unlit, red), {2, 0, 0}, 10);

    Pixels shot = Frame("split_views");
    struct Probe {
        const Camera* camera;
        glm::vec3 at;
        Color want;
        const char* what;
    };
    const Probe probes[] = {
        {left, {0, 0, 0}, grey, "shared prop, left"},
        {right, {0, 0, 0}, grey, "shared prop, right"},
        {left, {-2, 0, 0}, background, "layer 9 hidden on the left"},
        {right, {-2, 0, 0}, green, "layer 9 shown on the right"},
        {left, {2, 0, 0}, red, "layer 10 shown on the left"},
        {right, {2, 0, 0}, background, "layer 10 hidden on the right"},
    };
    for (const Probe& p : probes) {
        glm::ivec2 px = ScreenPixel(*p.camera, p.at);
        // Each probe must fall in its own camera's half.
        ASSERT_TRUE(p.camera->ContainsScreenPoint(glm::vec2(px), ScreenOrigin::TopLeft)) << p.what;
        EXPECT_TRUE(Near(shot.At(px.x, px.y), ToRgba(p.want)))
            << p.what << " at " << px.x << "," << px.y;
    }
    EXPECT_EQ(renderer().lastFrame().cameras, 2);
}

// The renderer clears the whole screen once and skips the clears of cameras on pixels nobody
// drew yet: a camera must still clear what an earlier one drew or coloured differently.
TEST_F(OffscreenTest, EachCameraClearsWhatEarlierCamerasDrewInItsRectangle) {
    const Color sky{0.2f, 0.3f, 0.5f, 1.0f}, dusk{0.5f, 0.2f, 0.3f, 1.0f};
    const Color grey{0.6f, 0.6f, 0.6f}, green{0.1f, 0.8f, 0.2f};
    auto box = MeshBuilder::Box(glm::vec3(1.2f), Color::kWhite);
    AddProp(world(), "front", box, Material::Create(MaterialShader::Unlit, grey), {-2, 0, 0});
    // Behind "front" seen from the cameras, on a layer only the overlays see.
    AddProp(world(), "behind", box, Material::Create(MaterialShader::Unlit, green), {-2, 0, 3}, 5);

    Camera* left = AddCamera(world(), "left", {0, 0, -10}, {0, 0, 0});
    left->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    left->backgroundColor = sky;
    left->SetLayerVisible(5, false);
    Camera* right = AddCamera(world(), "right", {0, 0, -10}, {0, 0, 0});
    right->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    right->backgroundColor = dusk;
    right->SetLayerVisible(5, false);
    right->depth = 1;
    Camera* overlay = AddCamera(world(), "overlay", {0, 0, -10}, {0, 0, 0});
    overlay->rect = left->rect;
    overlay->cullingMask = 1u << 5;
    overlay->depth = 2;

    const glm::ivec2 prop = ScreenPixel(*left, {-2, 0, 0});
    const glm::ivec2 beside = ScreenPixel(*left, {0.5f, 2.5f, 0});
    const glm::ivec2 rightSide = ScreenPixel(*right, {2, 0, 0});
    ASSERT_TRUE(left->ContainsScreenPoint(glm::vec2(prop), ScreenOrigin::TopLeft));
    ASSERT_TRUE(left->ContainsScreenPoint(glm::vec2(beside), ScreenOrigin::TopLeft));
    ASSERT_TRUE(right->ContainsScreenPoint(glm::vec2(rightSide), ScreenOrigin::TopLeft));

    struct Case {
        CameraClearFlags clear;
        Color background;
        Color atProp, besideProp;
        const char* what;
    };
    const Case cases[] = {
        // Same colour as the first clear, yet "front" was drawn there since.
        {CameraClearFlags::SolidColor, sky, green, sky, "colour clear over a drawn view"},
        // Depth only: the earlier picture stays, and "behind" shows through "front"'s depth.
        {CameraClearFlags::Depth, sky, green, sky, "depth clear over a drawn view"},
        {CameraClearFlags::Nothing, sky, grey, sky, "no clear: hidden by the depth left"},
    };
    for (const Case& c : cases) {
        overlay->clearFlags = c.clear;
        overlay->backgroundColor = c.background;
        Pixels shot = Frame("camera_clears");
        EXPECT_TRUE(Near(shot.At(prop.x, prop.y), ToRgba(c.atProp))) << c.what;
        EXPECT_TRUE(Near(shot.At(beside.x, beside.y), ToRgba(c.besideProp))) << c.what;
        // The second camera's colour differs from the first one's: it clears its own half.
        EXPECT_TRUE(Near(shot.At(rightSide.x, rightSide.y), ToRgba(dusk))) << c.what;
    }
}

// A backdrop camera over the whole screen, then two views that clear only depth, as the sky
// and the play views do: each view must see through the backdrop's depth, and keep its colour.
TEST_F(OffscreenTest, ViewsAfterABackdropClearItsDepthAndKeepItsColour) {
    const Color sky{0.2f, 0.3f, 0.5f, 1.0f}, wall{0.9f, 0.6f, 0.2f}, grey{0.6f, 0.6f, 0.6f};
    Camera* backdrop = AddCamera(world(), "backdrop", {0, 0, -10}, {0, 0, 0});
    backdrop->backgroundColor = sky;
    backdrop->cullingMask = 1u << 6;
    backdrop->depth = -10;
    // Nearer to the cameras than any prop, across the middle of the screen.
    AddProp(world(), "wall", MeshBuilder::Box({12, 2, 0.2f}, Color::kWhite),
            Material::Create(MaterialShader::Unlit, wall), {0, 0, -3}, 6);
    auto box = MeshBuilder::Box(glm::vec3(1.2f), Color::kWhite);
    AddProp(world(), "left prop", box, Material::Create(MaterialShader::Unlit, grey), {-2, 0, 0});
    AddProp(world(), "right prop", box, Material::Create(MaterialShader::Unlit, grey), {2, 0, 0});
    Camera* views[2];
    for (int i = 0; i < 2; ++i) {
        views[i] = AddCamera(world(), i ? "right" : "left", {0, 0, -10}, {0, 0, 0});
        views[i]->rect = {i * 0.5f, 0.0f, 0.5f, 1.0f};
        views[i]->clearFlags = CameraClearFlags::Depth;
        views[i]->SetLayerVisible(6, false);
        views[i]->depth = static_cast<float>(i);
    }
    Pixels shot = Frame("views_after_backdrop");
    for (int i = 0; i < 2; ++i) {
        const glm::ivec2 prop = ScreenPixel(*views[i], {i ? 2.0f : -2.0f, 0, 0});
        const glm::ivec2 beside = ScreenPixel(*views[i], {i ? 0.5f : -0.5f, 0, 0});
        const glm::ivec2 above = ScreenPixel(*views[i], {i ? 2.0f : -2.0f, 3, 0});
        EXPECT_TRUE(Near(shot.At(prop.x, prop.y), ToRgba(grey))) << "view " << i;
        EXPECT_TRUE(Near(shot.At(beside.x, beside.y), ToRgba(wall))) << "view " << i;
        EXPECT_TRUE(Near(shot.At(above.x, above.y), ToRgba(sky))) << "view " << i;
    }
}

// Lighting is worked out at the corners: where a face's corners differ in colour or normal the
// face must still blend between them, and a face seen from its back is lit by its back.
TEST_F(OffscreenTest, CornersBlendAcrossAFaceAndBackFacesLightByTheirBack) {
    const Color savedAmbient = RenderSettings::ambientLight;
    struct Restore {
        Color ambient;
        ~Restore() { RenderSettings::ambientLight = ambient; }
    } restore{savedAmbient};
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    Camera* camera = AddCamera(world(), "cam", {0, 0, -10}, {0, 0, 0});
    camera->backgroundColor = Color::kBlack;
    GameObject* sun = world().CreateGameObject("sun");
    sun->AddComponent<Light>()->intensity = 1.0f;

    auto both = [](MaterialShader shader) {
        auto m = Material::Create(shader);
        m->cull = CullMode::Off;
        return m;
    };
    auto triangle = [](const Color(&colors)[3], const glm::vec3(&normals)[3]) {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-1.5f, -1, 0}, {0, 1.5f, 0}, {1.5f, -1, 0}};
        mesh->normals.assign(normals, normals + 3);
        mesh->colors.assign(colors, colors + 3);
        mesh->triangles = {0, 1, 2};
        mesh->RecalculateBounds();
        return mesh;
    };
    const glm::vec3 facing(0, 0, -1);
    AddProp(world(), "rgb",
            triangle({Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}, {facing, facing, facing}),
            both(MaterialShader::Unlit), {-2, 0, 0});
    const glm::vec3 toLeft = glm::normalize(glm::vec3(-1, 0, -1));
    const glm::vec3 toRight = glm::normalize(glm::vec3(1, 0, -1));
    AddProp(world(), "turned",
            triangle({Color::kWhite, Color::kWhite, Color::kWhite}, {toLeft, facing, toRight}),
            both(MaterialShader::Lit), {2, 0, 0});
    MeshBuilder plane;
    // Its front looks away from the camera: the camera sees its back.
    plane.AddQuad({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 1}, Color::kWhite);
    AddProp(world(), "back", plane.Build("back"), both(MaterialShader::Lit), {0, 2.5f, 0});

    // Light travelling left along the world, so it comes from the right.
    sun->transform().SetRotation(LookRotation(glm::vec3(-1, 0, 0)));
    Pixels shot = Frame("corners_blend");
    const glm::ivec2 mid = ScreenPixel(*camera, {-2, -1.0f / 6.0f, 0});
    Rgba centre = shot.At(mid.x, mid.y);
    for (int channel : {centre.r, centre.g, centre.b}) {
        EXPECT_GT(channel, 50) << "every corner's colour reaches the middle";
        EXPECT_LT(channel, 120) << "and none takes the face";
    }
    const glm::ivec2 nearRight = ScreenPixel(*camera, {2 + 1.2f, -0.9f, 0});
    const glm::ivec2 nearLeft = ScreenPixel(*camera, {2 - 1.2f, -0.9f, 0});
    EXPECT_GT(shot.Brightness(nearRight.x, nearRight.y),
              shot.Brightness(nearLeft.x, nearLeft.y) + 60.0f)
        << "the corner turned to the light is the bright one";

    const glm::ivec2 backPixel = ScreenPixel(*camera, {0, 2.5f, 0});
    // Light travelling with the camera's view hits the back the camera sees.
    sun->transform().SetRotation(LookRotation(glm::vec3(0, 0, 1)));
    float litBack = Frame("back_lit").Brightness(backPixel.x, backPixel.y);
    sun->transform().SetRotation(LookRotation(glm::vec3(0, 0, -1)));
    float darkBack = Frame("back_dark").Brightness(backPixel.x, backPixel.y);
    EXPECT_GT(litBack, darkBack + 100.0f);
}

// A camera drawing into a texture: read back upright, and shown upright again through Draw2D.
TEST_F(OffscreenTest, RenderTextureReadsBackUprightAndShowsInTheUi) {
    auto target = RenderTexture::Create(64, 48);
    Camera* camera = AddCamera(world(), "preview", {0, 0, -10}, {0, 0, 0});
    camera->targetTexture = target;
    camera->orthographicSize = 2.0f;
    camera->backgroundColor = Color(0.0f, 0.0f, 1.0f);
    // Red fills the top half of the view, nothing below.
    MeshRenderer* band = AddProp(world(), "top band", MeshBuilder::Quad(Color::kWhite),
                                 Material::Create(MaterialShader::Unlit, Color::kRed), {0, 1, 0});
    band->transform().SetLocalScale({10.0f, 2.0f, 1.0f});

    Frame();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(target->ReadPixels(rgba));
    ASSERT_EQ(rgba.size(), 64u * 48u * 4u);
    Pixels back(64, 48, rgba);
    EXPECT_TRUE(Near(back.At(32, 5), {255, 0, 0, 255})) << "top row of the texture";
    EXPECT_TRUE(Near(back.At(32, 42), {0, 0, 255, 255})) << "bottom row of the texture";

    // The same texture as a UI picture, the camera no longer drawing.
    camera->SetEnabled(false);
    Draw2D::Rect(target->colorTexture(), {100, 50}, {164, 98}, {0, 0}, {1, 1}, Color::kWhite);
    Pixels screen = Frame("render_texture_in_ui");
    EXPECT_TRUE(Near(screen.At(132, 55), {255, 0, 0, 255})) << "top of the picture";
    EXPECT_TRUE(Near(screen.At(132, 92), {0, 0, 255, 255})) << "bottom of the picture";
}

// Flat faces lit by the sun: the face toward the light is brighter, and turning the light
// around swaps which face that is.
TEST_F(OffscreenTest, LitFacesFollowTheLight) {
    const Color savedAmbient = RenderSettings::ambientLight;
    struct Restore {
        Color ambient;
        ~Restore() { RenderSettings::ambientLight = ambient; }
    } restore{savedAmbient};
    RenderSettings::ambientLight = Color(0.35f, 0.37f, 0.42f);
    Camera* camera = AddCamera(world(), "cam", {0, 6, -8}, {0, 0, 0});
    camera->backgroundColor = Color(0.55f, 0.75f, 0.92f);
    AddProp(world(), "box", MeshBuilder::Box(glm::vec3(3.0f), Color(0.95f, 0.8f, 0.55f)),
            Material::Create(MaterialShader::Lit), {0, 0, 0});
    GameObject* sun = world().CreateGameObject("sun");
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 0.75f;

    const glm::ivec2 top = ScreenPixel(*camera, {0, 1.5f, 0});
    const glm::ivec2 front = ScreenPixel(*camera, {0, 0, -1.5f});

    // Shining down toward the camera: the top is lit, the front faces away.
    sun->transform().SetRotation(LookRotation(glm::vec3(0, -1, -1)));
    Pixels shot = Frame("lit_from_above");
    float litTop = shot.Brightness(top.x, top.y);
    float darkFront = shot.Brightness(front.x, front.y);
    EXPECT_GT(litTop, darkFront + 40.0f);

    // Shining up and away from the camera: the front is lit, the top faces away.
    sun->transform().SetRotation(LookRotation(glm::vec3(0, 1, 1)));
    shot = Frame("lit_from_below_front");
    EXPECT_GT(shot.Brightness(front.x, front.y), shot.Brightness(top.x, top.y) + 40.0f);
    // Faces turned away still read by the ambient colour, never black.
    EXPECT_GT(darkFront, 40.0f);
}

// Textured quads, scissor clips and alpha blending of the screen-space batch.
TEST_F(OffscreenTest, Draw2DShowsTexturesClipsAndBlends) {
    // A 2x2 picture: red, green on top; blue, white below.
    auto texture = Texture::FromRGBA(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    texture->filterLinear = false;
    Draw2D::Rect(texture, {10, 10}, {110, 110}, {0, 0}, {1, 1}, Color::kWhite);
    Draw2D::PushClip({0, 0}, {200, 160});
    Draw2D::PushClip({150, 120}, {250, 200});  // intersects to (150,120)-(200,160)
    Draw2D::Rect(nullptr, {120, 130}, {300, 150}, {0, 0}, {1, 1}, Color::kWhite);
    Draw2D::PopClip();
    Draw2D::PopClip();
    Draw2D::Rect(nullptr, {200, 20}, {300, 60}, {0, 0}, {1, 1}, Color(1.0f, 1.0f, 1.0f, 0.5f));

    Pixels shot = Frame("draw_2d");
    EXPECT_TRUE(Near(shot.At(30, 30), {255, 0, 0, 255})) << "top left texel";
    EXPECT_TRUE(Near(shot.At(90, 30), {0, 255, 0, 255})) << "top right texel";
    EXPECT_TRUE(Near(shot.At(30, 90), {0, 0, 255, 255})) << "bottom left texel";
    EXPECT_TRUE(Near(shot.At(90, 90), {255, 255, 255, 255})) << "bottom right texel";
    EXPECT_TRUE(Near(shot.At(175, 140), {255, 255, 255, 255})) << "inside both clips";
    EXPECT_TRUE(Near(shot.At(140, 140), {0, 0, 0, 255})) << "left of the inner clip";
    EXPECT_TRUE(Near(shot.At(220, 140), {0, 0, 0, 255})) << "right of the outer clip";
    EXPECT_TRUE(Near(shot.At(250, 40), {128, 128, 128, 255})) << "half white over black";
    EXPECT_EQ(renderer().lastFrame().batches2D, 3);
    EXPECT_TRUE(Draw2D::Batches().empty()) << "drawn batches are cleared";
}

// A 64-texel white square, mipmapped, with a black column every `period` texels from the first.
std::shared_ptr<Texture> Stripes(int period) {
    std::vector<uint8_t> rgba(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; x += period)
            for (int c = 0; c < 3; ++c)
                rgba[(y * 64 + x) * 4 + c] = 0;
    return Texture::FromRGBA(64, 64, std::move(rgba));
}

// One batch of a mipmapped texture, stretched in one quad and shrunk in the next: each quad
// samples as GL would pick for it, the stretched one from level 0 and the shrunk one from its
// mips, in a draw of its own.
TEST_F(OffscreenTest, Draw2DSamplesEachQuadByItsOwnScale) {
    // A black column every fourth texel: three quarters white on average.
    auto stripes = Stripes(4);
    Draw2D::Rect(stripes, {10, 10}, {74, 74}, {0, 0}, {0.25f, 0.25f}, Color::kWhite);  // 4x up
    Draw2D::Rect(stripes, {100, 10}, {116, 26}, {0, 0}, {1, 1}, Color::kWhite);        // 4x down

    Pixels shot = Frame("draw_2d_scales");
    float darkest = 255.0f, lightest = 0.0f;
    for (int x = 12; x < 72; ++x) {
        darkest = std::min(darkest, shot.Brightness(x, 40));
        lightest = std::max(lightest, shot.Brightness(x, 40));
    }
    EXPECT_LT(darkest, 100.0f) << "the stretched quad shows its stripes";
    EXPECT_GT(lightest, 230.0f);
    for (int x = 102; x < 114; x += 3) {
        // Level 0 read bilinearly here would land between white texels: 255.
        EXPECT_NEAR(shot.Brightness(x, 18), 191.0f, 14.0f) << "the shrunk quad averages, at " << x;
    }
    EXPECT_EQ(renderer().lastFrame().batches2D, 1);
    EXPECT_EQ(renderer().lastFrame().drawCalls, 2);
}

// A mipmapped texture drawn a little under its size reads level 0, the level nearest its scale,
// rather than blending in level 1: one-texel stripes keep their contrast.
TEST_F(OffscreenTest, Draw2DJustUnderSizeStaysOnLevelZero) {
    // Black and white columns a texel wide; level 1 is flat grey.
    auto stripes = Stripes(2);
    Draw2D::Rect(stripes, {10, 10}, {61.2f, 61.2f}, {0, 0}, {1, 1}, Color::kWhite);  // 0.8x

    Pixels shot = Frame("draw_2d_under_size");
    float darkest = 255.0f, lightest = 0.0f;
    for (int x = 12; x < 59; ++x) {
        darkest = std::min(darkest, shot.Brightness(x, 30));
        lightest = std::max(lightest, shot.Brightness(x, 30));
    }
    // Level 0 alone spans 32 to 223 here; a third of level 1's grey lifts that to 62 and 192.
    EXPECT_LT(darkest, 48.0f);
    EXPECT_GT(lightest, 208.0f);
}

// Repeats of one mesh and material go out as one instanced draw, each copy where it stands.
TEST_F(OffscreenTest, RepeatedMeshesShareOneDrawAndAllShow) {
    Camera* camera = AddCamera(world(), "cam", {0, 0, -10}, {0, 0, 0});
    camera->backgroundColor = Color::kBlack;
    auto box = MeshBuilder::Box(glm::vec3(0.8f), Color::kWhite);
    auto yellow = Material::Create(MaterialShader::Unlit, Color(1.0f, 1.0f, 0.0f));
    const glm::vec3 spots[] = {{-3, 0, 0}, {-1, 1, 0}, {1, -1, 0}, {3, 0, 0}};
    for (const glm::vec3& p : spots)
        AddProp(world(), "box", box, yellow, p);

    Pixels shot = Frame("instanced");
    for (const glm::vec3& p : spots) {
        glm::ivec2 px = ScreenPixel(*camera, p);
        EXPECT_TRUE(Near(shot.At(px.x, px.y), {255, 255, 0, 255})) << p.x << "," << p.y;
    }
    EXPECT_EQ(renderer().lastFrame().drawCalls, 1);
    EXPECT_EQ(renderer().lastFrame().instances, 4);
}

// Meshes edited in place (the island base, clouds) show their new colours the next frame.
TEST_F(OffscreenTest, EditedMeshIsUploadedAgain) {
    Camera* camera = AddCamera(world(), "cam", {0, 0, -10}, {0, 0, 0});
    auto mesh = MeshBuilder::Box(glm::vec3(2.0f), Color::kRed);
    mesh->dynamic = true;
    AddProp(world(), "box", mesh, Material::Create(MaterialShader::Unlit), {0, 0, 0});
    glm::ivec2 centre = ScreenPixel(*camera, {0, 0, 0});
    EXPECT_TRUE(Near(Frame().At(centre.x, centre.y), {255, 0, 0, 255}));

    for (Color& c : mesh->colors)
        c = Color::kGreen;
    mesh->MarkChanged();
    EXPECT_TRUE(Near(Frame().At(centre.x, centre.y), {0, 255, 0, 255}));
}

// Transparent faces blend over what is behind them, farthest first, with per-vertex alpha.
TEST_F(OffscreenTest, TransparentMaterialsBlendBackToFront) {
    Camera* camera = AddCamera(world(), "cam", {0, 0, -10}, {0, 0, 0});
    camera->backgroundColor = Color::kBlack;
    auto quad = MeshBuilder::Quad(Color(1.0f, 1.0f, 1.0f, 0.5f));
    auto red = Material::Create(MaterialShader::Unlit, Color::kRed);
    red->transparent = true;
    auto blue = Material::Create(MaterialShader::Unlit, Color::kBlue);
    blue->transparent = true;
    // Added near first: sorting, not submission, must put the far one underneath.
    AddProp(world(), "near blue", quad, blue, {0, 0, -1})->transform().SetLocalScale(glm::vec3(3));
    AddProp(world(), "far red", quad, red, {0, 0, 1})->transform().SetLocalScale(glm::vec3(3));

    glm::ivec2 centre = ScreenPixel(*camera, {0, 0, 0});
    Pixels shot = Frame("transparent");
    // Red at half over black, then blue at half over that.
    EXPECT_TRUE(Near(shot.At(centre.x, centre.y), {64, 0, 128, 255}, 4));
}

// A material without depth test draws over nearer faces and leaves the test on for the rest.
TEST_F(OffscreenTest, DepthTestOffDrawsOverNearerFacesOnly) {
    Camera* camera = AddCamera(world(), "cam", {0, 0, -10}, {0, 0, 0});
    camera->backgroundColor = Color::kBlack;
    const Color grey{0.6f, 0.6f, 0.6f}, green{0.1f, 0.8f, 0.2f}, red{0.9f, 0.1f, 0.1f};
    AddProp(world(), "near", MeshBuilder::Box(glm::vec3(1.0f), Color::kWhite),
            Material::Create(MaterialShader::Unlit, grey), {0, 0, 0});
    auto over = Material::Create(MaterialShader::Unlit, green);
    over->depthTest = false;
    over->cull = CullMode::Off;
    over->renderQueue = 2500;
    AddProp(world(), "far, untested", MeshBuilder::Quad(Color::kWhite), over, {0, 0, 5})
        ->transform()
        .SetLocalScale(glm::vec3(0.6f));
    auto after = Material::Create(MaterialShader::Unlit, red);
    after->renderQueue = 2600;
    AddProp(world(), "behind, tested", MeshBuilder::Box(glm::vec3(3.0f), Color::kWhite), after,
            {0, 0, 3});

    Pixels shot = Frame("depth_test_off");
    const glm::ivec2 centre = ScreenPixel(*camera, {0, 0, 0});
    const glm::ivec2 edge = ScreenPixel(*camera, {0.4f, 0, 0});
    const glm::ivec2 beside = ScreenPixel(*camera, {1.2f, 0, 0});
    EXPECT_TRUE(Near(shot.At(centre.x, centre.y), ToRgba(green))) << "over the nearer box";
    EXPECT_TRUE(Near(shot.At(edge.x, edge.y), ToRgba(grey))) << "the later box stays behind";
    EXPECT_TRUE(Near(shot.At(beside.x, beside.y), ToRgba(red)));
}

// The post pass darkens the corners and grades the colour only while its layer is enabled.
TEST_F(OffscreenTest, PostProcessingSwitchesOnAndOff) {
    Camera* camera = AddCamera(world(), "cam", {0, 0, -10}, {0, 0, 0});
    camera->backgroundColor = Color(0.8f, 0.8f, 0.8f);
    PostProcessLayer* post = camera->gameObject().AddComponent<PostProcessLayer>();
    post->vignetteIntensity = 0.8f;
    post->saturation = 1.0f;
    post->contrast = 1.0f;
    post->colorFilter = Color::kWhite;

    Pixels on = Frame("post_on");
    float corner = on.Brightness(1, 1);
    float middle = on.Brightness(kWidth / 2, kHeight / 2);
    EXPECT_LT(corner, middle - 60.0f);
    EXPECT_TRUE(Near(on.At(kWidth / 2, kHeight / 2), {204, 204, 204, 255}, 6));

    post->SetEnabled(false);
    Pixels off = Frame("post_off");
    EXPECT_TRUE(Near(off.At(1, 1), {204, 204, 204, 255}));
    EXPECT_EQ(renderer().lastFrame().drawCalls, 0);
}

}  // namespace
}  // namespace engine
