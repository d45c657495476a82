#pragma once
// Screens over the real scene loader and resource manager on a Direct3D 9
// device drawing into memory (images keep their sizes): the scene tests'
// resources (IMAGE_STRIP 200 x 50 in two cells, IMAGE_BORDER 8 x 8,
// IMAGE_CORNER 4 x 4, FONT_TEST), a widget manager, a zoom manager that
// reports the pointer, and an input manager whose touch mode a test sets.
#include <memory>
#include <string>

#include "ShellTestSupport.h"
#include "app/InputManager.h"
#include "app/WidgetManager.h"
#include "app/win32/WinZoomManager.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "scene/Clip.h"
#include "scene/ContentSceneFixture.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace ScreenTest {

// The locator of the screen tests, current for its scope.
class ScreenLocator : public Engine::System {
public:
    ScreenLocator(std::shared_ptr<Engine::IResourceManager> resources,
                  std::shared_ptr<Engine::IZoomManager> zoom,
                  std::shared_ptr<Engine::InputManager> input)
        : mPrevious(System::GetInstance()) {
        mResourceManager = std::move(resources);
        mZoomManager = std::move(zoom);
        mInputManager = std::move(input);
        System::SetInstance(this);
    }
    ~ScreenLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

private:
    System* mPrevious;
};

// Variables and clips of a screen file around the given pieces.
inline std::string ScreenFile(const std::string& clips, const std::string& variables) {
    return "<scene><root>" + clips + "</root><variables>" + variables + "</variables></scene>";
}

class ScreenFixture : public SceneContentTest::ContentSceneFixture {
protected:
    void SetUp() override {
        ContentSceneFixture::SetUp();
        input->Initialise(input, true, false, false, true);
        locator = std::make_unique<ScreenLocator>(manager, zoom, input);
        app = std::make_shared<ShellTest::FakeGameApplication>();
        app->texts["HELLO_ID"] = L"Hello";
    }

    void TearDown() override {
        if (screen) widgets->DetachChild(screen.get());
        screen.reset();
        locator.reset();
        ContentSceneFixture::TearDown();
    }

    // A plain screen on a file of these pieces, attached (so initialised).
    std::shared_ptr<TMenuBase> Open(const std::string& clips, const std::string& variables,
                                    bool attach = true) {
        return OpenFile(files.Write("screen.xml", ScreenFile(clips, variables)), attach);
    }

    std::shared_ptr<TMenuBase> OpenFile(const std::string& path, bool attach = true) {
        if (screen) widgets->DetachChild(screen.get());
        screen = TMenuBase::CreatePlain(app, path);
        if (attach) widgets->AttachChild(screen.get());
        return screen;
    }

    void SetTouch(bool on) { input->SetTouchMode(on ? 1 : 0); }

    // The pointer at a game position, as the input road reports it.
    void PointerAt(float x, float y) {
        zoom->SetPointerWindowPosition(x, y);
        widgets->OnPointerMove(static_cast<int>(x), static_cast<int>(y));
    }

    std::shared_ptr<Engine::WidgetManager> widgets = std::make_shared<Engine::WidgetManager>(nullptr);
    std::shared_ptr<Engine::WinZoomManager> zoom = std::make_shared<Engine::WinZoomManager>();
    std::shared_ptr<Engine::InputManager> input = std::make_shared<Engine::InputManager>();
    std::unique_ptr<ScreenLocator> locator;
    std::shared_ptr<ShellTest::FakeGameApplication> app;
    std::shared_ptr<TMenuBase> screen;
    TestSupport::TempFolder files;
};

}  // namespace ScreenTest
