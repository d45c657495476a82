#pragma once
// What the window, queue, input, pump and single-instance stand-ins tell each
// other. Not for code outside platform/win32.
#include <string>
#include <vector>

#include "platform/win32/WinEventTranslation.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinNotifyChannel.h"
#include "platform/win32/WinWindow.h"

struct SDL_Window;

namespace Platform {
namespace Internal {

// Windows (WinWindow.cpp). Main thread, except IsLiveWindow.
bool IsLiveWindow(HWND window);
WNDPROC WindowProcOf(HWND window);
std::vector<HWND> TopLevelWindows();
// Calls the window procedure at once, as SendMessage would.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND WindowFromSdl(SDL_Window* window);
HWND WindowFromSdlId(uint32_t id);
bool ContextOf(HWND window, WindowContext* context);
bool IsShownOnScreen(HWND window);  // visible and not minimised
// Applies translated window-state messages (move, size, activation, display
// change) to our state and sends those that change it.
void DeliverWindowState(SystemEventType type, HWND window,
                        const std::vector<TranslatedMessage>& messages);
// The desktop's size and depth, without the work area (cheap to ask often).
Desktop DesktopMode();
// Ends restyles that have settled.
void SettleRestyles();

// Queue (WinMessages.cpp). Any thread.
void PostToQueue(const MSG& message, LPARAM extraInfo);
void DiscardWindowMessages(HWND window);
void DiscardWindowTimers(HWND window);
bool FindRegisteredMessage(const std::wstring& name, UINT* id);
bool RegisteredMessageName(UINT id, std::wstring* name);

// Input (WinInput.cpp). Main thread.
void NotePointer(HWND over, bool inside, const POINT* screen);
void ForgetWindowInput(HWND window);
bool IsTouchRegistered(HWND window);
// Keeps WM_TOUCH records until CloseTouchInputHandle; returns the handle.
HTOUCHINPUT StoreTouchInputs(std::vector<TOUCHINPUT> records);

// SDL events into messages (WinEventPump.cpp).
void PumpSystemEvents();

}  // namespace Internal
}  // namespace Platform
