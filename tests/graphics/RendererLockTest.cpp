/*
 * Tests for RendererLock, covering four cases. With no current renderer, nested locks do nothing.
 * The lock unlocks the renderer it locked at construction even after the current renderer is
 * replaced. It keeps that renderer alive until it is destroyed. On a SpyDevice built on
 * RendererCommon, it can be taken again on the same thread while other threads are made to wait.
 */
#include "graphics/RendererLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "SpyRenderers.h"
#include "TestSupport.h"

namespace Engine {
namespace {

using Testing::CurrentRendererScope;
using Testing::SpyDevice;
using Testing::SpyRenderer;

TEST(RendererLockTest, DoesNothingWithoutRenderer) {
    // Both locks must construct and destruct without a renderer to call, so reaching SUCCEED is
    // the whole check.
    SetCurrentRenderer(nullptr);
    RendererLock outer;
    RendererLock inner;
    SUCCEED();
}

TEST(RendererLockTest, UnlocksTheRendererItLockedEvenWhenTheCurrentOneChanges) {
    auto first = std::make_shared<SpyRenderer>();
    auto second = std::make_shared<SpyRenderer>();
    CurrentRendererScope scope(first);
    {
        RendererLock lock;
        // Swapping the current renderer inside the scope must not redirect the unlock; the log of
        // `first` shows both calls and `second` sees none.
        SetCurrentRenderer(second);
    }
    EXPECT_EQ(first->calls, (std::vector<std::string>{"LockDevice()", "UnlockDevice()"}));
    EXPECT_TRUE(second->calls.empty());
}

TEST(RendererLockTest, KeepsTheLockedRendererAliveUntilItIsUnlocked) {
    auto renderer = std::make_shared<SpyRenderer>();
    // The weak pointer watches the renderer's lifetime without owning it.
    std::weak_ptr<SpyRenderer> alive = renderer;
    CurrentRendererScope scope(renderer);
    {
        RendererLock lock;
        SetCurrentRenderer(nullptr);
        // With the scope and the local pointer both let go, the lock is the only thing that can
        // still be keeping the renderer alive.
        renderer.reset();
        EXPECT_FALSE(alive.expired());
    }
    EXPECT_TRUE(alive.expired());
}

TEST(RendererLockTest, ReentersOnItsThreadAndHoldsOtherThreadsOut) {
    auto device = std::make_shared<SpyDevice>();
    CurrentRendererScope scope(device);
    std::mutex orderMutex;
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        std::lock_guard<std::mutex> guard(orderMutex);
        order.push_back(what);
    };

    std::thread other;
    {
        RendererLock outer;
        {
            RendererLock inner;  // re-entry on the same thread must not block
            // SpyDevice counts each LockDevice that got through, so two nested locks on one thread
            // give a depth of 2.
            EXPECT_EQ(device->lockDepth, 2);
        }
        other = std::thread([&] {
            RendererLock lock;
            note("other thread locked");
        });
        // Were the lock not held, the other thread would get in meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Logged while `outer` is still held, so the other thread can only log after this line.
        note("main thread unlocks");
    }
    other.join();
    // This order shows the other thread was blocked until `outer` was released, and the depth
    // returns to 0 once every lock is gone.
    EXPECT_EQ(order, (std::vector<std::string>{"main thread unlocks", "other thread locked"}));
    EXPECT_EQ(device->lockDepth, 0);
}

}  // namespace
}  // namespace Engine
