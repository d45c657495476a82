// Resource groups: shared instances and holders, queueing, the loader run
// with its progress, failures, waiting and shutdown.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ResourceTestSupport.h"
#include "app/AppBaseTestSupport.h"
#include "app/Widget.h"
#include "resources/ResGroup.h"
#include "resources/ResInstance.h"
#include "resources/ResourceLoader.h"

namespace ResourceTest {
namespace {

using Engine::cResGroup;
using Engine::cResInstance;

// Holds the loading thread at one record until opened.
class Gate {
public:
    // Called through the manager's onLoad hook for each record, and only the closed id blocks. It
    // marks the gate reached, wakes WaitUntilReached, then sleeps until Open, which keeps the
    // loading thread inside that record.
    void WaitAt(const std::string& id) {
        std::unique_lock<std::mutex> lock(mMutex);
        if (id != mId) return;
        mReached = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mOpen; });
    }
    // Chooses the record id at which WaitAt will block; each test closes at most one id.
    void Close(const std::string& id) { mId = id; }
    void WaitUntilReached() {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mReached; });
    }
    // Once opened, the gate stays open: any later WaitAt on the closed id passes straight through.
    // TearDown opens it so that a blocked run can finish.
    void Open() {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::string mId;
    bool mReached = false;
    bool mOpen = false;
};

// The manager behind a locator and an application base, as in the game.
class ResourceGroupTest : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // Each record the manager loads passes its id through the gate first.
        manager_->onLoad = [this](const std::string& id) { gate_.WaitAt(id); };
        locator_.SetResourceManager(manager_);
        app_ = std::make_shared<AppBaseTest::TestAppBase>();
    }
    void TearDown() override {
        // Opens the gate and waits for the loader before the application and the locator's manager
        // are dropped, so no run is left blocked on a record.
        gate_.Open();
        Engine::ResourceLoader::WaitUntilIdle();
        app_.reset();
        locator_.SetResourceManager(nullptr);
    }

    void RunLoader() {
        // 1 means a run was started. With nothing queued the call returns 0, as a later test
        // checks.
        EXPECT_EQ(Engine::StartResourceLoader(), 1);
        Engine::ResourceLoader::WaitUntilIdle();
    }
    int Count(const std::string& load) {
        // Counts entries such as "image a" in the manager's record of loads, to show that a record
        // loaded exactly once or not at all.
        const std::vector<std::string> loads = manager_->Loads();
        return static_cast<int>(std::count(loads.begin(), loads.end(), load));
    }

    Gate gate_;
    AppBaseTest::AppLocator locator_;
    EngineTest::LocatorScope scope_{&locator_};
    std::shared_ptr<AppBaseTest::TestAppBase> app_;
};

TEST_F(ResourceGroupTest, ScreensShareOneInstanceAndTheLastHolderUnloads) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Sound path=\"s\"/>"))));
    // Both lookups return one instance, which counts as a single holder. The sound stays while
    // either pointer lives and is unloaded only when the last one is reset.
    std::shared_ptr<cResInstance> first = manager_->GetGroupInstance("A");
    std::shared_ptr<cResInstance> second = manager_->GetGroupInstance("A");
    EXPECT_EQ(first, second);
    EXPECT_EQ(manager_->FindGroup("A")->GetHolders(), 1);
    first->LoadNow();
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_GE(manager_->GetSoundId("s"), 0);

    first.reset();
    EXPECT_GE(manager_->GetSoundId("s"), 0);
    second.reset();
    EXPECT_EQ(manager_->GetSoundId("s"), -1);
    EXPECT_FALSE(manager_->FindGroup("A")->IsLoadedFlag());
}

TEST_F(ResourceGroupTest, ACountedHandleKeepsTheGroupAfterItsInstanceGoes) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Sound path=\"s\"/>"))));
    std::shared_ptr<cResInstance> instance = manager_->GetGroupInstance("A");
    // GetGroup's handle is a second holder. ReleaseHolder nulls the handle and drops the group to
    // unloaded, and the static helpers return false for null.
    std::shared_ptr<cResGroup> handle = manager_->GetGroup("A");
    EXPECT_EQ(handle->GetHolders(), 2);
    manager_->LoadGroupNow(instance);
    instance.reset();
    EXPECT_TRUE(cResGroup::IsLoaded(handle));
    EXPECT_GE(manager_->GetSoundId("s"), 0);
    std::shared_ptr<cResGroup> group = handle;
    cResGroup::ReleaseHolder(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_FALSE(group->IsLoadedFlag());
    EXPECT_EQ(manager_->GetSoundId("s"), -1);
    EXPECT_FALSE(cResGroup::IsLoaded(nullptr));
    EXPECT_FALSE(cResGroup::QueueHeld(nullptr));
}

TEST_F(ResourceGroupTest, AGroupQueuedTwiceCountsOnceAndItsRunSkipsLoadedSounds) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("G", "<Image path=\"i1\"/><Sound path=\"s1\"/>"
                                                     "<Image path=\"i2\"/><Music path=\"m\"/>"
                                                     "<Sound path=\"s2\"/><Image path=\"i3\"/>"))));
    // Both sounds loaded beforehand.
    ASSERT_TRUE(manager_->LoadGroup("G"));
    ASSERT_GE(manager_->GetSoundId("s1"), 0);
    ASSERT_GE(manager_->GetSoundId("s2"), 0);

    std::shared_ptr<cResInstance> group = manager_->GetGroupInstance("G");
    EXPECT_TRUE(group->QueueHeld());
    EXPECT_TRUE(group->QueueHeld());
    // After LoadGroup has loaded all six records, queuing expects 5, the same as
    // CountGroupResources; a second QueueHeld adds nothing. The run then reports 3 loaded, and the
    // loaded group is not queued again, so a new start returns 0.
    EXPECT_EQ(Engine::ResourceLoader::GetExpectedTotal(), 5);
    EXPECT_EQ(manager_->CountGroupResources("G"), 5);
    RunLoader();
    EXPECT_EQ(app_->GetLoadedResourceCount(), 3);
    EXPECT_TRUE(group->IsLoaded());
    EXPECT_EQ(Engine::ResourceLoader::GetExpectedTotal(), 0);
    // A loaded group is not queued again.
    EXPECT_TRUE(group->QueueHeld());
    EXPECT_EQ(Engine::StartResourceLoader(), 0);
}

TEST_F(ResourceGroupTest, AFailedSoundEndsItsGroupEarlyOnlyOnTheLoaderThread) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("G", "<Sound path=\"sfx/missing\"/>"
                                                     "<Image path=\"after\"/>"))));
    std::shared_ptr<cResInstance> group = manager_->GetGroupInstance("G");
    group->QueueHeld();
    // The missing sound ends the run before "after" is loaded. The group still counts as loaded
    // and the application is asked to quit from off the main thread, while the manager's own
    // failure flag and last error stay clear.
    RunLoader();
    EXPECT_EQ(Count("image after"), 0);
    EXPECT_TRUE(group->IsLoaded());
    EXPECT_TRUE(app_->OffThreadQuit());
    // The loader's error is its own.
    EXPECT_FALSE(manager_->IsLoadFailed());
    EXPECT_EQ(manager_->GetLastError(), "");
}

TEST_F(ResourceGroupTest, AnErrorOnTheMainThreadDuringARunNeitherEndsNorFailsIt) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("G", "<Image path=\"a\"/><Image path=\"b\"/>"))));
    gate_.Close("a");
    std::shared_ptr<cResInstance> group = manager_->GetGroupInstance("G");
    group->QueueHeld();
    ASSERT_EQ(Engine::StartResourceLoader(), 1);
    gate_.WaitUntilReached();
    // While the loader is held at "a", a throwing getter on the main thread sets the manager's
    // failure flag, yet the run goes on to load "b" and asks for no quit.
    EXPECT_THROW(manager_->GetSoundOrThrow("nothing"), Engine::ResourceManagerException);
    EXPECT_TRUE(manager_->IsLoadFailed());
    gate_.Open();
    Engine::ResourceLoader::WaitUntilIdle();
    EXPECT_EQ(Count("image b"), 1);
    EXPECT_FALSE(app_->OffThreadQuit());
}

TEST_F(ResourceGroupTest, StartingTheLoaderDuringARunWaitsForIt) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("G", "<Image path=\"slow\"/>"))));
    gate_.Close("slow");
    std::shared_ptr<cResInstance> group = manager_->GetGroupInstance("G");
    group->QueueHeld();
    ASSERT_EQ(Engine::StartResourceLoader(), 1);
    gate_.WaitUntilReached();
    // A group held while it loads is not unloaded.
    EXPECT_FALSE(manager_->FindGroup("G")->TryUnload());

    std::atomic<bool> returned{false};
    std::thread second([&] {
        manager_->StartResourceLoader();
        returned = true;
    });
    // The pause gives the second start time to return if it did not wait; the flag is still false
    // afterwards, which shows it is blocked until the gate opens.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned);
    gate_.Open();
    second.join();
    EXPECT_TRUE(returned);
    // Nothing was queued meanwhile: no second run.
    Engine::ResourceLoader::WaitUntilIdle();
    EXPECT_EQ(Count("image slow"), 1);
}

TEST_F(ResourceGroupTest, ShutdownEndsARunAfterItsCurrentRecordAndWaitsForIt) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("G", "<Image path=\"a\"/><Image path=\"b\"/>"
                                                     "<Image path=\"c\"/>"))));
    gate_.Close("a");
    std::shared_ptr<cResInstance> group = manager_->GetGroupInstance("G");
    group->QueueHeld();
    ASSERT_EQ(Engine::StartResourceLoader(), 1);
    gate_.WaitUntilReached();

    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        // StopApplication blocks while the run sits in record "a". Once the gate opens it returns
        // with only "a" loaded, so the run ended after its current record.
        app_->StopApplication();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(stopped);
    gate_.Open();
    stopper.join();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(manager_->Loads(), std::vector<std::string>{"image a"});
}

TEST_F(ResourceGroupTest, StartUpLoadsItsGroupsAtOnceAndQueuesTheRestBehindTheLoadingScreen) {
    app_->manifestFiles = {
        Write("properties/ResourceManifest.xml", Manifest(Section("Startup", "<Image path=\"logo\"/>"))),
        Write("properties/ResourceManifest_fonts.xml", Manifest(Section("Menu", "<Font path=\"f\"/>"))),
        Write("properties/ResourceManifest_platform_images.xml",
              Manifest(Section("Menu2", "<Image path=\"menu\"/>")))};
    app_->startupGroups.groups = {"Startup"};
    app_->initialGroups.groups = {"Menu", "Menu2"};
    auto loadingScreen = std::make_shared<Engine::Widget>();
    app_->makeLoadingScreen = [&](bool) { return loadingScreen; };
    // Startup loads at once (only logo); Menu and Menu2 are queued, with 2 records expected.
    app_->StartApplication();
    EXPECT_EQ(manager_->Loads(), std::vector<std::string>{"image logo"});
    EXPECT_EQ(Engine::ResourceLoader::GetExpectedTotal(), 2);

    gate_.Close("menu");
    manager_->StartResourceLoader();
    gate_.WaitUntilReached();
    // The run is held at "menu", so the loading screen is still up. After the run and one frame it
    // is gone, "content loaded" is logged, and 3 resources count as loaded.
    EXPECT_TRUE(app_->HasLoadingScreen());
    gate_.Open();
    Engine::ResourceLoader::WaitUntilIdle();
    app_->AdvanceFrame(0.0f);
    EXPECT_EQ(manager_->Loads(), (std::vector<std::string>{"image logo", "font f", "image menu"}));
    EXPECT_FALSE(app_->HasLoadingScreen());
    EXPECT_EQ(app_->log.back(), "content loaded");
    EXPECT_EQ(app_->GetLoadedResourceCount(), 3);
}

TEST_F(ResourceGroupTest, UndeclaredGroupsLoadNothing) {
    // An undeclared group loads nothing and leaves LoadNextResource nothing to do.
    // GetGroupInstance still returns an instance, which reports loaded after LoadNow, and
    // CreateGroup then returns null for that name.
    EXPECT_FALSE(manager_->LoadGroup("Nowhere"));
    manager_->StartLoadGroup("Nowhere");
    EXPECT_FALSE(manager_->LoadNextResource());
    std::shared_ptr<cResInstance> group = manager_->GetGroupInstance("Elsewhere");
    ASSERT_NE(group, nullptr);
    group->LoadNow();
    EXPECT_TRUE(group->IsLoaded());
    EXPECT_TRUE(manager_->Loads().empty());
    EXPECT_EQ(manager_->CreateGroup("Elsewhere"), nullptr);
}

using GroupLifetimeTest = ManagerFixture;

TEST_F(GroupLifetimeTest, GroupsHeldByScreensOutliveTheManager) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Sound path=\"s\"/>"))));
    std::shared_ptr<cResInstance> instance = manager_->GetGroupInstance("A");
    // No application: the manager loads the group itself.
    instance->LoadNow();
    EXPECT_TRUE(instance->IsLoaded());
    EXPECT_EQ(sounds_->GetNumSounds(), 1);
    manager_.reset();
    EXPECT_EQ(sounds_->GetNumSounds(), 0);
    EXPECT_TRUE(instance->IsLoaded());
    instance.reset();
}

}  // namespace
}  // namespace ResourceTest
