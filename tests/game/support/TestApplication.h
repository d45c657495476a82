#pragma once
// The game application a test plays: level, stage, endless and expert flags
// and the profile list are plain fields the test sets.
#include "game/shell/ShellTestSupport.h"

namespace GameTest {

class TestApplication : public ShellTest::FakeGameApplication {
public:
    bool IsExpertMode() override { return expert; }

    bool expert = false;
};

}  // namespace GameTest
