#pragma once
// Message boxes as the Windows user call offers them. A box is shown on the
// desktop only when there is one to show it on: never under the offscreen or
// dummy video drivers (tests) or without a display, where the caption and text
// go to stderr instead, so nothing ever waits for a click that cannot come.
// Nor for one that must not come: a box open when the session ends
// (WinSessionEnd.h) closes at once, and none opens after that.
#include "platform/win32/WinTypes.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;

constexpr int IDOK = 1;

// Text and caption are Latin-1. Every box has the one OK button; the icon
// flags choose error, warning or information. Returns IDOK.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace Platform {

// A fatal error: its caption and text always go to stderr as one line, and
// are shown in a box as well where there is a desktop to show it on.
void ShowFatalError(const char* text, const char* caption);

}  // namespace Platform
