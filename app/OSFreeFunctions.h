#pragma once
// The operating-system functions above the foundation: message boxes, links
// and new e-mails, the user's application-data folder, the executable's name
// and folder, and the system version.
#include <string>

#include "platform/win32/WinTypes.h"

namespace Engine {

// The system message box; returns the button pressed.
int ShowMessageBoxA(HWND window, const std::string& text, const std::string& caption,
                    unsigned type);

// Opens an http:, https: or mailto: link in the desktop's program for it;
// true when that program started. Any other link is refused (false).
bool OpenUrl(const std::string& url);
// Percent-escapes every byte but A-Z a-z 0-9 - . _ ~, at any length.
std::string EscapeUrl(const std::string& text);
// Opens a new e-mail without recipient; subject and body are UTF-8 with
// "$(NAME)" variables expanded.
void OpenMailDraft(const std::string& subject, const std::string& body);

// The user's application-data folder without a trailing separator. When the
// shell cannot name it, $HOME/.local/share; empty only when there is no home
// either.
std::wstring GetUserDataRoot();
// The executable's file name without folder and extension.
std::wstring GetExecutableName();
// The executable's folder without the trailing separator.
std::wstring GetExecutableFolder();

// System major version above 5. Asked once, then kept; a failed question
// answers false and is asked again next time.
bool IsNewerWindows();

}  // namespace Engine
