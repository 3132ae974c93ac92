#include "engine/core/random.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace Engine {

namespace {

// xoshiro256** with splitmix64 seeding: integer-only, so a seed gives the same draws on every machine.
class Generator {
public:
    Generator() {
        std::random_device device;
        Seed((static_cast<uint64_t>(device()) << 32) ^ device());
    }

    void Seed(uint64_t seed) {
        for (uint64_t& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    uint64_t Next() {
        const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
        const uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = RotateLeft(state_[3], 45);
        return result;
    }

private:
    static uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    uint64_t state_[4];
};

// Workers may draw too; the lock keeps the sequence whole.
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

uint64_t Draw() {
    std::lock_guard lock(Lock());
    return TheGenerator().Next();
}

// 24 random bits over 2^24 - 1 steps, so that both 0 and 1 come out.
float UnitInclusive() {
    return static_cast<float>(Draw() >> 40) * (1.0f / 16777215.0f);
}

float Signed() {
    return UnitInclusive() * 2.0f - 1.0f;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    std::lock_guard lock(Lock());
    TheGenerator().Seed(seed);
}

uint64_t Random::Next() {
    return Draw();
}

float Random::Value() {
    return UnitInclusive();
}

float Random::Range(float min, float max) {
    if (min == max) {
        return min;
    }
    const float value = min + (max - min) * UnitInclusive();
    // Rounding may step just past an end; keep to the promised interval.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejects the few draws below 2^64 mod span, so every value is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t draw = Draw();
    while (draw < threshold) {
        draw = Draw();
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

Vec3 Random::InsideUnitSphere() {
    while (true) {
        const Vec3 v(Signed(), Signed(), Signed());
        if (v.SquaredLength() <= 1.0f) {
            return v;
        }
    }
}

Vec2 Random::InsideUnitCircle() {
    while (true) {
        const Vec2 v(Signed(), Signed());
        if (v.SquaredLength() <= 1.0f) {
            return v;
        }
    }
}

Vec3 Random::OnUnitSphere() {
    while (true) {
        const Vec3 v(Signed(), Signed(), Signed());
        const float squared = v.SquaredLength();
        if (squared <= 1.0f && squared > 1e-4f) {
            return v / std::sqrt(squared);
        }
    }
}

Quat Random::Rotation() {
    // Uniform over rotations: three uniform numbers mapped onto the unit 4-sphere.
    const float u1 = UnitInclusive();
    const float u2 = UnitInclusive() * 2.0f * kPi;
    const float u3 = UnitInclusive() * 2.0f * kPi;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quat(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).Normalized();
}

}  // namespace Engine
