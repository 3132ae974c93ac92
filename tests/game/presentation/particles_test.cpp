/*
 * Tests the pooled particle effects through their controller, then two helpers that hide a burning
 * object and limit ground impacts. Start builds a scene with one pool for sparkles and one for
 * hits, runs a frame and hands back the controller. The ParticlesTest cases call that controller
 * and read the outcome from the pools' elements and their next index, while the helper cases build
 * scenes of their own. The effects emit nothing by themselves, so a particle count comes from
 * explicit calls alone.
 */
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/particle_buffer.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/presentation/particle_effects.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::ParticleSystem;
using Engine::SceneObject;
using Engine::Vec3;
using Type = ParticleController::Type;

/// A quiet effect: it emits only when told to.
ParticleSystem& Effect(const char* name, SceneObject* parent) {
    auto& system = SceneObject::Create(name, parent).AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    system.looping = false;
    system.rateOverTime = 0;
    system.startLifetime = 1;
    return system;
}

class ParticlesTest : public PresentationTesting::PresentationTest {
protected:
    /// A controller with pools for sparkles (`sparkSize` elements) and hits (two), and no pool for the rest.
    ParticleController& Start(int sparkSize) {
        StartWithScene("Main", [sparkSize] {
            auto& controller = SceneObject::Create("Particles").AddComponent<ParticleController>();
            // A size of 0 gives a pool that exists but holds no elements, which is a different
            // case from a null entry in the list.
            for (const int size : {sparkSize, 2}) {
                auto& pool = SceneObject::Create("Pool", &controller.object()).AddComponent<ParticleBuffer>();
                pool.particlesBufforCount = size;
                pool.singleEmitCount = 3;
                pool.firstParticle = &Effect("Spark", &pool.object());
                controller.particleBuffers.emplace_back(pool);
            }
            // Sparkles at 0, hits at 3; 1 and 2 have no pool, and the list ends before 6.
            controller.particleBuffers.resize(4);
            // The list goes from {sparkles, hits, null, null} to {sparkles, null, null, hits},
            // which puts each pool at the index of its type.
            std::swap(controller.particleBuffers[1], controller.particleBuffers[3]);
        });
        RunFrames(1);
        return *ParticleController::Instance();
    }
};

TEST_F(ParticlesTest, ShowsUseTheElementsInTurnAndEmitTheCount) {
    ParticleController& particles = Start(3);
    ParticleBuffer& pool = *particles.Buffer(Type::sparkles);
    ASSERT_EQ(pool.Size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pool.Element(i)->object().ActiveSelf()) << "made asleep";
    }
    // Four shows over three elements, so the last wraps round to element 0. No frame runs between
    // the shows: no particle ages, and the counts below are exact.
    const Vec3 points[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    particles.ShowParticle(points[0], Type::sparkles, 12);
    particles.ShowParticle(points[1], Type::sparkles);
    particles.ShowParticle(points[2], Type::sparkles, Engine::Color::Red());
    particles.ShowParticle(points[3], Type::sparkles, 1);

    EXPECT_EQ(pool.Element(0)->transform().Position(), points[3]) << "the fourth show takes the first again";
    EXPECT_EQ(pool.Element(1)->transform().Position(), points[1]);
    EXPECT_EQ(pool.Element(2)->transform().Position(), points[2]);
    // 12 from the first show and 1 from the fourth: taking an element again adds to its live
    // particles and does not clear them.
    EXPECT_EQ(pool.Element(0)->ParticleCount(), 13);
    EXPECT_EQ(pool.Element(1)->ParticleCount(), 3) << "singleEmitCount without a count";
    EXPECT_EQ(pool.Element(2)->startColor, Engine::Color::Red());
    // The index names the element the next show will take: 4 shows over 3 elements leave 4 % 3 =
    // 1.
    EXPECT_EQ(pool.BufferIndex(), 1);
    // With true the search counts sleeping effects as well: 3 sparkles and 2 hits, with no
    // template left over beside them.
    EXPECT_EQ(SceneObject::FindAll<ParticleSystem>(true).size(), 5u) << "no effect is made while showing";
}

TEST_F(ParticlesTest, AbsentAndEmptyPoolsAreHarmless) {
    ParticleController& particles = Start(0);
    EXPECT_EQ(particles.Buffer(Type::sparkles)->Size(), 0);
    EXPECT_EQ(particles.Buffer(Type::finishParticle), nullptr);
    EXPECT_EQ(particles.Buffer(Type::waterSmallSplash), nullptr) << "beyond the list";
    // Three ways to have nothing to show: a pool without elements, a null entry, and an index past
    // the end of the list.
    for (const Type type : {Type::sparkles, Type::finishParticle, Type::waterSmallSplash}) {
        particles.ShowParticle({}, type);
        particles.ShowParticle({}, type, 4, 0);
        particles.EnableEmission({}, type);
        particles.DisableEmission(type);
        particles.PlayParticles({}, type);
        particles.PlayParticles({}, Engine::Quat(), type);
        particles.StopParticles(type, true);
    }
    // Stepping the index wraps by the pool's size, which is 0 here, so the calls above must leave
    // it alone.
    EXPECT_EQ(particles.Buffer(Type::sparkles)->BufferIndex(), 0);
}

TEST_F(ParticlesTest, TheRateLimitIsSharedByAllTypes) {
    ParticleController& particles = Start(3);
    particles.ShowParticle({}, Type::sparkles, 1, 0.5f);
    RunSeconds(0.2);
    particles.ShowParticle({}, Type::hitParticles, 1, 0.5f);
    EXPECT_EQ(particles.Buffer(Type::sparkles)->BufferIndex(), 1);
    EXPECT_EQ(particles.Buffer(Type::hitParticles)->BufferIndex(), 0) << "0.2 s after another type's show";
    // This makes 0.55 s since the sparkles but only 0.35 s since the refused hit. The next show
    // passes the 0.5 s limit only because a refused show does not restart the wait.
    RunSeconds(0.35);
    particles.ShowParticle({}, Type::hitParticles, 1, 0.5f);
    EXPECT_EQ(particles.Buffer(Type::hitParticles)->BufferIndex(), 1);
}

TEST_F(ParticlesTest, StoppingWithClearHidesAndEmissionOffLetsParticlesLive) {
    ParticleController& particles = Start(2);
    ParticleBuffer& pool = *particles.Buffer(Type::sparkles);
    particles.EnableEmission({0, 1, 0}, Type::sparkles);
    ParticleSystem& first = *pool.Element(0);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(first.emissionEnabled);
    // The effect's own rate is 0, so these 5 are the live particles that have to outlast the
    // emission being switched off.
    first.Emit(5);
    particles.DisableEmission(Type::sparkles);
    EXPECT_FALSE(first.emissionEnabled);
    EXPECT_EQ(first.ParticleCount(), 5);

    particles.StopParticles(Type::sparkles, true);
    EXPECT_EQ(first.ParticleCount(), 0);
    EXPECT_FALSE(first.object().ActiveSelf());
}

class ParticleHelpersTest : public PresentationTesting::PresentationTest {};

TEST_F(ParticleHelpersTest, TheEnablerHidesNowLaterOrNotAtAll) {
    struct Case {
        float delay;
        bool hiddenAtOnce;
        bool hiddenAfterTwoSeconds;
    };
    // A delay of 0.0005 s counts as none and hides the object within the call. With 2 s it is
    // still active on return and gone once 2.05 s have run.
    for (const Case c : {Case{0.0005f, true, true}, Case{2, false, true}}) {
        SCOPED_TRACE(c.delay);
        StartWithScene("Main", [] {
            auto& object = SceneObject::Create("Burning");
            Effect("Flames", &object);
            // The object has to stay active through its awake, or the plain FindFirst below would
            // not find it.
            object.AddComponent<ParticlesEnabler>().disableObjectAtAwake = false;
        });
        RunFrames(1);
        auto* enabler = SceneObject::FindFirst<ParticlesEnabler>();
        enabler->EnableParticles();
        enabler->DisableParticles(true, c.delay);
        EXPECT_EQ(!enabler->object().ActiveSelf(), c.hiddenAtOnce);
        RunSeconds(2.05);
        EXPECT_EQ(!enabler->object().ActiveSelf(), c.hiddenAfterTwoSeconds);
    }
    // The last pass left the object hidden, hence the search that includes inactive ones.
    auto* enabler = SceneObject::FindFirst<ParticlesEnabler>(true);
    // Active again, but without a new EnableParticles. A delay of 0 would hide a playing enabler
    // at once, so only the playing state can keep this one visible.
    enabler->object().SetActive(true);
    enabler->DisableParticles(true, 0);
    EXPECT_TRUE(enabler->object().ActiveSelf()) << "not playing: not even the hiding happens";
}

TEST_F(ParticleHelpersTest, GroundImpactsAreLimitedByRealTime) {
    StartWithScene("Main", [] {
        auto& manager = SceneObject::Create("Manager").AddComponent<ParticlesManager>();
        auto& dust = SceneObject::Create("Dust");
        dust.SetTag("Impact");
        manager.hitGroundParticle = &dust;
    });
    RunFrames(1);
    ParticlesManager& manager = *ParticlesManager::Instance();
    // Each impact is a copy that carries the template's tag, so the template itself is taken off
    // the count.
    const auto impacts = [] { return SceneObject::FindAllWithTag("Impact").size() - 1; };
    for (int i = 0; i < 3; ++i) {
        manager.ShowHitGroundParticles({0, 0, 1}, Engine::Quat(), 1, 0);
    }
    EXPECT_EQ(impacts(), 3u) << "interval 0 shows every one";
    // 150 frames of 1/60 s. Three more impacts a second apart fit into 2.5 s only if the first
    // falls in the opening half second, so the shows with interval 0 must not hold it back.
    for (int frame = 0; frame < 150; ++frame) {
        manager.ShowHitGroundParticles({0, 0, 1}, Engine::Quat(), 1, 1);
        RunFrames(1);
    }
    EXPECT_EQ(impacts(), 6u) << "at most one a real second over 2.5 s";
}

}  // namespace
