/*
 * Builds the sun, the sky and the weather of a scene and wires their components together through
 * pointers. Small helpers each make one object and return what `Build` needs to connect it;
 * `Build` runs them in order of dependence, from the sun to the clouds and wind, which need the
 * finished weather object. The stars, the aurora, the cycle and the weather are created inactive,
 * filled in and only then activated, so that their components start with their fields set. The
 * static `launch` is read during `Build`, so overrides have to be in place before it runs.
 */
#include "game/atmosphere/atmosphere_builder.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/gradient.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/atmosphere/aurora.h"
#include "game/atmosphere/clouds_wind_builder.h"
#include "game/atmosphere/day_night_cycle.h"
#include "game/atmosphere/gradient_mesh.h"
#include "game/atmosphere/night_fade.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/atmosphere/single_camera_light.h"
#include "game/atmosphere/star.h"
#include "game/atmosphere/thunder_manager.h"
#include "game/atmosphere/weather_manager.h"
#include "game/atmosphere/wind_manager.h"

namespace twin {

namespace {

using engine::Color;

// Far inside the sky camera's far plane, behind every star and cloud.
constexpr float kBackdropDistance = 900.0f;
// Shared by the sky camera and the backdrop's height, so a change here keeps the quad filling the
// view.
constexpr float kSkyFieldOfView = 60.0f;

// The nesting is yaw, then pitch, then the light, so the cycle can turn each axis by itself. The
// pointers are borrowed from the world.
struct Sun {
    engine::GameObject* yaw = nullptr;
    engine::GameObject* pitch = nullptr;
    engine::Light* light = nullptr;
};

// The light hangs two levels down, so its direction is the yaw and pitch turns combined. With the
// sky switched off, nothing in `Build` replaces the colour and intensity set here.
Sun AddSun(engine::World& world) {
    Sun sun;
    sun.yaw = world.CreateGameObject("SunPivotY");
    sun.pitch = sun.yaw->CreateChild("SunPivotX");
    engine::GameObject* o = sun.pitch->CreateChild("Sun");
    o->SetTag("SunLight");
    sun.light = o->AddComponent<engine::Light>();
    sun.light->color = Color(1.0f, 0.96f, 0.88f, 1.0f);
    sun.light->intensity = 1.05f;
    return sun;
}

// Unlit, so that the sun does not shade the sky or the rain, and without culling, so that flat
// shapes show from both sides. Each call makes a new material, which lets callers set a name or
// queue without touching another's.
std::shared_ptr<engine::Material> SkyMaterial(bool transparent, engine::BlendMode blend) {
    auto m = engine::Material::Create(engine::MaterialShader::Unlit);
    m->transparent = transparent;
    m->blend = blend;
    m->cull = engine::CullMode::Off;
    return m;
}

// With the 8 degree tilt and a 60 degree field of view, the picture runs from about 22 degrees
// below the horizon to 38 above it.
engine::Camera* AddSkyCamera(engine::World& world) {
    engine::GameObject* o = world.CreateGameObject("SkyCamera");
    // A little above the horizon: the clouds lie low, the stars and the aurora fill the top.
    o->transform().SetRotation(engine::AngleAxis(-8.0f, glm::vec3(1, 0, 0)));
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographic = false;
    camera->fieldOfView = kSkyFieldOfView;
    camera->nearClipPlane = 1.0f;
    // Clip distances are measured along the view axis, so the flat backdrop at 900 stays inside
    // 1000 right into its corners.
    camera->farClipPlane = 1000.0f;
    // The sky has to be on screen before the island views, which clear only depth and draw over
    // it. The low value puts this camera ahead of those with a higher one.
    camera->depth = -10.0f;
    // The backdrop covers the whole screen: a colour clear would only be drawn over.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    // Just the one bit for layer 12. `Build` hides the same layer from the views, so the two
    // settings belong together.
    camera->cullingMask = 1u << AtmosphereBuilder::kSkyLayer;
    return camera;
}

// The quad is a child of the camera, so it follows any turn and needs no update to keep filling
// the screen.
GradientMesh* AddBackdrop(engine::Camera& camera) {
    engine::GameObject* o = camera.gameObject().CreateChild("SkyGradient");
    o->SetLayer(AtmosphereBuilder::kSkyLayer);
    o->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, kBackdropDistance));
    // The quad lies in its x = 0 plane: a quarter turn faces it to the camera.
    o->transform().SetLocalRotation(engine::AngleAxis(90.0f, glm::vec3(0, 1, 0)));
    // The visible height at that distance is 2 * 900 * tan(30°), about 1039; the extra 2 percent
    // makes it about 1060, so no edge shows at the border.
    const float height =
        2.0f * kBackdropDistance * std::tan(glm::radians(kSkyFieldOfView * 0.5f)) * 1.02f;
    // The sky camera clears no colour, so the quad must cover any window: up to 8:1 wide.
    o->transform().SetLocalScale(glm::vec3(1.0f, height, height * 8.0f));
    auto* g = o->AddComponent<GradientMesh>();
    g->GenerateMesh();
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto m = SkyMaterial(false, engine::BlendMode::Alpha);
    m->name = "SkyGradient";
    m->renderQueue = 1000;  // first, under everything of the sky
    // Farthest of all and drawn first: depth would only cost a read and a write per pixel.
    m->depthTest = false;
    r->SetSharedMaterial(m);
    return g;
}

// Makes the near dome and, as its child, the far field. Both wait for the `SetActive(true)` at the
// end, when templates, pivot and counts are set.
StarManager* AddStars(engine::World& world, engine::GameObject* yawPivot) {
    engine::GameObject* o = world.CreateGameObject("Stars");
    o->SetActive(false);
    o->SetLayer(AtmosphereBuilder::kSkyLayer);
    auto* stars = o->AddComponent<StarManager>();
    stars->star = MakeStarTemplate(2.4f, AtmosphereBuilder::kSkyLayer);
    stars->pivot_x = yawPivot;
    stars->ratio = 0.25f;
    auto* batch = o->AddComponent<StarBatch>();
    // A copy, so that the name lands on this material and not on the default one.
    auto m = engine::Material::DefaultParticle()->Copy();
    m->name = "Stars";
    batch->SetSharedMaterial(m);
    o->AddComponent<NightFade>();

    // A far field of fainter stars behind the dome, in the same turn.
    engine::GameObject* far = o->CreateChild("FarStars");
    far->SetLayer(AtmosphereBuilder::kSkyLayer);
    auto* field = far->AddComponent<BoxStarField>();
    field->star_prefab = MakeStarTemplate(3.2f, AtmosphereBuilder::kSkyLayer);
    field->bc = engine::Bounds(glm::vec3(0.0f, 120.0f, 320.0f), glm::vec3(900.0f, 360.0f, 60.0f));
    field->star_count = 300;
    o->SetActive(true);
    return stars;
}

// The fields have to be set while the object is inactive: `Aurora::Awake` builds the mesh from
// them, and later updates move only the vertices, not the colours.
Aurora* AddAurora(engine::World& world) {
    engine::GameObject* o = world.CreateGameObject("Aurora");
    o->SetActive(false);
    o->SetLayer(AtmosphereBuilder::kSkyLayer);
    o->transform().SetPosition(glm::vec3(-95.0f, 22.0f, 150.0f));
    o->transform().SetRotation(engine::AngleAxis(38.0f, glm::vec3(0, 1, 0)));
    auto* a = o->AddComponent<Aurora>();
    a->segments = 24;
    a->size = glm::vec3(200.0f, 42.0f, 90.0f);
    a->ratio = 0.3f;
    // The colours are mixed 20 percent towards black; with the additive material that makes the
    // glow weaker, never darker than the sky behind.
    a->visibility = 0.8f;
    a->whirl = 1.3f;
    a->noiseH_strength = 0.12f;
    a->noiseV_scale = 0.25f;
    a->noiseV_speed = 0.15f;
    a->noiseV_strength = 14.0f;
    a->noiseH_speed = 0.1f;
    a->top_noise_offset = 6.0f;
    a->top_noise_scale = 0.4f;
    a->top_noise_strenght = 26.0f;
    a->gradient_scale = 1.0f;
    a->gradient = engine::Gradient({{Color(0.25f, 1.0f, 0.55f), 0.0f},
                                    {Color(0.2f, 0.9f, 0.85f), 0.45f},
                                    {Color(0.55f, 0.4f, 1.0f), 1.0f}},
                                   {{1.0f, 0.0f}, {1.0f, 1.0f}});
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto aurora = SkyMaterial(true, engine::BlendMode::Additive);
    aurora->name = "Aurora";
    r->SetSharedMaterial(aurora);
    auto* fade = o->AddComponent<NightFade>();
    // Replaces the thresholds of `NightFade`, which the stars leave at their defaults.
    fade->showFrom = 0.5f;
    fade->showFull = 0.9f;
    o->SetActive(true);
    return a;
}

// Returns the setters that `Build` hands to the weather manager as its hold on the rain.
ParticleSystemSetters* AddRain(engine::GameObject& weather) {
    // No sky layer is set here, unlike on the stars and the aurora: the rain belongs to the island
    // views, not to the sky camera.
    engine::GameObject* o = weather.CreateChild("Rain");
    // Above the island, falling through the views in front of it.
    o->transform().SetLocalPosition(glm::vec3(0.0f, 14.0f, 0.0f));
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->shape = engine::ParticleShape::Circle;
    ps->radius = 16.0f;
    ps->emitDirection = glm::vec3(0.0f, -1.0f, 0.0f);
    // Speed times lifetime gives the fall: from 18 * 0.75 = 13.5 to 24 * 1.05 = 25.2 units.
    // Starting 14 up, drops end between 0.5 above and about 11 below the weather object. Change
    // speed and lifetime together.
    ps->startSpeed = engine::ParticleRange(18.0f, 24.0f);
    // Long enough to fall past the island's underside; a drop further down is out of view.
    ps->startLifetime = engine::ParticleRange(0.75f, 1.05f);
    ps->startSize = engine::ParticleRange(0.035f, 0.055f);
    ps->startColor = Color(0.82f, 0.88f, 0.96f, 0.55f);
    ps->startColor2 = Color(0.92f, 0.95f, 1.0f, 0.35f);
    ps->renderMode = engine::ParticleRenderMode::Stretched;
    ps->lengthScale = 14.0f;
    // Also limits the useful rate: with a mean life of 0.9 seconds, about 1100 drops a second fill
    // it.
    ps->maxParticles = 1000;
    // The system plays from the start but emits nothing at this rate, so the scene begins dry
    // until the rate is raised.
    ps->rateOverTime = 0.0f;
    ps->duration = 5.0f;
    ps->looping = true;
    ps->playOnAwake = true;
    auto rain = SkyMaterial(true, engine::BlendMode::Alpha);
    rain->name = "Rain";
    ps->SetSharedMaterial(rain);
    return o->AddComponent<ParticleSystemSetters>();
}

}  // namespace

// The entries go to the cycle as a list in the order of the day, so an entry's place matters as
// much as its colours. The last three colours of each are the sky bands from the top down.
std::vector<ColorPalette> AtmosphereBuilder::DayPalettes() {
    return {
        // Day: the flat sky of the first builds in the middle band, deeper above.
        {Color(0.42f, 0.45f, 0.52f), Color(1.0f, 0.96f, 0.88f), Color(0.30f, 0.55f, 0.86f),
         Color(0.56f, 0.76f, 0.91f), Color(0.80f, 0.89f, 0.95f)},
        // Dusk.
        {Color(0.43f, 0.38f, 0.44f), Color(1.0f, 0.76f, 0.56f), Color(0.28f, 0.30f, 0.56f),
         Color(0.88f, 0.56f, 0.50f), Color(1.0f, 0.78f, 0.54f)},
        // Night: a moonlit island, still readable.
        {Color(0.30f, 0.34f, 0.50f), Color(0.62f, 0.68f, 0.90f), Color(0.02f, 0.04f, 0.12f),
         Color(0.06f, 0.10f, 0.24f), Color(0.13f, 0.19f, 0.35f)},
        // Dawn.
        {Color(0.41f, 0.41f, 0.50f), Color(1.0f, 0.84f, 0.74f), Color(0.34f, 0.44f, 0.72f),
         Color(0.86f, 0.68f, 0.72f), Color(1.0f, 0.85f, 0.70f)},
    };
}

// Greys with a slight blue cast: in all five colours red is lowest and blue highest.
ColorPalette AtmosphereBuilder::RainPalette() {
    return {Color(0.40f, 0.42f, 0.47f), Color(0.66f, 0.69f, 0.74f), Color(0.33f, 0.37f, 0.43f),
            Color(0.50f, 0.54f, 0.60f), Color(0.62f, 0.65f, 0.70f)};
}

// The sky bands are close to black while the second colour stays almost white.
ColorPalette AtmosphereBuilder::SpacePalette() {
    return {Color(0.32f, 0.32f, 0.42f), Color(0.92f, 0.92f, 1.0f), Color(0.0f, 0.0f, 0.03f),
            Color(0.02f, 0.02f, 0.08f), Color(0.06f, 0.04f, 0.15f)};
}

// The first two colours go above 1, up to 1.7, beyond those of the other palettes; the sky bands
// stay near white without passing 1.
ColorPalette AtmosphereBuilder::ThunderPalette() {
    return {Color(1.5f, 1.5f, 1.7f), Color(1.4f, 1.4f, 1.6f), Color(0.92f, 0.93f, 1.0f),
            Color(0.95f, 0.96f, 1.0f), Color(0.98f, 0.98f, 1.0f)};
}

// Finds the camera by the name that `AddSkyCamera` gives it, so the two strings must match. Null
// after a `Build` with the sky switched off, which makes no such camera.
engine::Camera* AtmosphereBuilder::SkyCamera(engine::World& world) {
    for (engine::Camera* c : world.FindObjectsOfType<engine::Camera>(true)) {
        if (c->gameObject().name() == "SkyCamera") return c;
    }
    return nullptr;
}

// With the sky switched off, only `sun` and `weatherObject` are filled in; the other parts stay
// null, and callers have to allow for that.
AtmosphereParts AtmosphereBuilder::Build(engine::World& world, const AtmosphereRig& rig) {
    AtmosphereParts parts;
    Sun sun = AddSun(world);
    parts.sun = sun.light;
    if (!launch.enabled) {
        // Low from the front left, as the sky's noon would have it.
        sun.pitch->transform().SetLocalRotation(
            engine::LookRotation(glm::normalize(glm::vec3(0.45f, -0.8f, 0.55f))));
        parts.weatherObject = world.CreateGameObject("Weather");
        parts.weatherObject->AddComponent<WindManager>();
        return parts;
    }

    parts.skyCamera = AddSkyCamera(world);
    parts.gradient = AddBackdrop(*parts.skyCamera);
    for (engine::Camera* view : rig.views) {
        if (!view) continue;
        // A colour clear here would wipe the sky that was drawn first.
        view->clearFlags = engine::CameraClearFlags::Depth;
        view->SetLayerVisible(kSkyLayer, false);
        view->gameObject().AddComponent<SingleCameraLight>()->onLight = sun.light;
    }
    parts.stars = AddStars(world, rig.yawPivot);
    parts.aurora = AddAurora(world);

    engine::GameObject* skyObject = world.CreateGameObject("Sky");
    skyObject->SetActive(false);
    auto* sky = skyObject->AddComponent<DayNightCycle>();
    sky->directionalLight = sun.light;
    sky->directionalLight_Y_pivot = sun.yaw;
    sky->directionalLight_X_pivot = sun.pitch;
    sky->gradient = parts.gradient;
    sky->palettes = DayPalettes();
    sky->rain_palette = RainPalette();
    sky->space_palette = SpacePalette();
    sky->thunder_palette = ThunderPalette();
    if (launch.hour) {
        // Turned off so that a random start does not replace the hour set next; zero speed then
        // holds it.
        sky->randomTime = false;
        sky->time = sky->TimeForHour(*launch.hour);
        sky->cycleSpeed = 0.0f;
    }
    parts.sky = sky;

    engine::GameObject* weather = world.CreateGameObject("Weather");
    weather->SetActive(false);
    parts.weatherObject = weather;
    parts.thunder = weather->AddComponent<ThunderManager>();
    weather->AddComponent<WindManager>();
    parts.rain = AddRain(*weather);
    auto* w = weather->AddComponent<WeatherManager>();
    w->pss = parts.rain;
    w->island = rig.island;
    w->currentRanges = rig.ranges;
    // Weather that changes over a minute or so: at one cycle a second the rain flickers.
    w->rain_frequency = 0.02f;
    // Wind cycles in about 33 seconds and rain in 50, so the two do not rise and fall in step.
    w->wind_frequency = 0.03f;
    // Starts each scene at a different point of the weather's course.
    w->time_offset = engine::Random::Range(0.0f, 10000.0f);
    if (launch.weather) {
        // Automatic weather would otherwise move the two held values.
        w->auto_weather = false;
        w->humidty = launch.weather->x;
        w->windiness = launch.weather->y;
    }
    parts.weather = w;

    // Both objects are fully wired before either wakes. The clouds and wind are added after that,
    // to a weather object that is already active.
    skyObject->SetActive(true);
    weather->SetActive(true);

    CloudsWindRig wind;
    wind.weather = weather;
    wind.yawPivot = rig.yawPivot;
    wind.pitchPivot = rig.pitchPivot;
    wind.view = rig.views.empty() ? nullptr : rig.views.front();
    wind.strikeFrame = launch.strikeFrame;
    AddCloudsThunderAndWind(world, wind);
    return parts;
}

}  // namespace twin
