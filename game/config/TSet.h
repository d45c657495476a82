#pragma once
// What one upgrade level changes when it is applied or reverted.
#include <memory>

class IGame;

class TSet {
public:
    virtual ~TSet() = default;
    // Nothing here; the clip set shows and hides its clips.
    virtual void Apply(const std::shared_ptr<IGame>& game);
    virtual void Revert(const std::shared_ptr<IGame>& game);
    virtual void SetTarget(const std::weak_ptr<TSet>& self) { mSelf = self; }

protected:
    std::weak_ptr<TSet> mSelf;
};
