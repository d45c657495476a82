#pragma once
// The list of stored players: one row per profile with its name, creation
// date, level, stage and points; create, delete, select and back buttons.
// Rows come from the scene ("SelectSlot<i>Button" and "List.Slot<i>" until
// one is missing). Opened with no profile it opens the create dialog by
// itself and closes when that dialog closes.
#include <memory>
#include <string>
#include <vector>

#include "game/shell/TMenuBase.h"

namespace Engine {
class Clip;
}

class TProfileInfo;

class TMenuChooseProfile : public TMenuBase {
public:
    struct TProfileSlot {
        std::shared_ptr<TProfileInfo> mEntry;
        ControlPtr mButton;
        std::shared_ptr<Engine::Clip> mClip;
    };

    void OnAttachedToManager(Engine::WidgetManager* manager) override;
    void OnScreenActivated() override;
    void SetInactive(bool inactive) override;
    void GetResourceGroups(Engine::ResourceNameList& groups,
                           Engine::ResourceNameList& atlases) override;
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    void OnCheckChanged(const ControlPtr& control) override;

    void BuildRows();
    void FillRows();
    void OnProfileCreated() { mCreated = true; }
    void DeleteSelected();

    const std::vector<std::shared_ptr<TProfileSlot>>& GetRows() const { return mRows; }
    const std::shared_ptr<TProfileSlot>& GetSelectedRow() const { return mSelected; }

private:
    // Runs the step at the application's next frame update.
    void Queue(std::function<void()> step);
    void SelectRowProfile();

    std::vector<std::shared_ptr<TProfileSlot>> mRows;
    std::shared_ptr<TProfileSlot> mSelected;
    std::wstring mNameAtOpen;
    ControlPtr mCreateButton;
    ControlPtr mDeleteButton;
    ControlPtr mSelectButton;
    ControlPtr mBackButton;
    bool mCreated = false;
    bool mOpenedEmpty = false;
};
