#pragma once
// Input for fuzz targets that build screens: every control of the screen
// entered, pressed, dragged, clicked, left and handed to the check hook,
// then Space, Enter and Escape.
#include "app/IZoomManager.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"

namespace FuzzSupport {

inline void ExerciseScreen(TMenuBase& screen, Engine::IZoomManager& zoom) {
    // Over a copy: a click may remove controls.
    const TMenuBase::ControlList controls = screen.GetControls();
    for (const TMenuBase::ControlPtr& control : controls) {
        const int id = control->mId;
        zoom.SetPointerWindowPosition(10.0f, 10.0f);
        screen.OnButtonEnter(id);
        screen.OnButtonPress(id, 0, 1);
        zoom.SetPointerWindowPosition(300.0f, 10.0f);
        screen.OnButtonDrag(id, 0, 0);
        screen.OnButtonClick(id, 0);
        screen.OnButtonPress(id, 0, 1);
        screen.OnButtonClick(id, 0);
        screen.OnButtonLeave(id);
        screen.OnCheckChanged(control);
    }
    for (int key : {32, 13, 27}) screen.OnKeyDown(key);
}

}  // namespace FuzzSupport
