// Turns the waiting SDL events, the desktop's changes and the notifications of
// other copies of the program into messages.
#include <SDL.h>

#include "platform/win32/TestInputChannel.h"
#include "platform/win32/VideoStart.h"
#include "platform/win32/WinSessionEnd.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/WinWindowInternal.h"
#include "platform/win32/XDisplayWatch.h"

namespace {

using Platform::SystemEvent;
using Platform::SystemEventType;
namespace Internal = Platform::Internal;

// One translation state serves every window, so modifiers, held buttons and touch contacts carry
// over from one event to the next even when the events belong to different windows.
Platform::TranslationState gState;  // main thread
// Stays false until the first CheckDisplay, so the first desktop mode read is only recorded and is
// never reported as a change.
bool gDesktopKnown = false;
Platform::Desktop gDesktop;

// These event types hand their messages to DeliverWindowState in one batch instead of going
// through Deliver's posting loop. WindowClose is not among them, so its WM_CLOSE is posted like
// input.
bool IsWindowState(SystemEventType type) {
    switch (type) {
        case SystemEventType::WindowMoved:
        case SystemEventType::WindowResized:
        case SystemEventType::WindowMinimized:
        case SystemEventType::WindowMaximized:
        case SystemEventType::WindowRestored:
        case SystemEventType::FocusGained:
        case SystemEventType::FocusLost:
        case SystemEventType::DisplayChanged:
            return true;
        default:
            return false;
    }
}

// data1 and data2 are the position for a move and the size for a size change. RESIZED is not
// mapped, so SIZE_CHANGED alone yields WindowResized. Any other window event returns false and
// becomes no message.
bool FromWindowEvent(const SDL_WindowEvent& event, SystemEvent& out) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
            out.type = SystemEventType::WindowMoved;
            out.x = event.data1;
            out.y = event.data2;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.type = SystemEventType::WindowResized;
            out.x = event.data1;
            out.y = event.data2;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.type = SystemEventType::WindowMinimized;
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            out.type = SystemEventType::WindowMaximized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.type = SystemEventType::WindowRestored;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            out.type = SystemEventType::WindowClose;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = SystemEventType::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = SystemEventType::FocusLost;
            return true;
        default:
            return false;
    }
}

// Our record of an SDL event and the id of its window; false for events
// that become no message.
bool FromSdl(const SDL_Event& event, SystemEvent& out, Uint32& windowId) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type =
                event.type == SDL_KEYDOWN ? SystemEventType::KeyDown : SystemEventType::KeyUp;
            out.keycode = event.key.keysym.sym;
            out.scancode = event.key.keysym.scancode;
            out.modifiers = event.key.keysym.mod;
            out.repeat = event.key.repeat != 0;
            windowId = event.key.windowID;
            return true;
        case SDL_TEXTINPUT:
            out.type = SystemEventType::Text;
            out.text = event.text.text;
            windowId = event.text.windowID;
            return true;
        case SDL_MOUSEMOTION:
            out.type = SystemEventType::MouseMotion;
            out.x = event.motion.x;
            out.y = event.motion.y;
            out.buttonMask = event.motion.state;
            // SDL marks the mouse events it synthesises from touches with SDL_TOUCH_MOUSEID. The
            // flag later puts the touch signature into the message's extra info.
            out.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
            windowId = event.motion.windowID;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? SystemEventType::MouseButtonDown
                                                         : SystemEventType::MouseButtonUp;
            out.x = event.button.x;
            out.y = event.button.y;
            out.button = event.button.button;
            out.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
            windowId = event.button.windowID;
            return true;
        case SDL_MOUSEWHEEL:
            out.type = SystemEventType::MouseWheel;
            // Flipped scrolling negates preciseY, so for either setting a positive value means
            // away from the user. preciseY keeps the fractional notches of precise devices.
            out.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                        : event.wheel.preciseY;
            out.x = event.wheel.mouseX;
            out.y = event.wheel.mouseY;
            out.fromTouch = event.wheel.which == SDL_TOUCH_MOUSEID;
            windowId = event.wheel.windowID;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // SDL_MOUSE_TOUCHID marks touch events that SDL made from the mouse. Dropping them
            // keeps one click from arriving twice, once as a button and once as a touch.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse itself
            out.type = event.type == SDL_FINGERDOWN ? SystemEventType::FingerDown
                       : event.type == SDL_FINGERUP ? SystemEventType::FingerUp
                                                    : SystemEventType::FingerMotion;
            out.touchDevice = event.tfinger.touchId;
            out.finger = event.tfinger.fingerId;
            out.fingerX = event.tfinger.x;
            out.fingerY = event.tfinger.y;
            windowId = event.tfinger.windowID;
            return true;
        case SDL_WINDOWEVENT:
            windowId = event.window.windowID;
            return FromWindowEvent(event.window, out);
        // Quit carries no window, so windowId stays 0.
        case SDL_QUIT:
            out.type = SystemEventType::Quit;
            return true;
        default:
            return false;
    }
}

bool IsMouse(SystemEventType type) {
    return type == SystemEventType::MouseMotion || type == SystemEventType::MouseButtonDown ||
           type == SystemEventType::MouseButtonUp;
}

// Translates one record against the window's current geometry and routes the resulting messages. A
// null window (Quit, DisplayChanged) skips the context lookup and translates against an empty
// context. If a window's context cannot be found, it gets nothing and gState is left untouched,
// because the return comes before the translation.
void Deliver(const SystemEvent& event, HWND window) {
    Platform::WindowContext context;
    if (window && !Internal::ContextOf(window, &context)) return;
    std::vector<Platform::TranslatedMessage> messages =
        Platform::TranslateSystemEvent(event, context, gState);
    if (IsWindowState(event.type)) {
        Internal::DeliverWindowState(event.type, window, messages);
        return;
    }
    // Mouse events update the pointer tracking. inside is true only within the client rectangle: x
    // = -3 or x = clientWidth both count as outside, as happens during a captured drag.
    if (IsMouse(event.type)) {
        const POINT screen{context.clientOrigin.x + event.x, context.clientOrigin.y + event.y};
        const bool inside = event.x >= 0 && event.y >= 0 && event.x < context.clientWidth &&
                            event.y < context.clientHeight;
        Internal::NotePointer(window, inside, &screen);
    }
    for (Platform::TranslatedMessage& message : messages) {
        if (!message.msg.hwnd) {
            // Closing asked of every window.
            for (HWND target : Internal::TopLevelWindows()) {
                MSG copy = message.msg;
                copy.hwnd = target;
                Internal::PostToQueue(copy, message.extraInfo);
            }
            continue;
        }
        // Touch messages are dropped for windows that have not registered for touch. Otherwise the
        // records move into a store, and the store's handle replaces the lParam of 0; touches is
        // empty after the move.
        if (message.msg.message == WM_TOUCH) {
            if (!Internal::IsTouchRegistered(window)) continue;
            message.msg.lParam =
                reinterpret_cast<LPARAM>(Internal::StoreTouchInputs(std::move(message.touches)));
        }
        Internal::PostToQueue(message.msg, message.extraInfo);
    }
}

// System messages feed the X event watch, and enter and leave only update the pointer tracking.
// Every other event is mirrored into a SystemEvent, stamped with the tick count at pump time and
// delivered to its window.
void Handle(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT) {
        Internal::NoteXEvent(event.syswm.msg);
        return;
    }
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_ENTER ||
                                          event.window.event == SDL_WINDOWEVENT_LEAVE)) {
        if (HWND window = Internal::WindowFromSdlId(event.window.windowID))
            Internal::NotePointer(window, event.window.event == SDL_WINDOWEVENT_ENTER, nullptr);
        return;
    }
    SystemEvent record;
    Uint32 windowId = 0;
    if (!FromSdl(event, record, windowId)) return;
    record.time = GetTickCount();
    HWND window = Internal::WindowFromSdlId(windowId);
    // Keys and touches SDL could not place go to the active window.
    if (!window && record.type != SystemEventType::Quit) window = GetActiveWindow();
    // With neither its own window nor an active window the event is dropped. Quit is the
    // exception: it needs no window, and Deliver then skips the context.
    if (!window && record.type != SystemEventType::Quit) return;
    Deliver(record, window);
}

// Polled once per pump. It compares width, height and depth with the last mode seen, and a change
// in any of them sends DisplayChanged through Deliver with no window. For example, going from
// 1920x1080 to 1280x1024 at 32 bits reports x=1280, y=1024, bitsPerPixel=32.
void CheckDisplay() {
    const Platform::Desktop desktop = Internal::DesktopMode();
    if (gDesktopKnown && desktop.width == gDesktop.width && desktop.height == gDesktop.height &&
        desktop.bitsPerPixel == gDesktop.bitsPerPixel)
        return;
    // Read before gDesktopKnown is set, so that only the very first reading is silent.
    const bool report = gDesktopKnown;
    gDesktopKnown = true;
    gDesktop = desktop;
    if (!report) return;
    SystemEvent record;
    record.type = SystemEventType::DisplayChanged;
    record.time = GetTickCount();
    record.x = desktop.width;
    record.y = desktop.height;
    record.bitsPerPixel = desktop.bitsPerPixel;
    Deliver(record, nullptr);
}

// Notifications from other copies arrive by name. Each name this copy has registered becomes its
// own message id, which is posted to every top-level window with the notification's wParam and
// lParam. Unknown names are skipped.
void DeliverNotifications() {
    for (const Platform::NotifyRecord& notification : Internal::PollNotifications()) {
        UINT id = 0;
        // Only messages this copy registered itself are taken from outside.
        if (!Internal::FindRegisteredMessage(notification.name, &id)) continue;
        for (HWND target : Internal::TopLevelWindows()) {
            MSG msg{};
            msg.hwnd = target;
            msg.message = id;
            msg.wParam = notification.wParam;
            msg.lParam = notification.lParam;
            msg.time = GetTickCount();
            Internal::PostToQueue(msg, 0);
        }
    }
}

// SIGTERM, a window destroyed from outside or the display lost: every window
// hears that the session ends, once, as at a logout.
void DeliverSessionEnd() {
    if (!Platform::SessionEndRequested()) return;
    const std::vector<HWND> windows = Internal::TopLevelWindows();
    // With no windows, TakeSessionEndNotice is never called, so the notice is not spent while
    // there is nobody to tell.
    if (windows.empty() || !Internal::TakeSessionEndNotice()) return;
    // The list is a snapshot taken before any sending, so a window destroyed by an earlier
    // window's handler is skipped by the liveness check.
    for (HWND window : windows)
        if (Internal::IsLiveWindow(window)) Internal::SendToWindow(window, WM_ENDSESSION, TRUE, 0);
}

}  // namespace

namespace Platform {
namespace Internal {

// Notifications are delivered on any thread that pumps. Everything else runs only on the video
// thread: test input is polled before SDL's queue is read, and the display check, restyles and
// session end come after the queue is drained.
void PumpSystemEvents() {
    DeliverNotifications();
    if (!OnVideoThread()) return;
    PollTestInputChannel();
    SDL_PumpEvents();
    SDL_Event events[64];
    int count;
    // SDL_PumpEvents fills the queue once, then SDL_PeepEvents takes it in batches of up to 64
    // until it returns 0 or a negative error.
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < count; ++i) Handle(events[i]);
    CheckDisplay();
    SettleRestyles();
    DeliverSessionEnd();
}

}  // namespace Internal
}  // namespace Platform
