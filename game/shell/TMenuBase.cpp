/*
 * Runs a screen's life cycle around its scene and its controls. Init stores the weak self pointer,
 * the application and the recreate function and makes an empty scene. The screen file is loaded
 * only at the first attachment to a widget manager, where Initialise builds the "...Button"
 * controls and the shown callback runs once. Every attachment, tick, timed tick, render, show and
 * hide then brings each control widget's visibility in line with the screen's, and detaching takes
 * the control widgets out of the manager along with the screen. Controls are found by name or id
 * with linear searches, and DrawControls overlays hit boxes and diagnostic lines and texts.
 */
#include "game/shell/TMenuBase.h"

#include <algorithm>

#include "app/IResourceManager.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "foundation/Strings.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuControl.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

// The recreate function captures the screen file by value and calls this factory again, so
// recreating a plain screen gives a new TMenuBase on the same file. Init receives the shared
// pointer itself, which becomes the weak self pointer behind GetSelf.
std::shared_ptr<TMenuBase> TMenuBase::CreatePlain(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    std::shared_ptr<TMenuBase> screen = std::make_shared<TMenuBase>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return CreatePlain(app, screenFile);
                 });
    return screen;
}

TMenuBase::TMenuBase() = default;

TMenuBase::~TMenuBase() {
    mDragControl.reset();
    // A control someone still holds must not report to a screen that is gone.
    for (const ControlPtr& control : mControls) {
        if (!control->mWidget) continue;
        control->mWidget->SetListener(nullptr);
        // Leaving the parent container matters because the widget may outlive the screen through
        // other holders.
        if (Engine::WidgetContainer* parent = control->mWidget->GetParent())
            parent->DetachChild(control->mWidget.get());
    }
    mControls.clear();
    mScene.reset();
}

void TMenuBase::Init(const std::weak_ptr<TMenuBase>& self,
                     const std::shared_ptr<IGameApplication>& application,
                     const std::string& sceneFile, RecreateFunction recreate) {
    // With mInitialised false, the next attachment loads the file and builds controls again, and
    // ids restart at 1.
    mSelfScreen = self;
    mApplication = application;
    mRecreate = std::move(recreate);
    // Any earlier scene is replaced. The file is not loaded here but in Initialise.
    mScene = Engine::Scene::Create();
    mNextControlId = 1;
    mInitialised = false;
    mSceneFile = sceneFile;
}

void TMenuBase::Initialise() {
    if (mSceneFile.empty() || !mScene) return;
    // A file that does not load leaves a usable screen without controls.
    if (mScene->Load(mSceneFile)) CreateButtons();
}

void TMenuBase::CreateButtons() {
    if (!mScene) return;
    std::vector<std::string> names;
    for (const auto& variable : mScene->GetVariables()) {
        const std::string& name = variable.first;
        // A name qualifies only when it is at least six characters long and ends in "Button". For
        // example, "PlayButton" and "Button" qualify, but "ButtonPlay" does not.
        if (name.size() >= 6 && name.compare(name.size() - 6, 6, "Button") == 0)
            names.push_back(name);
    }
    // Names are collected first, so the walk over the variable table ends before any control is
    // built. A name that is already a control builds nothing again.
    for (const std::string& name : names) CreateControl(name);
}

std::shared_ptr<IGameApplication> TMenuBase::GetApplication() const {
    return mApplication.lock();
}

void TMenuBase::OnAttachedToManager(Engine::WidgetManager* manager) {
    // A null manager is ignored. The base is told first, and only the first attachment loads the
    // file, builds the controls and runs the shown callback.
    if (manager == nullptr) return;
    Widget::OnAttachedToManager(manager);
    if (!mInitialised) {
        mInitialised = true;
        Initialise();
        if (mOnShown) mOnShown();
    }
    // Over a copy: a hook may add or remove controls.
    const ControlList controls = mControls;
    for (const ControlPtr& control : controls) {
        if (!control->mWidget) continue;
        manager->AttachChild(control->mWidget.get());
        SyncControl(*control, true);
        // A background control is placed above the screen in the manager's order, but only when
        // the attach actually gave its widget a manager.
        if (control->mBackground && control->mWidget->GetWidgetManager() != nullptr)
            manager->PlaceChildAbove(control->mWidget.get(), this);
    }
}

void TMenuBase::OnDetachedFromManager(Engine::WidgetManager* manager) {
    if (manager == nullptr) return;
    Widget::OnDetachedFromManager(manager);
    const ControlList controls = mControls;
    for (const ControlPtr& control : controls) {
        if (control->mWidget) manager->DetachChild(control->mWidget.get());
        // With attached false, every control widget is hidden while the screen is away.
        SyncControl(*control, false);
    }
}

void TMenuBase::SyncControl(TMenuControl& control, bool attached) {
    if (!control.mWidget) return;
    // All three conditions must hold. SetShown is called only on a change, so a visible control on
    // a hidden screen gets one SetShown(false) and no further calls on later ticks.
    const bool shown = attached && IsShown() && control.IsVisible();
    if (control.mWidget->IsVisible() != shown) control.mWidget->SetShown(shown);
}

void TMenuBase::SyncControls(bool attached) {
    const ControlList controls = mControls;
    for (const ControlPtr& control : controls) SyncControl(*control, attached);
}

void TMenuBase::Tick() {
    // Visibility is re-synced every tick because a control's clips can change between frames
    // without going through Show or Hide.
    SyncControls(GetWidgetManager() != nullptr);
    Widget::Tick();
}

void TMenuBase::TickTimed(float seconds) {
    SyncControls(GetWidgetManager() != nullptr);
    // The scene advances by the elapsed seconds, and a redraw is requested on every timed tick
    // whether or not anything changed.
    if (mScene) mScene->Update(seconds);
    RequestRedraw();
}

void TMenuBase::Render(Engine::Graphics& g) {
    SyncControls(GetWidgetManager() != nullptr);
    Widget::Render(g);
    // The scene is drawn after the base widget, only while the screen is shown and the scene has a
    // root clip.
    if (IsShown() && mScene && mScene->GetRootClip()) mScene->Draw(g);
}

void TMenuBase::SetShown(bool shown) {
    // Going through Show and Hide lets overrides of those run and makes the control widgets follow
    // at once.
    if (shown)
        Show();
    else
        Hide();
}

void TMenuBase::Show() {
    Widget::SetShown(true);
    SyncControls(GetWidgetManager() != nullptr);
}

void TMenuBase::Hide() {
    Widget::SetShown(false);
    SyncControls(GetWidgetManager() != nullptr);
}

void TMenuBase::OnKeyPressed(int key) {
    OnKeyDown(key);
}

void TMenuBase::OnKeyReleased(int key) {
    OnKeyUp(key);
}

TMenuBase::ControlPtr TMenuBase::ParseNamedControl(const Engine::sVar& variable) {
    std::string name;
    // A variable without a "name" string gives no control. The -1 position is ignored by
    // ParseControl.
    variable.GetString("name", name, std::string());
    if (name.empty()) return nullptr;
    return ParseControl(name, -1, -1, variable);
}

TMenuBase::ControlPtr TMenuBase::CreateControlFromSymbol(const std::string& name, int32_t x,
                                                         int32_t y) {
    if (!mScene) return nullptr;
    const auto& variables = mScene->GetVariables();
    const auto found = variables.find(name);
    // An unknown name or a null variable gives no control.
    if (found == variables.end() || !found->second) return nullptr;
    // Held while building: a control's build may not change the table, but
    // a derived screen's might.
    const std::shared_ptr<Engine::sVar> variable = found->second;
    return ParseControl(name, x, y, *variable);
}

TMenuBase::ControlPtr TMenuBase::CreateControl(const std::string& name) {
    return CreateControlFromSymbol(name, -1, -1);
}

void TMenuBase::RemoveControl(const ControlPtr& control) {
    // A null control does nothing. The widget is detached only while the screen has a manager, the
    // control stops being the drag target, and every copy of it is erased from the list.
    if (!control) return;
    Engine::WidgetManager* manager = GetWidgetManager();
    if (manager != nullptr && control->mWidget) manager->DetachChild(control->mWidget.get());
    if (mDragControl == control) mDragControl.reset();
    mControls.erase(std::remove(mControls.begin(), mControls.end(), control), mControls.end());
}

void TMenuBase::RemoveControlByName(const std::string& name) {
    RemoveControl(GetControl(name));
}

int32_t TMenuBase::GetControlId(const std::string& name) {
    const ControlPtr control = GetControl(name);
    // Ids start at 1, so 0 never matches a built control.
    return control ? control->mId : 0;
}

TMenuBase::ControlPtr TMenuBase::FindControlById(int32_t id) const {
    // A linear search in which the first match wins.
    for (const ControlPtr& control : mControls)
        if (control->mId == id) return control;
    return nullptr;
}

TMenuBase::ControlPtr TMenuBase::GetControl(const std::string& name) const {
    return FindControlByName(name);
}

TMenuBase::ControlPtr TMenuBase::FindControlByName(const std::string& name) const {
    // A linear search in which the first match wins. ParseControl refuses a second control with
    // the same name, so names stay unique.
    for (const ControlPtr& control : mControls)
        if (control->mName == name) return control;
    return nullptr;
}

void TMenuBase::DrawControls(Engine::Graphics& g) {
    // Each visible control's hit box is outlined in opaque black, centred on its clip's world
    // position plus its alignment offset. For example, a 100x40 widget on a clip at (300,200) with
    // no offset gets a box starting at (250,180).
    for (const ControlPtr& control : mControls) {
        const std::shared_ptr<Engine::Clip> clip = control->GetClip();
        if (!control->IsVisible() || !clip || !control->mWidget) continue;
        const Engine::Vector2 centre = clip->GetWorldPositionV() + control->mOffset;
        const float width = static_cast<float>(control->mWidget->GetWidth());
        const float height = static_cast<float>(control->mWidget->GetHeight());
        g.OutlineRect(centre.x - width / 2.0f, centre.y - height / 2.0f, width, height,
                      0xFF000000u);
    }
    // Line ends are truncated toward zero to whole pixels, so 10.9 becomes 10 and -2.5 becomes -2.
    for (const DiagnosticLine& line : mDiagnosticLines)
        g.DrawLineSegment(static_cast<float>(static_cast<int>(line.x1)),
                          static_cast<float>(static_cast<int>(line.y1)),
                          static_cast<float>(static_cast<int>(line.x2)),
                          static_cast<float>(static_cast<int>(line.y2)), line.color.ToPackedArgb());
    const std::shared_ptr<Engine::IResourceManager> resources = Engine::System::GetResourceManager();
    Engine::Font* font = resources ? resources->GetDefaultFont() : nullptr;
    // Without a default font the texts are skipped, but the outlines and lines have already been
    // drawn.
    if (font == nullptr) return;
    g.SetCurrentFont(font);
    for (const DiagnosticText& text : mDiagnosticTexts) {
        std::vector<std::wstring> lines;
        Engine::SplitString(Engine::WidenString(text.text), lines, L"\n", false);
        float widest = 0.0f;
        for (std::wstring& line : lines) {
            line = Engine::TrimString(line);
            widest = std::max(widest, font->MeasureText(line));
        }
        const float lineHeight = font->GetLineHeight();
        const float total = lineHeight * static_cast<float>(lines.size());
        // For the vertical anchor, flag 4 puts the block's top at y, flag 8 its bottom, and
        // otherwise its middle. For example, three lines of height 20 at y 100 with no flag start
        // at 70, before the ascent is added.
        float y = (text.flags & 4) ? text.y : (text.flags & 8) ? text.y - total : text.y - total / 2;
        y += font->GetAscentValue();
        for (const std::wstring& line : lines) {
            const float width = font->MeasureText(line);
            // Flag 1 puts each line's left edge at x. Flag 2 starts every line at x minus the
            // widest width, so the widest line ends at x. Otherwise each line is centred on x by
            // its own width.
            const float x = (text.flags & 1)   ? text.x
                            : (text.flags & 2) ? text.x - widest
                                               : text.x - width / 2;
            g.SetDrawColor(Engine::Color(0, 0, 0, 255));
            // Eight black copies offset by 1.68 in each direction form a dark outline before the
            // line is drawn on top in the text's colour.
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j)
                    if (i != 0 || j != 0)
                        g.DrawText(line, x + static_cast<float>(i) * 1.68f,
                                   y + static_cast<float>(j) * 1.68f, -1);
            g.SetDrawColor(text.color);
            g.DrawText(line, x, y, -1);
            y += lineHeight;
        }
    }
}

void TMenuBase::PlaySound(const std::string& name) const {
    // An empty name or a released application plays nothing.
    if (name.empty()) return;
    if (const std::shared_ptr<IGameApplication> application = GetApplication())
        application->PlaySoundNamedSimple(name);
}
