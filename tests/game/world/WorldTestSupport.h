#pragma once
// The world tests' level (LevelGame.h) over the harness's fixture scenes,
// and the console lines.
#include <memory>

#include "game/config/ConfigTestSupport.h"
#include "game/support/FixtureScenes.h"
#include "tests/game/world/LevelGame.h"

namespace WorldTest {

using GameTest::LoadFixtureScene;

// Console lines while it lives.
class ConsoleScope {
public:
    ConsoleScope() : capture(ConfigTest::ConsoleCapture::Install()) {}
    ~ConsoleScope() { capture->Uninstall(); }
    int Warnings() const {
        int count = 0;
        for (const auto& line : capture->lines) count += line.first == 3;
        return count;
    }
    std::shared_ptr<ConfigTest::ConsoleCapture> capture;
};

}  // namespace WorldTest
