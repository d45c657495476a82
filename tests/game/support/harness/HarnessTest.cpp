// The harness: a fixture level builds into a session with its store, steps
// only by the time a test passes, draws where animations end, and replays
// the same frames under the same seed.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "foundation/CRandom.h"
#include "game/config/TConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/TProfile.h"
#include "game/shell/TProfileManager.h"
#include "game/support/HarnessTest.h"
#include "scene/Clip.h"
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
    int ran = 0;
    session_->commands->AddCommand([&] { ++ran; }, 0.0f, 1.0f);
    session_->Run(3, 0.25f);
    EXPECT_EQ(ran, 0);
    session_->Step(0.0f);
    EXPECT_EQ(ran, 0);
    session_->Step(0.25f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(session_->frames, 5);
}

TEST_F(Harness, AnimationEndsAreNoticedAtTheDraw) {
    Build("HarnessLevel.xml");
    // The callback only runs once the harness draws the frame, never from
    // the scene update alone; a clip without animation ends at once.
    int ended = 0;
    PlayClipAnimationOnce(Clip("_root.Cart"), [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    session_->Run(10, 0.1f);
    EXPECT_EQ(ended, 1);
}

// Every frame a command draws from the generator: the cart moves, a sound
// plays, now and then a flowers award. The trace is what the frames did.
std::string Trace(GameTest::HarnessTest& test, const std::shared_ptr<FakeCuravel>& session,
                  unsigned seed) {
    (void)test;
    Engine::SeedRand(seed);
    const auto cart = session->screen->GetScene()->FindClip("_root.Cart");
    const auto blade = session->screen->GetScene()->FindClip("_root.Ceiling.Fan.Blade");
    std::weak_ptr<FakeCuravel> weak = session;
    std::function<void()> frame;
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
    const std::string first = Trace(*this, Build("HarnessLevel.xml"), 7);
    const std::string again = Trace(*this, Build("HarnessLevel.xml"), 7);
    const std::string other = Trace(*this, Build("HarnessLevel.xml"), 8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
