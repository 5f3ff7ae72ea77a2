/*
 * Measures how many pixels each difference between the two views of an island changes on screen,
 * and prints the counts with a summary. Visibility parses the arguments and deals the levels to
 * forked workers. Each worker runs the game scenes offscreen and writes tab-separated diff, island
 * and error lines to a scratch file, which the parent merges back into level order. A measurement
 * alters the live scene (rig rotation, enabled renderers, layers) and restores it before the next
 * one; the closest zoom is left in place, so the starting-zoom figures must be taken first. The
 * line layouts tie MeasureLevel, Visibility and Summarise together.
 */
#include "tools/islandgen/visibility.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_event_system.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/camera/camera_control.h"
#include "game/data/input_toggler.h"
#include "game/data/island_layers.h"
#include "game/generation/challenge.h"
#include "game/generation/game_data.h"
#include "game/generation/island.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/world_object.h"
#include "game/play/game_manager.h"
#include "game/scenes/scene_list.h"

namespace islandgen {

// Printed after every argument error, so it has to stay in step with the limits and defaults in
// Options, Parse and kFreePlayLevels.
const char* const kVisibilityUsage =
    "       islandgen visibility [--size WxH] [-j N] [--shots DIR] [--time-of-day H]\n"
    "                            [--weather H,W] [ID[:LEVELS] ...]\n"
    "           H: the hour the sky holds (default 12, noon; 0 is midnight); H,W: humidity\n"
    "           and windiness held (default 0,0.1, clear);\n"
    "           LEVELS: 4, 0-9 or 0,3,7-9; ID alone: Freeplay 0-199, a quest all its levels;\n"
    "           nothing: Freeplay 0-199 and every level of every quest\n";

namespace {

// Simulated seconds per frame, independent of real time: the settling loops of 30 and 60 frames
// are 1 and 2 seconds of game time.
constexpr float kDt = 1.0f / 30.0f;
// MeasureYaws steps by a fixed 45 degrees, so 8 steps make one full circle; changing this count
// alone would leave a gap or an overlap.
constexpr int kYaws = 8;
constexpr int kSmall = 200;  // pixels: under this a difference is hard to see
constexpr int kFreePlayLevels = 200;

struct Level {
    std::string challenge;
    int level = 0;
};

// The initial values are what a run uses when the option is not given; only the levels are filled
// in by Parse in every case.
struct Options {
    int width = 1280;
    int height = 720;
    int jobs = 1;
    std::string shots;
    float hour = 12.0f;
    glm::vec2 weather{0.0f, 0.1f};
    std::vector<Level> levels;
};

// The whole text has to be a number, so "12h" fails. The range test is written as a negated
// "inside" check because NaN compares false with everything and is thereby refused too.
std::optional<float> Fraction(std::string_view text, float lo, float hi) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= lo && value <= hi))
        return std::nullopt;
    return value;
}

// Empty text, trailing characters, negative numbers and values too large for int all give nullopt,
// so callers need a single test for bad input.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "Freeplay" is not looked up in the quest list; its challenge comes from the settings. AddLevels
// treats a null result as an unknown id.
std::shared_ptr<twin::Challenge> FindChallenge(const std::string& id) {
    if (id == "Freeplay") return twin::Settings::Instance()->freeplayChallenge();
    return twin::QuestList::Instance()->Find(id);
}

// "ID", "ID:4", "ID:0-9", "ID:0,3,7-9".
bool AddLevels(std::string_view arg, std::vector<Level>& out, std::string& error) {
    const size_t colon = arg.find(':');
    // Without a colon, find gives npos and substr takes the whole argument as the id.
    const std::string id(arg.substr(0, colon));
    std::shared_ptr<twin::Challenge> c = FindChallenge(id);
    if (!c) {
        error = "unknown challenge id '" + id + "'";
        return false;
    }
    if (colon == std::string_view::npos) {
        // A quest with an islands_count of 0 still yields level 0.
        const int count = c->IsFreePlay() ? kFreePlayLevels : std::max(1, c->islands_count);
        for (int i = 0; i < count; ++i)
            out.push_back({id, i});
        return true;
    }
    std::string_view rest = arg.substr(colon + 1);
    while (true) {
        const size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        const size_t dash = item.find('-');
        // A lone number serves as both ends of its range. "0,3,7-9" goes round three times and
        // adds 0, 3, then 7, 8 and 9. An empty item, as after a trailing comma, fails in
        // WholeNumber. Repeated levels are kept and measured again.
        std::optional<int> first = WholeNumber(item.substr(0, dash));
        std::optional<int> last =
            dash == std::string_view::npos ? first : WholeNumber(item.substr(dash + 1));
        if (!first || !last || *last < *first) {
            error = "'" + std::string(item) + "' is not a level or a range of levels (4, 0-9)";
            return false;
        }
        for (int i = *first; i <= *last; ++i)
            out.push_back({id, i});
        if (comma == std::string_view::npos) return true;
        rest = rest.substr(comma + 1);
    }
}

std::vector<Level> DefaultLevels() {
    std::vector<Level> out;
    std::string ignored;
    AddLevels("Freeplay", out, ignored);
    for (const auto& c : twin::QuestList::Instance()->challenges)
        AddLevels(c->id, out, ignored);
    return out;
}

// Level arguments are set aside and resolved after the loop, so a bad option is reported before a
// bad level wherever they stand. When a single-valued option is repeated, the last one wins.
std::optional<Options> Parse(const std::vector<std::string_view>& args, std::string& error) {
    Options o;
    std::vector<std::string_view> levelArgs;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool takesValue = a == "--size" || a == "-j" || a == "--shots" ||
                                a == "--time-of-day" || a == "--weather";
        // This check is what lets each branch below read args[++i] without testing the bound
        // again.
        if (takesValue && i + 1 >= args.size()) {
            error = std::string(a) + " needs a value";
            return std::nullopt;
        }
        if (a == "--size") {
            const std::string_view v = args[++i];
            const size_t x = v.find('x');
            // For "1280x720" this reads 1280 and the next statement 720. With no 'x' the height
            // stays empty and the size is refused.
            std::optional<int> w = WholeNumber(v.substr(0, x));
            std::optional<int> h =
                x == std::string_view::npos ? std::nullopt : WholeNumber(v.substr(x + 1));
            if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
                error = "'" + std::string(v) + "' is not a screen size (WxH, 16 to 8192)";
                return std::nullopt;
            }
            o.width = *w;
            o.height = *h;
        } else if (a == "-j") {
            std::optional<int> j = WholeNumber(args[++i]);
            if (!j || *j < 1) {
                error = "'" + std::string(args[i]) + "' is not a number of jobs (1 or more)";
                return std::nullopt;
            }
            o.jobs = *j;
        } else if (a == "--shots") {
            o.shots = std::string(args[++i]);
        } else if (a == "--time-of-day") {
            std::optional<float> h = Fraction(args[++i], 0.0f, 24.0f);
            if (!h) {
                error = "'" + std::string(args[i]) + "' is not an hour (0 to 24)";
                return std::nullopt;
            }
            o.hour = *h;
        } else if (a == "--weather") {
            const std::string_view v = args[++i];
            const size_t comma = v.find(',');
            std::optional<float> h = Fraction(v.substr(0, comma), 0.0f, 1.0f);
            std::optional<float> w = comma == std::string_view::npos
                                         ? std::nullopt
                                         : Fraction(v.substr(comma + 1), 0.0f, 1.0f);
            if (!h || !w) {
                error = "'" + std::string(v) + "' is not humidity,windiness (0 to 1 each)";
                return std::nullopt;
            }
            o.weather = glm::vec2(*h, *w);
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here, because of the size test; it is handled as a level
            // argument.
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        } else {
            levelArgs.push_back(a);
        }
    }
    for (std::string_view s : levelArgs) {
        if (!AddLevels(s, o.levels, error)) return std::nullopt;
    }
    // The default set applies only when no level was named, so naming one level never brings in
    // the others.
    if (levelArgs.empty()) o.levels = DefaultLevels();
    return o;
}

using Image = std::vector<uint8_t>;

// Pixels whose colour differs at all; the renders are exact, so no tolerance is needed.
int Differing(const Image& a, const Image& b) {
    int count = 0;
    // Four bytes make one pixel; n is the number of whole pixels that both images have. The loop
    // compares the first three bytes and ignores alpha.
    const size_t n = std::min(a.size(), b.size()) / 4;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &a[i * 4];
        const uint8_t* q = &b[i * 4];
        count += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
    }
    // Pixels that only the larger image has count as differing: 100 pixels against 90 adds 10 to
    // the count.
    return count + static_cast<int>((std::max(a.size(), b.size()) / 4) - n);
}

// One split view drawn alone into a target of its on-screen size: the same projection and
// pixels as its half of the screen, without the other view or the HUD.
class ViewShot {
public:
    // `sky`: the camera the view draws over (null: the view clears by itself).
    ViewShot(engine::Camera& camera, engine::Camera* sky) : m_camera(camera), m_sky(sky) {
        // The rectangle must be read while the camera still has its on-screen rect, since Draw
        // stretches it to the full target. The target keeps this size for the life of the
        // ViewShot.
        const glm::ivec4 r = camera.pixelRect();
        m_target = engine::RenderTexture::Create(r.z, r.w);
    }
    Image Render() {
        // The sky goes first into the same target, so the view's own camera draws over it.
        if (m_sky) Draw(*m_sky);
        Draw(m_camera);
        Image rgba;
        m_target->ReadPixels(rgba);
        return rgba;
    }
    // Writes whatever the target holds, so Render has to be called first.
    void Save(const std::string& path) { m_target->SavePng(path); }

private:
    void Draw(engine::Camera& camera) {
        // The rect and target are borrowed from a live camera, and the sky camera serves both
        // views. Both values are put back after the draw so that later world frames and the other
        // ViewShot find the camera as it was.
        const glm::vec4 rect = camera.rect;
        std::shared_ptr<engine::RenderTexture> target = camera.targetTexture;
        camera.rect = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
        camera.targetTexture = m_target;
        engine::Renderer::Current()->RenderCamera(camera);
        camera.rect = rect;
        camera.targetTexture = target;
    }
    engine::Camera& m_camera;
    engine::Camera* m_sky;
    std::shared_ptr<engine::RenderTexture> m_target;
};

// Turns the whole rig by `degrees` about the island's vertical axis, as a drag would, and back
// when it goes. The views' own yaws and the pitch pivot are its children, so they follow exactly
// as the rig's next update would place them.
class RigTurn {
public:
    RigTurn(twin::CameraControl& rig, float degrees) : m_rig(rig.transform()) {
        m_before = m_rig.rotation();
        // The turn multiplies from the left, so it is applied after the rig's existing rotation,
        // about the fixed vertical axis and not the rig's own tilted one.
        m_rig.SetRotation(engine::AngleAxis(degrees, glm::vec3(0, 1, 0)) * m_before);
    }
    // Restores the stored rotation instead of turning back by the same angle, so no rounding error
    // builds up over repeated turns.
    ~RigTurn() { m_rig.SetRotation(m_before); }

private:
    engine::Transform& m_rig;
    glm::quat m_before;
};

// A difference as the player sees it: the copy on one view's layer, drawn by one view only.
struct Shown {
    // Both pointers are borrowed from the loaded scene, so a Shown must not outlive the level it
    // was gathered from.
    twin::WorldObject* diff = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    int view = 0;  // 0: cam_01 (left), 1: cam_02 (right)
    std::string object;
    std::string part;
    // Element k is the count with the rig turned by 45 * k degrees, which makes element 0 the pose
    // the player starts from.
    int yawPixels[kYaws] = {};
    int closestPixels[kYaws] = {};
};

// A difference whose reference is empty, or which has no "subObj" child with a mesh renderer, is
// skipped. It then gets no diff line and is not in the island line's count either.
std::vector<Shown> ShownDifferences(const twin::Island& island, const twin::CameraControl& rig) {
    std::vector<Shown> out;
    for (const auto& ref : island.differences) {
        twin::WorldObject* d = ref.Get();
        if (!d) continue;
        engine::Transform* seen = d->transform().Find("subObj");
        engine::MeshRenderer* r =
            seen ? seen->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        if (!r) continue;
        Shown s;
        s.diff = d;
        s.renderer = r;
        // Only the left camera is asked; whatever it does not see is put down to the right view.
        s.view = rig.cam_01->Sees(seen->gameObject().layer()) ? 0 : 1;
        const engine::GameObject* parent = d->gameObject().parent();
        // A difference nested in another world object is reported as a part of that parent.
        // Otherwise it is the object itself and "-" fills the part column.
        if (parent && parent->GetComponent<twin::WorldObject>()) {
            s.object = parent->name();
            s.part = d->gameObject().name();
        } else {
            s.object = d->gameObject().name();
            s.part = "-";
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Each difference's own view with it shown and hidden, from every yaw.
void MeasureYaws(twin::CameraControl& rig, ViewShot (&views)[2], std::vector<Shown>& diffs,
                 int (Shown::*pixels)[kYaws]) {
    for (int k = 0; k < kYaws; ++k) {
        // The turn ends with each pass of the loop, so every angle is measured from the original
        // rotation and the turns do not add up.
        RigTurn turn(rig, 45.0f * k);
        // Both views are drawn once per yaw with everything shown, and every difference is
        // compared with that same pair. With 5 differences that is 2 + 5 view renders per yaw, or
        // 56 for all eight.
        Image shown[2] = {views[0].Render(), views[1].Render()};
        for (Shown& s : diffs) {
            // One difference is hidden at a time and shown again before the next, so the count is
            // what it alone changes. Pixels where something else covers it stay equal and are not
            // counted.
            s.renderer->SetEnabled(false);
            (s.*pixels)[k] = Differing(shown[s.view], views[s.view].Render());
            s.renderer->SetEnabled(true);
        }
    }
}

// Both views with every difference revealed, from one camera pose: what is left is a false
// difference. The right view takes the left one's yaw, so a quest's angle between them is not
// counted.
int FalsePixels(twin::CameraControl& rig, ViewShot (&views)[2], std::vector<Shown>& diffs) {
    std::vector<int> layers;
    for (Shown& s : diffs) {
        // Layers are saved in the order of diffs, because the restoring loop below pairs them up
        // by index.
        layers.push_back(s.renderer->gameObject().layer());
        s.renderer->gameObject().SetLayer(twin::IslandLayers::kObjects);
    }
    engine::Transform& right = rig.sub_pivot_y_02->transform();
    const glm::quat rightYaw = right.rotation();
    right.SetRotation(rig.sub_pivot_y_01->transform().rotation());
    const int pixels = Differing(views[0].Render(), views[1].Render());
    // The yaw and then the layers have to be restored: MeasureLevel measures the yaws again
    // afterwards, and those counts rely on each difference being drawn by one view only.
    right.SetRotation(rightYaw);
    for (size_t i = 0; i < diffs.size(); ++i)
        diffs[i].renderer->gameObject().SetLayer(layers[i]);
    return pixels;
}

std::pair<int, int> MinMax(const int (&v)[kYaws]) {
    auto [lo, hi] = std::minmax_element(std::begin(v), std::end(v));
    return {*lo, *hi};
}

// The manager is tested first because it can be null while the scene is starting. Requiring a
// difference to be left also means that an island with none never counts as open for play.
bool Playing() {
    twin::GameManager* gm = twin::GameManager::Instance();
    return gm && twin::InputToggler::Allow_input() && gm->UserControlAllowed() &&
           gm->DifferencesLeft() > 0;
}

// The condition is tested before each frame, so no frame runs if it already holds, and once more
// after the last one. Seconds are game time: 60 is about 1800 frames.
bool RunUntil(engine::World& world, const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
        if (done()) return true;
        world.Frame(kDt);
    }
    return done();
}

// One island from its level start to its lines of output.
void MeasureLevel(engine::World& world, const Level& level, const Options& o, FILE* out) {
    std::shared_ptr<twin::Challenge> c = FindChallenge(level.challenge);
    // Which view shows a difference is presentation randomness: pinned so runs repeat.
    engine::Random::SeedForTests(1);
    // Input state is global to the worker and outlives a level, so it is reset before each one;
    // Playing would never hold if input were still disallowed.
    engine::Input::Current().Reset();
    engine::UiEventSystem::Current().Reset();
    twin::InputToggler::Allow_input(true);
    // The challenge and its level are chosen before the scene is loaded, so that the scene starts
    // with them already in place.
    twin::Challenge::currentChallenge() = c;
    c->Current_level(level.level);
    world.LoadSceneNow(world.SceneIndex("Game"));

    // An error line closes a level's output just as an island line does. Visibility relies on each
    // level ending in exactly one of the two.
    auto error = [&](const std::string& why) {
        std::fprintf(out, "error\t%s\t%d\t%s\n", level.challenge.c_str(), level.level,
                     why.c_str());
    };
    if (!RunUntil(world, Playing, 60.0f)) return error("play did not open within 60 s");
    // The last of the entrance's easing (pitch, look height) settles as the player looks.
    for (int i = 0; i < 30; ++i)
        world.Frame(kDt);

    twin::GameManager* gm = twin::GameManager::Instance();
    twin::CameraControl* rig = world.FindObjectOfType<twin::CameraControl>();
    twin::Island* island = gm->IslandRecord();
    if (!rig || !rig->cam_01 || !rig->cam_02 || !island) return error("no camera rig or island");
    engine::Camera* sky = twin::AtmosphereBuilder::SkyCamera(world);
    ViewShot views[2] = {ViewShot(*rig->cam_01, sky), ViewShot(*rig->cam_02, sky)};
    std::vector<Shown> diffs = ShownDifferences(*island, *rig);

    // Pictures are taken before any measuring, so they show the starting pose and zoom. Level 4 of
    // Freeplay at the default size gives Freeplay_4_1280x720_left.png and its _right twin.
    if (!o.shots.empty()) {
        const std::string stem = o.shots + "/" + level.challenge + "_" +
                                 std::to_string(level.level) + "_" + std::to_string(o.width) +
                                 "x" + std::to_string(o.height);
        for (int v = 0; v < 2; ++v) {
            views[v].Render();
            views[v].Save(stem + (v == 0 ? "_left.png" : "_right.png"));
        }
    }

    // Two renders of one state: anything but zero means the counts measure noise.
    const int same = Differing(views[0].Render(), views[0].Render());
    MeasureYaws(*rig, views, diffs, &Shown::yawPixels);
    const int falseStart = FalsePixels(*rig, views, diffs);

    // The closest zoom as a pinch leaves it; the look height eases after it like the player's.
    for (engine::Camera* cam : {rig->cam_01.Get(), rig->cam_02.Get(), rig->cam_center.Get()}) {
        // A smaller orthographic size shows less of the world, hence the minimum for the closest
        // view. It is not put back, as nothing after this needs the starting zoom.
        if (cam) cam->orthographicSize = rig->Zoom_Min;
    }
    for (int i = 0; i < 60; ++i)
        world.Frame(kDt);
    MeasureYaws(*rig, views, diffs, &Shown::closestPixels);
    const int falseClosest = FalsePixels(*rig, views, diffs);

    for (const Shown& s : diffs) {
        const auto [yawMin, yawMax] = MinMax(s.yawPixels);
        const auto [closeMin, closeMax] = MinMax(s.closestPixels);
        // Summarise reads these eleven fields by position: 6 is the start count, 8 the largest
        // over the yaws, 9 the smallest at the closest zoom. A change here must be matched there
        // and in the column header that Visibility prints.
        std::fprintf(out, "diff\t%s\t%d\t%s\t%s\t%s\t%d\t%d\t%d\t%d\t%d\n",
                     level.challenge.c_str(), level.level, s.object.c_str(), s.part.c_str(),
                     s.view == 0 ? "left" : "right", s.yawPixels[0], yawMin, yawMax, closeMin,
                     closeMax);
    }
    // Seven fields, written after all the diff lines, because this line marks the end of the level
    // when the workers' output is merged.
    std::fprintf(out, "island\t%s\t%d\t%zu\t%d\t%d\t%d\n", level.challenge.c_str(), level.level,
                 diffs.size(), falseStart, falseClosest, same);
}

// A worker: its own offscreen window, GL context and world, for its share of the levels.
int Work(const Options& o, const std::vector<Level>& levels, FILE* out) {
    // Has to be set before the app starts its video; the last argument overrides a value already
    // in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A scene start's chatter, once per island and worker, would bury the measures.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::AppConfig config;
    config.width = o.width;
    config.height = o.height;
    config.title = "islandgen visibility";
    engine::App app;
    if (!app.Init(config)) {
        std::fprintf(stderr, "islandgen: no offscreen GL context for visibility\n");
        return 1;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Install(app);
    if (!renderer) {
        std::fprintf(stderr, "islandgen: the renderer could not start on this context\n");
        return 1;
    }
    engine::AudioDevice::Init(true);
    engine::Screen::SetSize(o.width, o.height);
    engine::Camera::SetScreenSize(o.width, o.height);
    // These are static settings, made once per worker before any scene is loaded, so they hold for
    // all its levels.
    twin::Settings::FTUE = false;
    twin::AtmosphereBuilder::launch.hour = o.hour;
    twin::AtmosphereBuilder::launch.weather = o.weather;
    {
        // The inner block makes the world go away before the renderer is reset below, while the
        // renderer and its context still exist.
        engine::World world;
        engine::PhysicsWorld::Install(world);
        world.SetInputHook([] { engine::Input::Current().Update(); });
        twin::RegisterScenes(world);
        twin::RunStartupHooks();
        for (const Level& level : levels) {
            MeasureLevel(world, level, o, out);
            std::fflush(out);
        }
        world.SetPlaying(false);
        world.Clear();
    }
    renderer.reset();
    engine::AudioDevice::Shutdown();
    return 0;
}

// Empty fields between two tabs are kept, so positions do not shift; an empty field after a final
// tab is dropped.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, '\t'))
        fields.push_back(f);
    return fields;
}

struct DiffLine {
    std::string text;
    int start = 0, yawMax = 0, closeMin = 0;
};

// Works from the printed lines alone, as the workers' own objects live in other processes. Every
// line it prints starts with '#', which sets the summary apart from the data.
void Summarise(const std::vector<std::string>& lines, const Options& o) {
    std::vector<DiffLine> diffs;
    int islands = 0, failed = 0, falseIslands = 0, falseMax = 0, noisy = 0;
    std::string falseWorst;
    for (const std::string& line : lines) {
        std::vector<std::string> f = Split(line);
        if (f[0] == "diff" && f.size() == 11) {
            diffs.push_back({f[1] + " " + f[2] + " " + f[3] + " " + f[4] + " (" + f[5] + ")",
                             std::atoi(f[6].c_str()), std::atoi(f[8].c_str()),
                             std::atoi(f[9].c_str())});
        } else if (f[0] == "island" && f.size() == 7) {
            ++islands;
            // An island is judged by the worse of its starting and closest zoom: 0 and 12 pixels
            // count as 12.
            const int falsePixels = std::max(std::atoi(f[4].c_str()), std::atoi(f[5].c_str()));
            if (falsePixels > 0) ++falseIslands;
            // The strict comparison keeps the first island when several share the highest count.
            if (falsePixels > falseMax) {
                falseMax = falsePixels;
                falseWorst = f[1] + " " + f[2];
            }
            if (std::atoi(f[6].c_str()) != 0) ++noisy;
        } else if (f[0] == "error") {
            ++failed;
        }
    }
    std::printf("# summary at %dx%d: %zu differences on %d islands", o.width, o.height,
                diffs.size(), islands);
    if (failed) std::printf(", %d islands failed", failed);
    std::printf("\n# sky at hour %g, humidity %g, windiness %g\n", o.hour, o.weather.x,
                o.weather.y);
    // The median and the percentages below need at least one difference, since they index by n and
    // divide by it.
    if (diffs.empty()) return;
    std::vector<int> starts;
    for (const DiffLine& d : diffs)
        starts.push_back(d.start);
    std::sort(starts.begin(), starts.end());
    const size_t n = starts.size();
    // Starts of 10, 20, 40 and 90 give 0.5 * (20 + 40) = 30; an odd count takes the middle value
    // itself.
    const double median =
        n % 2 ? starts[n / 2] : 0.5 * (starts[n / 2 - 1] + starts[n / 2]);
    auto count = [&](auto pred) {
        return static_cast<int>(std::count_if(diffs.begin(), diffs.end(), pred));
    };
    const int small = count([](const DiffLine& d) { return d.start < kSmall; });
    const int unseen = count([](const DiffLine& d) { return d.start == 0; });
    // The largest count is small, so no yaw helps. The closest-zoom figure below uses the smallest
    // count instead, so one poor yaw is enough.
    const int noYaw = count([](const DiffLine& d) { return d.yawMax < kSmall; });
    const int closeSmall = count([](const DiffLine& d) { return d.closeMin < kSmall; });
    std::printf("# median pixels at start: %.0f\n", median);
    std::printf("# under %d at start: %d (%.1f%%)\n", kSmall, small, 100.0 * small / n);
    std::printf("# not a pixel at start: %d\n", unseen);
    std::printf("# under %d from every yaw at the starting zoom: %d\n", kSmall, noYaw);
    std::printf("# under %d from some yaw at the closest zoom: %d (%.1f%%)\n", kSmall, closeSmall,
                100.0 * closeSmall / n);
    std::printf("# false differences (3D views, all revealed, one pose): %d islands", falseIslands);
    if (falseMax > 0) std::printf(", most %d pixels on %s", falseMax, falseWorst.c_str());
    std::printf("\n");
    if (noisy) std::printf("# WARNING: %d islands render one state differently twice\n", noisy);
    // A stable sort leaves differences with equal counts in level order, so the list repeats from
    // run to run.
    std::stable_sort(diffs.begin(), diffs.end(),
                     [](const DiffLine& a, const DiffLine& b) { return a.start < b.start; });
    std::printf("# worst ten at start:\n");
    for (size_t i = 0; i < std::min<size_t>(10, diffs.size()); ++i)
        std::printf("#   %6d  %s\n", diffs[i].start, diffs[i].text.c_str());
}

std::vector<std::string> ReadLines(FILE* f) {
    std::vector<std::string> lines;
    // The worker wrote through the same open file, so the shared position stands at the end of its
    // output.
    std::rewind(f);
    std::string line;
    for (int ch; (ch = std::fgetc(f)) != EOF;) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        // Only a newline completes a line; text left after the last one is dropped.
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

}  // namespace

// Returns 2 for bad arguments, 1 when a scratch file, a fork or a worker fails, and 0 otherwise. A
// level that reports an error line does not change the result.
int Visibility(const std::vector<std::string_view>& args) {
    std::string error;
    std::optional<Options> o = Parse(args, error);
    if (!o) {
        std::fprintf(stderr, "islandgen: visibility: %s\nusage:\n%s", error.c_str(),
                     kVisibilityUsage);
        return 2;
    }
    // There are never more workers than levels: -j 8 with 3 levels starts 3.
    const int jobs = std::max(1, std::min<int>(o->jobs, static_cast<int>(o->levels.size())));
    // Levels are dealt round-robin; each worker's lines go to its own scratch file and are
    // put back in level order here.
    std::vector<FILE*> files;
    std::vector<pid_t> workers;
    // Text still buffered at the fork would be copied into every worker's own stdout buffer.
    std::fflush(stdout);
    for (int j = 0; j < jobs; ++j) {
        // Opened before the fork so that the worker and the parent hold the same file.
        FILE* f = std::tmpfile();
        if (!f) {
            std::perror("islandgen: tmpfile");
            return 1;
        }
        std::vector<Level> share;
        // With 3 jobs and 8 levels, worker 1 gets the levels at 1, 4 and 7.
        for (size_t i = j; i < o->levels.size(); i += jobs)
            share.push_back(o->levels[i]);
        // The fork comes before any window or GL context exists; each worker makes its own in
        // Work.
        const pid_t pid = fork();
        if (pid == 0) {
            const int status = Work(*o, share, f);
            // _Exit does not flush stdio buffers, so the last lines must be pushed out here. It
            // also skips the exit handlers and static destructors inherited from the parent.
            std::fflush(f);
            std::_Exit(status);
        }
        if (pid < 0) {
            std::perror("islandgen: fork");
            return 1;
        }
        files.push_back(f);
        workers.push_back(pid);
    }
    int status = 0;
    for (pid_t pid : workers) {
        int s = 0;
        // Every worker is waited for before any file is read, as its output is complete only then.
        // Death by a signal counts as a failure too.
        waitpid(pid, &s, 0);
        if (!WIFEXITED(s) || WEXITSTATUS(s) != 0) status = 1;
    }
    std::vector<std::vector<std::string>> perWorker;
    for (FILE* f : files) {
        perWorker.push_back(ReadLines(f));
        std::fclose(f);
    }
    // One failed worker discards the whole run's output, since the merge below needs every
    // worker's share.
    if (status != 0) {
        std::fprintf(stderr, "islandgen: a visibility worker failed\n");
        return status;
    }

    std::printf("# islandgen visibility at %dx%d over %zu levels\n", o->width, o->height,
                o->levels.size());
    std::printf("# diff\tchallenge\tlevel\tobject\tpart\tview\tstart\tyaw_min\tyaw_max\t"
                "closest_min\tclosest_max\n");
    std::printf("# island\tchallenge\tlevel\tdifferences\tfalse_start\tfalse_closest\t"
                "same_state\n");
    // Each worker wrote its levels in order; deal them back.
    std::vector<std::string> all;
    // One read position per worker, pointing at the first line not yet printed.
    std::vector<size_t> next(files.size(), 0);
    for (size_t i = 0; i < o->levels.size(); ++i) {
        std::vector<std::string>& lines = perWorker[i % jobs];
        size_t& at = next[i % jobs];
        // Prints one level's block, up to and including its closing line. With 3 jobs, the level
        // at 4 is the second block of worker 1, because 4 % 3 is 1 and the level at 1 came first.
        while (at < lines.size()) {
            const std::string& line = lines[at++];
            std::printf("%s\n", line.c_str());
            all.push_back(line);
            if (line.rfind("island\t", 0) == 0 || line.rfind("error\t", 0) == 0) break;
        }
    }
    Summarise(all, *o);
    return 0;
}

}  // namespace islandgen
