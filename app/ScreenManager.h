#pragma once
// The stack of screens and the loading screen. A screen is a top-level widget
// held by a shared pointer; the stack's top screen is the one attached to the
// widget manager, shown, enabled and holding the keyboard focus. Every change
// of the stack is queued and carried out at the start of the next update, so
// no widget is attached, detached or released while the tree is walked.
//
// Loading: BeginLoading (main thread) makes the loading screen -> the loader
// thread calls OnLoadingDone -> the next AdvanceFrame finishes the pass,
// removes the loading screen and, after the first pass, drops the start-up
// groups.
//
// Threads: everything runs on the main thread except OnLoadingDone and
// OnLoadingProgress, which the loader thread calls; they only touch the two
// atomic words below.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/IApplication.h"
#include "app/Widget.h"

namespace Engine {

class ResourceGroup;

using ScreenHandle = std::shared_ptr<Widget>;
// Bottom first, top last.
using ScreenStack = std::vector<ScreenHandle>;

// What the group queries fill: resource group names and atlas names.
struct ResourceGroupLists {
    ResourceNameList groups;
    ResourceNameList atlases;
};

class ScreenManager : public IApplication {
public:
    ScreenManager();
    ~ScreenManager() override;

    // The queued operations; a handle is copied into its operation.
    // Detaching hides the screen below by taking it out of the widget
    // manager; otherwise it stays attached, hidden and inactive.
    virtual void PushScreen(const ScreenHandle& screen, bool detachBelow);
    virtual void PopScreen(Widget* screen);
    virtual void PopTopScreen();
    virtual void PopAllButBottom();
    // PopScreen(old), then PushScreen(new, true).
    virtual void ReplaceScreen(Widget* oldScreen, const ScreenHandle& newScreen);
    // Empty when the stack is empty.
    virtual ScreenHandle GetTopScreen();
    // Makes (and, when kept, pushes) the loading screen unless one exists;
    // false when the application makes none. The total is not used here.
    virtual bool BeginLoading(int workTotal);
    // Loader thread: the loading pass is done.
    virtual void OnLoadingDone();
    virtual void FinishLoading();
    // Loader thread: asks for the loading screen to be redrawn. The request is
    // carried out on the main thread by the next AdvanceFrame.
    virtual void OnLoadingProgress();
    virtual bool HasLoadingScreen();
    // Once per update, main thread: runs the queued operations, asks to quit
    // when the stack ends empty, and finishes a loading pass that is done.
    virtual void AdvanceFrame(float seconds);
    virtual int GetScreenCount();
    // The loading pass has finished.
    virtual void OnContentLoaded() = 0;
    virtual ScreenHandle CreateLoadingScreen(bool firstLoad) = 0;
    // True: the loading screen goes on the stack and is popped afterwards,
    // and OnContentLoaded runs only after the first pass.
    virtual bool KeepsLoadingScreen() { return true; }
    // Groups loaded at once at start, and groups queued for the loader.
    virtual void GetStartupGroups(ResourceGroupLists& lists) = 0;
    virtual void GetInitialGroups(ResourceGroupLists& lists) = 0;
    virtual ScreenStack& GetScreenStack() { return mScreenStack; }

    // Detaches every screen, bottom first, clears the stack and drops the
    // initial groups.
    void StopApplication() override;
    bool IsRefreshingGroups() override { return false; }

    // Start-up: loads the start-up groups now, then queues the initial ones.
    void QueueStartupGroups();

protected:
    void DoPushScreen(const ScreenHandle& screen, bool detachBelow);
    void DoPopScreen(Widget* screen);
    void DoPopTopScreen();
    void DoPopAllButBottom();
    // Shows, attaches and focuses the top screen, only for the last
    // operation of a batch.
    void ActivateTopScreen();
    // Holds every named group among the initial groups and queues it; an
    // undeclared group stops the queueing there (false).
    bool HoldAndQueueGroups(const ResourceGroupLists& lists);

private:
    ScreenStack mScreenStack;
    std::deque<std::function<void()>> mPendingOperations;
    std::vector<std::shared_ptr<ResourceGroup>> mInitialGroups;
    bool mFirstLoad = true;
    // Released when the first loading screen goes.
    std::vector<std::shared_ptr<ResourceGroup>> mStartupGroups;
    ScreenHandle mLoadingScreen;
    bool mRemoveLoadingScreen = false;
    // Set by the loader thread, taken by the main thread.
    std::atomic<int32_t> mLoadingDone{0};
    std::atomic<bool> mLoadingRedrawRequested{false};
};

}  // namespace Engine
