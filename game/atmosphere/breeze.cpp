/*
 * Lets a centre drift and adds a noise offset to it, so the position is worked out afresh each
 * step and the noise never accumulates. Update runs Step, then Reset once the life is spent or the
 * object has strayed too far. Reset looks up the trail again, because its length sets both the new
 * life and the final standstill.
 */
#include "game/atmosphere/breeze.h"

#include "engine/core/game_object.h"
#include "engine/core/noise.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/trail_renderer.h"

namespace twin {

namespace {
constexpr float kFarthest = 100.0f;
}  // namespace

float Breeze::TrailTime() const {
    return tr ? tr->time : 0.0f;
}

void Breeze::Reset() {
    tr = GetComponent<engine::TrailRenderer>();
    life_time_left = engine::Random::Range(2.0f * TrailTime(), 4.0f * TrailTime());
    my_pos = engine::Random::InsideUnitSphere() * 50.0f;
    offset = static_cast<float>(engine::Random::Range(0, 100));
    // One step without the recycling check, so a breeze without a trail cannot loop here.
    Step();
    // Clearing comes after Step has moved the object, or the trail would draw a streak from the
    // old place to the new one.
    if (tr) tr->Clear();
}

void Breeze::Update() {
    Step();
    if (glm::length(transform().position()) > kFarthest || life_time_left <= 0.0f) Reset();
}

void Breeze::Step() {
    const float dt = world().time().deltaTime;
    life_time_left -= dt;
    if (life_time_left > TrailTime()) {
        const float s = static_cast<float>(world().time().time) * noise_speed + offset;
        const glm::vec3 n(engine::Noise::Perlin(s, 0.0f), engine::Noise::Perlin(s, 10.0f),
                          engine::Noise::Perlin(s, 20.0f));
        my_pos += noise_pos * dt;
        transform().SetPosition(my_pos + n * noise_scale);
    }
}

}  // namespace twin
