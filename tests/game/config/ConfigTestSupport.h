#pragma once
// The game as the configuration sees it, played by the test; struct
// variables built in code; fixture scenes read by the real scene loader;
// and the warnings the configuration writes to the debug console.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ConsolePrintf.h"
#include "game/config/TConfig.h"
#include "game/support/FakeCuravel.h"
#include "game/support/FixtureScenes.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace ConfigTest {

// The game as the store reaches it: a harness session whose screen, a real
// game screen base, holds the scene, with an application the test plays.
inline std::shared_ptr<GameTest::FakeCuravel> MakeGame(
    const std::shared_ptr<Engine::Scene>& scene = nullptr) {
    const auto application = std::make_shared<GameTest::TestApplication>();
    return GameTest::FakeCuravel::Create(application,
                                         GameTest::RecordingGameScreen::Create(application, scene));
}

// A struct variable named `name` with these fields after its "name" field.
inline std::shared_ptr<Engine::sVar> Struct(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    auto variable = std::make_shared<Engine::sVar>();
    variable->mFields = std::make_shared<Engine::sVar::FieldList>();
    variable->mFields->emplace_back("name", name);
    for (const auto& field : fields) variable->mFields->push_back(field);
    return variable;
}

inline std::shared_ptr<Engine::Scene> LoadFixture(const std::string& file) {
    return GameTest::LoadFixtureScene(file);
}

// Collects debug-console lines while it lives.
class ConsoleCapture : public Engine::IDebugConsole {
public:
    static std::shared_ptr<ConsoleCapture> Install() {
        auto capture = std::make_shared<ConsoleCapture>();
        capture->mPrevious = Engine::GetDebugConsole();
        Engine::SetDebugConsole(capture);
        return capture;
    }
    void Uninstall() { Engine::SetDebugConsole(mPrevious); }
    void Send(const char* text, intptr_t level) override { lines.push_back({level, text}); }

    std::vector<std::pair<intptr_t, std::string>> lines;

private:
    std::shared_ptr<Engine::IDebugConsole> mPrevious;
};

// Installs a console capture for one test.
class WarningTest : public ::testing::Test {
protected:
    void SetUp() override { console_ = ConsoleCapture::Install(); }
    void TearDown() override { console_->Uninstall(); }

    // The warning lines (level 3) that mention `text`.
    int WarningsAbout(const std::string& text) const {
        int count = 0;
        for (const auto& line : console_->lines)
            if (line.first == 3 && line.second.find(text) != std::string::npos) ++count;
        return count;
    }
    int Warnings() const {
        int count = 0;
        for (const auto& line : console_->lines) count += line.first == 3;
        return count;
    }

    std::shared_ptr<ConsoleCapture> console_;
};

}  // namespace ConfigTest
