#pragma once
// The Windows kind of OsData: the main window's handle.
#include "app/OsData.h"
#include "platform/win32/WinTypes.h"

namespace Engine {

class OsWinData : public OsData {
public:
    explicit OsWinData(HWND window = nullptr) : mWindow(window) {}

    HWND mWindow;
};

}  // namespace Engine
