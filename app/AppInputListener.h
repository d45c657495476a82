#pragma once
// The application's two global keys: Alt+Enter flips the full-screen choice
// (the main loop then switches the window mode) and Ctrl+Shift+S saves a
// screenshot. The modifiers are read from the input manager the listener was
// added to. Main thread only.
#include "app/InputListenerInterface.h"

namespace Engine {

class AppBase;

class AppInputListener : public InputListenerInterface {
public:
    static constexpr int kEnterKey = 13;
    static constexpr int kSKey = 83;

    explicit AppInputListener(AppBase* application) : mApplication(application) {}

    void OnKeyPressed(int key) override;
    // The input manager may outlive the application; once forgotten, keys do
    // nothing.
    void ForgetApplication() { mApplication = nullptr; }
    // Read by IsDebugModeEnabled; nothing in the program turns it on.
    bool IsDebugMode() const { return mDebugMode; }

private:
    AppBase* mApplication;
    bool mDebugMode = false;
};

}  // namespace Engine
