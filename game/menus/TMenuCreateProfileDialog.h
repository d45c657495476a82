#pragma once
// Takes the name of a new player in a one-line field placed over the
// scene's "EditButton" and creates the profile. Characters and names are
// checked in the system locale through a locale object; the process locale
// never changes. Create is enabled only for a name that is not empty and
// not used in any letter case. A profile the store refuses is not reported
// as made: the dialog stays open with its warning. One whose file cannot be
// written (a read-only or full folder) shows "Dialog.SaveFailed" instead, and
// Create may be tried again.
#include <functional>
#include <locale>
#include <memory>
#include <string>

#include "app/EditListener.h"
#include "game/shell/TMenuBase.h"

namespace Engine {
class EditWidget;
}

class TMenuCreateProfileDialog : public TMenuBase, public Engine::EditListener {
public:
    ~TMenuCreateProfileDialog() override;

    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    void Initialise() override;
    void OnAttachedToManager(Engine::WidgetManager* manager) override;
    void OnDetachedFromManager(Engine::WidgetManager* manager) override;
    void OnFocusGained() override;
    void OnControlClick(const ControlPtr& control) override;

    // The first profile: it cannot be cancelled, and the difficulty
    // question follows its creation.
    virtual void SetMandatory();
    // Runs after the create button made a profile (not after Enter).
    void SetOnCreated(std::function<void()> action) { mOnCreated = std::move(action); }
    // "Dialog.Warning" when true, else "Dialog.Info"; "Dialog.SaveFailed"
    // is hidden.
    void ShowWarning(bool warning);
    // "Dialog.SaveFailed" alone; "Dialog.Info" when the scene lacks it.
    void ShowSaveFailed();
    // Creates, selects and closes; false (the dialog stays, warning or
    // save failure shown) when the store did not make the profile.
    bool CreateNamed(const std::wstring& name);

    void OnTextSubmitted(int id, const std::wstring& text) override;
    bool AcceptsChar(int id, wchar_t ch) override;
    bool AcceptsText(int id, const std::wstring& text, bool& flag) override;

    const std::shared_ptr<Engine::EditWidget>& GetEditWidget() const { return mEdit; }
    bool IsMandatory() const { return mMandatory; }

private:
    // A listed profile has this name, exactly or in another letter case.
    bool IsNameTaken(const std::wstring& name) const;

    std::shared_ptr<Engine::EditWidget> mEdit;
    ControlPtr mCreateButton;
    ControlPtr mCancelButton;
    bool mMandatory = false;
    std::function<void()> mOnCreated;
    // The last name the store refused; its warning stays while it is typed.
    std::wstring mRefusedName;
    std::locale mLocale = std::locale::classic();
};
