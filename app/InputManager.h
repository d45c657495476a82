#pragma once
// The hub every keyboard, mouse and touch event of the main window passes
// through. The platform layer calls the entry points; the manager keeps the
// input state (keys and buttons held, pointer position, touch contacts),
// drops repeats, emulates a mouse from touch input according to the touch
// mode, and hands each event to every listener in registration order.
//
// Touch modes:
//   mode | real mouse | primary contact                     | other contacts
//   0    | delivered  | touch events only                   | touch events
//   1    | ignored    | drives the pointer (left button)    | dropped
//   2    | ignored    | drives the pointer, no touch events | touch events
//   3    | ignored    | drives the pointer and touch events | touch events
//
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/Vector2.h"

namespace Engine {

class InputListenerInterface;
class Widget;

struct TouchContact {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool primary = false;
};

class InputManager {
public:
    // Virtual-key codes of the modifier keys.
    static constexpr int kShiftKey = 16;
    static constexpr int kCtrlKey = 17;
    static constexpr int kAltKey = 18;
    static constexpr int kKeyCount = 256;

    InputManager() = default;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;
    virtual ~InputManager() = default;

    // Platform hooks; the bodies here are those of a platform without them.
    virtual void UpdatePointerInside() {}
    // Opens a text-entry aid for the edit widget; true when one was opened.
    virtual bool OpenTextEntry(Widget* /*editWidget*/) { return false; }
    virtual void CloseTextEntry() {}
    // Moves the system cursor.
    virtual void SetPointerPosition(const Vector2& /*position*/) {}
    virtual bool IsPointInClient(const Vector2& /*position*/) { return true; }

    // Runs once right after construction. The two platform flags are kept
    // for the platform layer; nothing here reads them.
    bool Initialise(const std::shared_ptr<InputManager>& self, bool hasMouse, bool platformFlag1,
                    bool platformFlag2, bool hasTouchScreen);

    // Listeners stay registered until the manager is destroyed.
    void AddListener(const std::shared_ptr<InputListenerInterface>& listener);
    const std::vector<std::shared_ptr<InputListenerInterface>>& GetListeners() const {
        return mListeners;
    }

    bool HasMouse() const { return mHasMouse; }
    bool HasTouchScreen() const { return mHasTouchScreen; }
    // Touch screen present and a touch mode other than 0.
    bool IsTouchActive() const { return mHasTouchScreen && mTouchMode != 0; }
    int GetTouchMode() const { return mTouchMode; }
    Vector2 GetPointerPosition() const { return mPointer; }
    // Codes outside 0..255 are never held.
    bool IsKeyHeld(int key) const;
    bool IsShiftHeld() const { return IsKeyHeld(kShiftKey); }
    bool IsCtrlHeld() const { return IsKeyHeld(kCtrlKey); }
    bool IsAltHeld() const { return IsKeyHeld(kAltKey); }
    bool IsPointerInClient() { return IsPointInClient(mPointer); }
    bool IsTextEntryOpen() const { return mTextEntryOpen; }
    const std::map<int, TouchContact>& GetTouchContacts() const { return mContacts; }

    void BeginTextEntry(Widget* editWidget);
    void EndTextEntry();
    // Once per frame from the main loop.
    void Poll();

    // Entry points of the platform layer; x and y are client pixels.
    void OnKeyDown(int key);
    void OnKeyUp(int key);
    void OnChar(wchar_t ch);
    void OnMouseMove(float x, float y);
    void OnMouseDown(float x, float y, int button);
    void OnMouseUp(float x, float y, int button);
    void OnPointerEnteredWindow();
    void OnPointerLeftWindow();
    void OnTouchDown(int id, float x, float y, bool primary);
    void OnTouchMove(int id, float x, float y, bool primary);
    void OnTouchUp(int id, float x, float y, bool primary);

    // Position (0, 0) and no button held; the listeners are not told.
    void ClearPointerState();
    // Reports a release for every held key, in ascending code order.
    void ReleaseHeldKeys();
    // Reports a cancellation for every contact, in ascending id order.
    void CancelAllTouches();
    void ResetState();
    void SetTouchMode(int mode);
    void EnableInput();
    void Reactivate();

protected:
    void MovePointer(float x, float y);
    void PressButton(float x, float y, int button);
    void ReleaseButton(float x, float y, int button);
    void CancelTouch(int id, float x, float y, bool primary);

private:
    // Calls `event` on every listener over a copy of the list, so listeners
    // added or released meanwhile neither receive nor lose this event.
    template <typename Event>
    void NotifyListeners(const Event& event);

    static uint32_t ButtonBit(int button) { return 1u << (static_cast<uint32_t>(button) & 31u); }
    // Whether the primary contact stops at the pointer in the current mode.
    bool TouchStopsAtPointer(bool primary) const {
        return mTouchMode == 1 || (mTouchMode == 2 && primary);
    }

    std::weak_ptr<InputManager> mSelf;
    std::vector<std::shared_ptr<InputListenerInterface>> mListeners;
    bool mHasMouse = false;
    bool mPlatformFlag1 = false;
    bool mPlatformFlag2 = false;
    bool mHasTouchScreen = false;
    Vector2 mPointer;
    // Bit (button AND 31): left 1, middle 3, right (-1) 31.
    uint32_t mHeldButtons = 0;
    uint8_t mKeyStates[kKeyCount] = {};
    std::map<int, TouchContact> mContacts;
    bool mSuspended = false;
    bool mTextEntryOpen = false;
    int mTouchMode = 0;
};

}  // namespace Engine
