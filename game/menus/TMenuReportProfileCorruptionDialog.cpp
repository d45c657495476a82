/*
 * Lists the names of stored profiles that failed to load, then returns to the previous screen.
 * Initialise copies the profile manager's list and writes name i into the clip
 * "Dialog.SlotNN.Text", where NN is i padded to two digits. A name whose slot clip is missing is
 * skipped. OK and Escape both go through Close, which asks the menu manager for ID_BACK.
 */
#include "game/menus/TMenuReportProfileCorruptionDialog.h"

#include "foundation/Strings.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

std::shared_ptr<TMenuBase> TMenuReportProfileCorruptionDialog::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TMenuReportProfileCorruptionDialog>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

void TMenuReportProfileCorruptionDialog::Initialise() {
    TMenuBase::Initialise();
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    // Without a profile manager or a root clip the slots keep the screen file's own text.
    if (!profiles || !root) return;
    // A copy: the list is the manager's and may change while we write.
    const std::vector<std::wstring> names = profiles->GetCorruptProfiles();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::shared_ptr<Engine::Clip> slot =
            root->FindChild(Engine::FormatShortString("Dialog.Slot%02d.Text", static_cast<int>(i)));
        if (slot) SetTextClip(slot, names[i]);
    }
}

void TMenuReportProfileCorruptionDialog::OnControlClick(const ControlPtr& control) {
    if (control && control->mName == "OKButton") Close();
}

void TMenuReportProfileCorruptionDialog::OnKeyDown(int key) {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    // Escape closes only while the menu manager allows it; other keys are ignored.
    if (menus && menus->IsEscapeEnabled() && key == 27) Close();
}

void TMenuReportProfileCorruptionDialog::Close() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (const std::shared_ptr<TMenuManager> menus =
            application ? application->GetMenuManager() : nullptr)
        menus->ShowDialog(EMenuId::ID_BACK);
}
