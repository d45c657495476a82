#pragma once
// Which X errors are worth a line on stderr. Errors about our own windows
// once they are destroyed are expected, and say nothing: a window destroyed
// by another client is still used by SDL until the program has quit, and a
// window SDL replaced may still be named by a call in flight. Every other
// error is reported once per kind (error code and request code).
//
// An error names its resource reliably only for some requests: when SDL asks
// a destroyed window for its parent, the call fails and SDL goes on with a
// parent it never got, whose error names whatever id was on the stack. So
// once the server has said that a window of ours is gone, errors about
// windows and drawables it cannot find are taken as SDL still at work on it.
//
// Not thread-safe: XDisplayWatch guards it.
#include <cstdint>
#include <set>
#include <utility>

namespace Platform {
namespace Internal {

class XErrorFilter {
public:
    // X's error codes (X.h) for a window or drawable the server cannot find.
    static constexpr uint8_t kBadWindow = 3;
    static constexpr uint8_t kBadDrawable = 9;

    // An X window that is now one of our windows.
    void AddWindow(unsigned long id);
    // One of our X windows that we destroy: errors naming it are expected
    // from now on.
    void RetireWindow(unsigned long id);
    // SDL replaced one of our X windows by another (it destroyed the first
    // itself, so an error naming it told nothing about another client).
    void ReplaceWindow(unsigned long old, unsigned long replacement);
    // One of our X windows destroyed by another client: as retired, and the
    // errors SDL causes while it still works on it are expected too.
    void WindowTakenAway(unsigned long id);

    // Whether the error should be reported: not one expected, and the first
    // of its kind.
    bool ShouldReport(uint8_t errorCode, uint8_t requestCode, unsigned long resource);

private:
    std::set<unsigned long> mLive;
    std::set<unsigned long> mDestroyed;
    std::set<unsigned long> mTakenAway;
    std::set<std::pair<uint8_t, uint8_t>> mReported;
};

}  // namespace Internal
}  // namespace Platform
