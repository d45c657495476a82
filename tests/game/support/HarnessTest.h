#pragma once
// A test with the harness: a fresh user folder holding the current player
// "Tester" of a real profile list, the application the test plays, and a
// fake session over a fixture level scene loaded as the game screen loads
// it (the stage's group mask first).
#include <memory>
#include <string>

#include "game/shell/ShellTestSupport.h"
#include "game/support/FakeCuravel.h"
#include "game/support/TestApplication.h"

class TProfileManager;

namespace GameTest {

class HarnessTest : public ShellTest::ShellProfileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The group mask of the application's stage: bit 10 in endless play.
    uint32_t StageMask() const;
    // Loads the fixture, creates the session and builds its store.
    std::shared_ptr<FakeCuravel> Build(const std::string& fixture);

    std::shared_ptr<TestApplication> app_;
    std::shared_ptr<TProfileManager> profiles_;
    std::shared_ptr<FakeCuravel> session_;
};

}  // namespace GameTest
