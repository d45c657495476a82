/*
 * Feeds sequences of X errors, each a code, a request and a resource, to
 * XErrorFilter::ShouldReport and checks which ones are reported. Before replaying, the tests tell
 * the filter about the application's windows with AddWindow, WindowTakenAway, RetireWindow or
 * ReplaceWindow. Replay sends a table of errors in order through one filter, so each expected
 * answer depends on every earlier call made on that same filter.
 */
#include "platform/win32/XErrorFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Platform::Internal::XErrorFilter;

// X's numbers (X.h, Xproto.h).
constexpr uint8_t kBadValue = 2;
// Taken from the filter itself, so the test and the filter agree on the two codes the filter
// exposes.
constexpr uint8_t kBadWindow = XErrorFilter::kBadWindow;
constexpr uint8_t kBadMatch = 8;
constexpr uint8_t kBadDrawable = XErrorFilter::kBadDrawable;
constexpr uint8_t kGetWindowAttributes = 3;
constexpr uint8_t kGetGeometry = 14;
constexpr uint8_t kQueryTree = 15;
constexpr uint8_t kGetProperty = 20;
constexpr uint8_t kTranslateCoords = 40;
constexpr uint8_t kSetInputFocus = 42;
constexpr uint8_t kCreateGC = 55;

// kOurs is the window registered with AddWindow; kOther is never registered.
constexpr unsigned long kOurs = 0x400002;
constexpr unsigned long kOther = 0x600007;
// What the server names when SDL passes on a parent it never got.
constexpr unsigned long kStackGarbage = 0x7129fa00;

// One error as the server would deliver it; reported holds the answer ShouldReport is expected to
// give.
struct Error {
    uint8_t code;
    uint8_t request;
    unsigned long resource;
    bool reported;
};

// Replays every entry in order on the same filter, so what the filter remembers from earlier
// errors carries into later ones; a mismatch reports the index and the fields.
void Replay(XErrorFilter& filter, const std::vector<Error>& errors) {
    for (size_t i = 0; i < errors.size(); ++i) {
        const Error& e = errors[i];
        EXPECT_EQ(filter.ShouldReport(e.code, e.request, e.resource), e.reported)
            << "error " << i << ": code " << int(e.code) << ", request " << int(e.request)
            << ", resource 0x" << std::hex << e.resource;
    }
}

TEST(XErrorFilter, ReportsEachKindOfErrorOnce) {
    XErrorFilter filter;
    filter.AddWindow(kOurs);
    // Entries 1 and 2 share code and request and differ only in resource, so only the first is
    // reported. A new request (entry 3) or a new code (entry 4) counts as a new kind. Entry 5
    // repeats entry 4's pair on our window and stays silent.
    Replay(filter, {
                       {kBadMatch, kSetInputFocus, kOurs, true},
                       {kBadMatch, kSetInputFocus, kOther, false},
                       {kBadMatch, kCreateGC, kOther, true},
                       {kBadValue, kSetInputFocus, kOther, true},
                       {kBadValue, kSetInputFocus, kOurs, false},
                       // Another client's window, while ours are all there.
                       {kBadWindow, kGetProperty, kOther, true},
                       {kBadWindow, kGetProperty, kStackGarbage, false},
                       {kBadWindow, kTranslateCoords, kStackGarbage, true},
                   });
}

// The errors SDL caused when another client destroyed our full-screen
// window, in the server's order: none is reported, and what is not about a
// missing window still is.
TEST(XErrorFilter, AWindowTakenAwayFromOutsideSaysNothing) {
    // The same answers are expected whether WindowTakenAway runs first or is never called at all,
    // so a BadWindow naming our window is enough on its own to silence what follows.
    for (const bool destroyNotifyFirst : {false, true}) {
        SCOPED_TRACE(destroyNotifyFirst ? "DestroyNotify seen first" : "errors first");
        XErrorFilter filter;
        filter.AddWindow(kOurs);
        if (destroyNotifyFirst) filter.WindowTakenAway(kOurs);
        // The last two entries are still reported: a BadMatch on another window and a BadValue do
        // not concern the lost window.
        Replay(filter, {
                           {kBadWindow, kGetWindowAttributes, kOurs, false},
                           {kBadWindow, kQueryTree, kOurs, false},
                           {kBadWindow, kTranslateCoords, kStackGarbage, false},
                           {kBadDrawable, kGetGeometry, kStackGarbage, false},
                           {kBadWindow, kGetProperty, kOurs, false},
                           {kBadMatch, kSetInputFocus, kOurs, false},
                           {kBadMatch, kSetInputFocus, kOther, true},
                           {kBadValue, kCreateGC, kOther, true},
                       });
    }
}

TEST(XErrorFilter, AWindowWeDestroySaysNothingAndLeavesOtherWindowsReported) {
    XErrorFilter filter;
    filter.AddWindow(kOurs);
    // Unlike a window taken away, a retired window leaves later missing-window errors on other
    // resources reported, as the third entry expects.
    filter.RetireWindow(kOurs);
    Replay(filter, {
                       {kBadWindow, kGetProperty, kOurs, false},
                       {kBadMatch, kSetInputFocus, kOurs, false},
                       {kBadWindow, kTranslateCoords, kStackGarbage, true},
                   });
}

// SDL destroys the X window it replaces itself: an error naming it may come
// before its DestroyNotify, and says nothing of other windows.
TEST(XErrorFilter, AWindowSdlReplacedSaysNothingAndLeavesOtherWindowsReported) {
    constexpr unsigned long kReplacement = 0x400009;
    XErrorFilter filter;
    filter.AddWindow(kOurs);
    // Even before ReplaceWindow, a BadWindow naming the registered window is silent.
    Replay(filter, {{kBadWindow, kGetProperty, kOurs, false}});
    // After the swap, errors naming the old id stay silent, a garbage parent is still reported,
    // and the replacement's first BadMatch is reported.
    filter.ReplaceWindow(kOurs, kReplacement);
    Replay(filter, {
                       {kBadWindow, kQueryTree, kOurs, false},
                       {kBadWindow, kTranslateCoords, kStackGarbage, true},
                       {kBadMatch, kSetInputFocus, kReplacement, true},
                   });
}

}  // namespace
