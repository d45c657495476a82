// A level scene file from the input, loaded by the level's game screen and
// built by the level session, as a stage is opened: every input ends in a
// session or a level the screen rejects with its reason. A built session
// runs a few frames, opens the shop, ends the stage and is torn down. The
// file is served by the confined pak interface; there is no profile list
// and no menu stack.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Strings.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/session/TCuravelGame.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/IGameApplication.h"
#include "scene/TCommandManager.h"

namespace {

class FuzzApplication : public IGameApplication {
public:
    bool GetEndlessMode() override { return false; }
    int GetCurrentLevel() override { return 1; }
    int GetCurrentStage() override { return 1; }
    bool IsCutsceneShown() override { return cutsceneShown; }
    void SetCutsceneShown(bool shown) override { cutsceneShown = shown; }
    std::shared_ptr<IGame> GetGame() const override { return game.lock(); }
    void SetGame(const std::shared_ptr<IGame>& running) override { game = running; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() const override {
        return commands;
    }
    std::shared_ptr<TTrophyManager> GetTrophyManager() override { return nullptr; }
    std::shared_ptr<TProfileManager> GetProfileManager() override { return nullptr; }
    std::wstring GetText(const std::string& id) override { return Engine::WidenString(id); }
    bool TryGetText(const std::string&, std::wstring&) override { return false; }
    bool LoadProperties(const std::string&, bool) override { return false; }
    int GetGameScreenId() override { return 0x10001; }
    void SetGameScreenId(int) override {}
    std::string GetCutsceneFile() override { return std::string(); }
    void OnExitRequested() override {}
    void SetScreenShown(Engine::Widget*, bool) override {}
    Engine::ScreenManager* GetScreenManager() override { return nullptr; }
    std::shared_ptr<TMenuManager> GetMenuManager() override { return nullptr; }
    void PlaySoundNamedSimple(const std::string&) override {}

    bool cutsceneShown = false;
    std::weak_ptr<IGame> game;
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("properties\\level\\Level_01.xml",
                std::string(reinterpret_cast<const char*>(data), size));
    auto application = std::make_shared<FuzzApplication>();
    auto screen = std::dynamic_pointer_cast<TCuravelGame>(TCuravelGame::Create(application, ""));
    screen->Initialise();
    const std::shared_ptr<TCuravelImpl> session = screen->GetSession();
    if (!session) {
        // A rejected level has its reason and the way back posted.
        if (screen->GetFailure().empty()) __builtin_trap();
        application->commands->Update(0.0f);
        return 0;
    }
    for (int frame = 0; frame < 10; ++frame) screen->TickTimed(1.0f / 30.0f);
    session->OpenShop();
    screen->TickTimed(1.0f / 30.0f);
    session->GetRequestPoints("Medicine");
    session->FinishStage();
    screen->TickTimed(1.0f / 30.0f);
    screen->OnPointerDown(300, 400, 0, 1);
    screen->OnPointerUp(300, 400, 0, 1);
    screen->OnDetachedFromManager(nullptr);
    return 0;
}
