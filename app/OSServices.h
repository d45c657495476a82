#pragma once
// What the program needs of the operating system, reached through the
// service locator: clock and timer resolution, desktop size, clipboard,
// sleeping, message boxes, the language of the installed content, the system
// locale, environment variables and the module path. Main thread only, except
// GetTickMs and SleepMs, which the resource loader calls too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class OSServices {
public:
    virtual ~OSServices();

    // Timer resolution of 1 ms for the whole run; once at start-up and once
    // at shutdown.
    virtual void BeginTimerPrecision() = 0;
    virtual void EndTimerPrecision() = 0;
    // System milliseconds; wraps after 2^32 ms, so compare by unsigned difference.
    virtual uint32_t GetTickMs() = 0;
    virtual int32_t GetDesktopWidth() = 0;
    virtual int32_t GetDesktopHeight() = 0;
    // Empty when the clipboard cannot be opened or holds no text.
    virtual std::wstring GetClipboardText() = 0;
    // False when the clipboard cannot be opened.
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual void SleepMs(uint32_t milliseconds) = 0;
    virtual void ShowMessageBox(const std::string& text) = 0;
    // Has no caller; takes the text and ignores it.
    virtual void UnusedText(std::string text);
    // Waits while the screen manager refreshes its resource groups, then
    // allocates `bytes` bytes.
    virtual std::unique_ptr<uint8_t[]> AllocateWhenIdle(size_t bytes) = 0;
    // Has no caller; 0.
    virtual int32_t UnusedValue();
    // When true, widgets do not queue their listed resource groups.
    virtual bool SkipsListedResourceGroups() = 0;
    // The language code of the first "./Game_<code>.pak" whose code is not
    // "en" or "eng"; "en" when there is none. Found once, then kept.
    virtual std::string GetPakLanguage() = 0;
    // The candidate languages for mounting archives: the pak language alone.
    virtual std::vector<std::string> GetLanguageList() = 0;
    virtual std::string GetLanguage() = 0;
    virtual void SetLanguage(const std::string& language) = 0;
    // The locale the user's environment names ("C" when it names none that
    // exists); the process locale is left alone. Found once, then kept.
    virtual std::string GetSystemLocaleName() = 0;
    // False, with `value` cleared, when the variable is missing.
    virtual bool GetEnvironmentValue(const std::string& name, std::string& value) = 0;
    virtual uint32_t GetProcessId() = 0;
    // The executable's full path.
    virtual std::wstring GetModulePath() = 0;
    // Has no caller; 0.
    virtual int32_t UnusedValue2();
    // Has no caller; drops the callback without calling it.
    virtual void UnusedCallback(std::function<void()> callback);
    // A platform question box with an accept and a cancel button; the
    // desktop shows nothing and drops the accept action.
    virtual void AskQuestion(const std::wstring& title, const std::wstring& text,
                             const std::wstring& acceptLabel, const std::wstring& cancelLabel,
                             std::function<void()> acceptAction);
};

}  // namespace Engine
