// preview_meshes: renders the baked meshes offscreen with the game's renderer, for the people
// who make them to look at: one contact sheet per mesh folder (each object with and without
// its variant parts), an island of each biome dressed with its props at the game's zoom, and
// the island base in every palette.
//   preview_meshes <baked assets dir> <world_objects.json> <island_palettes.json> <out dir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/noise.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/image_io.h"
#include "engine/platform/mesh_loader.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/config/app_identity.h"

namespace fs = std::filesystem;
using engine::Color;

namespace {

// A piece shown together with an entry's main mesh. The file is a path below the baked folder,
// extension included, while the name decides how BuildObject treats the piece.
struct Part {
    std::string name;
    std::string file;
};

// One catalogue object. The folder must end in a slash, because the mesh name is appended to it
// directly.
struct Entry {
    std::string name;
    std::string folder;
    std::string mesh;
    std::vector<std::string> biomes;
    // Where several are set, landmark is tested before border, and border before underground.
    bool landmark = false, border = false, underground = false, diff = false;
    std::vector<Part> parts;
};

// Main fills this by position, so the order of the fields must match the initialiser there.
struct Palette {
    std::string name, biome;
    Color tapaTop, tapaBottom, baseTop, baseMiddle, baseBottom;
    // Multiplies the coordinates before the noise lookup, so a larger value packs the bumps closer
    // together.
    float noiseSize = 0.2f;
};

// Rows from the top of the buffer, four bytes per pixel; rgba must hold w * h * 4 bytes before
// Blit or Half touches it.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Clips at the right and bottom edges only, so x0 and y0 must not be negative. Alpha is
    // copied, not blended.
    void Blit(const Image& src, int x0, int y0) {
        for (int y = 0; y < src.h && y0 + y < h; ++y)
            for (int x = 0; x < src.w && x0 + x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    rgba[((y0 + y) * w + x0 + x) * 4 + c] = src.rgba[(y * src.w + x) * 4 + c];
    }
    // Box filter to half size: cheap anti-aliasing.
    Image Half() const {
        // An odd last column or row is dropped by the integer division.
        Image out{w / 2, h / 2, std::vector<uint8_t>(static_cast<size_t>(w / 2) * (h / 2) * 4)};
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Four bytes add up to at most 1020, hence the int; 10, 20, 30 and 41 give 101
                    // / 4 = 25.
                    int s = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            s += rgba[((2 * y + dy) * w + 2 * x + dx) * 4 + c];
                    out.rgba[(y * out.w + x) * 4 + c] = static_cast<uint8_t>(s / 4);
                }
        return out;
    }
};

// Owns the engine and draws every picture with one camera. Init must succeed before anything else
// is called. Each picture follows the same path: build objects in the world, Render, switch them
// off, destroy them, then Save the pixels.
class Preview {
public:
    Preview(fs::path baked, std::vector<Palette> palettes)
        : m_baked(std::move(baked)), m_palettes(std::move(palettes)) {}

    bool Init() {
        // Has to be set before the app starts, since SDL picks its video driver at that point; the
        // final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::SetAppIdentity(twin::GameIdentity());
        engine::AppConfig config;
        config.width = 64;
        config.height = 64;
        if (!m_app.Init(config)) return false;
        m_renderer = engine::Renderer::Install(m_app);
        if (!m_renderer) return false;
        m_world = std::make_unique<engine::World>();
        // The hook keeps a pointer to this object, so the world must not outlive it.
        m_world->SetRenderHook([this] { m_app.Render(); });
        engine::RenderSettings::ambientLight = Color(0.46f, 0.48f, 0.55f);
        engine::GameObject* sun = m_world->CreateGameObject("sun");
        sun->transform().SetRotation(engine::LookRotation(glm::vec3(0.45f, -0.8f, 0.55f)));
        engine::Light* light = sun->AddComponent<engine::Light>();
        light->intensity = 0.72f;
        engine::GameObject* cam = m_world->CreateGameObject("camera");
        m_camera = cam->AddComponent<engine::Camera>();
        // Without perspective, the distance at which Render places the camera does not change how
        // large things look; it only has to stay between the clip planes.
        m_camera->orthographic = true;
        m_camera->nearClipPlane = 0.1f;
        m_camera->farClipPlane = 200.0f;
        m_camera->backgroundColor = Color(0.62f, 0.78f, 0.9f);
        return true;
    }

    // Takes things down in the reverse of Init's order: the world, the renderer, then the app.
    // After a failed Init the resets simply act on null pointers.
    ~Preview() {
        m_world.reset();
        m_renderer.reset();
        m_app.Shutdown();
    }

    // Reads each file once. A failed load is cached as null too, so its message is printed a
    // single time. The mesh returned is shared with later callers: copy it before changing it, as
    // Tinted and BuildIsland do.
    std::shared_ptr<engine::Mesh> Load(const std::string& relative) {
        auto it = m_meshes.find(relative);
        if (it != m_meshes.end()) return it->second;
        std::string error;
        auto mesh = engine::LoadObjMesh(m_baked / relative, error);
        if (!mesh) std::fprintf(stderr, "preview_meshes: %s\n", error.c_str());
        m_meshes[relative] = mesh;
        return mesh;
    }

    engine::GameObject* Show(engine::GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                             const std::string& name) {
        engine::GameObject* o = m_world->CreateGameObject(name, parent);
        // A missing mesh still yields an object, so the callers can go on and the rest of the
        // picture is drawn.
        if (!mesh) return o;
        o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            engine::Material::Create(engine::MaterialShader::Lit));
        return o;
    }

    static std::shared_ptr<engine::Mesh> Tinted(const std::shared_ptr<engine::Mesh>& mesh,
                                                const Color& c) {
        if (!mesh) return mesh;
        // Copied because the original sits in the cache, where recolouring it would show up in
        // every later use.
        auto copy = std::make_shared<engine::Mesh>(*mesh);
        copy->colors.assign(copy->vertices.size(), c);
        copy->MarkChanged();
        return copy;
    }

    // Falls back to the first palette for an unknown biome and gives null only when there are
    // none. The pointer stays valid because the list is not changed after construction.
    const Palette* PaletteFor(const std::string& biome) const {
        for (const Palette& p : m_palettes)
            if (p.biome == biome) return &p;
        return m_palettes.empty() ? nullptr : &m_palettes[0];
    }

    // One object on a patch of ground, seen from above and in front.
    engine::GameObject* BuildObject(const Entry& e, bool withDiffs, const Palette* palette) {
        // Hangs the main mesh, the chosen parts and a ground disc under one root, so the caller
        // can place, hide or destroy the whole object through it.
        engine::GameObject* root = m_world->CreateGameObject(e.name);
        Show(root, Load(e.folder + e.mesh + ".obj"), e.mesh);
        const Color ground = palette ? palette->tapaBottom : Color(0.8f, 0.8f, 0.8f);
        const Color patch =
            palette ? Color::Lerp(palette->tapaTop, palette->tapaBottom, 0.5f) : Color::kGray;
        for (const Part& p : e.parts) {
            std::string lower = p.name;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            // Variant parts are recognised by name, in any letter case; withDiffs = false leaves
            // them out.
            const bool isDiff = lower.find("diff") != std::string::npos;
            if (isDiff && !withDiffs) continue;
            auto mesh = Load(p.file);
            // These parts take the palette's middle ground colour in place of the colours in their
            // file.
            if (lower.find("_ter") != std::string::npos) mesh = Tinted(mesh, patch);
            Show(root, mesh, p.name);
        }
        // Border and underground objects are not shown standing on ground, so they get no disc.
        if (!e.border && !e.underground) {
            auto disc =
                engine::MeshBuilder::Cylinder(e.landmark ? 4.2f : 1.7f, 0.05f, 24, ground, ground);
            // Scene looks for the name "ground" to hide this disc, so the two strings must stay
            // equal.
            Show(root, disc, "ground")->transform().SetLocalPosition({0, -0.05f, 0});
        }
        return root;
    }

    Image Render(int w, int h, const glm::vec3& target, float orthoSize, float yaw, float pitch) {
        // Drawn at twice the size in each direction, so that Half can average four pixels into
        // one.
        auto texture = engine::RenderTexture::Create(w * 2, h * 2);
        m_camera->targetTexture = texture;
        m_camera->orthographicSize = orthoSize;
        // A unit vector along the view: yaw 0 and pitch 0 look along +Z, and a positive pitch
        // looks down. Yaw 35 and pitch 28 give about (0.51, -0.47, 0.72), which puts the camera 28
        // units above the target.
        const glm::vec3 dir(std::sin(glm::radians(yaw)) * std::cos(glm::radians(pitch)),
                            -std::sin(glm::radians(pitch)),
                            std::cos(glm::radians(yaw)) * std::cos(glm::radians(pitch)));
        m_camera->transform().SetPosition(target - dir * 60.0f);
        m_camera->transform().LookAt(target);
        // The camera must be fully set up before this frame, and the pixels can be read only after
        // it.
        m_world->Frame(1.0f / 60.0f);
        Image img{w * 2, h * 2, {}};
        texture->ReadPixels(img.rgba);
        return img.Half();
    }

    void Sheet(const std::string& title, const std::vector<Entry>& entries, const fs::path& out) {
        const int tile = 220, columns = 3;
        // Rounds up, so four entries take (4 + 2) / 3 = 2 rows.
        const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
        // Each column holds two tiles side by side, with a gap of 4 pixels between columns: 220 *
        // 2 * 3 + 8 = 1328.
        const int width = tile * 2 * columns + 4 * (columns - 1);
        Image sheet{width, tile * rows,
                    std::vector<uint8_t>(static_cast<size_t>(width) * tile * rows * 4, 40)};
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            const std::string biome = e.biomes.empty() ? "forest" : e.biomes[0];
            // Landmarks get a wider view and a higher target; underground objects are aimed at
            // below zero, where they hang.
            const float size = e.landmark ? 4.6f : (e.border || e.underground) ? 2.4f : 1.9f;
            const glm::vec3 target(0, e.landmark ? 2.8f : e.underground ? -0.6f : 1.1f, 0);
            for (int pass = 0; pass < 2; ++pass) {
                // The first pass shows the variant parts, the second leaves them out, giving the
                // left and right tile of a pair.
                engine::GameObject* root = BuildObject(e, pass == 0, PaletteFor(biome));
                Image img = Render(tile, tile, target, size, 35.0f, 28.0f);
                // Switched off first, so the object stays out of the next picture even if its
                // removal is put off.
                root->SetActive(false);
                m_world->Destroy(root);
                const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
                // The entry with i = 4 lands in column 1, row 1: its tiles start at x = 444 and x
                // = 664, both at y = 220.
                sheet.Blit(img, col * (tile * 2 + 4) + pass * tile, row * tile);
            }
            std::printf("%s %zu: %s\n", title.c_str(), i + 1, e.name.c_str());
        }
        Save(sheet, out);
    }

    void Closeup(const Entry& e, const fs::path& out) {
        const int tile = 440;
        // Four views across and two passes down, 1760 by 880; the buffer's tile * 8 * tile is the
        // same product as width times height.
        Image sheet{tile * 4, tile * 2,
                    std::vector<uint8_t>(static_cast<size_t>(tile) * 8 * tile * 4, 40)};
        const std::string biome = e.biomes.empty() ? "forest" : e.biomes[0];
        const float size = e.landmark ? 4.2f : (e.border || e.underground) ? 2.0f : 1.5f;
        const glm::vec3 target(0, e.landmark ? 2.6f : e.underground ? -0.5f : 0.9f, 0);
        for (int pass = 0; pass < 2; ++pass) {
            for (int side = 0; side < 4; ++side) {
                engine::GameObject* root = BuildObject(e, pass == 0, PaletteFor(biome));
                // Quarter turns from 35 degrees: 35, 125, 215 and 305.
                Image img = Render(tile, tile, target, size, 35.0f + 90.0f * side, 28.0f);
                root->SetActive(false);
                m_world->Destroy(root);
                sheet.Blit(img, side * tile, pass * tile);
            }
        }
        Save(sheet, out);
    }

    // Depends on x and z alone, so corners at the same spot get the same value and faces stay
    // joined when BuildIsland moves them.
    static float Noise(const glm::vec3& v, const Palette& p, float offset) {
        const float n =
            (glm::perlin(glm::vec2(offset + p.noiseSize * v.x, p.noiseSize * v.z + offset)) +
             1.0f) *
            0.5f;
        // The shift favours high values: a noise of 0 becomes 0.5 and then 0.6, and the clamp
        // holds the top at 1.
        return std::clamp(n + 0.1f, 0.0f, 1.0f);
    }

    // Reads a vertex colour as blend weights. The red share moves from baseTop to baseMiddle, then
    // the blue share moves that towards baseBottom; pure green stays baseTop. The channels must
    // not add up to zero, because their sum divides.
    static Color Weighted(const Color& w, const Palette& p) {
        const float s = w.r + w.g + w.b;
        Color c1 = Color::Lerp(p.baseTop, p.baseMiddle, w.r / s);
        return Color::Lerp(c1, p.baseBottom, w.b / s);
    }

    // The island base dressed by a palette, as the generator shapes and colours it.
    engine::GameObject* BuildIsland(const Palette& p, float offset) {
        // Callers always get a root, empty when one of the three meshes cannot be loaded.
        engine::GameObject* root = m_world->CreateGameObject("island");
        auto top = Load("meshes/island/top.obj");
        auto middle = Load("meshes/island/middle.obj");
        auto bottom = Load("meshes/island/bottom_" + p.biome + ".obj");
        if (!top || !middle || !bottom) return root;
        // The cached mesh has to keep its original heights, or each island would be shaped on top
        // of the last one.
        auto t = std::make_shared<engine::Mesh>(*top);
        t->colors.resize(t->vertices.size());
        for (size_t i = 0; i < t->vertices.size(); ++i) {
            glm::vec3& v = t->vertices[i];
            const float n = Noise(v, p, offset);
            // The shift runs from -0.5 to 0.5. Vertices at or below zero keep their height, so the
            // lower edge is not bent.
            if (v.y > 0.0f) v.y = v.y + n - 0.5f;
            // The same n drives height and colour: 0.8 raises a vertex by 0.3 and takes it 80% of
            // the way to tapaTop.
            t->colors[i] = Color::Lerp(p.tapaBottom, p.tapaTop, n);
        }
        // Flat faces again after the reshaping.
        for (size_t i = 0; i + 2 < t->triangles.size(); i += 3) {
            const glm::vec3 &a = t->vertices[t->triangles[i]],
                            &b = t->vertices[t->triangles[i + 1]],
                            &c = t->vertices[t->triangles[i + 2]];
            // Moving the corners has tilted the faces, so the loaded normals no longer fit. Each
            // face writes its own normal to its three vertices, which relies on faces not sharing
            // vertices.
            const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            for (int k = 0; k < 3; ++k)
                t->normals[t->triangles[i + k]] = n;
        }
        // Needs the final vertex positions, so it follows the reshaping; the change is announced
        // once all arrays are done.
        t->RecalculateBounds();
        t->MarkChanged();
        // Kept for GroundAt, which therefore describes the island built last.
        m_top = t;
        Show(root, t, "top");
        for (auto [mesh, name] : {std::pair{middle, "middle"}, std::pair{bottom, "bottom"}}) {
            auto m = std::make_shared<engine::Mesh>(*mesh);
            // Only vertices without a colour are filled in; green has no red or blue share, so
            // Weighted gives them baseTop.
            m->colors.resize(m->vertices.size(), Color::kGreen);
            for (Color& c : m->colors)
                c = Weighted(c, p);
            m->MarkChanged();
            Show(root, m, name);
        }
        return root;
    }

    // Height of the reshaped ground under (x, z).
    float GroundAt(float x, float z) const {
        // Returned unchanged when no triangle lies under the point. Without any ground mesh the
        // answer is 0 instead.
        float best = -100.0f;
        if (!m_top) return 0.0f;
        const auto& v = m_top->vertices;
        const auto& t = m_top->triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::vec3 &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
            // Twice the signed area of the triangle seen from above. Upright faces come out near
            // zero and are skipped, as the weights below divide by it.
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::abs(d) < 1e-9f) continue;
            // Barycentric weights in the XZ plane. With a, b, c at (0,0), (1,0), (0,1) and the
            // point (0.25, 0.25) they are 0.5, 0.25 and 0.25; corner heights 1, 2 and 0 then give
            // a ground height of 1.
            const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            const float l3 = 1.0f - l1 - l2;
            // A negative weight means the point is outside; points on an edge count as inside.
            if (l1 < 0 || l2 < 0 || l3 < 0) continue;
            // Where faces overlap, the highest one wins, so props stand on the surface seen from
            // above.
            best = std::max(best, l1 * a.y + l2 * b.y + l3 * c.y);
        }
        return best;
    }

    void Islands(const fs::path& out) {
        const int w = 360, h = 300, columns = 4;
        const int rows = static_cast<int>((m_palettes.size() + columns - 1) / columns);
        Image sheet{w * columns, h * rows,
                    std::vector<uint8_t>(static_cast<size_t>(w * columns) * h * rows * 4, 40)};
        for (size_t i = 0; i < m_palettes.size(); ++i) {
            // A separate noise offset for each palette gives each island its own terrain.
            engine::GameObject* island = BuildIsland(m_palettes[i], 1234.5f + 77.0f * i);
            Image img = Render(w, h, {0, -2.0f, 0}, 6.6f, 30.0f, 16.0f);
            island->SetActive(false);
            m_world->Destroy(island);
            // Fills the sheet row by row: i = 5 goes to column 1, row 1, at (360, 300).
            sheet.Blit(img, static_cast<int>(i % columns) * w, static_cast<int>(i / columns) * h);
            std::printf("palettes %zu: %s\n", i + 1, m_palettes[i].name.c_str());
        }
        Save(sheet, out);
    }

    // A dressed island: a landmark in the middle, props around it, border and underground
    // objects where the placement puts them; seen as the game's split view sees it.
    void Scene(const std::string& biome, const std::vector<Entry>& entries, const fs::path& out,
               float yaw, float pitch, float zoom) {
        const Palette* p = PaletteFor(biome);
        // Happens only when no palettes were loaded; no picture is written then.
        if (!p) return;
        engine::GameObject* world = m_world->CreateGameObject("scene");
        // Must come before the objects are placed, because GroundAt reads the surface this call
        // leaves behind.
        engine::GameObject* island = BuildIsland(*p, 321.0f);
        island->transform().SetParent(&world->transform(), false);
        std::vector<const Entry*> props, landmarks, border, under;
        for (const Entry& e : entries) {
            // An object may belong to several biomes; one that lists none appears in no scene,
            // although Sheet shows it with the forest palette.
            if (std::find(e.biomes.begin(), e.biomes.end(), biome) == e.biomes.end()) continue;
            if (e.landmark)
                landmarks.push_back(&e);
            else if (e.border)
                border.push_back(&e);
            else if (e.underground)
                under.push_back(&e);
            else
                props.push_back(&e);
        }
        // Positions are relative to the scene root, so destroying that root clears everything
        // placed here.
        auto place = [&](const Entry* e, const glm::vec3& pos, float yawDeg) {
            engine::GameObject* o = BuildObject(*e, true, p);
            // The sheet's ground disc is not part of the object.
            for (const auto& c : o->children())
                if (c->name() == "ground") c->SetActive(false);
            o->transform().SetParent(&world->transform(), false);
            o->transform().SetLocalPosition(pos);
            o->transform().SetLocalRotation(engine::EulerToQuat({0, yawDeg, 0}));
            return o;
        };
        // Only the first landmark of the biome is used, since there is one centre.
        if (!landmarks.empty()) place(landmarks[0], {0, GroundAt(0, 0), 0}, 20.0f);
        // Props on a sunflower spiral outside the landmark.
        int n = 0;
        for (size_t i = 0; i < props.size(); ++i) {
            const float golden = 2.39996f;
            // The square root spreads the props evenly over the ring. With ten of them the radius
            // goes from about 3.28 to 5.23, always between 2.7 and 5.3.
            const float r = 2.7f + 2.6f * std::sqrt((i + 0.5f) / props.size());
            const float a = golden * static_cast<float>(i);
            const float x = r * std::cos(a), z = r * std::sin(a);
            // The changing yaw keeps neighbouring props from all facing the same way.
            place(props[i], {x, GroundAt(x, z), z}, 37.0f * i);
            ++n;
        }
        // Each border object appears three times. Two of them make six places 60 degrees apart,
        // the first at 18 degrees; an empty list skips the loop and the division inside it.
        for (size_t i = 0; i < border.size() * 3; ++i) {
            const float a = 6.2831853f * (i + 0.3f) / (border.size() * 3);
            // The direction an object with yaw a faces. Placing it at the negative of that
            // direction makes it look at the centre.
            const glm::vec3 fwd(std::sin(a), 0, std::cos(a));
            // Facing the centre from radius + 1.3.
            place(border[i % border.size()], -fwd * (6.0f + 1.3f), glm::degrees(a));
        }
        for (size_t i = 0; i < under.size() * 3; ++i) {
            const float a = 6.2831853f * (i + 0.6f) / (under.size() * 3);
            // Remainders of i vary the placement without a random source: the radius takes the
            // values 4.68, 5.1 and 5.52, and the depth below takes -2.4, -2.8, -3.2 and -3.6.
            const float r = 6.0f * (0.78f + 0.14f * ((i * 7) % 3) / 2.0f);
            const float y = -(2.4f + 1.2f * ((i * 5) % 4) / 3.0f);
            const glm::vec3 pos(r * std::cos(a), y, r * std::sin(a));
            engine::GameObject* o = place(under[i % under.size()], pos, 0.0f);
            // Replaces the zero yaw given to place, turning the object towards the island's
            // centre.
            o->transform().LookAt(glm::vec3(0));
        }
        Image img = Render(640, 720, {0, -0.5f, 0}, zoom, yaw, pitch);
        world->SetActive(false);
        m_world->Destroy(world);
        Save(img, out);
        std::printf("scene %s: %d props\n", biome.c_str(), n);
    }

    static void Save(const Image& img, const fs::path& out) {
        // Alpha is forced to 255 on a copy, so neither rendered transparency nor the sheets' fill
        // of 40 shows in the PNG.
        std::vector<uint8_t> opaque = img.rgba;
        for (size_t i = 3; i < opaque.size(); i += 4)
            opaque[i] = 255;
        std::string error;
        // A failed write is reported and the run goes on with the next picture.
        if (!engine::WritePng(out.string(), img.w, img.h, opaque, error))
            std::fprintf(stderr, "preview_meshes: %s\n", error.c_str());
    }

private:
    fs::path m_baked;
    std::vector<Palette> m_palettes;
    engine::App m_app;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::unique_ptr<engine::World> m_world;
    // Belongs to the world's camera object, so it must not be used after the world is reset.
    engine::Camera* m_camera = nullptr;
    // Keyed by the path below the baked folder; a null entry marks a file that failed to load.
    std::map<std::string, std::shared_ptr<engine::Mesh>> m_meshes;
    std::shared_ptr<engine::Mesh> m_top;
};

nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    // With exceptions switched off, a missing or malformed file gives a discarded value, which
    // main checks for.
    return nlohmann::json::parse(in, nullptr, false);
}

Color HexColor(const nlohmann::json& j) {
    // Text that is not a colour turns magenta, which is easy to spot in the pictures; a value that
    // is not a string throws.
    return Color::FromHex(j.get<std::string>()).value_or(Color::kMagenta);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: preview_meshes <baked assets dir> <world_objects.json> "
                     "<island_palettes.json> <out dir> [folder...]\n");
        return 2;
    }
    const fs::path baked = argv[1];
    const nlohmann::json catalog = ReadJson(argv[2]);
    const nlohmann::json paletteDoc = ReadJson(argv[3]);
    const fs::path out = argv[4];
    // Names after the four required arguments limit what is drawn.
    std::vector<std::string> only(argv + 5, argv + argc);
    if (catalog.is_discarded() || paletteDoc.is_discarded()) {
        std::fprintf(stderr, "preview_meshes: unreadable catalog or palettes\n");
        return 1;
    }
    std::vector<Palette> palettes;
    for (const auto& j : paletteDoc) {
        // The five colour keys must be present, as they are read without a default; the other
        // fields have one.
        palettes.push_back({j.value("name", ""), j.value("bioma", ""), HexColor(j["tapa_top"]),
                            HexColor(j["tapa_bottom"]), HexColor(j["base_top"]),
                            HexColor(j["base_middle"]), HexColor(j["base_bottom"]),
                            j.value("noiseSize", 0.2f)});
    }
    std::map<std::string, std::vector<Entry>> byFolder;
    std::vector<Entry> all;
    // A copy, so that the collectibles can be appended and go through the same loop as the other
    // objects.
    nlohmann::json templates = catalog["allObjects"];
    for (const auto& o : catalog.value("collectibles", nlohmann::json::array()))
        templates.push_back(o);
    for (const auto& o : templates) {
        Entry e;
        e.name = o.value("name", "");
        e.folder = o.value("meshFolder", "");
        e.mesh = o.value("mesh", "");
        for (const auto& b : o.value("biome", nlohmann::json::array()))
            e.biomes.push_back(b.get<std::string>());
        e.landmark = o.value("isLandmark", false);
        e.border = o.value("border", false);
        e.underground = o.value("underground", false);
        e.diff = o.value("allowDiff", false);
        // A part without its own folder is looked up in the folder of its object.
        for (const auto& p : o.value("parts", nlohmann::json::array()))
            e.parts.push_back({p.value("name", ""),
                               p.value("meshFolder", e.folder) + p.value("mesh", "") + ".obj"});
        // The map sorts by folder, so the sheets come out in a fixed order; the flat list serves
        // the scenes and close-ups.
        byFolder[e.folder].push_back(e);
        all.push_back(e);
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    Preview preview(baked, palettes);
    if (!preview.Init()) {
        std::fprintf(stderr, "preview_meshes: no offscreen GL context\n");
        return 1;
    }
    // With no names given everything is drawn. A lone "=name" makes the list non-empty, so it
    // brings up its close-up and nothing else.
    auto wanted = [&](const std::string& what) {
        return only.empty() || std::find(only.begin(), only.end(), what) != only.end();
    };
    // "=name" renders that one object from four sides, large.
    for (const std::string& w : only) {
        if (w.empty() || w[0] != '=') continue;
        for (const Entry& e : all)
            if (e.name == w.substr(1)) preview.Closeup(e, out / ("closeup_" + e.name + ".png"));
    }
    for (const auto& [folder, entries] : byFolder) {
        // For "meshes/trees/" the parent path drops the final slash and the file name is then
        // "trees", which is also the name to give on the command line.
        std::string title = fs::path(folder).parent_path().filename().string();
        if (!wanted(title)) continue;
        // Pages of twelve, so each can be looked at at full size.
        for (size_t first = 0; first < entries.size(); first += 12) {
            // Thirty entries give pages of 12, 12 and 6, numbered 1 to 3; the min keeps the last
            // page inside the list.
            std::vector<Entry> page(entries.begin() + first,
                                    entries.begin() + std::min(entries.size(), first + 12));
            preview.Sheet(title, page,
                          out / ("sheet_" + title + "_" + std::to_string(first / 12 + 1) + ".png"));
        }
    }
    if (wanted("palettes")) preview.Islands(out / "island_palettes.png");
    for (const char* biome : {"snow", "desert", "forest"}) {
        if (!wanted(std::string("scene_") + biome)) continue;
        preview.Scene(biome, all, out / (std::string("scene_") + biome + ".png"), 20.0f, 32.0f,
                      8.0f);
        // The second view comes from the opposite side, lower down, and takes in more of the
        // scene.
        preview.Scene(biome, all, out / (std::string("scene_") + biome + "_far.png"), 200.0f, 22.0f,
                      11.0f);
    }
    return 0;
}
