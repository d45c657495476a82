/*
 * Tests TParticleControler as clip content: the controller wraps a particle system and a flag
 * saying whether moving the clip also moves live particles. The clip hands its position, colour,
 * time step, drawing and deep copies to the controller. Each test builds a clip, sets a controller
 * as its content, drives the clip, then checks the system's particles, its draw colour or the
 * calls the spy renderer logged. The fixture makes the spy the current renderer for the whole
 * test, so renderer calls land in spy->calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/Graphics.h"
#include "graphics/TestSupport.h"
#include "resources/ParticleTestSupport.h"
#include "scene/Clip.h"
#include "scene/TParticleControler.h"

namespace Engine {
namespace {

using Particles::ParticleSystem;
using ClipPtr = std::shared_ptr<Clip>;

// ParticleFixture supplies Load. spy is declared before scope, so the spy exists before the scope
// installs it and outlives that scope when the test ends.
class ParticleControlerTest : public ::testing::Test, public ParticleTest::ParticleFixture {
protected:
    // A fired system with one live particle born at the origin.
    std::shared_ptr<ParticleSystem> Running() {
        // The tests count on firing and then one update of kStep leaving exactly one live particle
        // at the origin. MovingTheClipMovesLiveParticlesOnlyWhenAsked asserts that count.
        std::shared_ptr<ParticleSystem> system =
            Load(ParticleTest::FixedInfo(), "fx/effect.bin", true);
        // A null return lets each test stop at ASSERT_TRUE instead of dereferencing nothing.
        if (!system) return nullptr;
        system->Fire();
        system->Update(ParticleSystem::kStep);
        return system;
    }

    std::shared_ptr<Testing::SpyRenderer> spy = std::make_shared<Testing::SpyRenderer>();
    Testing::CurrentRendererScope scope{spy};
};

// A controller with a null system has to survive a position change, a colour change, an update, a
// draw and a deep copy. The copy keeps the null system and the true move flag, and the spy sees no
// renderer call at all.
TEST_F(ParticleControlerTest, WithoutASystemDoesNothing) {
    ClipPtr clip = Clip::CreateNamed("fx");
    auto controller = std::make_shared<TParticleControler>(nullptr, true);
    clip->SetContent(controller);
    clip->SetPositionV(Vector2(5.0f, 5.0f));
    clip->SetColor(Color(1, 2, 3, 4));
    clip->Update(1.0f);
    Graphics graphics;
    clip->DrawSimple(graphics);
    ClipPtr copy = clip->CloneDeep();
    auto copied = GetClipContentAs<TParticleControler>(copy);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetParticleSystem(), nullptr);
    EXPECT_TRUE(copied->GetMoveParticles());
    EXPECT_TRUE(spy->calls.empty());
}

TEST_F(ParticleControlerTest, MovingTheClipMovesLiveParticlesOnlyWhenAsked) {
    // The same steps run with move on and then off. The flag streamed after each expectation names
    // the pass that failed.
    for (const bool move : {true, false}) {
        std::shared_ptr<ParticleSystem> system = Running();
        ASSERT_TRUE(system);
        ASSERT_EQ(system->GetParticleCount(), 1);
        ClipPtr clip = Clip::CreateNamed("fx");
        // The position is set after the content. With move true the live particle goes from (0, 0)
        // to (50, 60); with false it stays at (0, 0).
        clip->SetContent(std::make_shared<TParticleControler>(system, move));
        clip->SetPositionV(Vector2(50.0f, 60.0f));

        const Vector2 born = system->GetParticle(0).mTransform.GetTranslation();
        EXPECT_FLOAT_EQ(born.x, move ? 50.0f : 0.0f) << move;
        EXPECT_FLOAT_EQ(born.y, move ? 60.0f : 0.0f) << move;
    }
}

TEST_F(ParticleControlerTest, FollowsTheClipsTimeAndColour) {
    std::shared_ptr<ParticleSystem> system = Running();
    ASSERT_TRUE(system);
    ClipPtr clip = Clip::CreateNamed("fx");
    clip->SetContent(std::make_shared<TParticleControler>(system, true));

    const float age = system->GetParticle(0).mAge;
    // One clip update of kStep must age the particle by exactly kStep, so the clip passes its time
    // step on unchanged.
    clip->Update(ParticleSystem::kStep);
    EXPECT_FLOAT_EQ(system->GetParticle(0).mAge, age + ParticleSystem::kStep);

    // The system's rule then makes the clip colour its tint as well.
    clip->SetColor(Color(255, 255, 255, 128));
    // A clip alpha of 128 is 128/255 ≈ 0.502. The draw alpha is expected to be that value squared,
    // about 0.252, while red 255 stays 1.0.
    const float alpha = 128.0f / 255.0f;
    EXPECT_FLOAT_EQ(system->GetDrawColor().a, alpha * alpha);
    EXPECT_FLOAT_EQ(system->GetDrawColor().r, 1.0f);
}

TEST_F(ParticleControlerTest, DrawsTheSystemWithItsOwnTransforms) {
    std::shared_ptr<ParticleSystem> system = Running();
    ASSERT_TRUE(system);
    auto texture = std::make_shared<Testing::TestImage>();
    system->SetTexture(texture);
    ClipPtr clip = Clip::CreateNamed("fx");
    clip->SetContent(std::make_shared<TParticleControler>(system, true));
    Graphics graphics;
    spy->Clear();
    // The clip is drawn 1000 units to the right. There must still be exactly one call starting
    // DrawImageInstances(ptr,1, and none of its arguments may contain 1000, so the clip's offset
    // does not reach the particle transforms.
    clip->DrawAt(graphics, 1000.0f, 0.0f);  // the view matrix is not passed on

    int instanced = 0;
    for (const std::string& call : spy->calls)
        if (call.rfind("DrawImageInstances(ptr,1,", 0) == 0) {
            ++instanced;
            EXPECT_EQ(call.find("1000"), std::string::npos) << call;
        }
    EXPECT_EQ(instanced, 1);
}

TEST_F(ParticleControlerTest, CopyHasItsOwnSystem) {
    std::shared_ptr<ParticleSystem> system = Running();
    ASSERT_TRUE(system);
    ClipPtr clip = Clip::CreateNamed("fx");
    clip->SetContent(std::make_shared<TParticleControler>(system, false));

    auto copy = GetClipContentAs<TParticleControler>(clip->CloneDeep());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->GetParticleSystem());
    EXPECT_NE(copy->GetParticleSystem(), system);
    EXPECT_FALSE(copy->GetMoveParticles());
    EXPECT_EQ(copy->GetParticleSystem()->GetParticleCount(), 1);

    // The deep copy holds a distinct system with the same particle count and move flag. Updating
    // the copy by 1.0 ages only the copy's own particle and leaves the original's age as it was.
    const float age = system->GetParticle(0).mAge;
    copy->Update(1.0f);
    EXPECT_FLOAT_EQ(system->GetParticle(0).mAge, age);
    EXPECT_GT(copy->GetParticleSystem()->GetParticle(0).mAge, age);
}

}  // namespace
}  // namespace Engine
