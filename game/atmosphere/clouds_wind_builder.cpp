#include "game/atmosphere/clouds_wind_builder.h"

#include <memory>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/gradient.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/atmosphere/breeze.h"
#include "game/atmosphere/cloud_manager.h"
#include "game/atmosphere/thunder.h"
#include "game/atmosphere/thunder_manager.h"
#include "game/atmosphere/weather_beds.h"
#include "game/atmosphere/weather_manager.h"
#include "game/atmosphere/wind_manager.h"

namespace twin {

namespace {

// Keeps the templates alive as long as the weather object.
class WeatherTemplates : public engine::ComponentOf<WeatherTemplates> {
public:
    std::vector<std::shared_ptr<engine::GameObject>> templates;
    engine::GameObject* Keep(std::unique_ptr<engine::GameObject> t) {
        templates.emplace_back(std::move(t));
        return templates.back().get();
    }
};

// Strikes once at a given frame, for pictures of a flash.
class StrikeOnFrame : public engine::ComponentOf<StrikeOnFrame> {
public:
    int frame = -1;
    engine::Ref<ThunderManager> thunder;

    void Update() override {
        if (thunder && world().time().frameCount == frame) thunder->DoThunder();
    }
};

std::shared_ptr<engine::Material> CloudMaterial() {
    auto m = engine::Material::Create(engine::MaterialShader::Unlit);
    m->name = "Clouds";
    m->transparent = true;
    m->cull = engine::CullMode::Off;
    return m;
}

// A fast flicker: a first flash, a dip and a second, fainter one.
engine::AnimationCurve FlashCurve() {
    return engine::AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 0.0f, 0.0f, 0.0f},
                                                                {0.12f, 1.0f, 0.0f, 0.0f},
                                                                {0.35f, 0.25f, 0.0f, 0.0f},
                                                                {0.55f, 0.8f, 0.0f, 0.0f},
                                                                {1.0f, 0.0f, 0.0f, 0.0f}});
}

std::unique_ptr<engine::GameObject> BoltTemplate() {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("Thunder");
    auto* line = t->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->startWidth = 0.0f;
    line->endWidth = 0.08f;
    line->colorGradient = engine::Gradient({{engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.0f},
                                            {engine::Color(0.75f, 0.85f, 1.0f, 1.0f), 1.0f}},
                                           {{1.0f, 0.0f}, {0.7f, 1.0f}});
    auto bolt = engine::Material::DefaultLine()->Copy();
    bolt->name = "Lightning";
    bolt->blend = engine::BlendMode::Additive;
    line->SetSharedMaterial(bolt);
    auto* thunder = t->AddComponent<Thunder>();
    thunder->line = line;
    thunder->sep = 1.0f;
    thunder->point_count = 32;
    return t;
}

std::unique_ptr<engine::GameObject> BreezeTemplate() {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("Breeze");
    auto* trail = t->AddComponent<engine::TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = 0.18f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.4f;
    trail->colorGradient = engine::Gradient(
        {{engine::Color::kWhite, 0.0f}, {engine::Color(0.85f, 0.92f, 1.0f, 1.0f), 1.0f}},
        {{0.7f, 0.0f}, {0.0f, 1.0f}});
    auto m = engine::Material::DefaultLine()->Copy();
    m->name = "Breeze";
    trail->SetSharedMaterial(m);
    // One sorting slot of their own keeps the breezes together in one draw.
    trail->sortingOrder = 3;
    t->AddComponent<Breeze>();
    return t;
}

}  // namespace

CloudsWindParts AddCloudsThunderAndWind(engine::World& world, const CloudsWindRig& rig) {
    CloudsWindParts parts;
    engine::GameObject* weather = rig.weather ? rig.weather : world.CreateGameObject("Weather");
    auto* store = weather->AddComponent<WeatherTemplates>();

    engine::GameObject* clouds = world.CreateGameObject("Clouds");
    parts.clouds = clouds->AddComponent<CloudManager>();
    parts.clouds->pivot_y = rig.yawPivot;
    parts.clouds->pivot_x = rig.pitchPivot;
    parts.clouds->mat = CloudMaterial();
    // Over-range: the rims stay white as the camera's pitch scales them down (to a quarter),
    // and only their opacity fades.
    parts.clouds->color1 = engine::Color(2.0f, 2.05f, 2.15f, 1.0f);
    parts.clouds->color2 = engine::Color(0.82f, 0.86f, 0.95f, 1.0f);
    // Three rings, each denser, look like six and cost half: every ring covers the lower third
    // of the screen, and the sky camera draws each one over all of it.
    parts.clouds->cant = 3;
    parts.clouds->opacity1 = 0.45f;

    engine::GameObject* flash = world.CreateGameObject("ThunderLight");
    auto* light = flash->AddComponent<engine::Light>();
    // Dim enough that four times it lights the island white-blue without burning it out.
    light->color = engine::Color(0.4f, 0.44f, 0.55f, 1.0f);
    light->intensity = 0.0f;
    parts.thunder = weather->GetComponent<ThunderManager>();
    if (!parts.thunder) parts.thunder = weather->AddComponent<ThunderManager>();
    parts.thunder->thunder_curve = FlashCurve();
    parts.thunder->thunder_light = light;
    parts.thunder->thunder_prefab = store->Keep(BoltTemplate());
    parts.thunder->pivot_y = rig.yawPivot;
    parts.thunder->view_camera = rig.view;
    parts.thunder->thunder_audio = "thunder";

    parts.wind = weather->GetComponent<WindManager>();
    if (!parts.wind) parts.wind = weather->AddComponent<WindManager>();
    parts.wind->breeze_prefab = store->Keep(BreezeTemplate());
    // Breezes roam a ball of 50 around the island and a view shows a small part of it: more
    // of them, so a windy view shows a few. They share one draw.
    parts.wind->max_breeze_count = 30;
    // A degree of sway is lost at the zoomed-out view; a few read as a breeze in the leaves.
    parts.wind->windshake_amp = 5.0f;
    if (WeatherManager* w = weather->GetComponent<WeatherManager>()) parts.wind->rain = w->pss;

    parts.beds = weather->AddComponent<WeatherBeds>();
    parts.beds->rain_audio = "rain_loop";
    parts.beds->wind_audio = "wind_loop";

    if (rig.strikeFrame >= 0) {
        auto* strike = weather->AddComponent<StrikeOnFrame>();
        strike->frame = rig.strikeFrame;
        strike->thunder = parts.thunder;
    }
    return parts;
}

}  // namespace twin
