#pragma once
// A button with function-object callbacks for left and right presses, left
// release, pointer enter and leave, and a cursor kind shown while the pointer
// is over it (the previous kind comes back on leave). The game's own button
// control derives from it. Main thread only.
#include <functional>

#include "app/ButtonWidget.h"

namespace Engine {

class ButtonEx : public ButtonWidget {
public:
    using Callback = std::function<void()>;

    ButtonEx(int id, ButtonListener* listener);

    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPointerDown(int x, int y, int buttonIndex, int clickCount) override;
    void OnPointerUp(int x, int y, int buttonIndex, int clickCount) override;

    // The left-button press callback.
    void SetPressCallback(Callback callback) { mOnLeftDown = std::move(callback); }
    void SetRightPressCallback(Callback callback) { mOnRightDown = std::move(callback); }
    void SetReleaseCallback(Callback callback) { mOnLeftUp = std::move(callback); }
    void SetEnterCallback(Callback callback) { mOnEnter = std::move(callback); }
    void SetLeaveCallback(Callback callback) { mOnLeave = std::move(callback); }
    // -1: the cursor is left alone.
    void SetHoverCursorKind(int kind) { mHoverCursorKind = kind; }
    int GetHoverCursorKind() const { return mHoverCursorKind; }

private:
    Callback mOnLeftDown;
    Callback mOnRightDown;
    Callback mOnLeftUp;
    Callback mOnEnter;
    Callback mOnLeave;
    int mHoverCursorKind = -1;
    // The kind to go back to on leave; -1 while none is remembered.
    int mSavedCursorKind = -1;
};

}  // namespace Engine
