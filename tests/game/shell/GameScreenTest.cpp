// The game screen bases: a screen without a screen file, elapsed time,
// Escape, particles addressed by clip or resource and drawn over the
// widgets, and the profile saved when a game screen goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "ScreenTestSupport.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TMenuGame.h"
#include "game/shell/TProfile.h"
#include "game/shell/TProfileManager.h"
#include "graphics/Graphics.h"
#include "graphics/SpyRenderers.h"
#include "graphics/GraphicsServices.h"
#include "resources/particles/ParticleManager.h"
#include "resources/particles/ParticleSystem.h"
#include "scene/TParticleControler.h"

namespace {

using Particles::ParticleSystem;

// Makes the spy the current renderer for the scope, then restores the
// fixture's own.
class SpyScope {
public:
    explicit SpyScope(std::shared_ptr<Engine::Renderer> spy)
        : mPrevious(Engine::GetCurrentRenderer()) {
        Engine::SetCurrentRenderer(std::move(spy));
    }
    ~SpyScope() { Engine::SetCurrentRenderer(mPrevious); }

private:
    std::shared_ptr<Engine::Renderer> mPrevious;
};

// A game screen over the screen fixture's real scene loader and resources.
class GameScreenTest : public ScreenTest::ScreenFixture {
protected:
    std::shared_ptr<TGameBase> OpenGame(bool attach = true) {
        if (screen) widgets->DetachChild(screen.get());
        screen = TGameBase::Create(app, files.Write("screen.xml", kButtonFile));
        if (attach) widgets->AttachChild(screen.get());
        return std::static_pointer_cast<TGameBase>(screen);
    }

    // A scene the game screen builds itself, as the level session does.
    void LoadLevel(const std::shared_ptr<TGameBase>& game, const std::string& clips) {
        ASSERT_TRUE(game->GetScene()->Load(
            files.Write("level.xml", "<scene><root>" + clips + "</root></scene>")));
    }

    // A running system drawing with a texture, on a new clip of the scene.
    std::shared_ptr<ParticleSystem> ParticleClip(const std::shared_ptr<TGameBase>& game,
                                                 const std::string& path, bool fire = true) {
        std::shared_ptr<ParticleSystem> system = manager->CreateParticleSystem("PARTICLE_FX");
        if (!system) return nullptr;
        system->SetTexture(texture);
        if (fire) system->Fire();
        const auto clip = game->GetScene()->FindClip(path);
        if (!clip) return nullptr;
        clip->SetContent(std::make_shared<Engine::TParticleControler>(system, true));
        return system;
    }

    const std::string kButtonFile = ScreenTest::ScreenFile(
        "<clip name='Host'/>", "<struct name='PlayButton' normal='IMAGE_BORDER' clip='Host'/>");
    std::shared_ptr<Engine::Image> texture = std::make_shared<Engine::Testing::TestImage>();
};

TEST_F(GameScreenTest, ScreensRegisteredWithAScreenFileNeverLoadIt) {
    const std::string file = files.Write("screen.xml", kButtonFile);
    // The plain screen reads the same file, so the file itself is good.
    ASSERT_EQ(TMenuBase::CreatePlain(app, file)->GetSceneFile(), file);
    for (const auto& made : {TMenuGame::Create(app, file), TGameBase::Create(app, file)}) {
        EXPECT_EQ(made->GetSceneFile(), "");
        widgets->AttachChild(made.get());
        EXPECT_TRUE(made->IsInitialised());
        EXPECT_TRUE(made->GetControls().empty());
        EXPECT_FALSE(made->GetScene()->GetVariables().count("PlayButton"));
        // The re-created screen is of the same kind and ignores the file too.
        const auto again = made->GetRecreateFunction()(app);
        EXPECT_EQ(typeid(*again), typeid(*made));
        EXPECT_EQ(again->GetSceneFile(), "");
        widgets->DetachChild(made.get());
    }
}

TEST_F(GameScreenTest, ElapsedTimeSumsTheStepsAndInitResetsIt) {
    const auto game = OpenGame();
    for (const float step : {0.1f, 0.1f, 0.05f}) game->TickTimed(step);
    EXPECT_NEAR(game->GetElapsedTime(), 0.25f, 1e-6f);
    game->Init(game, app, "", nullptr);
    EXPECT_EQ(game->GetElapsedTime(), 0.0f);
}

TEST_F(GameScreenTest, InitialiseGivesTheSceneItsParticleManager) {
    const auto game = OpenGame(false);
    EXPECT_FALSE(game->GetParticleManager());
    // Before Initialise nothing runs, and nothing breaks.
    game->TickTimed(0.1f);
    game->SpawnSceneParticles("PARTICLE_FX", 1.0f, 2.0f);
    widgets->AttachChild(game.get());
    ASSERT_TRUE(game->GetParticleManager());
    EXPECT_EQ(game->GetScene()->GetParticleManager(), game->GetParticleManager());
    EXPECT_EQ(game->GetParticleManager()->GetCount(), 0);
}

TEST_F(GameScreenTest, SpawnFindsAClipThenAResourceElseNothing) {
    const auto game = OpenGame();
    LoadLevel(game, "<clip name='Fx'/><clip name='Plain'/>");
    const auto clipSystem = ParticleClip(game, "_root.Fx");
    ASSERT_TRUE(clipSystem);
    const auto& particles = game->GetParticleManager();

    struct Case {
        std::string name;
        bool spawned;
    };
    const Case cases[] = {
        {"Fx", true},             // a child path of the root
        {"_root.Fx", true},       // a scene-wide path
        {"PARTICLE_FX", true},    // a particle resource id
        {"Plain", false},         // a clip without a particle controller
        {"_root.Missing", false}, // neither clip nor resource
        {"", false},
    };
    for (const Case& c : cases) {
        const int before = particles->GetCount();
        game->SpawnSceneParticlesAt(c.name, Engine::Vector2(30.0f, 40.0f));
        ASSERT_EQ(particles->GetCount(), before + (c.spawned ? 1 : 0)) << c.name;
        if (!c.spawned) continue;
        const auto& spawned = particles->GetSystem(before);
        // Never the clip's own system: the clip keeps running that one.
        EXPECT_NE(spawned, clipSystem) << c.name;
        EXPECT_NE(spawned->GetAge(), -2.0f) << c.name << " was fired";
    }
}

TEST_F(GameScreenTest, AClipSystemRunsOncePerFrameAndTheManagerRunsItsCopy) {
    const auto game = OpenGame();
    LoadLevel(game, "<clip name='Fx'/>");
    const auto clipSystem = ParticleClip(game, "_root.Fx");
    ASSERT_TRUE(clipSystem);
    game->SpawnSceneParticles("Fx", 10.0f, 10.0f);
    ASSERT_EQ(game->GetParticleManager()->GetCount(), 1);
    const auto copy = game->GetParticleManager()->GetSystem(0);

    // The first frame gives each system its particle; the next ages it by
    // one frame's time (twice that if the clip and the manager shared it).
    game->TickTimed(ParticleSystem::kStep);
    ASSERT_EQ(clipSystem->GetParticleCount(), 1);
    ASSERT_EQ(copy->GetParticleCount(), 1);
    const float clipAge = clipSystem->GetParticle(0).mAge;
    const float copyAge = copy->GetParticle(0).mAge;
    game->TickTimed(ParticleSystem::kStep);
    EXPECT_FLOAT_EQ(clipSystem->GetParticle(0).mAge, clipAge + ParticleSystem::kStep);
    EXPECT_FLOAT_EQ(copy->GetParticle(0).mAge, copyAge + ParticleSystem::kStep);

    // One frame draws each system once: the clip's in the screen's pass,
    // the copy in the overlay pass.
    auto spy = std::make_shared<Engine::Testing::SpyRenderer>();
    SpyScope scope(spy);
    Engine::Graphics g;
    auto instancedDraws = [&spy] {
        return std::count_if(spy->calls.begin(), spy->calls.end(), [](const std::string& call) {
            return call.rfind("DrawImageInstances", 0) == 0;
        });
    };
    game->Render(g);
    EXPECT_EQ(instancedDraws(), 1);
    game->RenderOverlay(g);
    EXPECT_EQ(instancedDraws(), 2);
}

TEST_F(GameScreenTest, AFullManagerRefusesMoreSystems) {
    const auto game = OpenGame();
    for (int i = 0; i < Particles::ParticleManager::kMaxSystems + 3; ++i)
        game->SpawnSceneParticles("PARTICLE_FX", 0.0f, 0.0f);
    EXPECT_EQ(game->GetParticleManager()->GetCount(), Particles::ParticleManager::kMaxSystems);
}

TEST_F(GameScreenTest, FireClipParticlesFiresOnlyAControllersSystem) {
    const auto game = OpenGame();
    LoadLevel(game, "<clip name='Fx'/><clip name='Plain'/><clip name='Empty'/>");
    const auto system = ParticleClip(game, "_root.Fx", false);
    ASSERT_TRUE(system);
    game->GetScene()->FindClip("_root.Empty")->SetContent(
        std::make_shared<Engine::TParticleControler>(nullptr, true));
    ASSERT_EQ(system->GetAge(), -2.0f);
    for (const std::string path : {"_root.Plain", "_root.Empty", "_root.Missing", ""})
        game->FireSceneParticles(path);
    EXPECT_EQ(system->GetAge(), -2.0f);
    game->FireSceneParticles("_root.Fx");
    EXPECT_NE(system->GetAge(), -2.0f);
}

TEST_F(GameScreenTest, PlaySoundGoesToTheApplication) {
    const auto game = OpenGame();
    game->PlaySound("SOUND_CLICK");
    EXPECT_EQ(app->sounds, std::vector<std::string>{"SOUND_CLICK"});
}

// Escape over the real screen registry and stack.
class GameScreenEscapeTest : public MenuTest::MenuFixture {};

TEST_F(GameScreenEscapeTest, EscapeOpensTheInGameMenuOnlyWhenAllowed) {
    RegisterGameScreenFactory(EModuleScreen::ID_CURAVEL_GAME, &TGameBase::Create);
    menus->SwitchTo(EModuleScreen::ID_CURAVEL_GAME);
    Frame();
    ASSERT_EQ(ManagerStack(), "CURAVEL_GAME#1");
    const auto game = std::dynamic_pointer_cast<TGameBase>(menus->GetStack().back().mScreen);
    ASSERT_TRUE(game);

    menus->SetEscapeEnabled(false);
    game->OnKeyPressed(27);
    Frame();
    EXPECT_EQ(ManagerStack(), "CURAVEL_GAME#1");

    menus->SetEscapeEnabled(true);
    game->OnKeyPressed('A');
    Frame();
    EXPECT_EQ(ManagerStack(), "CURAVEL_GAME#1");
    game->OnKeyPressed(27);
    Frame();
    EXPECT_EQ(ManagerStack(), "CURAVEL_GAME#1 [IN_GAME#1]");
    RegisterGameScreenFactory(EModuleScreen::ID_CURAVEL_GAME, nullptr);
}

}  // namespace
