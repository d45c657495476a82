/*
 * Sets up a profile list with the player "Tester" for each test, and builds a session over a
 * fixture scene loaded under the stage's group mask. TearDown drops the session before shutting
 * the profiles down.
 */
#include "game/support/HarnessTest.h"

#include "game/shell/TGameProfile.h"
#include "game/shell/TProfileManager.h"

namespace GameTest {

void HarnessTest::SetUp() {
    // The base setup runs first, so the profile list is built on top of what it prepared.
    ShellProfileTest::SetUp();
    app_ = std::make_shared<TestApplication>();
    profiles_ = TProfileManager::Create(
        app_, [](const std::shared_ptr<IGameApplication>& owner, const std::wstring& name) {
            auto profile = std::make_shared<TGameProfile>();
            // Attach receives the profile's own pointer along with its owner and name.
            profile->Attach(profile, owner, name);
            return std::shared_ptr<TProfile>(profile);
        });
    app_->profiles = profiles_;
    // A failed assertion here stops the test before any session is built.
    ASSERT_TRUE(profiles_->CreateProfile(L"Tester"));
}

void HarnessTest::TearDown() {
    // The store writes its upgrade levels while the folder still exists.
    session_.reset();
    if (profiles_) profiles_->Shutdown();
    profiles_.reset();
    app_.reset();
    ShellProfileTest::TearDown();
}

uint32_t HarnessTest::StageMask() const {
    if (app_->endless) return 0x400u;
    // For example, stage 3 gives 0x8. A stage of -1 or 32 gives the top bit, and endless play
    // gives 0x400 whatever the stage.
    return app_->stage >= 0 && app_->stage < 32 ? 1u << app_->stage : 0x80000000u;
}

std::shared_ptr<FakeCuravel> HarnessTest::Build(const std::string& fixture) {
    session_ = FakeCuravel::Create(app_, RecordingGameScreen::Load(app_, fixture, StageMask()));
    session_->BuildConfig();
    return session_;
}

}  // namespace GameTest
