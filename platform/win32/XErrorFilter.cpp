#include "platform/win32/XErrorFilter.h"

namespace Platform {
namespace Internal {

void XErrorFilter::AddWindow(unsigned long id) {
    mLive.insert(id);
    mDestroyed.erase(id);
}

void XErrorFilter::RetireWindow(unsigned long id) {
    mLive.erase(id);
    mDestroyed.insert(id);
}

void XErrorFilter::ReplaceWindow(unsigned long old, unsigned long replacement) {
    RetireWindow(old);
    mTakenAway.erase(old);
    AddWindow(replacement);
}

void XErrorFilter::WindowTakenAway(unsigned long id) {
    RetireWindow(id);
    mTakenAway.insert(id);
}

bool XErrorFilter::ShouldReport(uint8_t errorCode, uint8_t requestCode, unsigned long resource) {
    if (mDestroyed.count(resource)) return false;
    const bool notFound = errorCode == kBadWindow || errorCode == kBadDrawable;
    if (notFound && mLive.count(resource)) {
        // The server says a window we still use is gone: taken away, or
        // replaced by SDL, before its DestroyNotify reached us.
        WindowTakenAway(resource);
        return false;
    }
    if (notFound && !mTakenAway.empty()) return false;
    return mReported.insert({errorCode, requestCode}).second;
}

}  // namespace Internal
}  // namespace Platform
