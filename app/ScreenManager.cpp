/*
 * Keeps the screen stack and the loading screen. The public push and pop calls only append
 * closures to mPendingOperations; AdvanceFrame runs them on the main thread, asks to quit on an
 * empty stack, passes on the loader thread's redraw request and finishes a completed loading pass.
 * The Do operations edit the stack and end in ActivateTopScreen, which works only once the queue
 * is empty.
 */
#include "app/ScreenManager.h"

#include "app/IResourceManager.h"
#include "app/IZoomManager.h"
#include "app/ResourceGroup.h"
#include "app/System.h"
#include "app/WidgetManager.h"

namespace Engine {

ScreenManager::ScreenManager() = default;

ScreenManager::~ScreenManager() = default;

void ScreenManager::PushScreen(const ScreenHandle& screen, bool detachBelow) {
    // The closure holds a copy of the handle, so the screen stays alive until the operation has
    // run even if the caller drops it.
    mPendingOperations.push_back(
        [this, screen, detachBelow] { DoPushScreen(screen, detachBelow); });
}

void ScreenManager::PopScreen(Widget* screen) {
    mPendingOperations.push_back([this, screen] { DoPopScreen(screen); });
}

void ScreenManager::PopTopScreen() {
    mPendingOperations.push_back([this] { DoPopTopScreen(); });
}

void ScreenManager::PopAllButBottom() {
    mPendingOperations.push_back([this] { DoPopAllButBottom(); });
}

// Queued in this order, the pop's activation is skipped because the push is still pending, so the
// uncovered screen is detached rather than activated.
void ScreenManager::ReplaceScreen(Widget* oldScreen, const ScreenHandle& newScreen) {
    PopScreen(oldScreen);
    PushScreen(newScreen, true);
}

ScreenHandle ScreenManager::GetTopScreen() {
    return mScreenStack.empty() ? nullptr : mScreenStack.back();
}

bool ScreenManager::BeginLoading(int /*workTotal*/) {
    // A second call while a loading screen exists makes nothing and reports success.
    if (mLoadingScreen) return true;
    mLoadingScreen = CreateLoadingScreen(mFirstLoad);
    if (!mLoadingScreen) return false;
    // The push is queued, so the loading screen appears only at the next AdvanceFrame.
    if (KeepsLoadingScreen()) PushScreen(mLoadingScreen, false);
    return true;
}

void ScreenManager::OnLoadingDone() {
    mLoadingDone.exchange(1);
}

void ScreenManager::FinishLoading() {
    mLoadingDone.exchange(0);
    // OnContentLoaded always runs on the first pass, and on later passes only when the loading
    // screen is not kept.
    if (mFirstLoad || !KeepsLoadingScreen()) OnContentLoaded();
    mRemoveLoadingScreen = true;
}

void ScreenManager::OnLoadingProgress() {
    // The widget tree belongs to the main thread; only the request crosses.
    mLoadingRedrawRequested.store(true);
}

bool ScreenManager::HasLoadingScreen() {
    return mLoadingScreen != nullptr;
}

void ScreenManager::AdvanceFrame(float /*seconds*/) {
    // Operations queued while the queue runs run in this same pass.
    while (!mPendingOperations.empty()) {
        // Copied and popped before it runs, so an operation that queues more work does not count
        // itself, and ActivateTopScreen's empty-queue test holds for the last one.
        const std::function<void()> operation = mPendingOperations.front();
        mPendingOperations.pop_front();
        operation();
    }
    if (mScreenStack.empty()) RequestQuit();

    // exchange(false) takes the request, so many progress calls between frames cause one redraw;
    // without a loading screen the request is dropped.
    if (mLoadingRedrawRequested.exchange(false) && mLoadingScreen) mLoadingScreen->RequestRedraw();

    int32_t done = 1;
    // With expected and desired both 1, this only tests the word for 1 without changing it;
    // FinishLoading then clears it.
    if (mLoadingDone.compare_exchange_strong(done, 1)) FinishLoading();

    if (mRemoveLoadingScreen && mLoadingScreen) {
        // A loading screen that was never pushed is only dropped, not popped.
        if (KeepsLoadingScreen()) DoPopScreen(mLoadingScreen.get());
        mLoadingScreen.reset();
        mRemoveLoadingScreen = false;
        if (mFirstLoad) {
            mStartupGroups.clear();
            mFirstLoad = false;
        }
    }
}

int ScreenManager::GetScreenCount() {
    return static_cast<int>(mScreenStack.size());
}

void ScreenManager::StopApplication() {
    const std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    if (manager) {
        for (const ScreenHandle& screen : mScreenStack)
            if (screen) manager->DetachChild(screen.get());
    }
    mScreenStack.clear();
    mInitialGroups.clear();
}

void ScreenManager::QueueStartupGroups() {
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    if (!resources) return;
    ResourceGroupLists lists;
    GetStartupGroups(lists);
    for (const std::string& atlas : lists.atlases) resources->LoadAtlases(atlas);
    for (const std::string& name : lists.groups) {
        std::shared_ptr<ResourceGroup> group = resources->GetGroupByName(name);
        // Undeclared names are skipped here, whereas HoldAndQueueGroups stops at the first one.
        if (!group) continue;
        resources->LoadGroupNow(group);
        mStartupGroups.push_back(std::move(group));
    }
    lists = ResourceGroupLists();
    GetInitialGroups(lists);
    HoldAndQueueGroups(lists);
}

bool ScreenManager::HoldAndQueueGroups(const ResourceGroupLists& lists) {
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    if (!resources) return false;
    for (const std::string& name : lists.groups) {
        std::shared_ptr<ResourceGroup> group = resources->GetGroupByName(name);
        // The result is stored before the check, so an undeclared name adds an empty entry and
        // returns false before any atlas is loaded.
        mInitialGroups.push_back(group);
        if (!group) return false;
        group->QueueHeld();
    }
    for (const std::string& atlas : lists.atlases) resources->LoadAtlases(atlas);
    return true;
}

void ScreenManager::DoPushScreen(const ScreenHandle& screen, bool detachBelow) {
    const std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    if (!mScreenStack.empty() && mScreenStack.back()) {
        Widget* below = mScreenStack.back().get();
        // The screen below is told of the new one except when it is the loading screen.
        if (screen != mLoadingScreen) below->OnScreenPushedOver(screen.get());
        if (detachBelow) {
            if (manager) manager->DetachChild(below);
        } else {
            below->SetShown(false);
            below->SetInactive(true);
        }
    }
    if (screen) screen->SetSelf(screen);
    mScreenStack.push_back(screen);
    if (screen) screen->Place(0.0f, 0.0f, GetGameWidth(), GetGameHeight());
    ActivateTopScreen();
}

void ScreenManager::DoPopTopScreen() {
    if (mScreenStack.empty()) return;
    // Held here until it is off the stack and fully released.
    const ScreenHandle top = mScreenStack.back();
    if (top) {
        const std::shared_ptr<WidgetManager> manager = GetWidgetManager();
        if (manager) manager->DetachChild(top.get());
        top->ReleaseResourceGroups();
        top->ForgetListedResourceGroups();
    }
    mScreenStack.pop_back();
    ActivateTopScreen();
}

void ScreenManager::DoPopScreen(Widget* screen) {
    const std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    if (manager && screen) manager->DetachChild(screen);
    // Walks from the top down, so erasing index i leaves the indices still to visit valid; every
    // entry equal to screen is removed.
    for (size_t i = mScreenStack.size(); i-- > 0;) {
        if (!screen || mScreenStack[i].get() != screen) continue;
        screen->ReleaseResourceGroups();
        mScreenStack.erase(mScreenStack.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ActivateTopScreen();
}

void ScreenManager::DoPopAllButBottom() {
    // Unlike the other pops, this one leaves the removed screens attached to
    // the widget manager.
    while (mScreenStack.size() > 1) {
        if (mScreenStack.back()) mScreenStack.back()->ReleaseResourceGroups();
        mScreenStack.pop_back();
    }
    ActivateTopScreen();
}

void ScreenManager::ActivateTopScreen() {
    // Returns while operations are still queued, so a batch of pushes and pops activates only the
    // final top screen.
    if (mScreenStack.empty() || !mScreenStack.back() || !mPendingOperations.empty()) return;
    const ScreenHandle top = mScreenStack.back();

    ViewRects view;
    top->GetViewTransform(view);
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (zoom) {
        zoom->ApplyViewRects(view);
        zoom->UpdateMapping();
    }
    if (top != mLoadingScreen) top->LoadResourceGroupsIfNeeded();
    // Loading the top screen's groups may queue operations; if it does, activation waits for them
    // to run.
    if (!mPendingOperations.empty()) return;

    top->SetInactive(false);
    top->SetShown(true);
    const std::shared_ptr<WidgetManager> manager = GetWidgetManager();
    if (manager) {
        manager->AttachChild(top.get());
        manager->SetFocusTo(top.get());
    }
    top->OnScreenActivated();
}

}  // namespace Engine
