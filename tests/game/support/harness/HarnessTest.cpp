// The harness: a fixture level builds into a session with its store, steps
// only by the time a test passes, draws where animations end, and replays
// the same frames under the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/CRandom.h"
#include "game/config/TConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TProfileManager.h"
#include "game/support/HarnessTest.h"
#include "graphics/ImageAnimInfo.h"
#include "scene/Clip.h"
#include "scene/ContentTestSupport.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/TGraphNode.h"

namespace {

using GameTest::FakeCuravel;

class Harness : public GameTest::HarnessTest {
protected:
    std::shared_ptr<Engine::Clip> Clip(const std::string& path) const {
        return session_->screen->GetScene()->FindClip(path);
    }
};

TEST_F(Harness, AFixtureLevelBuildsWithItsStoreAndTheProfilesUpgrades) {
    app_->level = 1;
    app_->stage = 2;
    profiles_->GetCurrentProfile()->SetInt("Level_01.Cart", 0);
    Build("HarnessLevel.xml");

    // The stage's bit is the scene's mask, set before the load.
    EXPECT_EQ(session_->screen->GetScene()->GetGroupMask(), 0x4u);
    const std::shared_ptr<TConfig> store = session_->GetConfig();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetGame(), session_);
    ASSERT_TRUE(store->GetLevelConfig());
    EXPECT_FLOAT_EQ(store->GetLevelConfig()->mTime, 90.0f);
    EXPECT_EQ(store->GetUpgrades().at("Cart")->mCurrentLevel, 0);
    // Built as the level build does: every upgrade applied.
    EXPECT_TRUE(Clip("_root.Cart.Big")->IsVisible());
    EXPECT_FALSE(Clip("_root.Rooms.Room01.Flowers")->IsVisible());
    EXPECT_TRUE(Clip("_library.Items.Medicine.Item"));

    // Objects reach the session through their owner.
    const std::shared_ptr<IGame> owner = session_;
    EXPECT_EQ(std::dynamic_pointer_cast<TCuravel>(owner), session_);

    // Waypoints by id, not by name.
    const auto chart = session_->FindGraphNode("ChartDef");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->mName, "Floor00Chart");
    EXPECT_FALSE(session_->FindGraphNode("Floor00Chart"));

    // Out of range answers empty.
    for (const int index : {-1, 0, 5}) {
        EXPECT_FALSE(session_->GetDoctor(index)) << index;
        EXPECT_FALSE(session_->GetObjectAt(index)) << index;
    }
}

TEST_F(Harness, EndlessPlayLoadsUnderItsOwnMask) {
    app_->endless = true;
    app_->stage = 2;
    Build("HarnessLevel.xml");
    EXPECT_EQ(session_->screen->GetScene()->GetGroupMask(), 0x400u);
    EXPECT_TRUE(session_->config->IsEndless());
}

TEST_F(Harness, TimePassesOnlyThroughStep) {
    Build("HarnessLevel.xml");
    // The fan's blade turns with the scene's update.
    const auto blade = Clip("_root.Ceiling.Fan.Blade");
    ASSERT_TRUE(blade);
    session_->Step(0.0f);
    const Engine::Vector2 start = blade->GetWorldPositionV();
    session_->Step(0.0f);
    EXPECT_FLOAT_EQ(blade->GetWorldPositionV().x, start.x);
    session_->Step(0.5f);
    EXPECT_GT(std::abs(blade->GetWorldPositionV().y - start.y), 1.0f);

    int ran = 0;
    session_->commands->AddCommand([&] { ++ran; }, 0.0f, 1.0f);
    session_->Run(3, 0.25f);
    EXPECT_EQ(ran, 0);
    session_->Step(0.0f);
    EXPECT_EQ(ran, 0);
    session_->Step(0.25f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(session_->frames, 8);
}

TEST_F(Harness, AnAnimationEndsAtTheDrawOfAStep) {
    // The nurse's images: a still one, and a strip of four cells with an
    // animation table. Contents hold their images weakly.
    auto resources = std::make_shared<Engine::Testing::ImageResources>();
    auto still = std::make_shared<Engine::Testing::ContentImage>(16, 16);
    auto joy = std::make_shared<Engine::Testing::ContentImage>(64, 16);
    joy->MakeStrip(4, 1, Engine::ImageAnimInfo::kLoop, 10);
    resources->images = {{"IMAGE_NURSE", still}, {"IMAGE_NURSE_JOY", joy}};
    Engine::Testing::ResourceLocator locator(resources);
    Build("HarnessLevel.xml");

    const auto nurse = Clip("_root.Characters.Nurse");
    ASSERT_EQ(FindClipWithContent(nurse, true), Clip("_root.Characters.Nurse.Joy"));
    int ended = 0;
    PlayClipAnimationOnce(Clip("_root.Characters.Nurse.Joy"), [&] { ++ended; });
    // The scene's update alone runs the strip past its end, unnoticed.
    for (int i = 0; i < 100; ++i) session_->screen->GetScene()->Update(0.05f);
    EXPECT_EQ(ended, 0);
    session_->Step(0.05f);
    EXPECT_EQ(ended, 1);
    session_->Run(100, 0.05f);
    EXPECT_EQ(ended, 1);
    // A still image ends at once.
    PlayClipAnimationOnce(Clip("_root.Characters.Nurse.Still"), [&] { ++ended; });
    EXPECT_EQ(ended, 2);
}

TEST_F(Harness, TheScreenRecordsSoundsAndParticlesAndStillPlaysThem) {
    Build("HarnessLevel.xml");
    const std::shared_ptr<TGameBase> screen =
        std::dynamic_pointer_cast<TGameBase>(session_->GetScreen());
    ASSERT_TRUE(screen);
    screen->PlaySound("SOUND_H_REQUEST_DONE");
    screen->FireSceneParticles("_root.Laundry_Particle");
    screen->SpawnSceneParticles("PARTICLE_STARS", 10.0f, 20.0f);
    screen->SpawnSceneParticlesAt("PARTICLE_HEARTS", Engine::Vector2(3.0f, 4.0f));
    EXPECT_EQ(session_->screen->sounds, std::vector<std::string>{"SOUND_H_REQUEST_DONE"});
    EXPECT_EQ(app_->sounds, std::vector<std::string>{"SOUND_H_REQUEST_DONE"});
    EXPECT_EQ(session_->screen->firedParticles, std::vector<std::string>{"_root.Laundry_Particle"});
    ASSERT_EQ(session_->screen->spawnedParticles.size(), 2u);
    EXPECT_EQ(session_->screen->spawnedParticles[1].resource, "PARTICLE_HEARTS");
    EXPECT_FLOAT_EQ(session_->screen->spawnedParticles[1].x, 3.0f);
    EXPECT_FLOAT_EQ(session_->screen->spawnedParticles[1].y, 4.0f);
}

// The stage's goal follows expert mode, asked anew on every call: the test
// application's flag, or by default the current profile's setting.
TEST_F(Harness, ExpertModeIsTheCurrentProfilesUnlessTheApplicationSaysOtherwise) {
    Build("HarnessLevel.xml");
    const auto level = session_->config->GetLevelConfig();
    ASSERT_TRUE(level);
    EXPECT_FLOAT_EQ(level->GetGoalPoints(app_), 1000.0f);
    app_->expert = true;
    EXPECT_FLOAT_EQ(level->GetGoalPoints(app_), 2000.0f);

    const auto plain = std::make_shared<ShellTest::FakeGameApplication>();
    EXPECT_FLOAT_EQ(level->GetGoalPoints(plain), 1000.0f);  // no profile list
    plain->profiles = profiles_;
    const auto profile = std::dynamic_pointer_cast<TGameProfile>(profiles_->GetCurrentProfile());
    ASSERT_TRUE(profile);
    EXPECT_FLOAT_EQ(level->GetGoalPoints(plain), 1000.0f);
    profile->SetExpertMode(true);
    EXPECT_FLOAT_EQ(level->GetGoalPoints(plain), 2000.0f);
}

// Every frame a command draws from the generator: the cart moves, a sound
// plays, now and then a flowers award. The trace is what the frames did.
std::string Trace(const std::shared_ptr<FakeCuravel>& session, unsigned seed) {
    Engine::SeedRand(seed);
    const auto cart = session->screen->GetScene()->FindClip("_root.Cart");
    const auto blade = session->screen->GetScene()->FindClip("_root.Ceiling.Fan.Blade");
    std::weak_ptr<FakeCuravel> weak = session;
    session->commands->AddCommand(
        [weak, cart] {
            const auto self = weak.lock();
            if (!self) return;
            const int draw = Engine::Rand();
            cart->SetPositionV(cart->GetPositionV() + Engine::Vector2(draw % 7 - 3, 0.0f));
            self->screen->PlaySound("SOUND_" + std::to_string(draw % 3));
            if (draw % 5 == 0) self->AwardFlowersPoints(1, static_cast<float>(draw % 640), 10.0f);
        },
        100.0f, 0.0f);
    std::ostringstream out;
    for (int i = 0; i < 40; ++i) {
        session->Step(1.0f / 30.0f);
        const Engine::Vector2 at = cart->GetPositionV();
        const Engine::Vector2 turn = blade ? blade->GetWorldPositionV() : Engine::Vector2();
        out << at.x << "," << at.y << "|" << turn.x << "," << turn.y << ";";
    }
    for (const std::string& sound : session->screen->sounds) out << sound << " ";
    for (const auto& award : session->flowers) out << award.x << " ";
    return out.str();
}

TEST_F(Harness, TheSameSeedReplaysTheSameFrames) {
    const std::string first = Trace(Build("HarnessLevel.xml"), 7);
    const std::string again = Trace(Build("HarnessLevel.xml"), 7);
    const std::string other = Trace(Build("HarnessLevel.xml"), 8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
