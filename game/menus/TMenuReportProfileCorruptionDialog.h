#pragma once
// The damaged-profile report: the names of stored profiles that did not
// load, one per "Dialog.Slot%02d.Text" clip of the screen file (entries
// beyond the slots are not shown). OK, or Escape while the menu manager
// allows it, closes it. Main thread only.
#include <memory>
#include <string>

#include "game/shell/TMenuBase.h"

class TMenuReportProfileCorruptionDialog : public TMenuBase {
public:
    // The registry's factory.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

private:
    void Close();
};
