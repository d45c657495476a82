// Drawing particles: one instanced draw per system, the instance matrices
// and colours, and the drawing state a draw sets or leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "resources/ParticleTestSupport.h"

namespace {

using Engine::ImageInstance;
using Particles::ParticleColor;
using Particles::ParticleSystem;
using Particles::TParticleSystemInfo;
using ParticleTest::FixedInfo;
using ParticleTest::kStep;

// Keeps a copy of every instance batch as well as the call log.
class InstanceRecorder : public Engine::Testing::SpyRenderer {
public:
    // Holds one entry per DrawImageInstances call, in call order, each a copy of that call's
    // records.
    std::vector<std::vector<ImageInstance>> batches;

    void DrawImageInstances(Engine::Image* image, const ImageInstance* records,
                            int count) override {
        // The records are copied while the call runs, because the renderer only receives a pointer
        // and a count, and the test reads the instances after Render returns.
        batches.emplace_back(records, records + count);
        // Passing the call on keeps it in the base class's text log, which the other tests check.
        SpyRenderer::DrawImageInstances(image, records, count);
    }
    // Looks for an exact match against any entry of the log, in any position.
    bool Logged(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// Installs the recorder as the current renderer and uses a 32 by 16 image, so the instance sizes
// show the image's size.
class ParticleRenderTest : public ::testing::Test, public ParticleTest::ParticleFixture {
protected:
    ParticleRenderTest() : mPrevious(Engine::GetCurrentRenderer()) {
        renderer = std::make_shared<InstanceRecorder>();
        Engine::SetCurrentRenderer(renderer);
        image = std::make_shared<Engine::Testing::TestImage>();
        image->SetSize(32, 16);
    }
    ~ParticleRenderTest() override { Engine::SetCurrentRenderer(mPrevious); }

    // A textured system with `steps` steps behind it.
    std::shared_ptr<ParticleSystem> Running(const TParticleSystemInfo& info, int steps) {
        auto system = Load(info);
        system->SetTexture(image);
        // Fire comes before the steps, so the emitter runs during them.
        system->Fire();
        for (int i = 0; i < steps; ++i) system->Update(kStep);
        return system;
    }

    std::shared_ptr<InstanceRecorder> renderer;
    std::shared_ptr<Engine::Testing::TestImage> image;
    Engine::Graphics graphics;

private:
    std::shared_ptr<Engine::Renderer> mPrevious;
};

TEST_F(ParticleRenderTest, InstancesCarryMatricesAndClampedColours) {
    TParticleSystemInfo info = FixedInfo();
    info.vecLocation = {3.0f, 4.0f};
    info.fDirection = 1.5707964f;  // to the right
    info.fSpeedMin = info.fSpeedMax = 1.0f;
    info.fSpinStart = info.fSpinEnd = 0.25f;
    // Out of range on purpose: red above 1, green below 0.
    info.m_colors[0] = info.m_colors[1] = ParticleColor{1.5f, -0.25f, 0.5f, 0.5f};
    auto system = Running(info, 32);  // one particle, 31 moves old
    Engine::Transform2D placed;
    placed.MakeRotation(0.5f);
    placed.AppendTranslation(100.0f, 50.0f);
    system->SetTransform(placed, false);
    system->SetScale(1.5f);

    system->Render(graphics);
    ASSERT_EQ(renderer->batches.size(), 1u);
    ASSERT_EQ(renderer->batches[0].size(), 1u);
    const ImageInstance& instance = renderer->batches[0][0];
    // The colour packs alpha, red, green and blue. Alpha and blue of 0.5 come out as 0x7F, red 1.5
    // is clamped to 0xFF, and green -0.25 is clamped to 0x00.
    EXPECT_EQ(instance.color, 0x7FFF007Fu);
    // Instance width and height come from the image, 32 by 16, not from the particle size, which
    // goes into the matrix instead.
    EXPECT_EQ(instance.width, 32.0f);
    EXPECT_EQ(instance.height, 16.0f);
    EXPECT_EQ(instance.source.width, 1.0f);
    EXPECT_EQ(instance.source.height, 1.0f);

    const auto& p = system->GetParticle(0);
    // Starting at x 3 with speed 1 for 31 moves gives x 34, so the speed is applied once per step.
    EXPECT_NEAR(p.mPos.x, 34.0f, 1e-4f);
    // The turn is the transform's 0.5 plus the spin of 0.25 times the particle's age in seconds.
    const double angle = 0.5 + p.mAge * 0.25;
    // This is the particle size 2 times the system scale 1.5.
    const double s = 2.0 * 1.5;
    // Rows (cos, sin), (-sin, cos): the opposite turn of the transform's own.
    EXPECT_NEAR(instance.matrix.m[0][0], std::cos(angle) * s, 1e-4);
    EXPECT_NEAR(instance.matrix.m[0][1], std::sin(angle) * s, 1e-4);
    EXPECT_NEAR(instance.matrix.m[1][0], -std::sin(angle) * s, 1e-4);
    EXPECT_NEAR(instance.matrix.m[1][1], std::cos(angle) * s, 1e-4);
    // The translation uses the particle's 31 units from the emitter location, not its x of 34.
    // That offset is turned by 0.5, giving 31 cos 0.5 and -31 sin 0.5, and then moved by (100,
    // 50).
    EXPECT_NEAR(instance.matrix.m[2][0], 31.0 * std::cos(0.5) + 100.0, 1e-3);
    EXPECT_NEAR(instance.matrix.m[2][1], -31.0 * std::sin(0.5) + 50.0, 1e-3);

    // The clip colour times itself: alpha 0.5 x 255 x (128/255)^2 = 32.
    system->SetClipColor(255, 255, 255, 128);
    system->Render(graphics);
    // Only alpha changes, from 0x7F to 0x20, because the white clip colour leaves red, green and
    // blue as they were.
    EXPECT_EQ(renderer->batches.back()[0].color, 0x20FF007Fu);
}

// At 60 per second the first system has more than four particles after three steps, yet all of
// them go into one batch: one batch per system.
TEST_F(ParticleRenderTest, OneInstancedDrawPerSystem) {
    TParticleSystemInfo info = FixedInfo();
    info.nEmission = 60.0f;
    auto first = Running(info, 3);
    auto second = Running(FixedInfo(), 1);
    first->Render(graphics);
    second->Render(graphics);
    ASSERT_EQ(renderer->batches.size(), 2u);
    EXPECT_EQ(static_cast<int>(renderer->batches[0].size()), first->GetParticleCount());
    EXPECT_GT(first->GetParticleCount(), 4);
    EXPECT_EQ(renderer->batches[1].size(), 1u);
}

// For each blend mode the Graphics starts with a colour, wrap mode and snapping that Render must
// override. Clear empties the log, so only this Render's calls are checked.
TEST_F(ParticleRenderTest, DrawingStateIsSetAndLeft) {
    for (bool additive : {true, false}) {
        SCOPED_TRACE(additive);
        TParticleSystemInfo info = FixedInfo();
        info.mbAdditiveBlend = additive;
        auto system = Running(info, 1);
        renderer->Clear();
        Engine::Graphics g;
        g.SetDrawColor(Engine::Color(1, 2, 3, 4));
        g.SetWrapMode(0);
        g.SetPixelSnapping(true);
        system->Render(g);
        // The two logged blend calls differ only in their second factor, matching the kBlendOne
        // and kBlendInvSrcAlpha destinations checked below.
        EXPECT_TRUE(renderer->Logged(additive ? "SetBlendFactors(4,1)" : "SetBlendFactors(4,5)"));
        EXPECT_TRUE(renderer->Logged("SetWrapU(1)"));
        EXPECT_TRUE(renderer->Logged("SetMagFilter(2)"));
        EXPECT_TRUE(renderer->Logged("SetPixelSnapping(false)"));
        // Render leaves its own state in the Graphics: a white draw colour, wrap mode 1, aux flag
        // 1 and snapping off.
        EXPECT_EQ(g.mColor.ToPackedArgb(), 0xFFFFFFFFu);
        EXPECT_EQ(g.mBlendDest, additive ? Engine::kBlendOne : Engine::kBlendInvSrcAlpha);
        EXPECT_EQ(g.mWrapMode, 1);
        EXPECT_EQ(g.mAuxFlag, 1);
        EXPECT_EQ(g.mPixelSnapping, 0);
    }
}

// Three systems have nothing to draw: one was never textured, one was fired but not yet stepped,
// and one had its only image reference reset.
TEST_F(ParticleRenderTest, NothingHappensWithoutTextureOrParticles) {
    auto untextured = Load(FixedInfo());
    untextured->Fire();
    untextured->Update(kStep);
    auto empty = Running(FixedInfo(), 0);
    auto released = Running(FixedInfo(), 1);
    image.reset();  // the resource manager let the image go
    for (ParticleSystem* system : {untextured.get(), empty.get(), released.get()}) {
        Engine::Graphics g;
        g.SetDrawColor(Engine::Color(1, 2, 3, 4));
        g.SetWrapMode(0);
        renderer->Clear();
        system->Render(g);
        EXPECT_TRUE(renderer->calls.empty());
        // A Render that draws nothing also leaves the Graphics as it was, whereas a Render that
        // draws leaves its own state behind.
        EXPECT_EQ(g.mColor.ToPackedArgb(), Engine::Color(1, 2, 3, 4).ToPackedArgb());
        EXPECT_EQ(g.mWrapMode, 0);
    }
    // None of the three systems reached DrawImageInstances.
    EXPECT_EQ(renderer->batches.size(), 0u);
}

}  // namespace
