// `Rng`: the baker's seeded random source. Every mesh gets its own stream from its name and one
// fixed seed, so a bake is the same byte for byte and editing one builder leaves the others'
// shapes alone.
#pragma once

#include <cstdint>
#include <string_view>

namespace meshkit {

class Rng {
public:
    // The seed of every bake; change it and every model shifts a little.
    static constexpr uint64_t kBakeSeed = 0x7157A1E5ull;

    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // The stream of one named mesh.
    static Rng For(std::string_view name) {
        uint64_t h = 1469598103934665603ull ^ kBakeSeed;  // FNV-1a
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return Rng(h);
    }

    uint64_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ull;
    }
    // [0, 1)
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // [-amount, amount)
    float Spread(float amount) { return Range(-amount, amount); }
    // lo..hi, both included.
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool Chance(float p) { return Unit() < p; }
    uint32_t Seed() { return static_cast<uint32_t>(Next() >> 32); }

private:
    uint64_t m_state;
};

}  // namespace meshkit
