// Blocking group loads, on the main thread and on a loader thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "AppBaseTestSupport.h"
#include "app/Widget.h"

namespace AppBaseTest {
namespace {

using AppBlockingLoadTest = AppFixture;

// A loading screen that notes the thread of every redraw request.
class ThreadNotingScreen : public Engine::Widget {
public:
    // The lock guards the list, as redraw requests could come from the loader thread as well as
    // the main one.
    void RequestRedraw() override {
        std::lock_guard<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
        Widget::RequestRedraw();
    }
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

TEST_F(AppBlockingLoadTest, AGroupLoadsToItsEndWithTheLoadingFlagSet) {
    TestAppBase& app = MakeApp();
    std::vector<bool> loadingSeen;
    // Runs once per resource and notes the loading flag as each one loads; the three entries match
    // the three resources of the group.
    resources_->onResource = [&] { loadingSeen.push_back(app.IsLoading()); };
    EXPECT_TRUE(app.LoadGroupBlocking("Menu"));
    EXPECT_EQ(resources_->startedGroups, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(loadingSeen, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(app.IsLoading());
    EXPECT_EQ(app.GetLoadedResourceCount(), 3);
}

TEST_F(AppBlockingLoadTest, TheLoaderThreadsProgressReachesTheScreenOnlyThroughTheMainThread) {
    auto screen = std::make_shared<ThreadNotingScreen>();
    TestAppBase& app = MakeApp();
    app.makeLoadingScreen = [&](bool) { return screen; };
    app.StartSession();
    ASSERT_TRUE(app.BeginLoading(0));

    // Enough resources that the main thread can watch the count grow while the loader works.
    resources_->resourcesPerGroup = 200;
    std::atomic<bool> loaded{false};
    std::thread loader([&] {
        loaded = app.LoadGroupBlocking("Level");
        app.OnLoadingDone();
    });
    // The counter can be read while the loader runs, and only grows.
    int last = 0;
    while (last < 200) {
        const int now = app.GetLoadedResourceCount();
        // Checks that the count does not drop between reads while the loader runs.
        ASSERT_GE(now, last);
        last = now;
        std::this_thread::yield();
    }
    loader.join();
    EXPECT_TRUE(loaded);
    // Nothing reached the screen while the loader ran.
    EXPECT_TRUE(screen->threads.empty());

    // The frame on the main thread passes the loader's progress on, so each redraw request comes
    // from this thread.
    app.AdvanceFrame(0.0f);
    ASSERT_FALSE(screen->threads.empty());
    for (const std::thread::id& thread : screen->threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    // The loader's OnLoadingDone shows up by the end of this frame.
    EXPECT_EQ(app.log.back(), "content loaded");
}

TEST_F(AppBlockingLoadTest, TheLoadingFractionCountsThisPassOverItsTotal) {
    TestAppBase& app = MakeApp();
    EXPECT_EQ(app.GetLoadingFraction(), 0.0f);
    // Loaded before the pass: not part of its progress.
    ASSERT_TRUE(app.LoadGroupBlocking("Startup"));
    ASSERT_EQ(app.GetLoadedResourceCount(), 3);

    // With a total of 4, Menu's 3 resources give 3 / 4 = 0.75, and Level's next 3 give 6 / 4,
    // which is held at 1.
    app.BeginLoading(4);
    EXPECT_EQ(app.GetLoadingFraction(), 0.0f);
    ASSERT_TRUE(app.LoadGroupBlocking("Menu"));
    EXPECT_FLOAT_EQ(app.GetLoadingFraction(), 0.75f);
    // More than the total was loaded: never past 1.
    ASSERT_TRUE(app.LoadGroupBlocking("Level"));
    EXPECT_EQ(app.GetLoadingFraction(), 1.0f);

    // A new pass starts from nothing; a pass without a total stays at 0.
    for (int total : {6, 0, -3}) {
        SCOPED_TRACE(total);
        app.BeginLoading(total);
        EXPECT_EQ(app.GetLoadingFraction(), 0.0f);
        ASSERT_TRUE(app.LoadGroupBlocking("Clinic"));
        // For a total of 6, Clinic's 3 resources give 3 / 6 = 0.5; the totals 0 and -3 stay at 0.
        EXPECT_FLOAT_EQ(app.GetLoadingFraction(), total > 0 ? 0.5f : 0.0f);
    }
}

TEST_F(AppBlockingLoadTest, AFailedGroupRefusesEveryLaterBlockingLoad) {
    TestAppBase& app = MakeApp();
    resources_->failLoad = true;
    EXPECT_FALSE(app.LoadGroupBlocking("Broken"));
    EXPECT_FALSE(app.IsLoading());
    resources_->failLoad = false;
    // The failure is kept: the next group, even with a working manager, is refused without being
    // started.
    EXPECT_FALSE(app.LoadGroupBlocking("Fine"));
    EXPECT_EQ(resources_->startedGroups, (std::vector<std::string>{"Broken"}));
    // Not a quit: the main loop runs on.
    EXPECT_FALSE(app.IsQuitting());
}

TEST_F(AppBlockingLoadTest, QuittingStopsALoadAfterTheCurrentResource) {
    TestAppBase& app = MakeApp();
    int loadedBeforeQuit = 0;
    resources_->onResource = [&] {
        // The quit is asked for while the second resource loads.
        if (++loadedBeforeQuit == 2) app.RequestQuit();
    };
    EXPECT_FALSE(app.LoadGroupBlocking("Level"));
    EXPECT_EQ(loadedBeforeQuit, 2);
    // Only the first resource is counted: the one whose callback asked to quit is not, and no
    // third begins.
    EXPECT_EQ(app.GetLoadedResourceCount(), 1);
}

TEST_F(AppBlockingLoadTest, WithoutAResourceManagerNothingLoads) {
    locator_.SetResourceManager(nullptr);
    TestAppBase& app = MakeApp();
    // Without a manager the load returns false at once, and the loading flag is clear afterwards.
    EXPECT_FALSE(app.LoadGroupBlocking("Level"));
    EXPECT_FALSE(app.IsLoading());
}

}  // namespace
}  // namespace AppBaseTest
