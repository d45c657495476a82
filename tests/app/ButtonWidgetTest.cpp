// Buttons as the widget manager drives them: what the listener hears, where
// the button can be hit, and what it draws in each state.
#include "app/ButtonWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ServicesScope.h"
#include "SystemFakes.h"
#include "app/ButtonEx.h"
#include "app/ButtonListener.h"
#include "app/ICursorManager.h"
#include "app/InputManager.h"
#include "app/WidgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/GuiGraphics.h"
#include "graphics/ImageTexture.h"
#include "graphics/SpyRenderers.h"
#include "graphics/TestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Eight lowercase hex digits, zero padded; for example 0x3FFFFFFF gives "3fffffff".
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// %g prints the shortest form, so 150.0f is "150" and 0.5f is "0.5".
std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Reports itself as already uploaded so drawing never tries to load it; both file loads fail.
class StubTexture : public Engine::ImageTexture {
public:
    bool IsUploaded() const override { return true; }
    bool Upload() override { return true; }
    bool CreateBlank(int, int) override { return true; }
    bool LoadCompressedFile(const std::string&, int, int) override { return false; }
    bool LoadDecodedFile(const std::string&, int, int) override { return false; }
};

// An image with a texture whose pixels a test sets.
class PixelImage : public Engine::Testing::TestImage {
public:
    // Pixels are stored row by row, width * height of them, all starting as fill.
    PixelImage(int width, int height, uint32_t fill)
        : pixels(static_cast<size_t>(width * height), fill) {
        SetSize(width, height);
    }
    std::shared_ptr<Engine::ImageTexture> GetTexture() override { return texture; }
    // Copies a w x h block starting at (x, y) into out, using mWidth as the row stride.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out[row * w + col] = pixels[static_cast<size_t>((y + row) * mWidth + x + col)];
        return true;
    }
    // Writes one ARGB pixel at row y, column x.
    void Set(int x, int y, uint32_t argb) { pixels[static_cast<size_t>(y * mWidth + x)] = argb; }
    std::vector<uint32_t> pixels;
    std::shared_ptr<Engine::ImageTexture> texture = std::make_shared<StubTexture>();
};

class ImageResources : public EngineTest::FakeResourceManager {
public:
    ImageResources() : FakeResourceManager(nullptr) {}
    // An unknown id gives null. GetImagePtr goes through this method so the two lookups always
    // agree.
    std::shared_ptr<Engine::Image> GetImage(const std::string& id, int) override {
        auto found = images.find(id);
        return found == images.end() ? nullptr : found->second;
    }
    Engine::Image* GetImagePtr(const std::string& id) override { return GetImage(id, 0).get(); }
    std::map<std::string, std::shared_ptr<Engine::Image>> images;
};

// Every glyph 10 pixels wide; ascent 12, line height 16.
class FixedFont : public Engine::Font {
public:
    FixedFont() {
        mAscent = 12;
        mHeight = 16;
    }
    // "OK" measures 20, which the label positions in the render tables rely on.
    float MeasureText(const std::wstring& text) override {
        return 10.0f * static_cast<float>(text.size());
    }
    bool HasGlyph(wchar_t) override { return true; }
};

// Writes the draws that reach it: images by name with colour and centre,
// fills as rectangles, text with position and colour.
class RecordingGraphics : public Engine::Graphics {
public:
    explicit RecordingGraphics(
        const std::map<std::string, std::shared_ptr<Engine::Image>>& images) {
        // Maps each offered image pointer to its name so the log can print names. An image outside
        // the map prints an empty name.
        for (const auto& entry : images) mNames[entry.second.get()] = entry.first;
    }
    Log log;

    void DrawImageOptions(Engine::Image* image, const Engine::Matrix3& matrix,
                          const Engine::ImageDrawOptions& options) override {
        // m[2][0] and m[2][1] are the matrix translation. For a 100 x 50 image at (100, 100) that
        // is its centre, 150,125.
        log.push_back("image " + mNames[image] + " " + Hex(options.color) + " at " +
                      Num(matrix.m[2][0]) + "," + Num(matrix.m[2][1]));
    }
    void FillMatrixRect(const Engine::Matrix3& matrix, float width, float height,
                        uint32_t color) override {
        // Converts the centre back to the top-left corner by subtracting half the size: a centre
        // of 50,25 with 100x50 logs "fill 0,0 100x50".
        log.push_back("fill " + Num(matrix.m[2][0] - width / 2) + "," +
                      Num(matrix.m[2][1] - height / 2) + " " + Num(width) + "x" + Num(height) +
                      " " + Hex(color));
    }
    void DrawText(const std::wstring& text, float x, float y, int,
                  const Engine::Transform2D*) override {
        // Narrows the text character by character, and takes the colour from the graphics' current
        // colour, not from a parameter.
        log.push_back("text " + std::string(text.begin(), text.end()) + " " + Num(x) + "," +
                      Num(y) + " " + Hex(mColor.ToPackedArgb()));
    }

private:
    std::map<Engine::Image*, std::string> mNames;
};

class RecordingListener : public Engine::ButtonListener {
public:
    Log log;
    void OnButtonPress(int id, int index, int count) override {
        Add("press " + std::to_string(id) + " " + std::to_string(index) + " " +
            std::to_string(count));
    }
    void OnButtonClick(int id, int count) override {
        Add("click " + std::to_string(id) + " " + std::to_string(count));
    }
    void OnButtonHeld(int id) override { Add("held " + std::to_string(id)); }
    void OnButtonEnter(int id) override { Add("enter " + std::to_string(id)); }
    void OnButtonLeave(int id) override { Add("leave " + std::to_string(id)); }
    void OnButtonMove(int id, int x, int y) override {
        Add("move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnButtonDrag(int id, int x, int y) override {
        Add("drag " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Add(const std::string& event) { log.push_back(event); }
};

class CursorSpy : public Engine::ICursorManager {
public:
    void CreateOsCursors() override {}
    void DestroyOsCursors() override {}
    // Passes the kind to the base class before recording it, so tests see every change in order.
    void SetCursorKind(int kind) override {
        ICursorManager::SetCursorKind(kind);
        kinds.push_back(kind);
    }
    std::vector<int> kinds;
};

// A button at (100, 100), 100 x 50, in a 1024 x 768 manager, with images
// "normal", "hover", "pressed" and "disabled" (100 x 50) on offer.
class ButtonTest : public ::testing::Test {
protected:
    // MakeServices reads cursor and sets input, both declared before services. They are therefore
    // already constructed when the initialiser runs.
    ButtonTest() : services(MakeServices()) {}

    Engine::WidgetServices MakeServices() {
        input = std::make_shared<Engine::InputManager>();
        input->Initialise(input, true, false, false, true);
        Engine::WidgetServices made;
        made.inputManager = input;
        made.cursor = cursor;
        return made;
    }

    void SetUp() override {
        for (const char* name : {"normal", "hover", "pressed", "disabled"})
            resources->images[name] = std::make_shared<PixelImage>(100, 50, 0xFFFFFFFFu);
        locator.SetResourceManager(resources);
        manager->SetViewSize(IntRect(0, 0, 1024, 768), IntRect(0, 0, 1024, 768));
        Attach(button);
    }

    void Attach(const std::shared_ptr<Engine::ButtonWidget>& widget) {
        widget->SetSelf(widget);
        // Places the widget at (100, 100), 100 x 50, with the hit rectangle matching. The manager
        // holds only the raw pointer, so tests detach a widget before dropping it.
        widget->PlaceWithHitRect(100, 100, 100, 50);
        manager->AttachChild(widget.get());
    }

public:
    // One step of a script: m(ove), d(own), u(p) at (x, y) with a button
    // code, or t(ick).
    struct Step {
        char op;
        int x = 0;
        int y = 0;
        // Going by the EventTable: code 1 gives press index 0 count 1, -1 gives index 1 count 1,
        // and 2 gives index 0 count 2.
        int code = 1;
    };

protected:
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            // An unknown op is ignored, since the switch has no default.
            switch (step.op) {
                case 'm':
                    manager->OnPointerMove(step.x, step.y);
                    break;
                case 'd':
                    manager->OnPointerDown(step.x, step.y, step.code);
                    break;
                case 'u':
                    manager->OnPointerUp(step.x, step.y, step.code);
                    break;
                case 't':
                    manager->StepWidgets();
                    break;
            }
        }
    }

    Log Render(Engine::ButtonWidget& widget) {
        // A fresh recorder that knows the fixture's image names, so each call sees only its own
        // draws.
        RecordingGraphics g(resources->images);
        widget.Render(g);
        return g.log;
    }

    std::shared_ptr<Engine::InputManager> input;
    std::shared_ptr<CursorSpy> cursor = std::make_shared<CursorSpy>();
    EngineTest::ServicesScope services;
    EngineTest::TestLocator locator;
    EngineTest::LocatorScope locatorScope{&locator};
    std::shared_ptr<ImageResources> resources = std::make_shared<ImageResources>();
    std::shared_ptr<Engine::WidgetManager> manager =
        std::make_shared<Engine::WidgetManager>(nullptr);
    RecordingListener listener;
    // id 7 reports to listener. listener is declared first, so it outlives the button.
    std::shared_ptr<Engine::ButtonWidget> button =
        std::make_shared<Engine::ButtonWidget>(7, &listener);
};

struct EventCase {
    const char* name;
    std::vector<ButtonTest::Step> steps;
    Log expected;
};

// Move and drag positions are reported relative to the button's corner. For example, a move to
// 120,120 gives 20,20, and a drag at 500,500 gives 400,400. "held" appears once per tick only
// while the pointer is over the pressed button.
TEST_F(ButtonTest, EventTable) {
    const EventCase cases[] = {
        {"press and release over the button",
         {{'m', 120, 120}, {'d', 120, 120}, {'u', 120, 120}},
         {"enter 7", "move 7 20,20", "press 7 0 1", "click 7 1"}},
        {"drag off and release outside: no click",
         {{'m', 120, 120}, {'d', 120, 120}, {'m', 150, 130}, {'m', 500, 500}, {'u', 500, 500}},
         {"enter 7", "move 7 20,20", "press 7 0 1", "drag 7 50,30", "drag 7 400,400", "leave 7"}},
        {"held once per update while over the button",
         {{'m', 120, 120},
          {'d', 120, 120},
          {'t'},
          {'t'},
          {'m', 500, 500},
          {'t'},
          {'m', 120, 120},
          {'t'},
          {'u', 120, 120}},
         {"enter 7", "move 7 20,20", "press 7 0 1", "held 7", "held 7", "drag 7 400,400", "leave 7",
          "enter 7", "held 7", "click 7 1"}},
        {"right button: pressed and clicked too",
         {{'m', 120, 120}, {'d', 120, 120, -1}, {'u', 120, 120, -1}},
         {"enter 7", "move 7 20,20", "press 7 1 1", "click 7 1"}},
        {"double click count",
         {{'m', 120, 120}, {'d', 120, 120, 2}, {'u', 120, 120, 2}},
         {"enter 7", "move 7 20,20", "press 7 0 2", "click 7 2"}},
        {"enter and leave without pressing",
         {{'m', 120, 120}, {'m', 130, 120}, {'m', 10, 10}, {'t'}},
         {"enter 7", "move 7 20,20", "move 7 30,20", "leave 7"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        listener.log.clear();
        Run(c.steps);
        Run({{'m', 10, 10}});  // leave the button between cases
        Log log = listener.log;
        // The extra move off the button adds "leave 7" only when the case ended hovering. It is
        // dropped unless the case itself expects to end on a leave.
        if (!log.empty() && log.back() == "leave 7" && c.expected.back() != "leave 7")
            log.pop_back();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(ButtonTest, NoClickWhileTheApplicationHasNoFocus) {
    Run({{'m', 120, 120}, {'d', 120, 120}});
    // With focus lost, the release and drag below are sent straight to the button in its own
    // coordinates, and neither may reach the listener.
    manager->OnAppFocusLost();
    listener.log.clear();
    button->OnPointerUp(20, 20, 0, 1);
    button->OnPointerDrag(20, 20);
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(ButtonTest, PressForwardsToTheNarrowerHandlers) {
    struct PlainListener : Engine::ButtonListener {
        int plain = -1;
        void OnButtonPressPlain(int id) override { plain = id; }
        void OnButtonClick(int, int) override {}
    } plainListener;
    button->SetListener(&plainListener);
    // A right-button press reaches OnButtonPressPlain with the button's id on a listener that
    // overrides only that handler and the click.
    Run({{'m', 120, 120}, {'d', 120, 120, -1}});
    EXPECT_EQ(plainListener.plain, 7);
}

TEST_F(ButtonTest, ButtonExCallbacksAndHoverCursor) {
    Log events;
    auto ex = std::make_shared<Engine::ButtonEx>(8, &listener);
    manager->DetachChild(button.get());
    Attach(ex);
    ex->SetPressCallback([&] { events.push_back("left down"); });
    ex->SetRightPressCallback([&] { events.push_back("right down"); });
    ex->SetReleaseCallback([&] { events.push_back("left up"); });
    ex->SetEnterCallback([&] { events.push_back("enter"); });
    ex->SetLeaveCallback([&] { events.push_back("leave"); });
    ex->SetHoverCursorKind(1);
    // Kind 3 is set and the record cleared first, so the recorded kinds are exactly those from the
    // run: 1 on entering, then 3 restored on leaving.
    cursor->SetCursorKind(3);
    cursor->kinds.clear();

    Run({{'m', 120, 120},
         {'d', 120, 120},
         {'u', 120, 120},
         {'d', 120, 120, -1},
         {'u', 120, 120, -1},
         {'m', 10, 10}});
    EXPECT_EQ(events, (Log{"enter", "left down", "left up", "right down", "leave"}));
    EXPECT_EQ(listener.log, (Log{"enter 8", "move 8 20,20", "press 8 0 1", "click 8 1",
                                 "press 8 1 1", "click 8 1", "leave 8"}));
    // The hand while over it, then the kind that was in force before.
    EXPECT_EQ(cursor->kinds, (std::vector<int>{1, 3}));
}

TEST_F(ButtonTest, ButtonExWithoutHoverKindLeavesTheCursorAlone) {
    auto ex = std::make_shared<Engine::ButtonEx>(8, &listener);
    manager->DetachChild(button.get());
    Attach(ex);
    // Without a hover kind, entering and leaving make no cursor calls at all.
    Run({{'m', 120, 120}, {'m', 10, 10}});
    EXPECT_TRUE(cursor->kinds.empty());
}

struct HitCase {
    int x;
    int y;
    bool expected;
};

TEST_F(ButtonTest, HitRectangleIncludesBothEdges) {
    // The coordinates are relative to the button. Both ends count, so x runs 0..100 and y runs
    // 0..50 inclusive, and only -1, 101 and 51 miss.
    const HitCase cases[] = {
        {0, 0, true},   {100, 50, true}, {100, 0, true},   {0, 50, true},    {50, 25, true},
        {-1, 0, false}, {0, -1, false},  {101, 50, false}, {100, 51, false},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(button->HitTestPoint(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(ButtonTest, PixelHitTestUsesTheNormalImageAlpha) {
    auto normal = std::static_pointer_cast<PixelImage>(resources->images["normal"]);
    // Alpha 150 misses and 151 hits, so a pixel must be more opaque than 150 to count.
    normal->Set(10, 10, 0x96FFFFFFu);  // alpha 150
    normal->Set(20, 10, 0x97FFFFFFu);  // alpha 151
    normal->Set(30, 10, 0x00FFFFFFu);
    button->SetImage(Engine::ButtonWidget::kNormalImage, "normal");

    EXPECT_TRUE(button->HitTestPoint(10, 10));  // pixels play no part yet
    button->EnablePixelHitTest(true);
    EXPECT_EQ(button->GetHitMaskImageName(), "normal");
    EXPECT_FALSE(button->HitTestPoint(10, 10));
    EXPECT_TRUE(button->HitTestPoint(20, 10));
    EXPECT_FALSE(button->HitTestPoint(30, 10));
    EXPECT_FALSE(button->HitTestPoint(101, 10));  // the rectangle still bounds it

    button->EnablePixelHitTest(false);
    EXPECT_TRUE(button->HitTestPoint(10, 10));
}

TEST_F(ButtonTest, MaskFromAMissingImageHitsNothingInside) {
    // Once pixel testing is on, a mask naming an absent image makes every inside point miss. An
    // empty mask name brings back the plain rectangle test.
    button->SetHitMaskImage("absent");
    button->EnablePixelHitTest(true);
    EXPECT_FALSE(button->HitTestPoint(10, 10));
    button->SetHitMaskImage("");
    EXPECT_TRUE(button->HitTestPoint(10, 10));
}

TEST_F(ButtonTest, TouchInputIgnoresPixels) {
    auto normal = std::static_pointer_cast<PixelImage>(resources->images["normal"]);
    normal->Set(10, 10, 0x00FFFFFFu);
    button->SetImage(Engine::ButtonWidget::kNormalImage, "normal");
    input->SetTouchMode(1);
    ASSERT_TRUE(input->IsTouchActive());
    // In touch mode the request to turn on pixel testing is refused, so the transparent pixel
    // still hits.
    button->EnablePixelHitTest(true);
    EXPECT_FALSE(button->IsPixelHitTestOn());
    EXPECT_TRUE(button->HitTestPoint(10, 10));
}

// Images drawn centred on the button position plus half the image.
const std::string kNormal = "image normal ffffffff at 150,125";
const std::string kHover = "image hover ffffffff at 150,125";
const std::string kPressed = "image pressed ffffffff at 150,125";
const std::string kDisabled = "image disabled ffffffff at 150,125";
// Label "OK": x = (100 - 20) / 2, baseline (12 + 50 - 12 / 6 - 1) / 2.
const std::string kLabel0 = "text OK 40,29 ff000000";
const std::string kLabel1 = "text OK 40,29 ff0000ff";
const std::string kLabel1Down = "text OK 41,30 ff0000ff";

// How RenderTable reaches each state: by pointer scripts, except kDisabled, which uses
// SetInactive.
enum class State { kIdle, kHovered, kHeld, kHeldOff, kDisabled };

struct RenderCase {
    const char* name;
    State state;
    const char* images;  // letters: n(ormal) h(over) p(ressed) d(isabled)
    // Set through SetShownDown before the state is reached.
    bool shownDown;
    Log expected;
};

// Held without a pressed image falls back to hover, then normal, with the image also shifted one
// pixel (151,126). Held with the pointer off shows hover with the plain label. Shown down swaps
// the idle and held looks.
TEST_F(ButtonTest, RenderTable) {
    FixedFont font;
    const RenderCase cases[] = {
        {"idle", State::kIdle, "nhpd", false, {kNormal, kLabel0}},
        {"hovered", State::kHovered, "nhp", false, {kHover, kLabel1}},
        {"hovered without a hover image", State::kHovered, "np", false, {kNormal, kLabel1}},
        {"held", State::kHeld, "nhp", false, {kPressed, kLabel1Down}},
        {"held without pressed image",
         State::kHeld,
         "nh",
         false,
         {"image hover ffffffff at 151,126", kLabel1Down}},
        {"held, normal only",
         State::kHeld,
         "n",
         false,
         {"image normal ffffffff at 151,126", kLabel1Down}},
        {"held but pointer off", State::kHeldOff, "nhp", false, {kHover, kLabel0}},
        {"disabled", State::kDisabled, "nhpd", false, {kDisabled, kLabel0}},
        {"disabled without its image", State::kDisabled, "nhp", false, {kNormal, kLabel0}},
        {"shown down while idle", State::kIdle, "np", true, {kPressed, kLabel1Down}},
        {"shown down while held", State::kHeld, "np", true, {kNormal, kLabel1}},
    };
    // The fixture's button is detached so only each case's own button receives the pointer events.
    manager->DetachChild(button.get());
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListener quiet;
        auto b = std::make_shared<Engine::ButtonWidget>(9, &quiet);
        Attach(b);
        b->ChooseFont(&font);
        b->SetLabel(L"OK");
        b->SetPaletteEntry(1, Engine::Color(0, 0, 255));
        const std::string images = c.images;
        const char* names[] = {"normal", "hover", "pressed", "disabled"};
        const char letters[] = {'n', 'h', 'p', 'd'};
        // Slot numbers 0 to 3 are cast straight to ImageSlot, in the same order as names and
        // letters.
        for (int slot = 0; slot < 4; ++slot)
            if (images.find(letters[slot]) != std::string::npos)
                b->SetImage(static_cast<Engine::ButtonWidget::ImageSlot>(slot), names[slot]);
        b->SetShownDown(c.shownDown);
        switch (c.state) {
            case State::kIdle:
                break;
            case State::kHovered:
                Run({{'m', 120, 120}});
                break;
            case State::kHeld:
                Run({{'m', 120, 120}, {'d', 120, 120}});
                break;
            case State::kHeldOff:
                Run({{'m', 120, 120}, {'d', 120, 120}, {'m', 500, 500}});
                break;
            case State::kDisabled:
                b->SetInactive(true);
                break;
        }
        EXPECT_EQ(Render(*b), c.expected);
        // Releasing off the button and moving away leaves no press or hover for the next case. b
        // is then detached before it goes out of scope.
        Run({{'u', 500, 500}, {'m', 10, 10}});
        manager->DetachChild(b.get());
    }
}

// With no images the button draws a bevel: a grey background, light top and left edges, dark
// bottom and right edges, and an inner shade. Pressing swaps light and dark, moves the shade to
// the inner top left and shifts the label one pixel.
TEST_F(ButtonTest, BevelTable) {
    FixedFont font;
    button->ChooseFont(&font);
    button->SetLabel(L"OK");
    const std::string light = "ffffffff";
    const std::string dark = "ff000000";
    const std::string shade = "ff848484";
    const std::string background = "fill 0,0 100x50 ffd4d4d4";
    const Log up = {background,
                    "fill 0,0 99x1 " + light,
                    "fill 0,0 1x49 " + light,
                    "fill 0,49 100x1 " + dark,
                    "fill 99,0 1x50 " + dark,
                    "fill 1,48 98x1 " + shade,
                    "fill 98,1 1x48 " + shade,
                    kLabel0};
    EXPECT_EQ(Render(*button), up);

    Run({{'m', 120, 120}, {'d', 120, 120}});
    const Log down = {background,
                      "fill 0,0 99x1 " + dark,
                      "fill 0,0 1x49 " + dark,
                      "fill 0,49 100x1 " + light,
                      "fill 99,0 1x50 " + light,
                      "fill 1,1 97x1 " + shade,
                      "fill 1,1 1x47 " + shade,
                      "text OK 41,30 ff000000"};
    EXPECT_EQ(Render(*button), down);

    // Without a frame only the label is drawn; hidden drawing draws nothing at all.
    button->SetNoFrame(true);
    EXPECT_EQ(Render(*button), (Log{"text OK 41,30 ff000000"}));
    button->SetHiddenDrawing(true);
    EXPECT_TRUE(Render(*button).empty());
}

TEST_F(ButtonTest, HoverCrossFadesInFourUpdatesAndFadesOut) {
    button->SetImage(Engine::ButtonWidget::kNormalImage, "normal");
    button->SetImage(Engine::ButtonWidget::kHoverImage, "hover");
    // The frames show the fade rising 0.25 per update and falling 0.5 per update. The hover alpha
    // is fade * 255 truncated: 0.25 gives 63.75, logged as 3f.
    button->SetFadeSteps(0.5, 0.25);
    Run({{'m', 120, 120}});
    std::vector<Log> frames;
    for (int i = 0; i < 5; ++i) {
        Run({{'t'}});
        frames.push_back(Render(*button));
    }
    // At full fade the normal image is no longer drawn beneath the hover image.
    EXPECT_EQ(frames, (std::vector<Log>{
                          {kNormal, "image hover 3fffffff at 150,125"},
                          {kNormal, "image hover 7fffffff at 150,125"},
                          {kNormal, "image hover bfffffff at 150,125"},
                          {kHover},
                          {kHover},
                      }));

    Run({{'m', 10, 10}});
    frames.clear();
    for (int i = 0; i < 3; ++i) {
        Run({{'t'}});
        frames.push_back(Render(*button));
    }
    EXPECT_EQ(frames, (std::vector<Log>{
                          {kNormal, "image hover 7fffffff at 150,125"},
                          {kNormal},
                          {kNormal},
                      }));
}

TEST_F(ButtonTest, WithoutFadeStepsTheHoverImageSwitchesAtOnce) {
    button->SetImage(Engine::ButtonWidget::kNormalImage, "normal");
    button->SetImage(Engine::ButtonWidget::kHoverImage, "hover");
    Run({{'m', 120, 120}, {'t'}});
    EXPECT_EQ(Render(*button), (Log{kHover}));
    Run({{'m', 10, 10}, {'t'}});
    EXPECT_EQ(Render(*button), (Log{kNormal}));
    // Without fade steps the fade is back at exactly 0 after leaving.
    EXPECT_EQ(button->GetFade(), 0.0);
}

// The last pixel snapping the renderer was given before the first image draw.
std::string SnappingAtDraw(const Log& calls) {
    // Returns "none" if no snapping call comes before the first image draw, and "no draw" if there
    // is no image draw at all.
    std::string snapping = "none";
    for (const std::string& call : calls) {
        if (call.rfind("DrawImageWithOptions", 0) == 0) return snapping;
        if (call.rfind("SetPixelSnapping", 0) == 0) snapping = call;
    }
    return "no draw";
}

TEST_F(ButtonTest, SourceRectangleAndTransformReachTheDraw) {
    Engine::Testing::CurrentRendererScope renderer(
        std::make_shared<Engine::Testing::SpyRenderer>());
    auto spy = std::static_pointer_cast<Engine::Testing::SpyRenderer>(Engine::GetCurrentRenderer());
    button->SetImage(Engine::ButtonWidget::kNormalImage, "normal");
    // A 30 x 20 source rectangle reaches the draw as its size and rect, with pixel snapping on.
    // The logged translation stays 150,125 although the graphics origin is (7, 9).
    button->SetImageRect(Engine::ButtonWidget::kNormalImage, IntRect(10, 5, 30, 20));
    Engine::Graphics g;
    g.SetOrigin(7.0f, 9.0f);
    spy->Clear();
    button->Render(g);
    EXPECT_EQ(g.GetOriginX(), 7.0f);
    EXPECT_NE(std::find(spy->calls.begin(), spy->calls.end(),
                        "DrawImageWithOptions(ptr,[1,0,0,1,150,125]) flags=47 size=30x20 "
                        "color=0xFFFFFFFF rect=(10,5,30,20) blend=1"),
              spy->calls.end());
    EXPECT_EQ(SnappingAtDraw(spy->calls), "SetPixelSnapping(true)");

    Engine::Transform2D scaled;
    scaled.MakeScale(2.0f, 2.0f);
    button->SetDrawTransform(scaled);
    // An empty IntRect clears the source rectangle. The draw then logs size 0x0, the matrix
    // carries the scale of 2, and snapping is off.
    button->SetImageRect(Engine::ButtonWidget::kNormalImage, IntRect());
    spy->Clear();
    button->Render(g);
    EXPECT_NE(std::find(spy->calls.begin(), spy->calls.end(),
                        "DrawImageWithOptions(ptr,[2,0,0,2,150,125]) flags=36 size=0x0 "
                        "color=0xFFFFFFFF rect=(0,0,0,0) blend=1"),
              spy->calls.end());
    EXPECT_EQ(SnappingAtDraw(spy->calls), "SetPixelSnapping(false)");
}

TEST_F(ButtonTest, WindowCoordinateButtonsRecordTheirImages) {
    button->SetImage(Engine::ButtonWidget::kNormalImage, "normal");
    // A button in window coordinates sends nothing to g; instead one command goes to the GUI
    // recorder acquired for plain graphics.
    button->SetWindowCoordinates(true);
    Engine::Graphics plain;
    auto recorder = Engine::GuiGraphics::Acquire(plain);
    // The recorder is cleared before and after, so this test counts only its own command and
    // leaves none behind.
    recorder->ClearCommands();
    RecordingGraphics g(resources->images);
    button->Render(g);
    EXPECT_TRUE(g.log.empty());
    EXPECT_EQ(recorder->GetCommands().size(), 1u);
    recorder->ClearCommands();
}

}  // namespace
