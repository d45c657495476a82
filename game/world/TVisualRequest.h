#pragma once
// A request with a shown flag: shown when it activates (if asked), hidden
// when it closes (if asked), each change announced once.
#include "game/world/TRequest.h"

class TVisualRequest : public TRequest {
public:
    // Clears the shown and show-on-activate flags; hide-on-close stays.
    bool Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& owner,
              const std::shared_ptr<TRequestSource>& requester, const std::shared_ptr<TItem>& item,
              float delay) override;

    // Announces only a change.
    virtual void SetShown(bool shown);
    virtual bool IsShown() const;
    virtual void SetShowOnActivate(bool show);
    virtual bool GetShowOnActivate() const;
    virtual void SetHideOnClose(bool hide);
    virtual bool GetHideOnClose() const;
    virtual void SetOnShown(Callback callback);
    virtual Callback GetOnShown() const;
    virtual void SetOnHidden(Callback callback);
    virtual Callback GetOnHidden() const;

protected:
    // Shows the request after OnActivated unless that callback closed it.
    void FireActivated() override;
    // Hide first, so OnHidden runs before OnFinished or OnCancelled, and
    // only for a shown request.
    void FireFinished() override;
    void FireCancelled() override;

    virtual void OnShownHook() {}
    virtual void OnHiddenHook() {}
    virtual void FireShown();
    virtual void FireHidden();

private:
    bool mShown = false;
    bool mShowOnActivate = false;
    bool mHideOnClose = false;
    Callback mOnShown;
    Callback mOnHidden;
};
