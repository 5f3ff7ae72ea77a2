// Frame time of the play screen on the renderer, at 1280x720 on an offscreen context (llvmpipe
// on CI machines). BM_GameSceneFrame runs the real "Game" scene on a generated free-play island
// (level TWIN_RENDER_LEVEL, default 5) from the moment play opens, with the game's own render
// hook, under the dearest sky, a stormy night (stars, aurora, heavy rain; argument 0), and under
// a clear noon, the sky of most play (argument 1). It runs in the game's own loop, which keeps
// one frame in flight: median_ms and p95_ms are the times between frame starts, the frame a
// player gets, and latency_median_ms that of frames each drawn to the end (glFinish) before the
// next. The two synthetic ones draw a stand-in island of ~30 props on a disc edited every frame,
// two split-view orthographic cameras and ~50 UI quads, to look at the renderer alone; their
// frames are whole (world frame, draw, glFinish). Each reports the median processor time of a
// frame (all threads), draw calls and triangles.
// TWIN_RENDER_SHOT=path.png keeps the last frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app.h"
#include "engine/platform/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/draw_2d.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_renderer.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/debug/frame_report.h"
#include "game/generation/challenge.h"
#include "game/generation/game_data.h"
#include "game/generation/settings.h"
#include "game/scenes/scene_list.h"

namespace {

using namespace engine;

// Slightly uneven, as hand-made props are.
float Jitter(int seed) {
    // The result depends on the seed alone and stays within -0.5 to 0.5, so each run builds the
    // same shapes; seed 0 gives exactly 0.
    return std::sin(static_cast<float>(seed) * 12.9898f) * 0.5f;
}

// Builds the ground in rings of wedges around the centre, then the soil rim and the rock below it.
// Colours are given per triangle, so no texture is needed.
std::shared_ptr<Mesh> IslandTop(float radius, int rings, int sides) {
    MeshBuilder b;
    const Color grass{0.47f, 0.72f, 0.36f}, grass2{0.55f, 0.78f, 0.40f};
    // Ring 0 is the centre whatever the side, at height 0. Other points rise or sink by at most
    // 0.06, which is 0.12 times the largest jitter.
    auto at = [&](int ring, int side) {
        float r = radius * static_cast<float>(ring) / static_cast<float>(rings);
        float a = 6.2831853f * static_cast<float>(side) / static_cast<float>(sides);
        float h = ring == 0 ? 0.0f : 0.12f * Jitter(ring * 31 + side);
        return glm::vec3(r * std::cos(a), h, r * std::sin(a));
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int side = 0; side < sides; ++side) {
            Color c = (ring + side) % 3 == 0 ? grass2 : grass;
            glm::vec3 a = at(ring, side), b2 = at(ring, side + 1), c1 = at(ring + 1, side),
                      d = at(ring + 1, side + 1);
            // In ring 0 the corners a and b2 are both the centre, so this triangle has no area and
            // the second one alone covers the wedge. From ring 1 on, the two together fill a
            // four-sided patch, the second slightly darker.
            b.AddTriangle(a, b2, d, {0, 1, 0}, c);
            if (ring > 0)
                b.AddTriangle(a, d, c1, {0, 1, 0}, c * 0.97f);
            else
                b.AddTriangle(a, d, c1, {0, 1, 0}, c);
        }
    }
    // The rim and the rock hanging under it.
    const Color soil{0.55f, 0.40f, 0.28f}, rock{0.45f, 0.42f, 0.45f};
    for (int side = 0; side < sides; ++side) {
        glm::vec3 a = at(rings, side), c = at(rings, side + 1);
        glm::vec3 a2 = a * 0.92f + glm::vec3(0, -0.8f, 0), c2 = c * 0.92f + glm::vec3(0, -0.8f, 0);
        // The midpoint of two neighbouring rim points, seen from the centre, points outward, so it
        // serves as the facing of the soil. It is not of unit length: for a radius of 6 it is
        // nearly 6 long.
        glm::vec3 out = (a + c) * 0.5f;
        b.AddQuad(a, c, c2, a2, out, soil);
        // Each side gets its own tip, up to 0.15 and 0.1 off the axis, so the rock ends ragged
        // rather than in one point. With a radius of 6 the tips hang at -5.4.
        glm::vec3 tip(0.3f * Jitter(side), -radius * 0.9f, 0.2f * Jitter(side + 7));
        b.AddTriangle(a2, c2, tip, out + glm::vec3(0, -radius * 0.5f, 0),
                      side % 2 ? rock : rock * 0.9f);
    }
    std::shared_ptr<Mesh> mesh = b.Build("island");
    // Breeze rewrites the vertices before every frame, so the mesh is marked as one that changes.
    mesh->dynamic = true;
    return mesh;
}

// Copies trunk and crown triangle by triangle into one builder, so that a tree is a single mesh
// with a single material and Prop can place it as one object.
std::shared_ptr<Mesh> Tree(const Color& leaves) {
    MeshBuilder b;
    auto trunk =
        MeshBuilder::Cylinder(0.12f, 0.5f, 5, Color(0.45f, 0.30f, 0.2f), Color(0.45f, 0.30f, 0.2f));
    auto crown = MeshBuilder::Cone(0.55f, 1.4f, 6, leaves);
    for (auto* part : {trunk.get(), crown.get()}) {
        glm::vec3 lift = part == crown.get() ? glm::vec3(0, 0.4f, 0) : glm::vec3(0.0f);
        // Testing t + 2 keeps the three index reads in range and copes with an empty list, where
        // subtracting from an unsigned size would wrap around.
        for (size_t t = 0; t + 2 < part->triangles.size(); t += 3) {
            glm::vec3 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = part->vertices[part->triangles[t + k]] + lift;
            // The first corner's normal and colour stand for the whole triangle, which keeps each
            // face flat.
            b.AddTriangle(p[0], p[1], p[2], part->normals[part->triangles[t]],
                          part->colors[part->triangles[t]]);
        }
    }
    return b.Build("tree");
}

std::shared_ptr<Mesh> House(const Color& wall, const Color& roof) {
    MeshBuilder b;
    // w and d are half sizes while h is the full wall height. The roof runs from the eaves at 0.6
    // to the ridge at 1.0 and juts out 0.08 beyond the walls.
    const float w = 0.5f, d = 0.4f, h = 0.6f, top = 1.0f;
    auto box = MeshBuilder::Box({2 * w, h, 2 * d}, wall);
    for (size_t t = 0; t + 2 < box->triangles.size(); t += 3) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = box->vertices[box->triangles[t + k]] + glm::vec3(0, h * 0.5f, 0);
        b.AddTriangle(p[0], p[1], p[2], box->normals[box->triangles[t]], wall);
    }
    glm::vec3 l0(-w - 0.08f, h, -d - 0.08f), l1(-w - 0.08f, h, d + 0.08f);
    glm::vec3 r0(w + 0.08f, h, -d - 0.08f), r1(w + 0.08f, h, d + 0.08f);
    glm::vec3 ridge0(0, top, -d - 0.08f), ridge1(0, top, d + 0.08f);
    b.AddQuad(l0, l1, ridge1, ridge0, {-1, 1, 0}, roof);
    b.AddQuad(r0, r1, ridge1, ridge0, {1, 1, 0}, roof * 0.92f);
    b.AddTriangle(l0, r0, ridge0, {0, 0, -1}, wall * 0.95f);
    b.AddTriangle(l1, r1, ridge1, {0, 0, 1}, wall * 0.95f);
    return b.Build("house");
}

// What Build leaves for the frame code. The cameras and the pivot are plain pointers to objects
// made in the world, so they must not be used after World::Clear. The mesh and the icons are
// shared, and held here too.
struct Scene {
    std::shared_ptr<Mesh> island;
    std::vector<glm::vec3> rest;  // the island's vertices before the breeze
    Camera* left = nullptr;
    Camera* right = nullptr;
    GameObject* pivot = nullptr;
    std::vector<std::shared_ptr<Texture>> icons;
};

// The position, turn and scale are relative to the parent, so props follow the island as it
// rotates. The yaw also seeds a tilt of at most 3 degrees.
GameObject* Prop(World& world, GameObject* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, const glm::vec3& at, float yaw, float scale,
                 int layer = 0) {
    // The name is read here because the mesh pointer is moved away further down.
    GameObject* o = world.CreateGameObject(mesh->name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(EulerToQuat({Jitter(static_cast<int>(yaw)) * 6.0f, yaw, 0}));
    o->transform().SetLocalScale(glm::vec3(scale));
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

void Build(World& world, Scene& s, bool post) {
    RenderSettings::ambientLight = Color(0.50f, 0.52f, 0.60f);
    auto lit = Material::Create(MaterialShader::Lit);
    GameObject* island = world.CreateGameObject("island");
    s.pivot = island;
    s.island = IslandTop(6.0f, 5, 28);
    // A full copy of the vertices, taken before Breeze first runs. It must keep the same length
    // and order as the mesh, since Breeze pairs the two by index.
    s.rest = s.island->vertices;
    island->AddComponent<MeshFilter>()->sharedMesh = s.island;
    island->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);

    // Five meshes and one material serve all 30 props, six of each kind, so the renderer meets the
    // same mesh many times in a frame.
    std::shared_ptr<Mesh> kinds[] = {
        Tree(Color(0.24f, 0.55f, 0.32f)),
        Tree(Color(0.36f, 0.62f, 0.28f)),
        House(Color(0.93f, 0.86f, 0.72f), Color(0.78f, 0.36f, 0.28f)),
        MeshBuilder::Cone(0.45f, 0.5f, 5, Color(0.62f, 0.60f, 0.62f)),
        MeshBuilder::Box({0.5f, 0.5f, 0.5f}, Color(0.85f, 0.62f, 0.35f)),
    };
    for (int i = 0; i < 30; ++i) {
        float a = static_cast<float>(i) * 2.39996f;  // golden angle: an even spread
        // The square root keeps the number of props per area roughly even instead of crowding the
        // middle. The distance goes from 1.0 for prop 0 to about 5.2 for prop 29, inside the
        // island's radius of 6.
        float r = 1.0f + 4.3f * std::sqrt(static_cast<float>(i) / 30.0f);
        glm::vec3 at(r * std::cos(a), 0.0f, r * std::sin(a));
        // A few props are differences: drawn in one view only.
        int layer = i % 10 == 3 ? 9 : (i % 10 == 7 ? 10 : 0);
        // The scale stays between 0.75 and 1.05. The yaw is a whole number of degrees, so Prop can
        // turn it into a jitter seed without loss: prop 29 gets 1363 % 360 = 283.
        Prop(world, island, kinds[i % 5], lit, at, static_cast<float>(i * 47 % 360),
             0.9f + 0.3f * Jitter(i), layer);
    }

    GameObject* sun = world.CreateGameObject("sun");
    sun->transform().SetRotation(EulerToQuat({50.0f, -35.0f, 0.0f}));
    Light* light = sun->AddComponent<Light>();
    light->intensity = 0.75f;

    // Both cameras stand at the same spot and look at the same point; only the half of the window
    // and the hidden layer differ. The island's centre is about 24.4 away, well between the clip
    // planes at 1 and 60.
    auto camera = [&](const char* name, float x, uint32_t hide) {
        GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition({0, 14, -20});
        o->transform().LookAt({0, 0, 0});
        Camera* c = o->AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 8.0f;
        c->rect = {x, 0.0f, 0.5f, 1.0f};
        c->SetLayerVisible(static_cast<int>(hide), false);
        c->backgroundColor = Color(0.62f, 0.80f, 0.93f);
        c->nearClipPlane = 1.0f;
        c->farClipPlane = 60.0f;
        if (post) o->AddComponent<PostProcessLayer>();
        return c;
    };
    // The left view hides layer 9 and the right one layer 10. Props 3, 13 and 23, all cones,
    // therefore show only on the right, and props 7, 17 and 27, all houses, only on the left.
    s.left = camera("cam_01", 0.0f, 9);
    s.right = camera("cam_02", 0.5f, 10);

    // Each icon is a white disc of radius 14 with a coloured border out to 16, clear beyond that.
    // The border goes from (90, 150, 200) for k = 0 to (170, 150, 120) for k = 2.
    for (int k = 0; k < 3; ++k) {
        std::vector<uint8_t> rgba(32 * 32 * 4);
        for (int p = 0; p < 32 * 32; ++p) {
            int x = p % 32 - 16, y = p / 32 - 16;
            bool inside = x * x + y * y < 14 * 14;
            rgba[p * 4 + 0] = static_cast<uint8_t>(inside ? 255 : 90 + 40 * k);
            rgba[p * 4 + 1] = static_cast<uint8_t>(inside ? 255 : 150);
            rgba[p * 4 + 2] = static_cast<uint8_t>(inside ? 255 : 200 - 40 * k);
            rgba[p * 4 + 3] = static_cast<uint8_t>(inside || (x * x + y * y < 16 * 16) ? 255 : 0);
        }
        s.icons.push_back(Texture::FromRGBA(32, 32, std::move(rgba)));
    }
}

// What a frame's UI puts in the batch: panels, a row of dots, buttons with icons, a counter.
void SubmitUi(const Scene& s, int width, int height) {
    // The quads add up to 50: one bar, ten dots, four buttons of two quads each and 31 counter
    // icons.
    const Color panel{1.0f, 1.0f, 1.0f, 0.85f};
    Draw2D::Rect(nullptr, {0, 0}, {static_cast<float>(width), 64}, {0, 0}, {1, 1},
                 Color(0.1f, 0.15f, 0.25f, 0.35f));
    for (int i = 0; i < 10; ++i) {
        float x = width * 0.5f - 150.0f + i * 30.0f;
        Draw2D::Rect(s.icons[0], {x, 20}, {x + 22, 42}, {0, 0}, {1, 1}, panel);
    }
    for (int i = 0; i < 4; ++i) {
        float x = 16.0f + i * 72.0f;
        float y = static_cast<float>(height) - 80.0f;
        Draw2D::Rect(nullptr, {x, y}, {x + 64, y + 64}, {0, 0}, {1, 1},
                     Color(0.95f, 0.6f, 0.3f, 0.9f));
        Draw2D::Rect(s.icons[1], {x + 12, y + 12}, {x + 52, y + 52}, {0, 0}, {1, 1}, Color::kWhite);
    }
    // The clip cuts through icons on purpose of the layout: at a width of 1280 it spans 980 to
    // 1260, while the first column covers 960 to 992 and the eighth 1240 to 1272. Each push needs
    // its pop, or later quads would be clipped too.
    Draw2D::PushClip({static_cast<float>(width) - 300, 80}, {static_cast<float>(width) - 20, 300});
    for (int i = 0; i < 31; ++i) {
        float x = static_cast<float>(width) - 320.0f + (i % 8) * 40.0f;
        float y = 90.0f + (i / 8) * 40.0f;
        Draw2D::Rect(s.icons[2], {x, y}, {x + 32, y + 32}, {0, 0}, {1, 1}, Color::kWhite);
    }
    Draw2D::PopClip();
}

// Heights are worked out from the rest pose, not from the last frame, so the sway never adds up.
// The offset depends only on a vertex's rest position and the time, so vertices at the same place
// move together and no cracks open. Points resting at -0.01 or lower, the underside among them,
// stay still.
void Breeze(Scene& s, float time) {
    std::vector<glm::vec3>& v = s.island->vertices;
    for (size_t i = 0; i < v.size(); ++i) {
        const glm::vec3& r = s.rest[i];
        v[i].y =
            r.y + (r.y > -0.01f ? 0.04f * std::sin(time * 2.0f + r.x * 0.7f + r.z * 0.5f) : 0.0f);
    }
    s.island->MarkChanged();
}

// Wall and processor time of whole frames. The processor time is the whole process's, the
// driver's rasteriser threads included: on a busy machine it moves far less than the wall clock,
// so it is the one to compare runs by there.
class FrameClock {
public:
    // Runs the frame once and hands its wall time to the benchmark in seconds, which counts only
    // for benches registered with UseManualTime. Both clocks are read before the samples are
    // stored, so a growing vector does not enter the figures.
    template <typename F>
    void Time(benchmark::State& state, F&& frame) {
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        frame();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        Add(ms, 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        state.SetIterationTime(ms / 1000.0);
    }
    // Wall and processor samples go in as pairs; Report tests only the wall list for being empty
    // and relies on the other having the same length.
    void Add(double wallMs, double cpuMs) {
        m_wall.push_back(wallMs);
        m_cpu.push_back(cpuMs);
    }
    // Frames each drawn to the end before the next one starts.
    void AddLatency(std::vector<double> ms) { m_latency = std::move(ms); }
    // Sorts the samples in place, so their frame order is lost. With 300 samples the median is the
    // one at index 150 and the 95th percentile the one at index 285. Without samples, as after a
    // skipped run, no counters are set.
    void Report(benchmark::State& state) {
        if (m_wall.empty()) return;
        std::sort(m_wall.begin(), m_wall.end());
        std::sort(m_cpu.begin(), m_cpu.end());
        state.counters["median_ms"] = m_wall[m_wall.size() / 2];
        state.counters["p95_ms"] = m_wall[std::min(m_wall.size() - 1, m_wall.size() * 95 / 100)];
        state.counters["cpu_median_ms"] = m_cpu[m_cpu.size() / 2];
        if (!m_latency.empty()) {
            std::sort(m_latency.begin(), m_latency.end());
            state.counters["latency_median_ms"] = m_latency[m_latency.size() / 2];
        }
    }

private:
    std::vector<double> m_wall, m_cpu, m_latency;
};

// A 1280x720 offscreen context and its renderer; null, with the bench skipped, without them.
std::unique_ptr<Renderer> StartOffscreen(benchmark::State& state, App& app, int fps = 60) {
    // A null result means the bench is already marked as skipped, so callers simply return. The
    // fps value matters only to a bench that goes through App::Run.
    AppConfig config;
    config.width = 1280;
    config.height = 720;
    config.fps = fps;
    if (!app.Init(config)) {
        state.SkipWithError("no offscreen GL context");
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Install(app);
    if (!renderer) state.SkipWithError("the renderer could not start");
    return renderer;
}

// Drives the frames itself instead of through App::Run. The world lives in an inner block so that
// it is gone before the renderer and the app, which it draws with, are shut down.
void RunFrames(benchmark::State& state, bool post) {
    // The last argument 0 keeps a driver already chosen in the environment. SDL reads the variable
    // when video starts, so this must come before App::Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetMinimumLevel(LogLevel::Warning);
    App app;
    std::unique_ptr<Renderer> renderer = StartOffscreen(state, app);
    if (!renderer) return;
    FrameClock clock;
    {
        World world;
        Scene scene;
        Build(world, scene, post);
        float t = 0.0f;
        // The UI quads must be submitted before Render, which draws them with the rest of the
        // frame.
        world.SetRenderHook([&] {
            SubmitUi(scene, app.DrawableWidth(), app.DrawableHeight());
            app.Render();
        });
        // One whole frame with a fixed step, so the same frame number shows the same picture in
        // every run. The island turns a third of a degree each time. glFinish waits for the
        // drawing to end; without it the clock would stop once the commands were handed over.
        auto frame = [&] {
            t += 1.0f / 60.0f;
            scene.pivot->transform().SetRotation(EulerToQuat({0.0f, t * 20.0f, 0.0f}));
            Breeze(scene, t);
            world.Frame(1.0f / 60.0f);
            glFinish();
        };
        // Untimed frames first, so that one-off work such as first uploads does not land in the
        // samples.
        for (int i = 0; i < 20; ++i)
            frame();
        for (auto _ : state)
            clock.Time(state, frame);
        // The capture is asked for first and the extra frame then draws the picture. That frame is
        // not timed, but the draw counters below come from it.
        if (const char* shot = std::getenv("TWIN_RENDER_SHOT")) {
            renderer->CaptureScreenshot(shot);
            frame();
        }
        world.Clear();
    }
    clock.Report(state);
    // The counters are filled while the renderer still exists; they cannot be read after the
    // reset.
    const Renderer::FrameStats& stats = renderer->lastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    renderer.reset();
    app.Shutdown();
}

void BM_PlayScreenFrame(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_PlayScreenFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Differs from the plain bench only in the PostProcessLayer on both cameras, so the gap between
// the two is the cost of post-processing.
void BM_PlayScreenFramePostProcessed(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_PlayScreenFramePostProcessed)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// App::Run owns the frame loop, so the benchmark's own loop cannot time frames directly. All
// samples are gathered inside Run first, and the benchmark loop afterwards only replays them, one
// per iteration.
void BM_GameSceneFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetMinimumLevel(LogLevel::Warning);
    PrefStore::SetCurrent(PrefStore::Open(":memory:"));
    std::string error;
    if (!twin::LoadGameData(error)) {
        state.SkipWithError(("game data: " + error).c_str());
        return;
    }
    App app;
    // The high frame rate keeps the loop's pacing from setting the measured time, as a cap of 60
    // would hold fast frames at about 16.7 ms.
    std::unique_ptr<Renderer> renderer = StartOffscreen(state, app, 1000);
    if (!renderer) return;
    AudioDevice::Init(true);
    FrameClock clock;
    {
        World world;
        Input::Install(app, world);
        PhysicsWorld::Install(world);
        twin::Settings::FTUE = false;
        twin::RegisterScenes(world);
        twin::RunStartupHooks();
        const char* level = std::getenv("TWIN_RENDER_LEVEL");
        std::shared_ptr<twin::Challenge> freeplay = twin::Settings::Instance()->freeplayChallenge();
        // atoi turns text that is not a number into 0, so such a value plays level 0 rather than
        // the default 5.
        freeplay->Current_level(level ? std::atoi(level) : 5);
        twin::Challenge::currentChallenge() = freeplay;
        const bool noon = state.range(0) == 1;
        twin::AtmosphereBuilder::launch.hour = noon ? 12.0f : 0.0f;
        twin::AtmosphereBuilder::launch.weather =
            noon ? glm::vec2(0.0f, 0.1f) : glm::vec2(1.0f, 0.9f);
        world.SetRenderHook([&app] {
            UiRenderer::Emit();
            app.Render();
        });
        // The level, challenge, hour and weather are all set before this load, so the scene opens
        // with them.
        world.LoadSceneNow(world.SceneIndex("Game"));
        // The game's own loop: App::Run swaps and keeps one frame in flight, so the driver
        // rasterises a frame while the next is built. The time between frame starts is the
        // frame a player gets; frames then drawn to the end (glFinish) give the latency.
        enum class Phase { Opening, Settling, Paced, Finished, Shot };
        // The phases run in the order listed, one callback of App::Run per frame. Shot is entered
        // only once both sets of samples are full.
        Phase phase = Phase::Opening;
        int count = 0;
        const int samples = static_cast<int>(state.max_iterations);
        std::vector<double> paced, pacedCpu, finished;
        auto last = std::chrono::steady_clock::now();
        std::clock_t lastCpu = std::clock();
        app.Run([&](float) {
            const auto now = std::chrono::steady_clock::now();
            const std::clock_t cpu = std::clock();
            switch (phase) {
                case Phase::Opening:
                    if (twin::FrameReport::OnPlayScreen()) {
                        phase = Phase::Settling;
                        count = 0;
                    } else if (++count > 60 * 60) {
                        app.RequestQuit();
                        return;
                    }
                    break;
                // Thirty frames, half a second of game time. Since last is updated here too, the
                // first paced sample already spans one full frame.
                case Phase::Settling:  // the entrance's last easing
                    if (++count == 30) phase = Phase::Paced;
                    break;
                case Phase::Paced:
                    // Measured from the previous callback's start to this one's, so it takes in
                    // the swap and any wait between them. The sample belongs to the frame before,
                    // not to the one about to be built.
                    paced.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                    pacedCpu.push_back(1000.0 * static_cast<double>(cpu - lastCpu) /
                                       CLOCKS_PER_SEC);
                    if (static_cast<int>(paced.size()) == samples) phase = Phase::Finished;
                    break;
                // Nothing to do yet: this phase is measured after World::Frame below. The callback
                // that takes the last paced sample also goes on to draw the first finished frame.
                case Phase::Finished:
                    break;
                // Breaks rather than returns, so World::Frame still runs and draws the requested
                // picture before the loop ends.
                case Phase::Shot:  // the frame that writes the picture
                    app.RequestQuit();
                    break;
            }
            last = now;
            lastCpu = cpu;
            world.Frame(1.0f / 60.0f);
            if (phase == Phase::Finished) {
                glFinish();
                finished.push_back(std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - now)
                                       .count());
                // Without a picture to take, the loop can end at once; with one, it needs a
                // further frame.
                if (static_cast<int>(finished.size()) == samples) {
                    const char* shot = std::getenv("TWIN_RENDER_SHOT");
                    if (shot) renderer->CaptureScreenshot(shot);
                    phase = Phase::Shot;
                    if (!shot) app.RequestQuit();
                }
            }
        });
        // The replay reads one paced sample per iteration, so a loop that ended early must not
        // reach it: the index would run past the end.
        if (paced.size() < static_cast<size_t>(samples)) {
            state.SkipWithError("play did not open within 60 s");
            for (auto _ : state)
                state.SetIterationTime(0.0);
        } else {
            size_t i = 0;
            for (auto _ : state) {
                clock.Add(paced[i], pacedCpu[i]);
                state.SetIterationTime(paced[i++] / 1000.0);
            }
            clock.AddLatency(finished);
        }
        // The scene is stopped and cleared while the renderer and the audio device still exist,
        // the same order as at the end of the game's main.
        world.SetPlaying(false);
        world.Clear();
    }
    clock.Report(state);
    const Renderer::FrameStats& stats = renderer->lastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    renderer.reset();
    AudioDevice::Shutdown();
    app.Shutdown();
}
// The fixed 300 iterations also set the sample count through max_iterations, so each sky takes 300
// paced and 300 finished samples.
BENCHMARK(BM_GameSceneFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
