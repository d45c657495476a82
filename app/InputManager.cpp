/*
 * Implements the input hub. Each platform entry point first filters on suspension and touch mode.
 * It then updates the key table, the button mask, the pointer or the contact map, and only after
 * that notifies listeners through NotifyListeners. Real-mouse events and primary-contact events
 * both go through MovePointer, PressButton and ReleaseButton, so presses and releases are
 * deduplicated the same way for both. ResetState clears the pointer without telling anyone, then
 * reports a release for each held key and a cancellation for each open contact.
 */
#include "app/InputManager.h"

#include <algorithm>
#include <iterator>

#include "app/InputListenerInterface.h"

namespace Engine {

namespace {

bool IsKeyCode(int key) {
    return key >= 0 && key < InputManager::kKeyCount;
}

}  // namespace

// Resets all input state and leaves suspension off. The listener list is kept, and the weak
// self-reference is stored but not read in this file.
bool InputManager::Initialise(const std::shared_ptr<InputManager>& self, bool hasMouse,
                              bool platformFlag1, bool platformFlag2, bool hasTouchScreen) {
    mSelf = self;
    mHasMouse = hasMouse;
    mPlatformFlag1 = platformFlag1;
    mPlatformFlag2 = platformFlag2;
    mHasTouchScreen = hasTouchScreen;
    mSuspended = false;
    mTextEntryOpen = false;
    mTouchMode = 0;
    mPointer = Vector2();
    mHeldButtons = 0;
    std::fill(std::begin(mKeyStates), std::end(mKeyStates), uint8_t{0});
    mContacts.clear();
    return true;
}

void InputManager::AddListener(const std::shared_ptr<InputListenerInterface>& listener) {
    if (!listener) return;
    // Duplicates are not checked: a listener added twice receives every event twice.
    mListeners.push_back(listener);
    listener->mInputManager = this;
}

bool InputManager::IsKeyHeld(int key) const {
    return IsKeyCode(key) && mKeyStates[key] != 0;
}

void InputManager::BeginTextEntry(Widget* editWidget) {
    // Stays false unless the platform hook reports that it opened a text-entry aid.
    mTextEntryOpen = OpenTextEntry(editWidget);
}

void InputManager::EndTextEntry() {
    CloseTextEntry();
    mTextEntryOpen = false;
}

void InputManager::Poll() {
    if (!mSuspended) UpdatePointerInside();
}

template <typename Event>
void InputManager::NotifyListeners(const Event& event) {
    const std::vector<std::shared_ptr<InputListenerInterface>> listeners = mListeners;
    for (const auto& entry : listeners) {
        std::shared_ptr<InputListenerInterface> listener = entry;
        // Entries are never null, because AddListener refuses null listeners.
        event(*listener);
    }
}

void InputManager::OnKeyDown(int key) {
    // Codes outside the key table come from nowhere we know; never index with them.
    if (mSuspended || !IsKeyCode(key) || mKeyStates[key] != 0) return;
    // A second down with no up between is a repeat and is dropped above, so OnKeyPressed fires
    // once per physical press.
    mKeyStates[key] = 1;
    NotifyListeners([key](InputListenerInterface& l) { l.OnKeyPressed(key); });
}

void InputManager::OnKeyUp(int key) {
    if (mSuspended || !IsKeyCode(key) || mKeyStates[key] == 0) return;
    mKeyStates[key] = 0;
    NotifyListeners([key](InputListenerInterface& l) { l.OnKeyReleased(key); });
}

void InputManager::OnChar(wchar_t ch) {
    if (mSuspended) return;
    NotifyListeners([ch](InputListenerInterface& l) { l.OnCharTyped(ch); });
}

void InputManager::OnMouseMove(float x, float y) {
    // In every nonzero touch mode the real mouse is ignored. Only the primary contact drives the
    // pointer then.
    if (mSuspended || mTouchMode != 0) return;
    MovePointer(x, y);
}

void InputManager::OnMouseDown(float x, float y, int button) {
    if (mSuspended || mTouchMode != 0) return;
    PressButton(x, y, button);
}

void InputManager::OnMouseUp(float x, float y, int button) {
    if (mSuspended || mTouchMode != 0) return;
    ReleaseButton(x, y, button);
}

void InputManager::OnPointerEnteredWindow() {
    if (mSuspended || mTouchMode != 0) return;
    NotifyListeners([](InputListenerInterface& l) { l.OnPointerEnteredWindow(); });
}

void InputManager::OnPointerLeftWindow() {
    if (mSuspended || mTouchMode != 0) return;
    NotifyListeners([](InputListenerInterface& l) { l.OnPointerLeftWindow(); });
}

void InputManager::MovePointer(float x, float y) {
    // A move to the same spot sends nothing. PressButton and ReleaseButton fall back here for a
    // repeated press or an unmatched release, so those produce at most a move event.
    if (x == mPointer.x && y == mPointer.y) return;
    mPointer = Vector2(x, y);
    NotifyListeners([x, y](InputListenerInterface& l) { l.OnPointerMoved(x, y); });
}

void InputManager::PressButton(float x, float y, int button) {
    // Example: button -1 (right) masks to 31, which gives bit 0x80000000. Button 1 gives bit 2.
    const uint32_t bit = ButtonBit(button);
    if ((mHeldButtons & bit) != 0) {
        MovePointer(x, y);
        return;
    }
    // The position is updated without a separate move event; listeners get the position in the
    // press itself.
    mPointer = Vector2(x, y);
    mHeldButtons |= bit;
    NotifyListeners(
        [x, y, button](InputListenerInterface& l) { l.OnPointerPressed(x, y, button); });
}

void InputManager::ReleaseButton(float x, float y, int button) {
    const uint32_t bit = ButtonBit(button);
    if ((mHeldButtons & bit) == 0) {
        MovePointer(x, y);
        return;
    }
    mHeldButtons &= ~bit;
    mPointer = Vector2(x, y);
    NotifyListeners(
        [x, y, button](InputListenerInterface& l) { l.OnPointerReleased(x, y, button); });
}

void InputManager::OnTouchDown(int id, float x, float y, bool primary) {
    if (mSuspended) return;
    // In modes 1 to 3 the primary contact presses the left button before any contact bookkeeping.
    // Mode 0 skips this.
    if (mTouchMode != 0 && primary) PressButton(x, y, 1);
    // Mode 1 (all contacts) and mode 2 (primary only) stop here, so those contacts never enter
    // mContacts.
    if (TouchStopsAtPointer(primary)) return;
    auto found = mContacts.find(id);
    if (found != mContacts.end()) {
        // A contact whose end we never saw: cancel it and take the new one
        // in its place, without announcing the replacement.
        const TouchContact old = found->second;
        CancelTouch(old.id, old.x, old.y, old.primary);
        mContacts[id] = TouchContact{id, x, y, primary};
        return;
    }
    mContacts[id] = TouchContact{id, x, y, primary};
    NotifyListeners(
        [id, x, y, primary](InputListenerInterface& l) { l.OnTouchBegan(id, x, y, primary); });
}

void InputManager::OnTouchMove(int id, float x, float y, bool primary) {
    if (mSuspended) return;
    if (mTouchMode != 0 && primary) MovePointer(x, y);
    if (TouchStopsAtPointer(primary)) return;
    if (mContacts.count(id) == 0) return;
    NotifyListeners(
        [id, x, y, primary](InputListenerInterface& l) { l.OnTouchMoved(id, x, y, primary); });
}

void InputManager::OnTouchUp(int id, float x, float y, bool primary) {
    if (mSuspended) return;
    if (mTouchMode != 0 && primary) ReleaseButton(x, y, 1);
    if (TouchStopsAtPointer(primary)) return;
    // An up for an id that was never recorded is ignored. This covers contacts dropped by modes 1
    // and 2 and contacts already cancelled.
    if (mContacts.count(id) == 0) return;
    NotifyListeners(
        [id, x, y, primary](InputListenerInterface& l) { l.OnTouchEnded(id, x, y, primary); });
    // The contact is erased only after notifying, so listeners still find it in GetTouchContacts
    // during OnTouchEnded.
    mContacts.erase(id);
}

// Unlike the entry points, this does not check suspension.
void InputManager::CancelTouch(int id, float x, float y, bool primary) {
    if (mTouchMode != 0 && primary) ReleaseButton(x, y, 1);
    if (TouchStopsAtPointer(primary)) return;
    if (mContacts.count(id) == 0) return;
    NotifyListeners(
        [id, x, y, primary](InputListenerInterface& l) { l.OnTouchCancelled(id, x, y, primary); });
    mContacts.erase(id);
}

void InputManager::ClearPointerState() {
    mPointer = Vector2();
    mHeldButtons = 0;
}

void InputManager::ReleaseHeldKeys() {
    // The key table is copied and cleared before any report, so a listener calling IsKeyHeld
    // during OnKeyReleased already sees every key up.
    uint8_t held[kKeyCount];
    std::copy(std::begin(mKeyStates), std::end(mKeyStates), std::begin(held));
    std::fill(std::begin(mKeyStates), std::end(mKeyStates), uint8_t{0});
    for (int key = 0; key < kKeyCount; ++key) {
        if (held[key] != 0)
            NotifyListeners([key](InputListenerInterface& l) { l.OnKeyReleased(key); });
    }
}

void InputManager::CancelAllTouches() {
    std::map<int, TouchContact> contacts;
    // The swap empties mContacts before dispatch. A contact added by a listener during dispatch
    // survives, and the cancelled ones cannot be reported twice.
    contacts.swap(mContacts);
    for (const auto& entry : contacts) {
        const TouchContact c = entry.second;
        NotifyListeners(
            [c](InputListenerInterface& l) { l.OnTouchCancelled(c.id, c.x, c.y, c.primary); });
    }
}

void InputManager::ResetState() {
    ClearPointerState();
    ReleaseHeldKeys();
    // Held buttons get no release event; only keys and contacts are reported.
    CancelAllTouches();
}

void InputManager::SetTouchMode(int mode) {
    // Setting the same mode clears nothing. A change cancels the contacts and resets the pointer
    // silently before the new mode takes effect.
    if (mode == mTouchMode) return;
    ClearPointerState();
    CancelAllTouches();
    mTouchMode = mode;
}

void InputManager::EnableInput() {
    if (!mSuspended) return;
    mSuspended = false;
    // Puts the system cursor back at the stored pointer when there is a mouse or touch emulation.
    if (mHasMouse || mTouchMode != 0) SetPointerPosition(mPointer);
}

void InputManager::Reactivate() {
    // EnableInput restores the cursor to the old pointer position before ResetState zeroes that
    // position.
    EnableInput();
    ResetState();
}

}  // namespace Engine
