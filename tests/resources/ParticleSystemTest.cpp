// The particle simulation: steps, emission, lifetimes, births from seeded
// random numbers, colour periods, delayed starts and the effect's sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "foundation/RandomGenerator.h"
#include "resources/ParticleTestSupport.h"
#include "resources/particles/ParticleRandom.h"

namespace {

using Particles::ParticleColor;
using Particles::ParticleSystem;
using Particles::TParticleSystemInfo;
using ParticleTest::FixedInfo;
using ParticleTest::kStep;

// Provides shared stepping and loading for the system tests. Fired returns null when the
// description fails to load, and it fires only a loaded system.
class ParticleSystemTest : public ::testing::Test, public ParticleTest::ParticleFixture {
protected:
    // Calls Update once per step with exactly kStep, so each call runs one whole step.
    static void Steps(ParticleSystem& system, int count) {
        for (int i = 0; i < count; ++i) system.Update(kStep);
    }
    // Loads the description (binary, which keeps any float) and fires it.
    std::shared_ptr<ParticleSystem> Fired(const TParticleSystemInfo& info) {
        std::shared_ptr<ParticleSystem> system = Load(info, "fx/effect.bin", true);
        if (system) system->Fire();
        return system;
    }
};

TEST_F(ParticleSystemTest, UpdateRunsWholeStepsAndKeepsTheRest) {
    TParticleSystemInfo info = FixedInfo();
    info.fLifetime = 10.0f;
    auto system = Fired(info);
    ASSERT_TRUE(system);
    system->Update(0.1f);
    // In exact arithmetic 0.1 s would be three steps of 1/30 s, but in float only two are taken.
    // The age is two steps, and 0.033333328 s, just short of a third step, stays on the clock.
    EXPECT_FLOAT_EQ(system->GetAge(), kStep + kStep);
    EXPECT_EQ(system->GetStepClock(), 0.033333328f);

    auto other = Fired(info);
    other->Update(0.02f);
    // 0.02 s is less than a step, so no step runs and the time is kept.
    EXPECT_EQ(other->GetAge(), 0.0f);
    other->Update(0.02f);
    // The kept 0.02 s plus another 0.02 s passes one step, so the age is now one step.
    EXPECT_EQ(other->GetAge(), kStep);
}

// An emission rate of 0 still gives one particle in the first emitting step and none after it, so
// the count stays 1 while that particle lives.
TEST_F(ParticleSystemTest, TheFirstEmittingStepCarriesOneParticle) {
    auto system = Fired(FixedInfo());  // emission 0
    Steps(*system, 1);
    EXPECT_EQ(system->GetParticleCount(), 1);
    Steps(*system, 20);
    EXPECT_EQ(system->GetParticleCount(), 1);
}

// Emission of 30 per second is one particle a step, and half a second is 15 steps, of which new
// particles show in the first 14. With the flag set the age goes on to 15 steps; without it the
// stopped emitter's age is -2. A lifetime of -1 emits in every step, and its age stays at -1.
TEST_F(ParticleSystemTest, EmitterLifetimes) {
    struct Case {
        const char* what;
        float lifetime;
        bool infinite;
        int emittingSteps;  // -1: never stops
        float ageAfter;     // after 20 steps
    };
    const Case cases[] = {
        {"half a second", 0.5f, false, 14, -2.0f},
        {"endless flag", 0.5f, true, 14, 15 * kStep},
        {"no end", -1.0f, false, -1, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TParticleSystemInfo info = FixedInfo();
        info.fLifetime = c.lifetime;
        info.nEmission = 30.0f;
        auto system = Load(info);
        system->SetInfinite(c.infinite);
        system->Fire();
        int last = 0;
        for (int step = 1; step <= 20; ++step) {
            Steps(*system, 1);
            // A step counts as emitting when the count grew since the previous step.
            const bool emitted = system->GetParticleCount() > last;
            last = system->GetParticleCount();
            EXPECT_EQ(emitted, c.emittingSteps < 0 || step <= c.emittingSteps) << step;
        }
        EXPECT_NEAR(system->GetAge(), c.ageAfter, 1e-5f);
        // Among these cases, IsLifetimeOver is true only for the one with the infinite flag.
        EXPECT_EQ(system->IsLifetimeOver(), c.infinite);
    }
}

// A lifespan of 0 does not remove the particle in its birth step; it survives that step and goes
// in the next.
TEST_F(ParticleSystemTest, AParticleWithoutLifespanDiesInTheNextStep) {
    TParticleSystemInfo info = FixedInfo();
    info.fParticleLifeMin = info.fParticleLifeMax = 0.0f;
    auto system = Fired(info);
    Steps(*system, 1);
    EXPECT_EQ(system->GetParticleCount(), 1);
    Steps(*system, 1);
    EXPECT_EQ(system->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, DeadParticlesAreReplacedByTheLastLiveOne) {
    // One birth a step (two in the first) and lifespans of 0 to 1 s, so
    // particles die in every order. A particle moved into a dead one's slot
    // must still age in that step: then no two particles of different birth
    // steps share an age, and none outlives its lifespan.
    TParticleSystemInfo info = FixedInfo();
    info.fParticleLifeMin = 0.0f;
    info.fParticleLifeMax = 1.0f;
    info.nEmission = 30.0f;
    // Seeding the particle generator makes the lifespans, and so the order of deaths, repeat on
    // every run.
    Particles::SeedParticleRandom(99);
    auto system = Fired(info);
    for (int step = 1; step <= 90; ++step) {
        Steps(*system, 1);
        std::map<long, int> bornInStep;
        for (int i = 0; i < system->GetParticleCount(); ++i) {
            const auto& p = system->GetParticle(i);
            // Once a step has finished, no particle's age has reached its lifespan.
            ASSERT_LT(p.mAge, p.mLifespan) << step << " " << i;
            // The rounded age in steps identifies the step in which a particle was born.
            ++bornInStep[std::lround(p.mAge / kStep)];
        }
        for (const auto& [age, count] : bornInStep)
            ASSERT_LE(count, age == step - 1 ? 2 : 1) << "step " << step << " age " << age;
    }
}

TEST_F(ParticleSystemTest, SeededPointEmitterBirth) {
    TParticleSystemInfo info = FixedInfo();
    info.vecLocation = {10.0f, 20.0f};
    info.m_emiterShape = 0;
    info.fParticleLifeMin = 1.0f;
    info.fParticleLifeMax = 3.0f;
    info.fDirection = 0.0f;
    info.fSpread = 1.0f;
    info.fSpeedMin = 2.0f;
    info.fSpeedMax = 4.0f;
    info.fGravityMax = 1.0f;
    info.fSizeStart = 8.0f;
    info.fSizeEnd = 16.0f;
    info.fSizeVar = 1.0f;
    info.m_colors[0] = ParticleColor{0.0f, 0.0f, 0.0f, 1.0f};
    info.m_colors[1] = ParticleColor{1.0f, 1.0f, 1.0f, 0.0f};
    info.fColorVar = 1.0f;
    info.fAlphaVar = 1.0f;
    auto system = Load(info);
    // Seeding right before Fire fixes every random draw of the birth, so each field below has an
    // exact value for this seed.
    Particles::SeedParticleRandom(12345);
    system->Fire();
    Steps(*system, 1);
    ASSERT_EQ(system->GetParticleCount(), 1);
    // From the first fifteen numbers of the generator seeded with 12345.
    const auto& p = system->GetParticle(0);
    EXPECT_NEAR(p.mLifespan, 2.2314641f, 1e-5f);
    EXPECT_NEAR(p.mPos.x, 11.574456f, 1e-5f);
    EXPECT_NEAR(p.mPos.y, 19.350423f, 1e-5f);
    EXPECT_NEAR(p.mVelocity.x, 0.32990312f, 1e-5f);
    EXPECT_NEAR(p.mVelocity.y, -3.6996101f, 1e-5f);
    EXPECT_NEAR(p.mGravity, 0.41927214f, 1e-5f);
    EXPECT_NEAR(p.mSize, 14.857038f, 1e-4f);
    EXPECT_NEAR(p.mColor.r, 0.72584115f, 1e-5f);
    EXPECT_NEAR(p.mColor.g, 0.81194781f, 1e-5f);
    EXPECT_NEAR(p.mColor.b, 0.33160906f, 1e-5f);
    EXPECT_NEAR(p.mColor.a, 0.35451286f, 1e-5f);
    // The size changes by (end size - start size) / lifespan per second, so it reaches 16 when the
    // particle dies: (16 - 14.857) / 2.2315 is about 0.512.
    EXPECT_NEAR(p.mSizeDelta, (16.0f - p.mSize) / p.mLifespan, 1e-5f);
}

TEST_F(ParticleSystemTest, SeededEllipseEmitterBirth) {
    TParticleSystemInfo info = FixedInfo();
    info.vecLocation = {10.0f, 20.0f};
    info.m_emiterShape = 1;
    info.m_shapeSizeA = 30.0f;
    info.m_shapeSizeB = 10.0f;
    info.fParticleLifeMin = 1.0f;
    info.fParticleLifeMax = 3.0f;
    info.fDirection = 0.0f;
    info.fSpread = 1.0f;
    info.fSpeedMin = 2.0f;
    info.fSpeedMax = 4.0f;
    auto system = Load(info);
    // The shape takes its two numbers from the framework's generator.
    Engine::SeedRandom(777);
    // The shape uses turn as a fraction of a full circle and reach as a fraction of each
    // half-axis: 30 along x and 10 along y.
    const float turn = Engine::RandomFloat(1.0f);
    const float reach = Engine::RandomFloat(1.0f);
    // Reseeding to 777 makes the system draw the same two numbers the test has just drawn.
    Engine::SeedRandom(777);
    Particles::SeedParticleRandom(12345);
    system->Fire();
    Steps(*system, 1);
    ASSERT_EQ(system->GetParticleCount(), 1);
    const auto& p = system->GetParticle(0);
    const double angle = turn * 2.0 * 3.1415927410125732;
    EXPECT_NEAR(p.mPos.x, 10.0 + std::cos(angle) * 30.0 * reach, 1e-4);
    EXPECT_NEAR(p.mPos.y, 20.0 + std::sin(angle) * 10.0 * reach, 1e-4);
    // The particle generator's numbers follow on without the smear draws.
    EXPECT_NEAR(p.mLifespan, 2.2314641f, 1e-5f);
    EXPECT_NEAR(p.mVelocity.x, -0.78050489f, 1e-5f);
    EXPECT_NEAR(p.mVelocity.y, -3.705929f, 1e-5f);
}

TEST_F(ParticleSystemTest, ColourPeriods) {
    TParticleSystemInfo info = FixedInfo();
    info.fParticleLifeMin = info.fParticleLifeMax = 2.0f;
    info.m_colors[0] = ParticleColor{0.0f, 0.0f, 0.0f, 1.0f};
    info.m_colors[1] = ParticleColor{1.0f, 0.0f, 0.0f, 1.0f};
    info.m_colors[2] = ParticleColor{1.0f, 1.0f, 0.0f, 1.0f};
    info.m_colTimePeriods[0] = 0.5f;
    info.m_colTimePeriods[1] = 0.9f;
    struct Case {
        int keys;
        int steps;  // the particle's age is steps x 1/30 s
        float r, g;
    };
    // With three keys, the first segment runs from 0 to 0.5 x 2 s = 1 s and the second from 1 s to
    // the end at 2 s, so 1.5 s gives green 0.5. With two keys, one segment spans the whole 2 s, so
    // 1 s gives red 0.5 and 1.5 s gives 0.75.
    const Case cases[] = {
        {3, 15, 0.5f, 0.0f},  {3, 30, 1.0f, 0.0f}, {3, 45, 1.0f, 0.5f},
        {2, 30, 0.5f, 0.0f},  {2, 45, 0.75f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys, " << c.steps << " steps");
        // The same info is reused in every case; only the number of active keys changes.
        info.m_colorsActive = c.keys;
        auto system = Fired(info);
        // The particle is born in the first step at age 0, so one step more than the case's count
        // makes its age steps x 1/30 s.
        Steps(*system, 1 + c.steps);
        const auto& p = system->GetParticle(0);
        EXPECT_NEAR(p.mColor.r, c.r, 1e-4f);
        EXPECT_NEAR(p.mColor.g, c.g, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ScaleAndColours) {
    ParticleSystem system;
    system.SetScale(0.0f);
    // The scale is clamped to the range 0.01 to 100.
    EXPECT_EQ(system.GetScale(), 0.01f);
    system.SetScale(1000.0f);
    EXPECT_EQ(system.GetScale(), 100.0f);
    system.SetScale(2.5f);
    EXPECT_EQ(system.GetScale(), 2.5f);

    system.SetColor(255, 0, 0, 255);
    EXPECT_FLOAT_EQ(system.GetDrawColor().g, 0.0f);
    // The clip colour replaces the tint: white at a quarter of the alpha.
    system.SetClipColor(255, 255, 255, 128);
    EXPECT_FLOAT_EQ(system.GetDrawColor().r, 1.0f);
    EXPECT_FLOAT_EQ(system.GetDrawColor().g, 1.0f);
    EXPECT_FLOAT_EQ(system.GetDrawColor().a, (128 / 255.0f) * (128 / 255.0f));

    // The tint's components are clamped to 0..1, so red 2 becomes 1 and green -1 becomes 0.
    system.SetTintColor(ParticleColor{2.0f, -1.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(system.GetDrawColor().r, 1.0f);
    EXPECT_FLOAT_EQ(system.GetDrawColor().g, 0.0f);
}

TEST_F(ParticleSystemTest, DelayedFireCountsDownOnlyWhileRunning) {
    auto system = Load(FixedInfo());
    // A delay of 0.5 s is 15 steps. None of them emits, and the particle appears in the 16th step
    // at the given point.
    system->FireAt(40.0f, 50.0f, 0.5f);
    Steps(*system, 15);
    EXPECT_EQ(system->GetParticleCount(), 0);
    Steps(*system, 1);
    ASSERT_EQ(system->GetParticleCount(), 1);
    EXPECT_EQ(system->GetParticle(0).mTransform.GetTranslation().x, 40.0f);
    EXPECT_EQ(system->GetParticle(0).mTransform.GetTranslation().y, 50.0f);

    auto paused = Load(FixedInfo());
    paused->FireAt(40.0f, 50.0f, 0.5f);
    paused->SetPaused(true);
    // Paused steps do not count the delay down, so after 40 of them it still needs the same 15
    // plus 1 running steps.
    Steps(*paused, 40);
    EXPECT_EQ(paused->GetParticleCount(), 0);
    paused->SetPaused(false);
    Steps(*paused, 15);
    EXPECT_EQ(paused->GetParticleCount(), 0);
    Steps(*paused, 1);
    EXPECT_EQ(paused->GetParticleCount(), 1);
}

TEST_F(ParticleSystemTest, PausingHoldsEmissionButNotTheParticles) {
    TParticleSystemInfo info = FixedInfo();
    info.nEmission = 30.0f;
    info.fSpeedMin = info.fSpeedMax = 1.0f;
    auto system = Fired(info);
    Steps(*system, 2);
    const int count = system->GetParticleCount();
    const float x = system->GetParticle(0).mPos.x;
    system->SetPaused(true);
    // Pausing stops births, but the particles keep moving one unit per step at speed 1, so three
    // paused steps move the first particle by 3.
    Steps(*system, 3);
    EXPECT_EQ(system->GetParticleCount(), count);
    EXPECT_FLOAT_EQ(system->GetParticle(0).mPos.x, x + 3.0f);
}

TEST_F(ParticleSystemTest, NoMoreThanFiveHundredParticles) {
    // Rates far beyond the cap, infinity included, fill the system to kMaxParticles within three
    // steps and go no further.
    for (float emission : {30000.0f, 1.0e30f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(emission);
        TParticleSystemInfo info = FixedInfo();
        info.nEmission = emission;
        auto system = Fired(info);
        ASSERT_TRUE(system);
        Steps(*system, 3);
        EXPECT_EQ(system->GetParticleCount(), ParticleSystem::kMaxParticles);
    }
    // Nothing is born from a rate that is not a number or below zero.
    for (float emission : {std::numeric_limits<float>::quiet_NaN(), -1.0e30f}) {
        TParticleSystemInfo info = FixedInfo();
        info.nEmission = emission;
        auto system = Fired(info);
        ASSERT_TRUE(system);
        Steps(*system, 3);
        // Unlike a rate of 0, these rates give no particle even in the first emitting step.
        EXPECT_EQ(system->GetParticleCount(), 0) << emission;
    }
}

TEST_F(ParticleSystemTest, TransformsReachTheParticlesUnlessKept) {
    auto system = Fired(FixedInfo());
    Steps(*system, 1);
    Engine::Transform2D moved;
    moved.MakeTranslation(5.0f, 6.0f);
    // With the second argument true, the particles' own transforms stay as they were; with false,
    // the new transform is written to them.
    system->SetTransform(moved, true);
    EXPECT_EQ(system->GetParticle(0).mTransform.GetTranslation().x, 0.0f);
    system->SetTransform(moved, false);
    EXPECT_EQ(system->GetParticle(0).mTransform.GetTranslation().x, 5.0f);
}

TEST_F(ParticleSystemTest, CopiesKeepEverythingButAPendingStart) {
    resources->images["fx\\spark.png"] = std::make_shared<Engine::Testing::TestImage>();
    auto system = Fired(FixedInfo());
    ASSERT_TRUE(system);
    Steps(*system, 1);
    auto image = std::make_shared<Engine::Testing::TestImage>();
    system->SetTexture(image);
    system->SetName("FX");
    system->FireAt(1.0f, 2.0f, 0.5f);

    // The copy takes the name, the texture binding, the live particles and the description, but
    // not the start that FireAt left pending.
    ParticleSystem copy(*system);
    EXPECT_EQ(copy.GetName(), "FX");
    EXPECT_TRUE(copy.IsTextured());
    EXPECT_EQ(copy.GetParticleCount(), 1);
    EXPECT_EQ(copy.GetInfo().mTextureName, "spark.png");
    Steps(copy, 30);
    // After 30 steps, well past the 0.5 s delay, the particle's translation x is still 0, so the
    // copy never fired at (1, 2).
    EXPECT_EQ(copy.GetParticle(0).mTransform.GetTranslation().x, 0.0f);  // never fired again

    // A released image leaves every system untextured.
    image.reset();
    EXPECT_FALSE(system->IsTextured());
    EXPECT_FALSE(copy.IsTextured());
}

class ParticleSoundTest : public ParticleSystemTest {
protected:
    // Registers sound ids 7 and 9 and returns a description whose start and end sounds point at
    // them, with a 0.5 s emitter lifetime.
    TParticleSystemInfo SoundInfo() {
        resources->sounds["start"] = 7;
        resources->sounds["end"] = 9;
        TParticleSystemInfo info = FixedInfo();
        info.m_soundStartPath = "start";
        info.m_soundEndPath = "end";
        info.fLifetime = 0.5f;
        return info;
    }
};

TEST_F(ParticleSoundTest, StartSoundWaitsForItsDelayAndEndSoundPlaysOnce) {
    TParticleSystemInfo info = SoundInfo();
    info.m_delaySoundStart = 0.2f;
    auto system = Fired(info);
    // A delay of 0.2 s is 6 steps. Nothing plays in the first 5, and by the 7th the start sound
    // has been fetched and played once.
    Steps(*system, 5);
    EXPECT_TRUE(sound->log.empty());
    Steps(*system, 2);
    EXPECT_EQ(sound->log, (std::vector<std::string>{"get 7", "play once auto"}));
    sound->log.clear();
    // The emitter stops within the next 30 steps, and its end sound is fetched and played once in
    // that span.
    Steps(*system, 30);
    EXPECT_EQ(sound->log, (std::vector<std::string>{"get 9", "play once auto"}));
}

// While the sound service has no sound to give, the start sound is asked for in every step and
// never played. Once a sound is available, one more request gets it and it plays, with no request
// after that.
TEST_F(ParticleSoundTest, StartSoundIsAskedForAgainUntilOneIsGiven) {
    sound->available = false;
    auto system = Fired(SoundInfo());
    Steps(*system, 3);
    EXPECT_EQ(sound->log, (std::vector<std::string>{"get 7", "get 7", "get 7"}));
    sound->available = true;
    sound->log.clear();
    Steps(*system, 3);
    EXPECT_EQ(sound->log, (std::vector<std::string>{"get 7", "play once auto"}));
}

// A looped start sound with no end sound is shared with a copy. Pausing and resuming the original
// pauses and replays the loop, and the sound is released only when the last of the two systems is
// destroyed.
TEST_F(ParticleSoundTest, LoopingStartSoundEndsWithTheLastSystemSharingIt) {
    TParticleSystemInfo info = SoundInfo();
    info.m_loopedSound = true;
    info.m_soundEndPath.clear();
    auto system = Fired(info);
    Steps(*system, 1);
    auto copy = std::make_unique<ParticleSystem>(*system);
    system->SetPaused(true);
    system->SetPaused(false);
    // Copying the system adds nothing to the log.
    EXPECT_EQ(sound->log,
              (std::vector<std::string>{"get 7", "play loop auto", "pause", "play loop auto"}));
    sound->log.clear();
    system.reset();
    // Destroying the original releases nothing while the copy still holds the sound.
    EXPECT_TRUE(sound->log.empty());
    copy.reset();
    EXPECT_EQ(sound->log, (std::vector<std::string>{"release"}));
}

}  // namespace
