/*
 * Adds a shown flag to a request, changed only through SetShown, which fires a hook and then the
 * matching callback on each real change. The base request's activation and closing events drive it
 * when the show-on-activate or hide-on-close settings ask. Init clears two flags but not
 * hide-on-close, so that setting can be made before Init and survive it.
 */
#include "game/world/TVisualRequest.h"

#include <utility>

bool TVisualRequest::Init(const std::shared_ptr<TRequest>& self,
                          const std::shared_ptr<IGame>& owner,
                          const std::shared_ptr<TRequestSource>& requester,
                          const std::shared_ptr<TItem>& item, float delay) {
    if (!TRequest::Init(self, owner, requester, item, delay)) return false;
    mShown = false;
    mShowOnActivate = false;
    return true;
}

void TVisualRequest::SetShown(bool shown) {
    if (shown == mShown) return;
    // This strong reference keeps the request alive through the hook and callback, even if one of
    // them drops every other owner.
    const std::shared_ptr<TRequest> keep = GetSelf();
    // The flag changes before anything fires, so a callback reading IsShown sees the new value,
    // and a nested SetShown with the same value returns at once.
    mShown = shown;
    if (shown)
        FireShown();
    else
        FireHidden();
}

bool TVisualRequest::IsShown() const {
    return mShown;
}

void TVisualRequest::SetShowOnActivate(bool show) {
    mShowOnActivate = show;
}

bool TVisualRequest::GetShowOnActivate() const {
    return mShowOnActivate;
}

void TVisualRequest::SetHideOnClose(bool hide) {
    mHideOnClose = hide;
}

bool TVisualRequest::GetHideOnClose() const {
    return mHideOnClose;
}

void TVisualRequest::SetOnShown(Callback callback) {
    mOnShown = std::move(callback);
}

TRequest::Callback TVisualRequest::GetOnShown() const {
    return mOnShown;
}

void TVisualRequest::SetOnHidden(Callback callback) {
    mOnHidden = std::move(callback);
}

TRequest::Callback TVisualRequest::GetOnHidden() const {
    return mOnHidden;
}

void TVisualRequest::FireActivated() {
    // The base runs first; a callback there that closes the request stops the show below.
    TRequest::FireActivated();
    if (mShowOnActivate && !IsClosed()) SetShown(true);
}

void TVisualRequest::FireFinished() {
    if (mHideOnClose) SetShown(false);
    TRequest::FireFinished();
}

void TVisualRequest::FireCancelled() {
    if (mHideOnClose) SetShown(false);
    TRequest::FireCancelled();
}

void TVisualRequest::FireShown() {
    // The subclass hook runs before the user callback on both show and hide.
    OnShownHook();
    Notify(mOnShown);
}

void TVisualRequest::FireHidden() {
    OnHiddenHook();
    Notify(mOnHidden);
}
