#pragma once
// The base of every screen and dialog: a widget that owns a scene loaded
// from its screen file at the first attachment, and the controls built from
// the file's "...Button" variables. Control widgets are siblings of the
// screen in the widget manager, attached and detached with it, and shown
// only while the screen is attached and shown and the control's clips are
// visible. Button events reach the screen as its button listener.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ButtonListener.h"
#include "app/Widget.h"
#include "foundation/Color.h"

namespace Engine {
class Scene;
class sVar;
}  // namespace Engine

class IGameApplication;
class TMenuControl;

class TMenuBase : public Engine::Widget, public Engine::ButtonListener {
public:
    using ControlPtr = std::shared_ptr<TMenuControl>;
    using ControlList = std::vector<ControlPtr>;
    // Makes a fresh screen of the same class on the same screen file.
    using RecreateFunction =
        std::function<std::shared_ptr<TMenuBase>(const std::shared_ptr<IGameApplication>&)>;

    struct DiagnosticLine {
        float x1, y1, x2, y2;
        Engine::Color color;
    };
    // Alignment flags: 1 left, 2 right, 4 top, 8 bottom; centred otherwise.
    struct DiagnosticText {
        float x, y;
        std::string text;
        Engine::Color color;
        int32_t flags;
    };

    // The plain screen's factory.
    static std::shared_ptr<TMenuBase> CreatePlain(
        const std::shared_ptr<IGameApplication>& application, const std::string& screenFile);

    TMenuBase();
    // Releases the controls (and their widgets) and the scene.
    ~TMenuBase() override;

    // Widget operations.
    void OnAttachedToManager(Engine::WidgetManager* manager) override;
    void OnDetachedFromManager(Engine::WidgetManager* manager) override;
    void Tick() override;
    void TickTimed(float seconds) override;
    void Render(Engine::Graphics& g) override;
    void SetShown(bool shown) override;
    // Keys go to OnKeyDown and OnKeyUp; Tab does not move the focus.
    void OnKeyPressed(int key) override;
    void OnKeyReleased(int key) override;
    bool HasOwnView() const override { return true; }
    void GetResourceGroups(Engine::ResourceNameList& /*groups*/,
                           Engine::ResourceNameList& /*atlases*/) override {}

    // Button listener operations (TMenuBaseInput.cpp).
    void OnButtonPress(int id, int buttonIndex, int clickCount) override;
    void OnButtonClick(int id, int buttonIndex) override;
    void OnButtonEnter(int id) override;
    void OnButtonLeave(int id) override;
    void OnButtonDrag(int id, int x, int y) override;

    virtual std::shared_ptr<IGameApplication> GetApplication() const;
    virtual std::shared_ptr<Engine::Scene> GetScene() const { return mScene; }
    virtual void Show();
    virtual void Hide();
    virtual bool IsShown() const { return IsVisible(); }
    virtual void DrawControls(Engine::Graphics& g);
    // Builds one control from a struct variable (TMenuBaseControls.cpp);
    // empty when none was built. x and y are not used.
    virtual ControlPtr ParseControl(const std::string& name, int32_t x, int32_t y,
                                    const Engine::sVar& variable);
    virtual ControlPtr ParseNamedControl(const Engine::sVar& variable);
    virtual ControlPtr CreateControlFromSymbol(const std::string& name, int32_t x, int32_t y);
    virtual ControlPtr CreateControl(const std::string& name);
    virtual void RemoveControl(const ControlPtr& control);
    virtual void RemoveControlByName(const std::string& name);
    // 0 when there is none.
    virtual int32_t GetControlId(const std::string& name);
    virtual ControlPtr FindControlById(int32_t id) const;
    virtual ControlPtr GetControl(const std::string& name) const;
    virtual ControlPtr FindControlByName(const std::string& name) const;
    virtual ControlList& GetControls() { return mControls; }
    virtual void OnBeforeShow() {}
    virtual void OnAfterHide() {}
    virtual bool IsInitialised() const { return mInitialised; }
    virtual void Init(const std::weak_ptr<TMenuBase>& self,
                      const std::shared_ptr<IGameApplication>& application,
                      const std::string& sceneFile, RecreateFunction recreate);
    // Loads the screen file and builds its "...Button" controls.
    virtual void Initialise();
    virtual void SetSceneFile(const std::string& path) { mSceneFile = path; }
    virtual void CreateButtons();
    // Hooks of the controls' input.
    virtual void OnControlClick(const ControlPtr& /*control*/) {}
    virtual void OnCheckChanged(const ControlPtr& /*control*/) {}
    virtual void OnControlDrag(const ControlPtr& /*control*/) {}
    virtual void OnSliderChanged(const ControlPtr& /*control*/) {}
    virtual void OnControlChanged(const ControlPtr& /*control*/) {}
    virtual void OnControlEnter(const ControlPtr& /*control*/) {}
    virtual void OnControlLeave(const ControlPtr& /*control*/) {}
    // Screens act on Escape (27) here.
    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnKeyUp(int /*key*/) {}

    // The screen itself as the caller's class; empty once released.
    template <class T = TMenuBase>
    std::shared_ptr<T> GetSelf() const {
        return std::dynamic_pointer_cast<T>(mSelfScreen.lock());
    }
    // Runs once, right after the first Initialise.
    void SetOnShown(std::function<void()> callback) { mOnShown = std::move(callback); }
    const std::string& GetSceneFile() const { return mSceneFile; }
    const RecreateFunction& GetRecreateFunction() const { return mRecreate; }
    std::vector<DiagnosticLine>& GetDiagnosticLines() { return mDiagnosticLines; }
    std::vector<DiagnosticText>& GetDiagnosticTexts() { return mDiagnosticTexts; }
    const ControlPtr& GetDragControl() const { return mDragControl; }

    // Plays one state of the control's animation on its pivot timeline; the
    // callback runs when the state's end frame is reached, at once when the
    // timeline lacks the state, never when the control has no timeline.
    static void PlayControlState(const ControlPtr& control, const std::string& state,
                                 std::function<void()> callback);

protected:
    // Shows each control widget exactly when the screen is attached and
    // shown and the control's clips are visible.
    void SyncControls(bool attached);
    void SyncControl(TMenuControl& control, bool attached);

private:
    // Clears the drag control after telling the screen the drag ended.
    void EndDrag();
    // Sets the caption colour of an enabled control with a caption.
    static void ColorStep(TMenuControl& control, uint32_t argb);
    void PlaySound(const std::string& name) const;

    std::weak_ptr<TMenuBase> mSelfScreen;
    std::weak_ptr<IGameApplication> mApplication;
    std::shared_ptr<Engine::Scene> mScene;
    ControlList mControls;
    RecreateFunction mRecreate;
    ControlPtr mDragControl;
    int32_t mNextControlId = 1;
    std::vector<DiagnosticLine> mDiagnosticLines;
    std::vector<DiagnosticText> mDiagnosticTexts;
    std::string mSceneFile;
    bool mInitialised = false;
    std::function<void()> mOnShown;
    // Makes the names of created host clips unique.
    uint32_t mDummyCount = 0;
};
