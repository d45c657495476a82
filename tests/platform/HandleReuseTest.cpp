// Handles of every kind the platform layer hands out stay unique for the
// life of the process: once an object is gone its handle names nothing, not
// the next object made (whose record may well sit at the same address).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "WinTestSupport.h"
#include "platform/win32/WinClipboard.h"
#include "platform/win32/WinCursor.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinSingleInstance.h"
#include "platform/win32/WinSystemInfo.h"
#include "platform/win32/WinThread.h"

namespace {

struct Kind {
    const char* name;
    std::function<void*()> make;
    // True when the handle was still known and is now closed.
    std::function<bool(void*)> close;
};

unsigned Quit(void*) {
    return 0;
}

TEST(HandleReuseTest, ClosedHandlesNeverNameANewObject) {
    TestSupport::TempFolder folder;
    folder.Write("a.txt", std::string("x"));
    const std::string pattern = folder.File("*.txt");
    const uint8_t planes[4] = {};
    const Kind kinds[] = {
        {"cursor",
         [&] { return static_cast<void*>(CreateCursor(nullptr, 0, 0, 1, 1, planes, planes)); },
         [](void* h) { return DestroyCursor(static_cast<HCURSOR>(h)) != FALSE; }},
        {"bitmap", [] { return CreateBitmap(2, 2, 1, 32, nullptr); },
         [](void* h) { return DeleteObject(h) != FALSE; }},
        {"memory DC", [] { return CreateCompatibleDC(nullptr); },
         [](void* h) { return DeleteDC(h) != FALSE; }},
        {"mutex", [] { return CreateMutexW(nullptr, FALSE, nullptr); },
         [](void* h) { return CloseHandle(h) != FALSE; }},
        {"thread",
         [] {
             HANDLE thread =
                 reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Quit, nullptr, 0, nullptr));
             WaitForSingleObject(thread, INFINITE);
             return thread;
         },
         [](void* h) { return CloseHandle(h) != FALSE; }},
        {"memory block", [] { return GlobalAlloc(0, 16); },
         [](void* h) { return GlobalFree(h) == nullptr; }},
        {"file search",
         [&] {
             WIN32_FIND_DATAA found;
             return FindFirstFileA(pattern.c_str(), &found);
         },
         [](void* h) { return FindClose(h) != FALSE; }},
    };
    for (const Kind& kind : kinds) {
        std::set<void*> seen;
        for (int i = 0; i < 50; ++i) {
            void* handle = kind.make();
            ASSERT_NE(handle, nullptr) << kind.name;
            EXPECT_TRUE(seen.insert(handle).second) << kind.name << " handle reused at " << i;
            EXPECT_TRUE(kind.close(handle)) << kind.name;
            // Closed: the stale handle is refused, not taken for another object.
            EXPECT_FALSE(kind.close(handle)) << kind.name;
        }
    }
}

}  // namespace
