// The particle manager of a screen, and the tap effect driving one system.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/TapEffect.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "resources/ParticleTestSupport.h"
#include "resources/particles/ParticleManager.h"

namespace {

using Particles::ParticleManager;
using Particles::ParticleSystem;
using Particles::TParticleSystemInfo;
using ParticleTest::FixedInfo;
using ParticleTest::kStep;

// Each test gets a spy renderer installed as the current renderer and three prototype systems
// loaded once; tests only spawn copies of these, so the prototypes themselves never advance.
class ParticleManagerTest : public ::testing::Test, public ParticleTest::ParticleFixture {
protected:
    // The renderer in place before the test is captured here, before the body replaces it, and the
    // destructor puts it back so later tests see it again.
    ParticleManagerTest() : mPrevious(Engine::GetCurrentRenderer()) {
        renderer = std::make_shared<Engine::Testing::SpyRenderer>();
        Engine::SetCurrentRenderer(renderer);
        image = std::make_shared<Engine::Testing::TestImage>();
        TParticleSystemInfo endless = FixedInfo();
        mEndless = Load(endless, "endless.xml");
        // One particle of 0.05 s; the emitter stops after three steps.
        TParticleSystemInfo brief = FixedInfo();
        brief.fLifetime = 0.1f;
        brief.fParticleLifeMin = brief.fParticleLifeMax = 0.05f;
        mBrief = Load(brief, "brief.xml");
        // Stops after two steps; its particle lives on for a second.
        TParticleSystemInfo lingering = brief;
        // Starting from the brief description keeps every other setting equal to it; only the
        // emitter lifetime and the particle lifetime change.
        lingering.fLifetime = 0.05f;
        lingering.fParticleLifeMin = lingering.fParticleLifeMax = 1.0f;
        mLingering = Load(lingering, "lingering.xml");
    }
    ~ParticleManagerTest() override { Engine::SetCurrentRenderer(mPrevious); }

    // Each call makes a fresh copy, so a test can spawn the same kind many times and every copy
    // runs on its own.
    std::shared_ptr<ParticleSystem> Endless() { return Copy(mEndless); }
    std::shared_ptr<ParticleSystem> Brief() { return Copy(mBrief); }
    std::shared_ptr<ParticleSystem> Lingering() { return Copy(mLingering); }
    // Every update goes through the manager, which steps all of its spawned systems by one kStep
    // each time.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) manager.Update(kStep);
    }

    ParticleManager manager;
    Engine::Graphics graphics;
    std::shared_ptr<Engine::Testing::SpyRenderer> renderer;
    std::shared_ptr<Engine::Testing::TestImage> image;

private:
    // The copy constructor takes the prototype's description and state. Binding the fixture's
    // image gives the copy a texture, and a system without one makes no renderer calls when
    // rendered.
    std::shared_ptr<ParticleSystem> Copy(const std::shared_ptr<ParticleSystem>& prototype) {
        auto system = std::make_shared<ParticleSystem>(*prototype);
        system->SetTexture(image);
        return system;
    }

    std::shared_ptr<Engine::Renderer> mPrevious;
    std::shared_ptr<ParticleSystem> mEndless;
    std::shared_ptr<ParticleSystem> mBrief;
    std::shared_ptr<ParticleSystem> mLingering;
};

// The manager has one hundred slots. A full manager and a null system both make SpawnAt return
// nullptr, and a rejected system is not counted. Accepted systems come back from SpawnAt and keep
// their spawn order in GetSystem.
TEST_F(ParticleManagerTest, HoldsAtMostOneHundredSystems) {
    std::vector<std::shared_ptr<ParticleSystem>> spawned;
    for (int i = 0; i < 100; ++i) {
        spawned.push_back(Endless());
        EXPECT_EQ(manager.SpawnAt(spawned.back(), 1.0f, 2.0f), spawned.back());
    }
    EXPECT_EQ(manager.SpawnAt(Endless(), 1.0f, 2.0f), nullptr);
    EXPECT_EQ(manager.SpawnAt(nullptr, 1.0f, 2.0f), nullptr);
    ASSERT_EQ(manager.GetCount(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(manager.GetSystem(i), spawned[i]);
    // Each is fired at the spawn point.
    EXPECT_EQ(spawned[7]->GetAge(), -1.0f);
    manager.Update(kStep);
    // The y of 2 is the second SpawnAt coordinate, and it shows up in the particle's transform
    // after one update.
    EXPECT_EQ(spawned[7]->GetParticle(0).mTransform.GetTranslation().y, 2.0f);
}

// The brief systems sit at slots 1 and 3, between three endless ones, so removal happens in the
// middle of the list.
TEST_F(ParticleManagerTest, FinishedSystemsLeaveAndTheOthersKeepTheirOrder) {
    const auto a = Endless();
    const auto b = Endless();
    const auto c = Endless();
    manager.SpawnAt(a, 0, 0);
    manager.SpawnAt(Brief(), 0, 0);
    manager.SpawnAt(b, 0, 0);
    manager.SpawnAt(Brief(), 0, 0);
    manager.SpawnAt(c, 0, 0);
    Steps(2);
    EXPECT_EQ(manager.GetCount(), 5);
    Steps(1);  // both brief systems finish in this update
    // After both brief systems are removed, a, b and c stay in spawn order, so the manager closes
    // the gaps in order.
    ASSERT_EQ(manager.GetCount(), 3);
    EXPECT_EQ(manager.GetSystem(0), a);
    EXPECT_EQ(manager.GetSystem(1), b);
    EXPECT_EQ(manager.GetSystem(2), c);
}

// The emitter stops after two steps, but its one-second particle (30 steps of 1/30 s) keeps the
// system in the manager. 33 steps in all outlast that particle, and then the system leaves.
TEST_F(ParticleManagerTest, StoppedSystemStaysUntilItsLastParticleDies) {
    const auto lingering = Lingering();
    manager.SpawnAt(lingering, 0, 0);
    Steps(3);
    // An age of -2 marks the emitter as stopped, yet the count stays 1 while its particle lives.
    EXPECT_EQ(lingering->GetAge(), -2.0f);
    EXPECT_EQ(manager.GetCount(), 1);
    Steps(30);
    EXPECT_EQ(manager.GetCount(), 0);
}

// The system named endless is a brief one with the infinite flag set. It reports its lifetime over
// after 60 steps but stays. The paused one is finished by its own updates and leaves only once it
// is unpaused and stepped.
TEST_F(ParticleManagerTest, EndlessAndPausedSystemsAreNeverRemoved) {
    const auto endless = Brief();
    endless->SetInfinite(true);
    manager.SpawnAt(endless, 0, 0);
    const auto paused = Brief();
    manager.SpawnAt(paused, 0, 0);
    // Direct updates, not the manager's, finish this system before any manager step runs: three
    // steps stop its emitter, and its 0.05 s particle dies.
    for (int i = 0; i < 3; ++i) paused->Update(kStep);  // stopped and empty by itself
    paused->SetPaused(true);
    Steps(60);
    EXPECT_TRUE(endless->IsLifetimeOver());
    EXPECT_EQ(manager.GetCount(), 2);
    paused->SetPaused(false);
    Steps(1);
    // One manager step after unpausing is enough to remove the finished system, and the endless
    // one moves to slot 0.
    ASSERT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetSystem(0), endless);
}

// KillAll only drops the manager's references. The system still held here keeps updating and
// emitting, while the manager has nothing left to render.
TEST_F(ParticleManagerTest, KillAllLetsGoButOtherHoldersKeepRunning) {
    const auto kept = Endless();
    manager.SpawnAt(kept, 0, 0);
    manager.SpawnAt(Endless(), 0, 0);
    manager.KillAll();
    EXPECT_EQ(manager.GetCount(), 0);
    kept->Update(kStep);
    EXPECT_EQ(kept->GetParticleCount(), 1);
    manager.Render(graphics);
    // The kept system has a live particle, but Render walks only the manager's own slots, so
    // nothing is drawn.
    EXPECT_TRUE(renderer->calls.empty());
}

// An empty manager renders nothing. With two spawned systems, one Draw gives exactly one instanced
// draw call per system.
TEST_F(ParticleManagerTest, RendersEverySystemInSlotOrder) {
    manager.Render(graphics);
    EXPECT_TRUE(renderer->calls.empty());
    manager.SpawnAt(Endless(), 0, 0);
    manager.SpawnAt(Endless(), 0, 0);
    Steps(1);
    manager.Draw(graphics, 0.75f);
    int draws = 0;
    for (const std::string& call : renderer->calls)
        draws += call.rfind("DrawImageInstances(", 0) == 0;
    EXPECT_EQ(draws, 2);
}

// The first effect is built while no PARTICLE_COMMON_GUI_TAP particle resource is registered, and
// a tap on it leaves it without particles. The second is built after the resource is registered,
// and it draws only after a tap and an update.
TEST_F(ParticleManagerTest, TapEffectWithAndWithoutItsResource) {
    Engine::TapEffect missing;
    missing.OnTap(5.0f, 6.0f);
    EXPECT_FALSE(missing.HasParticles());
    missing.Update(kStep);
    missing.Draw(graphics);
    EXPECT_TRUE(renderer->calls.empty());

    resources->particles["PARTICLE_COMMON_GUI_TAP"] = Endless();
    Engine::TapEffect tap;
    tap.Update(kStep);
    tap.Draw(graphics);
    EXPECT_TRUE(renderer->calls.empty());
    tap.OnTap(5.0f, 6.0f);
    ASSERT_TRUE(tap.HasParticles());
    tap.Update(kStep);
    tap.Draw(graphics);
    ASSERT_FALSE(renderer->calls.empty());
    // One particle of size 2 at the tap point.
    const std::string& call = renderer->calls.back();
    // There is one instance, and its matrix starts with 2 and 0: the particle size on the diagonal
    // and no turn.
    EXPECT_EQ(call.rfind("DrawImageInstances(ptr,1,[2,0,", 0), 0u) << call;
    // The matrix ends with the second size entry 2 and the translation 5, 6, which is the tap
    // point.
    EXPECT_NE(call.find(",2,5,6]:1x1:(0,0,1,1):0xFFFF7F3F)"), std::string::npos) << call;
}

}  // namespace
