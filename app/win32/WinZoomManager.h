#pragma once
// The zoom manager of the Windows application: a 1024 x 768 game area whose
// default views both show all of it.
#include "app/IZoomManager.h"

namespace Engine {

class WinZoomManager : public IZoomManager {
public:
    static constexpr int kGameWidth = 1024;
    static constexpr int kGameHeight = 768;

    // Enables the view matrix, then resets the view.
    void ResetView() override;
    Size GetGameSize() const override { return Size{kGameWidth, kGameHeight}; }
    ViewRects GetDefaultViewRects() const override;
};

}  // namespace Engine
