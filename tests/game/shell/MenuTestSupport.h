#pragma once
// The screen registry over the framework's real screen stack: a fake game
// application whose screen manager is the framework's own, real frame steps,
// and labels that tell screen instances apart ("MAIN#1", "[SETTINGS#1]" for
// a dialog).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "app/TestApplication.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/MenuScreenInterfaces.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuManager.h"

namespace MenuTest {

// The cutscene screen as the registry sees it: it takes its script.
class TestCutscene : public TMenuBase, public ICutsceneScreen {
public:
    explicit TestCutscene(std::vector<std::string>* scripts) : mScripts(scripts) {}
    void SetScript(const std::string& sceneFile, int mode) override {
        mScripts->push_back(sceneFile + " mode " + std::to_string(mode));
    }

private:
    std::vector<std::string>* mScripts;
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SelectGameModule("Caradune"), nullptr);
        app = std::make_shared<ShellTest::FakeGameApplication>();
        app->screens = &screens;
        RegisterGameScreenFactory(
            EMenuId::ID_CUTSCENE,
            [this](const std::shared_ptr<IGameApplication>& application, const std::string& file) {
                auto screen = std::make_shared<TestCutscene>(&scripts);
                screen->Init(screen, application, file, nullptr);
                return std::static_pointer_cast<TMenuBase>(screen);
            });
        menus = TMenuManager::Create(app, EMenuId::ID_NONE);
        menus->SetEventReporter([this](const std::string& name, const std::string& text) {
            events.push_back(name + " " + text);
        });
        app->menus = menus;
    }

    void TearDown() override {
        RegisterGameScreenFactory(EMenuId::ID_CUTSCENE, nullptr);
        app->menus.reset();
        menus.reset();
        screens.StopApplication();
    }

    // The framework's frame step, then the registry's visibility pass.
    void Frame() {
        screens.AdvanceFrame(0.016f);
        menus->Update(0.016f);
    }

    // Labels every screen the first time the registry's stack shows it.
    std::string Label(const Engine::Widget* screen) {
        const auto found = labels.find(screen);
        return found == labels.end() ? "?" : found->second;
    }

    std::string ManagerStack() {
        std::string out;
        for (const MenuStackEntry& entry : menus->GetStack()) {
            if (!labels.count(entry.mScreen.get())) {
                std::string name = TMenuManager::GetEntryName(entry.mId).substr(3);
                labels[entry.mScreen.get()] = name + "#" + std::to_string(++made[name]);
                held.push_back(entry.mScreen);
            }
            const std::string label = Label(entry.mScreen.get());
            out += (out.empty() ? "" : " ") + (entry.mDialog ? "[" + label + "]" : label);
        }
        return out;
    }

    std::string FrameworkStack() {
        std::string out;
        for (const Engine::ScreenHandle& screen : screens.GetScreenStack())
            out += (out.empty() ? "" : " ") + Label(screen.get());
        return out;
    }

    std::shared_ptr<ShellTest::FakeGameApplication> app;
    EngineTest::TestApplication screens;
    std::shared_ptr<TMenuManager> menus;
    std::vector<std::string> events;
    std::vector<std::string> scripts;
    std::map<const Engine::Widget*, std::string> labels;
    std::map<std::string, int> made;
    // Keeps addresses unique while labels refer to them.
    std::vector<std::shared_ptr<TMenuBase>> held;
};

}  // namespace MenuTest
