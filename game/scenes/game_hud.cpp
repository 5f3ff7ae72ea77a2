/*
 * Builds the play controls out of engine objects and fills in the components that run them. The
 * builders create their objects under the canvas they are given, or on a canvas or template of
 * their own, fix the look in code and let a named tuning part write the adjustable values into the
 * fields. They hand back the component or parts the scene needs, and the scene then subscribes the
 * panel buttons' actions and sets the remaining references. Templates come back as owning pointers
 * and have to reach a TemplateStore, because the pointer that Keep returns does not own them.
 */
#include "game/scenes/game_hud.h"

#include <cmath>

#include "engine/core/animation_curve.h"
#include "engine/core/gradient.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/atmosphere/particle_system_setters.h"
#include "game/audio/audio_player.h"
#include "game/generation/island.h"
#include "game/generation/settings.h"
#include "game/play/found_marks.h"
#include "game/play/hint_counter.h"
#include "game/play/hint_effect.h"
#include "game/play/miss_marker.h"
#include "game/play/save_notice.h"
#include "game/play/time_counter.h"
#include "game/scenes/scene_tuning.h"
#include "game/ui/open_close_menu_slide_alpha.h"
#include "game/ui/orientation_anchor.h"
#include "game/ui/soft_disc.h"
#include "game/ui/ui_graphics_fader.h"
#include "game/ui/ui_kit.h"
#include "game/ui/viewport_anchor.h"

namespace twin {

namespace {

// Anchors as fractions of the parent's rectangle, x to the right and y upward. An element anchored
// to a corner keeps its distance from that corner when the canvas changes shape.
constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};

// Nothing on an island is this colour: the marker reads on grass, sand and snow alike.
const engine::Color kHintPink{1.0f, 0.36f, 0.78f, 1.0f};
// Shared by the rings of TapMarks and the sparkles of FoundBurstTemplate, so both signs of a found
// difference match.
const engine::Color kFoundGold{1.0f, 0.86f, 0.45f, 1.0f};

// Adds the sound as a subscription of its own, so the handlers that the scene attaches later
// neither replace it nor have to play it. The hint button does not use this, as it has a different
// sound.
void ClickSound(engine::Button* button) {
    button->onClick.Subscribe([] { AudioPlayer::PlayAudio("button_click"); });
}

// An eight-faced gem, centred, `r` from the centre to each tip.
std::shared_ptr<engine::Mesh> Gem(float r, const engine::Color& color) {
    engine::MeshBuilder b;
    // Tips 0 to 3 go round the middle in order and tips 4 and 5 are the upper and lower poles. The
    // poles reach 1.4 times r, so Gem(0.5f) is 1.0 wide and 1.4 tall.
    const glm::vec3 tips[6] = {{r, 0, 0},  {0, 0, r},        {-r, 0, 0},
                               {0, 0, -r}, {0, r * 1.4f, 0}, {0, -r * 1.4f, 0}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& a = tips[i];
        // The remainder closes the ring: for i = 3 the neighbour is tip 0. Four sides times two
        // poles give the eight faces.
        const glm::vec3& c = tips[(i + 1) % 4];
        for (int pole = 4; pole < 6; ++pole) {
            // The order a, c, pole winds one way for the upper pole and the other way for the
            // lower one, seen from outside. The winding alone therefore does not tell which side
            // is out, while the face's centroid does, since it lies outward from the gem's origin.
            const glm::vec3 centre = (a + c + tips[pole]) / 3.0f;
            b.AddTriangle(a, c, tips[pole], centre, color);
        }
    }
    return b.Build("hint_gem");
}

// Takes both shared pointers by value and moves them on, so a caller that passes a named material
// keeps its own reference and can give the same material to several children.
engine::GameObject* MeshChild(engine::GameObject* parent, const std::string& name,
                              std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    engine::GameObject* o = parent->CreateChild(name);
    o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

}  // namespace

// The raw pointer is read before the move, which empties `t`. Only ownership changes hands and the
// object stays at its address, so the result is valid for as long as the store keeps its entry,
// even when the vector grows.
engine::GameObject* TemplateStore::Keep(std::unique_ptr<engine::GameObject> t) {
    engine::GameObject* raw = t.get();
    templates.emplace_back(std::move(t));
    return raw;
}

// Builds the marker as a detached object tree that the caller owns. The effect component sits on
// the root and is pointed at the two gems and the trail beneath it, so the children have to exist
// before those fields are set.
std::unique_ptr<engine::GameObject> GameHud::HintMarkerTemplate(SceneTuning& tuning) {
    std::unique_ptr<engine::GameObject> root = engine::GameObject::CreateTemplate("HintEffect");
    auto* effect = root->AddComponent<HintEffect>();
    // Lit like the props, so the marker belongs to the scene; its pink and its trail make it
    // read on grass, sand and snow alike.
    auto glow = engine::Material::Create(engine::MaterialShader::Lit, engine::Color::kWhite);
    glow->name = "hint_glow";
    engine::GameObject* inner =
        MeshChild(root.get(), "rotator1", Gem(0.5f, engine::Color::kWhite), glow);
    // Both gems share one white material. Their colours come from the meshes, white for the inner
    // gem and pink for this slightly smaller one, which also carries the trail.
    engine::GameObject* outer = MeshChild(root.get(), "rotator2", Gem(0.42f, kHintPink), glow);
    auto* trail = outer->AddComponent<engine::TrailRenderer>();
    TuningPart& trailTuning = tuning.Part("hint_trail");
    trailTuning.Read("time", trail->time, Limits::AtLeast(0));
    trailTuning.Read("startWidth", trail->startWidth, Limits::AtLeast(0));
    trailTuning.Read("endWidth", trail->endWidth, Limits::AtLeast(0));
    trailTuning.Read("minVertexDistance", trail->minVertexDistance, Limits::AtLeast(0));
    // Two separate key lists, each entry a value and its position along the trail. The colour runs
    // from pink to white while the opacity falls from 0.95 to 0, so the far end vanishes instead
    // of stopping at a hard edge.
    trail->colorGradient = engine::Gradient({{kHintPink, 0.0f}, {engine::Color::kWhite, 1.0f}},
                                            {{0.95f, 0.0f}, {0.0f, 1.0f}});
    effect->rotator1 = inner;
    effect->rotator2 = outer;
    effect->trail = trail;
    // About one turn every two seconds keeps it readable, and the trail a short arc.
    TuningPart& marker = tuning.Part("hint_marker");
    // The speed and the rise are read without a range, unlike the radius and the size, which may
    // not go below zero, and the roundness, which stays between 0 and 1.
    marker.Read("orbit_speed", effect->orbit_speed);
    marker.Read("base_orbit_radius", effect->base_orbit_radius, Limits::AtLeast(0));
    marker.Read("roundness", effect->roundness, Limits::Between(0, 1));
    marker.Read("world_object_size_Mult", effect->world_object_size_Mult, Limits::AtLeast(0));
    marker.Read("riseValue", effect->riseValue);
    marker.Read("riseCurve", effect->riseCurve);
    return root;
}

// Puts the counter on a host that fills the canvas and the button beside it, then connects the
// two. The counter comes back without its island and camera control, which the caller has to set.
HintCounter* GameHud::HintButton(engine::GameObject* canvas, TemplateStore& store,
                                 SceneTuning& tuning) {
    engine::GameObject* host = &UiKit::Fill(canvas, "Hint Counter")->gameObject();
    auto* counter = host->AddComponent<HintCounter>();
    TuningPart& buttonTuning = tuning.Part("hint_button");

    glm::vec2 offset(0.0f);
    buttonTuning.Read("offset", offset);
    // The press area is a square of 132 with the icon of 112 inside it, which leaves 10 units
    // round the icon when it is centred.
    engine::RectTransform* buttonRect =
        UiKit::Rect(canvas, "Hint Button", kBottomRight, offset, glm::vec2(132.0f));
    engine::GameObject* button = &buttonRect->gameObject();
    auto* press = button->AddComponent<engine::Button>();
    // The sound and the counter are subscribed separately, so the press is heard whatever the
    // counter decides to do with it.
    press->onClick.Subscribe([] { AudioPlayer::PlayAudio("hint"); });
    press->onClick.Subscribe(counter, &HintCounter::OnClick);

    engine::Image* icon = UiKit::Icon(button, "Icon", "icons/hint.png", glm::vec2(0.0f), 112.0f);
    // The icon is the button's face: it takes the taps.
    icon->raycastTarget = true;
    press->targetGraphic = icon;
    counter->icon = icon;
    counter->icon_hint = icon->sprite;
    // A rewarded ad is never offered, so the refill icon is never seen; keep the hint's.
    counter->icon_ad = icon->sprite;

    std::unique_ptr<engine::GameObject> dot = engine::GameObject::CreateTemplate("Hint Dot");
    auto* dotRect = dot->AddComponent<engine::RectTransform>();
    dotRect->sizeDelta = glm::vec2(18.0f);
    auto* dotImage = dot->AddComponent<engine::Image>();
    dotImage->sprite = UiKit::DiscSprite();
    dotImage->type = engine::Image::Type::Sliced;
    dotImage->pixelsPerUnitMultiplier = 4.0f;
    // The dots are decoration, so a tap on one is left to whatever lies beneath it.
    dotImage->raycastTarget = false;
    // Keep takes over the dot without moving it in memory, so dotRect and dotImage remain usable
    // in the loop below, which copies their size and sprite settings.
    counter->dot_prefab = store.Keep(std::move(dot));
    // The store owns the whole marker object, and the counter is given the effect component on its
    // root. That component lives only as long as the stored template does.
    counter->hint_effect_prefab =
        store.Keep(HintMarkerTemplate(tuning))->GetComponent<HintEffect>();

    counter->color_normal = engine::Color::kWhite;
    counter->color_activated = engine::Color(0.62f, 0.66f, 0.74f, 0.85f);
    buttonTuning.Read("off_alpha", counter->off_alpha, Limits::Between(0, 1));
    // The dots arc over the icon, just outside its plate.
    buttonTuning.Read("h", counter->h);
    buttonTuning.Read("v", counter->v);
    buttonTuning.Read("angle_range", counter->angle_range);
    buttonTuning.Read("dot_effect_duration", counter->dot_effect_duration, Limits::AtLeast(0));
    buttonTuning.Read("dot_effect_scale", counter->dot_effect_scale, Limits::AtLeast(0));
    buttonTuning.Read("fade_in_icon_duration", counter->fade_in_icon_duration, Limits::AtLeast(0));
    buttonTuning.Read("fade_in_dot_duration", counter->fade_in_dot_duration, Limits::AtLeast(0));

    // The authored dots: one per possible hint, as the designer's CreatePoints lays them out.
    Settings* settings = Settings::Instance();
    // Without a Settings instance five dots are made. With a max_hint_amount of 3 the loop makes
    // dot_0, dot_1 and dot_2, and with 0 it makes none.
    const int n = settings ? settings->max_hint_amount : 5;
    for (int i = 0; i < n; ++i) {
        // The dots are children of the icon's object, so they move along with the button.
        engine::GameObject* d = icon->gameObject().CreateChild("dot_" + std::to_string(i));
        auto* rt = d->AddComponent<engine::RectTransform>();
        // Size and sprite settings are copied from the template, so these dots and the ones made
        // from dot_prefab look alike. A change to the dot's look belongs in the template above.
        rt->sizeDelta = dotRect->sizeDelta;
        auto* image = d->AddComponent<engine::Image>();
        image->sprite = dotImage->sprite;
        image->type = dotImage->type;
        image->pixelsPerUnitMultiplier = dotImage->pixelsPerUnitMultiplier;
        image->raycastTarget = false;
        counter->points_image.emplace_back(image);
    }
    // Has to come after both the tuning of h, v and angle_range and the loop that fills
    // points_image, as the arc is laid out from these.
    counter->PlacePoints();
    return counter;
}

// The TimeCounter sits on a host of its own, and the visible plate is a sibling of that host, not
// a child. Switching the plate off therefore leaves the object that carries the counter active.
TimeCounter* GameHud::Timer(engine::GameObject* canvas, SceneTuning& tuning) {
    engine::GameObject* host = &UiKit::Fill(canvas, "Time Counter")->gameObject();
    auto* timer = host->AddComponent<TimeCounter>();
    TuningPart& timerTuning = tuning.Part("timer");

    glm::vec2 offset(0.0f);
    timerTuning.Read("offset", offset);
    SoftPlate* plate = UiKit::FlatPlate(canvas, "Timer", offset, glm::vec2(300.0f, 64.0f),
                                        UiKit::kHudPlate, kTopRight);
    plate->raycastTarget = false;
    engine::GameObject* container = &plate->gameObject();
    // Upright, the top row has no room beside the level's title, and under it the timer would
    // hide the top view's island: it moves to the bottom left, level with the hint button.
    glm::vec2 tallOffset(40.0f, 66.0f);
    timerTuning.Read("tallOffset", tallOffset);
    auto* place = container->AddComponent<OrientationAnchor>();
    // The offset that placed the plate is used again here, so the wide layout matches the position
    // the plate was built with. The tall layout has its own offset, by default 40 to the right of
    // the bottom left corner and 66 above it.
    place->wide = {kTopRight, kTopRight, offset};
    place->tall = {kBottomLeft, kBottomLeft, tallOffset};
    auto* group = container->AddComponent<engine::CanvasGroup>();
    // Together with the raycastTarget flags turned off here, this lets taps on the timer reach
    // what is behind it.
    group->blocksRaycasts = false;

    // The bar and the number share the 300 units of the plate. The track runs from 20 to 210, and
    // the label, 70 wide and 18 in from the right edge, from 212 to 282. A wider track would run
    // under the digits.
    engine::RectTransform* track = UiKit::Rect(container, "Track", glm::vec2(0.0f, 0.5f),
                                               glm::vec2(20.0f, 0.0f), glm::vec2(190.0f, 16.0f));
    auto* trackImage = track->gameObject().AddComponent<engine::Image>();
    trackImage->color = engine::Color(1.0f, 1.0f, 1.0f, 0.22f);
    trackImage->raycastTarget = false;
    // Pivot on the left: scaling x shrinks the bar toward its start.
    engine::RectTransform* fill = UiKit::Rect(&track->gameObject(), "Fill", glm::vec2(0.0f, 0.5f),
                                              glm::vec2(0.0f), glm::vec2(190.0f, 16.0f));
    auto* fillImage = fill->gameObject().AddComponent<engine::Image>();
    fillImage->color = UiKit::kGold;
    fillImage->raycastTarget = false;
    engine::Text* number = UiKit::Label(container, "Seconds", glm::vec2(-18.0f, 0.0f),
                                        glm::vec2(70.0f, 48.0f), 32, true, engine::Color::kWhite,
                                        engine::TextAnchor::MiddleRight, glm::vec2(1.0f, 0.5f));

    timer->i_Fill = fillImage;
    timer->t_counter = number;
    timer->timerContainer = container;
    timer->canvasGroup = group;
    timerTuning.Read("showAnimationTime", timer->showAnimationTime, Limits::AtLeast(0));
    timerTuning.Read("showAnimationCurve", timer->showAnimationCurve);
    return timer;
}

// Builds the card with its texts and two buttons and returns the parts unconnected: here the
// buttons get only their click sound, and the scene subscribes retry and leave.
TimeUpParts GameHud::TimeUpPanel(engine::World& world) {
    TimeUpParts parts;
    // Opened while the input gate is closed, so its buttons must not depend on the gate.
    SlidePanelParts panel = UiKit::SlidePanel(world, "Time Up Canvas", 30, true);
    engine::Image* card = UiKit::Plate(panel.content, "Card", glm::vec2(0.0f),
                                       glm::vec2(520.0f, 360.0f), UiKit::kCard, kCentre);
    engine::GameObject* body = &UiKit::Fill(&card->gameObject(), "Body")->gameObject();
    UiKit::LocalizedLabel(body, "Heading", "time_up", glm::vec2(0.0f, 110.0f),
                          glm::vec2(460.0f, 64.0f), 46, true, UiKit::kInk);
    UiKit::LocalizedLabel(body, "Message", "time_up_message", glm::vec2(0.0f, 30.0f),
                          glm::vec2(440.0f, 70.0f), 24, false, UiKit::kInkSoft);
    // Seen from the middle of the card, this button spans -198 to -102 and the wider one -60 to
    // 180, which leaves a gap of 42 between them.
    parts.leave =
        UiKit::IconButton(body, "Leave", "icons/back.png", glm::vec2(-150.0f, -96.0f), 96.0f);
    parts.retry = UiKit::PlateButton(body, "Retry", UiKit::kGreen, "retry", "icons/play.png",
                                     glm::vec2(60.0f, -96.0f), glm::vec2(240.0f, 96.0f));
    for (engine::Button* b : {parts.leave, parts.retry})
        ClickSound(b);
    parts.panel = panel.slider;
    return parts;
}

// The fader is added to the button's own object. The scene relies on this, as it gets only the
// fader and looks up the Button next to it for the pause panel.
UIGraphicsFader* GameHud::PauseButton(engine::GameObject* canvas, SceneTuning& tuning) {
    TuningPart& pauseTuning = tuning.Part("pause_button");
    glm::vec2 offset(0.0f);
    pauseTuning.Read("offset", offset);
    engine::Button* button =
        UiKit::IconButton(canvas, "Pause Button", "icons/pause.png", offset, 96.0f, kTopLeft);
    ClickSound(button);
    auto* fader = button->gameObject().AddComponent<UIGraphicsFader>();
    // The button starts out of sight, so it appears only once something fades it in.
    fader->initialState = InitialState::Hidden;
    // Zero is excluded as well as negative values, because a fade with no speed would never end.
    pauseTuning.Read("fadeSpeed", fader->fadeSpeed, Limits::Above(0));
    // The fade runs on real time, so it still finishes while the game's time is slowed or stopped.
    fader->useUnscaledTime = true;
    // A faded-out pause button must not take the taps meant for the island.
    fader->disable_raycast_target = true;
    return fader;
}

// Puts both tap answers on one full-size object. The scene calls this before it builds the other
// controls, which makes the object their earliest sibling; a later call would change what covers
// what.
void GameHud::TapMarks(engine::GameObject* canvas, Island* island, engine::Camera* first,
                       engine::Camera* second) {
    engine::GameObject* root = &UiKit::Fill(canvas, "Tap Marks")->gameObject();
    auto* found = root->AddComponent<FoundMarks>();
    found->island = island;
    // Index 0 is the first view and index 1 the second, in both components. Keep the two in step
    // when the cameras change.
    found->views[0] = first;
    found->views[1] = second;
    found->ring = UiKit::Sprite("icons/ring.png");
    found->color = kFoundGold;
    auto* miss = root->AddComponent<MissMarker>();
    miss->views[0] = first;
    miss->views[1] = second;
    miss->sprite = UiKit::Sprite("icons/miss.png");
}

// Builds the notice as a host with the plate as its child, and returns the component on the host.
SaveNotice* GameHud::SaveNoticePlate(engine::GameObject* canvas, SceneTuning& tuning) {
    engine::GameObject* host = &UiKit::Fill(canvas, "Save Notice")->gameObject();
    auto* notice = host->AddComponent<SaveNotice>();
    glm::vec2 offset(0.0f);
    tuning.Part("save_notice").Read("offset", offset);
    SoftPlate* plate = UiKit::FlatPlate(host, "Plate", offset, glm::vec2(620.0f, 56.0f),
                                        UiKit::kHudPlate, kTopCentre);
    plate->raycastTarget = false;
    engine::Text* text =
        UiKit::LocalizedLabel(&plate->gameObject(), "Message", "save_paused", glm::vec2(0.0f),
                              glm::vec2(600.0f, 48.0f), 22, false, engine::Color::kWhite);
    notice->plate = &plate->gameObject();
    // The notice gets the LocalizedText and not the plain Text, so its message goes through the
    // translations.
    notice->message = text->gameObject().GetComponent<engine::LocalizedText>();
    // Only the plate is switched off. The host with the SaveNotice component stays active, so the
    // component can still turn the plate on when it is needed.
    plate->gameObject().SetActive(false);
    return notice;
}

// One group sits above both discs, so a single alpha fades them together, and the group lets every
// tap through.
engine::CanvasGroup* GameHud::BottomCorners(engine::GameObject* canvas, engine::Camera* first,
                                            engine::Camera* second, SceneTuning& tuning) {
    engine::GameObject* root = &UiKit::Fill(canvas, "Bottom Corners")->gameObject();
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    // A soft disc half off the bottom left of each view. Both views get the same one: anything
    // that differs between them reads as a difference.
    const engine::Color tint(1.0f, 1.0f, 1.0f, 0.12f);
    glm::vec2 offset(0.0f);
    tuning.Part("bottom_corners").Read("offset", offset);
    // The two passes differ only in the object's name and the camera it follows. Tint, offset,
    // size and rim are shared, and anything new set here should be the same for both sides.
    for (const auto& [name, view] : {std::pair{"Left", first}, std::pair{"Right", second}}) {
        engine::GameObject* o =
            &UiKit::Rect(root, name, glm::vec2(0.0f), offset, glm::vec2(330.0f))->gameObject();
        auto* disc = o->AddComponent<SoftDisc>();
        disc->color = tint;
        // 275 across with a 4.6-unit soft rim: the disc the plate's corners drew here.
        disc->radius = 275.0f / 330.0f;
        // The rim is given in units while the radius is a share of the rectangle. A disc of 275 in
        // a square of 330 leaves 27.5 units on each side, more than the rim needs, so the edge is
        // not cut off.
        disc->feather = 4.6f;
        disc->raycastTarget = false;
        auto* anchor = disc->gameObject().AddComponent<ViewportAnchor>();
        anchor->view = view;
    }
    return group;
}

// Builds the burst as a detached template that the caller owns and has to store. It does not loop
// and it plays on awake, so a copy needs no separate call to start and gives one burst.
std::unique_ptr<engine::GameObject> GameHud::FoundBurstTemplate(SceneTuning& tuning) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("FoundBurst");
    auto* ps = t->AddComponent<engine::ParticleSystem>();
    TuningPart& burst = tuning.Part("found_burst");
    burst.Read("duration", ps->duration, Limits::Above(0));
    ps->looping = false;
    ps->playOnAwake = true;
    burst.Read("startLifetime", ps->startLifetime, Limits::AtLeast(0));
    burst.Read("startSpeed", ps->startSpeed);
    burst.Read("startSize", ps->startSize, Limits::AtLeast(0));
    ps->startColor = kFoundGold;
    ps->startColor2 = engine::Color::kWhite;
    burst.Read("gravityModifier", ps->gravityModifier);
    // Turns off steady emission, which leaves the burst below as the only source of particles.
    ps->rateOverTime = 0.0f;
    // One burst at the start; all the particles come from it.
    engine::ParticleBurst once;
    burst.Read("burstCount", once.count, Limits::AtLeast(0));
    ps->bursts = {once};
    burst.Read("maxParticles", ps->maxParticles, Limits::AtLeast(0));
    burst.Read("drag", ps->drag, Limits::AtLeast(0));
    ps->useColorOverLifetime = true;
    burst.Read("colorOverLifetime", ps->colorOverLifetime);
    burst.Read("sizeOverLifetime", ps->sizeOverLifetime);
    t->AddComponent<ParticleSystemSetters>();
    return t;
}

// Creates three new materials on each call. Call it once per scene and pass the results round, so
// that the objects share them.
DifferenceMaterials GameHud::Materials() {
    DifferenceMaterials m;
    // Unlit and over-bright: a found object glows warm in both views whatever its own colours,
    // and reads apart from the lit props around it.
    m.seen = engine::Material::Create(engine::MaterialShader::Unlit,
                                      engine::Color(2.1f, 1.75f, 0.6f, 1.0f));
    m.seen->name = "diff_found";
    m.other = engine::Material::Create(engine::MaterialShader::Unlit,
                                       engine::Color(2.0f, 1.65f, 0.55f, 1.0f));
    m.other->name = "diff_found_other";
    m.plain = engine::Material::Create(engine::MaterialShader::Lit, engine::Color::kWhite);
    m.plain->name = "world_object";
    return m;
}

}  // namespace twin
