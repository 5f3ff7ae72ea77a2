// Particles, trails, lines and sprites, headless: their simulation and the geometry they give
// a camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

// Builds components in a fresh World, steps them by hand, and checks either their own state or the
// vertices and draw items they give a DrawList. Particles are advanced through Simulate with
// chosen step lengths, while trails take their points during world.Frame, so an object must be
// moved before the frame that records it. Random is seeded before every test, which makes the
// scatter of emitted particles repeatable. Geometry checks gather a new list after the state is
// set, since a list shows the world as it was when gathered.
struct Effects : testing::Test {
    void SetUp() override {
        Random::SeedForTests(7);
        GameObject* o = world.CreateGameObject("cam");
        o->transform().SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 20.0f;
        camera->farClipPlane = 100.0f;
    }
    // Zero speed and a 100 second lifetime outlast every step taken here, so counts change only by
    // emission, the cap or a stop unless a test overrides them.
    ParticleSystem* Particles(const glm::vec3& at = glm::vec3(0.0f)) {
        GameObject* o = world.CreateGameObject("ps");
        o->transform().SetPosition(at);
        ParticleSystem* ps = o->AddComponent<ParticleSystem>();
        ps->startLifetime = 100.0f;
        ps->startSpeed = 0.0f;
        return ps;
    }
    DrawList Collect() {
        DrawList list(*camera);
        list.Gather();
        list.Finish();
        return list;
    }
    World world;
    Camera* camera = nullptr;
};

TEST_F(Effects, ParticlesFollowTheRateAndTheBursts) {
    ParticleSystem* ps = Particles();
    ps->rateOverTime = 20.0f;
    ps->duration = 1.0f;
    ps->looping = true;
    // In order: time within the cycle, particles per burst, number of repeats, and the gap between
    // repeats.
    ps->bursts = {{0.5f, 7, 1, 0.0f}};
    EXPECT_TRUE(ps->isPlaying()) << "plays when enabled";
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.1f);
    // 20 a second for a second, and the burst once at half a second.
    EXPECT_NEAR(ps->particleCount(), 27, 1);
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.1f);
    // The second cycle adds another 20 by rate and 7 by burst, 27 + 27 = 54. The tolerance grows
    // too, because summed steps of 0.1 don't land exactly on a cycle's end.
    EXPECT_NEAR(ps->particleCount(), 54, 2) << "a looping system bursts every cycle";

    ps->Stop();
    ps->Simulate(0.5f);
    EXPECT_NEAR(ps->particleCount(), 54, 2) << "stopping keeps the live particles";
    // A stopped system still counts as playing while particles live; Stop(true) also removes them,
    // so both end at once.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // A long step over a tiny cycle ends, owing no more than can live.
    ps->duration = 0.001f;
    ps->maxParticles = 40;
    ps->Play();
    // The rate alone owes 20 * 5 = 100 particles across 5000 cycles, so the cap of 40 decides the
    // count.
    ps->Simulate(5.0f);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(Effects, AOneShotSystemEndsAfterItsCycle) {
    ParticleSystem* ps = Particles();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = 0.3f;
    ps->bursts = {{0.0f, 5, 3, 0.1f}};  // three cycles of five, a tenth apart
    // The system has been playing since it was added, before these settings. A full stop and a new
    // Play start the cycle from zero, where the first burst sits.
    ps->Stop(true);
    ps->Play();
    ps->Simulate(0.25f);
    // Bursts at 0, 0.1 and 0.2 seconds all fall within this step, and none of their particles has
    // reached 0.3 seconds of age.
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Simulate(0.3f);
    EXPECT_FALSE(ps->isEmitting());
    // At 0.85 seconds even the particles of the last burst are past their lifetime, and with
    // emission over nothing keeps the system playing.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Effects, ParticlesStartInsideTheCircleAndMoveByForce) {
    ParticleSystem* ps = Particles({5, 2, 0});
    ps->SetRadius(3.0f);
    ps->rateOverTime = 0.0f;
    ps->startSpeed = 2.0f;
    ps->emitDirection = {0, -1, 0};
    ps->SetForce({1, 0, 0});
    ps->Emit(200);
    ASSERT_EQ(ps->particleCount(), 200);
    for (const ParticleSystem::Particle& p : ps->particles()) {
        glm::vec3 off = p.position - glm::vec3(5, 2, 0);
        EXPECT_NEAR(off.y, 0.0f, 1e-5f) << "the disc is flat";
        EXPECT_LE(std::hypot(off.x, off.z), 3.0f + 1e-4f);
    }
    // A copy, since Simulate changes the live array. Pairing by index holds because nothing is
    // born or dies during the step.
    std::vector<ParticleSystem::Particle> before = ps->particles();
    ps->Simulate(0.5f);
    for (size_t i = 0; i < before.size(); ++i) {
        const ParticleSystem::Particle& p = ps->particles()[i];
        // A force of 1 over 0.5 seconds adds 0.5 to x; y keeps the start speed of 2 along the
        // downward direction.
        EXPECT_NEAR(p.velocity.x, 0.5f, 1e-5f);
        EXPECT_NEAR(p.velocity.y, -2.0f, 1e-5f);
        EXPECT_LT(p.position.y, before[i].position.y);
        EXPECT_GT(p.position.x, before[i].position.x);
    }
}

TEST_F(Effects, ParticlesCanStartOnAMeshSurface) {
    GameObject* target = world.CreateGameObject("found");
    target->transform().SetPosition({0, 4, 0});
    target->transform().SetLocalScale(glm::vec3(2.0f));
    target->AddComponent<MeshFilter>()->sharedMesh =
        MeshBuilder::Box(glm::vec3(1.0f), Color::kWhite);
    MeshRenderer* surface = target->AddComponent<MeshRenderer>();

    ParticleSystem* ps = Particles();
    ps->SetEmittingMesh(surface);
    EXPECT_EQ(ps->shape, ParticleShape::MeshRenderer);
    EXPECT_EQ(ps->EmittingMesh(), surface);
    ps->startSpeed = 1.0f;
    ps->Emit(100);
    for (const ParticleSystem::Particle& p : ps->particles()) {
        // Undoes the target's position and scale, so a point at (1, 4.3, -0.2) becomes (0.5, 0.15,
        // -0.1). The largest component is 0.5 on any face and less inside the box.
        glm::vec3 local = (p.position - glm::vec3(0, 4, 0)) / 2.0f;
        glm::vec3 a = glm::abs(local);
        float outer = std::max(a.x, std::max(a.y, a.z));
        EXPECT_NEAR(outer, 0.5f, 1e-4f) << "on the box's surface";
        // Moving out of the face it left.
        EXPECT_GT(glm::dot(p.velocity, local), 0.0f);
    }
    // The mesh renderer gone: emission falls back to the system's own place.
    world.Destroy(target);
    world.Frame(0.0f);
    // Drops the 100 surface particles so that index 0 is the newly emitted one. No step follows,
    // so its position is exactly where it was born.
    ps->Clear();
    ps->Emit(1);
    EXPECT_EQ(ps->particles()[0].position, glm::vec3(0.0f));
}

TEST_F(Effects, ParticlesCapAtTheirMaximumAndDrawAsQuads) {
    ParticleSystem* ps = Particles();
    ps->maxParticles = 12;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 12);
    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 1u) << "one draw for the whole system";
    // Each particle is a quad of four vertices and two triangles: 12 give 48 vertices and 72
    // indices.
    EXPECT_EQ(list.items()[0].indexCount, 12u * 6u);
    EXPECT_EQ(list.vertices().size(), 12u * 4u);
    EXPECT_TRUE(list.items()[0].material->transparent);
}

TEST_F(Effects, TrailsForgetOldPointsAndClear) {
    GameObject* o = world.CreateGameObject("marker");
    TrailRenderer* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        o->transform().SetPosition({i * 1.0f, 0, 0});
        world.Frame(0.1f);
    }
    // Points older than half a second have gone: those of the last five frames remain.
    EXPECT_EQ(trail->positionCount(), 5);
    // Moves shorter than the spacing add nothing.
    o->transform().SetPosition({9.1f, 0, 0});
    // The step is short enough that the oldest point, about 0.4 seconds old, does not expire and
    // hide an added one.
    world.Frame(0.01f);
    EXPECT_EQ(trail->positionCount(), 5);
    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_GT(list.items()[0].indexCount, 0u);

    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(Collect().items().empty());
    trail->emitting = false;
    // A move far beyond the spacing, so only the emitting switch can keep a point from being
    // added.
    o->transform().SetPosition({20, 0, 0});
    world.Frame(0.1f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Effects, LinesFaceTheCameraWithTheirWidth) {
    GameObject* o = world.CreateGameObject("bolt");
    LineRenderer* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 3, 0}, {2, 0, 0}});
    line->startWidth = 0.4f;
    line->endWidth = 0.2f;
    line->SetColors(Color::kWhite, Color(1, 1, 1, 0));
    {
        LogCapture log;
        // Valid indices are 0 to 2. The six vertices checked below also show that the line did not
        // grow.
        line->SetPosition(3, {0, 0, 0});
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "index 3"));
    }
    DrawList list = Collect();
    ASSERT_EQ(list.vertices().size(), 6u);
    // Two vertices per point, apart by its width, square to the camera's view.
    for (int i = 0; i < 3; ++i) {
        glm::vec3 gap = list.vertices()[i * 2 + 1].position - list.vertices()[i * 2].position;
        // Both segments are equally long, so the middle point gets the halfway width: 0.4, 0.3,
        // 0.2.
        EXPECT_NEAR(glm::length(gap), 0.4f - 0.1f * i, 1e-4f);
        EXPECT_NEAR(gap.z, 0.0f, 1e-5f);
    }
    EXPECT_EQ(list.vertices()[0].color[3], 255);
    EXPECT_EQ(list.vertices()[5].color[3], 0);

    // Local points follow the object.
    line->useWorldSpace = false;
    o->transform().SetPosition({0, 10, 0});
    // The points span y from 0 to 3, centre 1.5, and the object's 10 is added once they count as
    // local.
    EXPECT_NEAR(line->bounds().center.y, 11.5f, 1e-4f);
}

TEST_F(Effects, SlicedSpritesKeepTheirBorders) {
    GameObject* o = world.CreateGameObject("line");
    SpriteRenderer* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = Texture::FromRGBA(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255));
    sprite->pixelsPerUnit = 10.0f;
    EXPECT_EQ(sprite->DrawnSize(), glm::vec2(4.0f, 2.0f));
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = {10.0f, 2.0f};
    // Borders are in texture pixels; the first and third are the left and right ones, and the
    // vertical ones are zero.
    sprite->border = {10, 0, 10, 0};

    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].texture, sprite->sprite.get());
    // A grid of four by four vertices, kept even though the top and bottom rows have no height.
    EXPECT_EQ(list.vertices().size(), 16u);
    // Corners stay one unit wide (10 pixels at 10 per unit), the middle stretches.
    EXPECT_NEAR(list.vertices()[1].position.x - list.vertices()[0].position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(list.vertices()[2].position.x - list.vertices()[1].position.x, 8.0f, 1e-5f);
    // The borders end at pixels 10 and 30 of 40, hence 0.25 and 0.75.
    EXPECT_NEAR(list.vertices()[1].uv.x, 0.25f, 1e-5f);
    EXPECT_NEAR(list.vertices()[2].uv.x, 0.75f, 1e-5f);
    Bounds b = sprite->bounds();
    // Half of the sliced width of 10, not of the picture's own 4 units.
    EXPECT_NEAR(b.extents.x, 5.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
