#pragma once
// The OS services on Windows. Made first of all services; the window set-up
// stores the main window here, and the input, cursor and sound managers take
// it from here.
#include <functional>

#include "app/OSServices.h"
#include "platform/win32/WinTypes.h"

namespace Engine {

class WinServices : public OSServices {
public:
    WinServices();

    HWND GetWindowHandle() const { return mWindow; }
    void SetWindowHandle(HWND window) { mWindow = window; }
    // The screen manager's "refreshing resource groups" question, which
    // AllocateWhenIdle waits on; set by whoever owns the screen manager.
    // Unset, nothing is ever refreshing.
    void SetGroupRefreshQuery(std::function<bool()> isRefreshing) {
        mIsRefreshingGroups = std::move(isRefreshing);
    }

    void BeginTimerPrecision() override;
    void EndTimerPrecision() override;
    uint32_t GetTickMs() override;
    int32_t GetDesktopWidth() override;
    int32_t GetDesktopHeight() override;
    std::wstring GetClipboardText() override;
    bool SetClipboardText(const std::string& text) override;
    void SleepMs(uint32_t milliseconds) override;
    void ShowMessageBox(const std::string& text) override;
    std::unique_ptr<uint8_t[]> AllocateWhenIdle(size_t bytes) override;
    bool SkipsListedResourceGroups() override;
    std::string GetPakLanguage() override;
    std::vector<std::string> GetLanguageList() override;
    std::string GetLanguage() override;
    void SetLanguage(const std::string& language) override;
    std::string GetSystemLocaleName() override;
    bool GetEnvironmentValue(const std::string& name, std::string& value) override;
    uint32_t GetProcessId() override;
    std::wstring GetModulePath() override;

private:
    HWND mWindow = nullptr;       // the main window; null until it exists
    HINSTANCE mModule = nullptr;  // the executable's
    std::string mLanguage;

    // Kept for the whole run once found; filled on the main thread at start-up.
    std::string mPakLanguage;
    std::string mLocaleName;
    std::function<bool()> mIsRefreshingGroups;
};

}  // namespace Engine
