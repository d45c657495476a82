// A screen file from the input becomes a screen: attached to a widget
// manager (its file loaded, its controls built), run for a few frames, and
// every control is entered, pressed, dragged, clicked and left, disabled
// and enabled. The file and a font and image it may name are served by the
// confined pak interface; the null renderer draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/InputManager.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "app/win32/WinZoomManager.h"
#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "fuzz/FuzzGameApplication.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullImage.h"
#include "graphics/NullRenderer.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"

namespace {

// A 32-bit uncompressed TGA, 8 x 8, opaque white.
std::string GlyphImage() {
    std::string out("\0\0\2\0\0\0\0\0\0\0\0\0\x08\0\x08\0\x20\x28", 18);
    out.append(8 * 8 * 4, '\xff');
    return out;
}

// Runs for every input, since each input gets a fresh pak, but the manifest is parsed and the
// "Screen" group loaded only once, in SetUpOnce, while the first input's pak serves these files.
void AddResources(FuzzSupport::FuzzPakInterface& pak) {
    pak.AddFile("res/manifest.xml",
                "<ResourceManifest><Resources id=\"Screen\">"
                "<Image id=\"IMAGE_BUTTON\" path=\"res/button\"/>"
                "<Font id=\"FONT_DEFAULT\" path=\"res/font.txt\"/>"
                "</Resources></ResourceManifest>");
    pak.AddFile("res/button.tga", GlyphImage());
    pak.AddFile("res/_glyphs.tga", GlyphImage());
    pak.AddFile("res/font.txt",
                "Define CharList\n('a', 'b');\n\nDefine WidthList\n(4, 4);\n"
                "Define RectList\n((0,0,3,6), (4,0,3,6));\n"
                "Define OffsetList\n((0, -6), (0, -6));\n"
                // The layer line is matched exactly, blanks included.
                "CreateLayer               Main;\nLayerSetImage Main 'glyphs.tga';\n"
                "LayerSetAscent Main 6;\nLayerSetAscentPadding Main 1;\n"
                "LineSpacingOffset Main 2;\nLayerSetPointSize Main 8;\n"
                "LayerSetCharWidths Main ignored;\n");
}

// Null images count as loaded, so that the font takes its glyph image.
class LoadedImage : public Engine::NullImage {
public:
    // Makes every image made through ScreenRenderer report a current texture although the null
    // image holds none.
    bool IsTextureCurrent() const override { return true; }
};

class ScreenRenderer : public Engine::NullRenderer {
public:
    // Every image the engine asks the current renderer for becomes a LoadedImage; SetUpOnce
    // installs this renderer before the resource group loads, so the button and glyph images are
    // of this kind.
    std::shared_ptr<Engine::Image> CreateImage() override {
        return std::make_shared<LoadedImage>();
    }
};

class KeyTexts : public Engine::ITextTable {
public:
    // Any id is found and its text is the id itself, widened, so every text key a screen names
    // yields text to lay out.
    bool TryGetText(const std::string& id, std::wstring& text) override {
        text = Engine::WidenString(id);
        return true;
    }
};

class ScreenLocator : public Engine::System {
public:
    // Wires the services screens reach through System: a resource manager with the font image
    // source installed, a zoom manager for pointer positions and an input manager, which is handed
    // its own shared pointer. SetInstance registers this object globally, so it lives in a static
    // for the whole run.
    ScreenLocator() {
        auto manager = std::make_shared<Engine::ResourceManager>();
        Engine::InstallFontImageSource(manager);
        mResourceManager = manager;
        mZoomManager = std::make_shared<Engine::WinZoomManager>();
        mInputManager = std::make_shared<Engine::InputManager>();
        mInputManager->Initialise(mInputManager, true, false, false, false);
        System::SetInstance(this);
    }
    void CreatePlatformServices() override {}
};

// The game application as screens reach it; menus open plain screens.
class FuzzApplication : public FuzzSupport::FuzzGameApplication {
public:
    FuzzApplication() {
        gameScreenId = 0x10000;
        cutsceneFile = "cutscene.xml";
    }
    bool TryGetText(const std::string& id, std::wstring& text) override {
        text = GetText(id);
        // Text is always filled, but only ids of even length count as found, so lookups both
        // succeed and fail.
        return id.size() % 2 == 0;
    }
};

// Called once through the static in the entry point; the loop drains the load queue, calling
// LoadNextResource until it returns false.
void SetUpOnce() {
    static ScreenLocator locator;
    static KeyTexts texts;
    Engine::SetCurrentRenderer(std::make_shared<ScreenRenderer>());
    Engine::SetTextTable(&texts);
    auto manager =
        std::static_pointer_cast<Engine::ResourceManager>(Engine::System::GetResourceManager());
    manager->ParseManifest("res/manifest.xml");
    manager->StartLoadGroup("Screen");
    while (manager->LoadNextResource()) {
    }
}

// The pointer is placed inside the window for the press and then moved far outside it between the
// two drags, so drag handling sees both cases before the click and leave.
void Exercise(TMenuBase& screen, const TMenuBase::ControlPtr& control, Engine::IZoomManager& zoom) {
    const int id = control->mId;
    screen.OnButtonEnter(id);
    zoom.SetPointerWindowPosition(10.0f, 10.0f);
    screen.OnButtonPress(id, 0, 1);
    zoom.SetPointerWindowPosition(400.0f, 300.0f);
    screen.OnButtonDrag(id, 0, 0);
    zoom.SetPointerWindowPosition(-400.0f, -300.0f);
    screen.OnButtonDrag(id, 0, 0);
    screen.OnButtonClick(id, 0);
    screen.OnButtonLeave(id);
    control->SetEnabled(false);
    // The check is toggled while the control is disabled.
    control->ToggleCheck();
    control->SetEnabled(true);
    // The new value may lie outside the slider's range.
    control->SetSliderValue(control->GetSliderValue() + 0.5f);
    control->SetText(L"ab");
    control->SetTextKey("b");
    control->GetDisplayText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("screen.xml", std::string(reinterpret_cast<const char*>(data), size));
    AddResources(pak);
    static const bool ready = [] {
        SetUpOnce();
        return true;
    }();
    (void)ready;

    auto application = std::make_shared<FuzzApplication>();
    // The menu manager is made before the screen and held by the application until it is reset at
    // the end.
    application->menus = TMenuManager::Create(application, EMenuId::ID_NONE);
    const auto widgets = std::make_shared<Engine::WidgetManager>(nullptr);
    const std::shared_ptr<TMenuBase> screen = TMenuBase::CreatePlain(application, "screen.xml");
    // The widget manager gets a raw pointer; the screen is detached again before its shared
    // pointer goes out of scope.
    widgets->AttachChild(screen.get());

    Engine::Graphics graphics;
    for (int frame = 0; frame < 3; ++frame) {
        screen->Tick();
        screen->TickTimed(0.05f);
        screen->Render(graphics);
    }
    auto& zoom = *Engine::System::GetZoomManager();
    // Over a copy: a click may remove controls or close screens.
    const TMenuBase::ControlList controls = screen->GetControls();
    for (const auto& control : controls) Exercise(*screen, control, zoom);
    screen->DrawControls(graphics);
    // The hidden screen is detached, attached again and detached, so both happen after hiding and
    // the manager ends holding no pointer.
    screen->SetShown(false);
    widgets->DetachChild(screen.get());
    widgets->AttachChild(screen.get());
    widgets->DetachChild(screen.get());
    application->menus.reset();
    return 0;
}
