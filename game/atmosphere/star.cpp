/*
 * Spawns stars, animates them and merges them into one draw. StarManager and BoxStarField copy a
 * template at Start; each Star then rewrites its scale and vertex colours every frame, and
 * StarBatch turns the current values into world-space vertices when it is collected. A counter
 * kept per world links them: stars raise it when enabled, disabled or destroyed, and a batch
 * gathers its star pointers again when the count differs from the one it remembers.
 */
#include "game/atmosphere/star.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math_util.h"
#include "engine/core/mesh.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"

namespace twin {
namespace {

// Counts the changes to a world's stars, so that each batch gathers them again only then.
struct StarChanges {
    // Starts at 1, so the 0 a batch holds after enabling differs and its first Collect gathers.
    uint64_t count = 1;
};

void CountStarChange(engine::World& world) {
    ++world.states().Get<StarChanges>().count;
}

}  // namespace

void Star::Start() {
    // A random phase keeps the stars from twinkling in step.
    offset = engine::Random::Range(0.0f, 1000.0f);
    colors.assign(my_mesh ? my_mesh->vertices.size() : 0, engine::Color::kWhite);
}

void Star::Update() {
    Twinkle(static_cast<float>(world().time().time));
}

void Star::OnEnable() {
    CountStarChange(world());
}

void Star::OnDisable() {
    CountStarChange(world());
}

// Batches hold raw pointers, so the count must rise here or a later Collect would read a dead
// star.
void Star::OnDestroy() {
    CountStarChange(world());
}

// The sine runs from -1 to 1, so scale stays within 0.25 to 0.35 and opacity within 0.3 to 0.7.
void Star::Twinkle(float t) {
    sin_value = std::sin(t + offset);
    const float scale = sin_value * 0.05f + 0.3f;
    transform().SetLocalScale(glm::vec3(scale));
    opacity = sin_value * 0.2f + 0.5f;
    // Over-range white, as authored: the channels clamp to full white when drawn.
    for (engine::Color& c : colors)
        c = engine::Color(255.0f, 255.0f, 255.0f, opacity);
}

// The world-space box of the last Collect that had a vertex to draw, not one worked out on
// request.
engine::Bounds StarBatch::bounds() const {
    return m_bounds;
}

void StarBatch::OnEnable() {
    Drawable::OnEnable();
    // Forgets the remembered count, so the next Collect gathers even if no star has changed since.
    m_starsAt = 0;
}

void StarBatch::Collect(engine::DrawList& list) {
    const uint64_t changes = world().states().Get<StarChanges>().count;
    if (m_starsAt != changes) {
        m_stars = gameObject().GetComponentsInChildren<Star>();
        m_starsAt = changes;
    }
    // Taken before any star is appended, so it marks where this batch's indices begin.
    const uint32_t firstIndex = list.IndexCount();
    glm::vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (const Star* s : m_stars) {
        const engine::Mesh* mesh = s->my_mesh.get();
        if (!mesh || !s->IsActiveAndEnabled()) continue;
        const glm::mat4& m = s->transform().localToWorldMatrix();
        // Each mesh numbers its vertices from 0, so its indices are shifted by this base: with a
        // base of 8, index 2 becomes 10.
        const uint32_t base = list.BaseVertex();
        const size_t n = mesh->vertices.size();
        for (size_t i = 0; i < n; ++i) {
            engine::GpuVertex v;
            v.position = glm::vec3(m * glm::vec4(mesh->vertices[i], 1.0f));
            v.normal = glm::vec3(0.0f, 1.0f, 0.0f);
            engine::PackColor(i < s->colors.size() ? s->colors[i] : engine::Color::kWhite, v.color);
            v.uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f);
            list.vertices().push_back(v);
            // The first vertex sets both corners; growing from the zero vector would stretch the
            // box to the origin.
            lo = any ? glm::min(lo, v.position) : v.position;
            hi = any ? glm::max(hi, v.position) : v.position;
            any = true;
        }
        for (uint32_t index : mesh->triangles) {
            if (index < n) list.indices().push_back(base + index);
        }
    }
    if (!any) return;
    m_bounds.SetMinMax(lo, hi);
    list.AddGeometry(SlotMaterial(0, engine::Material::DefaultParticle()), nullptr, firstIndex,
                     m_bounds.center, *this, sortingOrder);
}

void StarManager::Start() {
    if (!star) return;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = world().Instantiate(*star, &gameObject());
        copy->SetLayer(layer);
        glm::vec2 d = engine::Random::InsideUnitCircle();
        // A point exactly at the centre has no direction to normalize, so it falls back to the x
        // axis.
        d = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec2(1.0f, 0.0f);
        d *= engine::Random::Range(70.0f, 100.0f);
        const float y = engine::Random::Range(-20.0f, 80.0f);
        engine::Transform& t = copy->transform();
        t.SetPosition(glm::vec3(d.x, y, d.y));
        // Needs the position set first, as the aim is taken from it. The turn that follows is
        // relative to that aim.
        t.LookAt(glm::vec3(0.0f));
        t.Rotate(glm::vec3(0.0f, -180.0f, 45.0f));
    }
    if (engine::GameObject* pivot = pivot_x.Get()) {
        // Takes the pivot's present yaw as the start, so the first Update does not turn the dome
        // by an angle that was already there.
        last_rotation_y = engine::QuatToEuler(pivot->transform().rotation()).y;
    }
}

void StarManager::Update() {
    engine::GameObject* pivot = pivot_x.Get();
    if (!pivot) return;
    const float pivotYaw = engine::QuatToEuler(pivot->transform().rotation()).y;
    // DeltaAngle goes the short way round: a pivot moving from 350 to 10 degrees has turned 20,
    // and a ratio of 0.2 turns the dome by 4.
    const float yaw = engine::QuatToEuler(transform().rotation()).y +
                      engine::DeltaAngle(last_rotation_y, pivotYaw) * ratio;
    transform().SetRotation(engine::AngleAxis(yaw, glm::vec3(0, 1, 0)));
    last_rotation_y = pivotYaw;
}

void BoxStarField::Start() {
    if (!star_prefab) return;
    const glm::vec3 size = bc.size();
    for (int i = 0; i < star_count; ++i) {
        engine::GameObject* copy = world().Instantiate(*star_prefab, &gameObject());
        copy->SetLayer(gameObject().layer());
        const float x = engine::Random::Range(-size.x / 2.0f, size.x / 2.0f);
        const float y = engine::Random::Range(-size.y / 2.0f, size.y / 2.0f);
        const float z = engine::Random::Range(-size.z / 2.0f, size.z / 2.0f);
        copy->transform().SetLocalPosition(bc.center + glm::vec3(x, y, z));
        // Set in world space, so the field's own rotation does not tilt the stars as they spawn.
        copy->transform().SetRotation(engine::AngleAxis(45.0f, glm::vec3(0, 0, 1)));
    }
}

std::unique_ptr<engine::GameObject> MakeStarTemplate(float size, int layer) {
    std::unique_ptr<engine::GameObject> t = engine::GameObject::CreateTemplate("Star");
    t->SetLayer(layer);
    auto quad = std::make_shared<engine::Mesh>();
    quad->name = "StarQuad";
    const float h = size * 0.5f;
    // Centred on the origin, so the twinkle scales it about its middle. A size of 2 spans -1 to 1,
    // which Twinkle then shows at 0.25 to 0.35 of that.
    quad->vertices = {{-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f}};
    quad->uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    quad->triangles = {0, 1, 2, 2, 3, 0};
    quad->RecalculateBounds();
    // No drawable is added here; the copies rely on a StarBatch above them to be drawn.
    t->AddComponent<Star>()->my_mesh = quad;
    return t;
}

}  // namespace twin
