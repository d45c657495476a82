#pragma once
// A row of heart icons showing a whole count: a customer's patience, or the
// medical centre's health on the HUD. Each child of the bar's clip is one
// heart with an "Icon" and an optional "HalfIcon"; losing hearts fires the
// "<heart>.Particle" clip of each heart lost. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Vector2.h"

class IGame;

namespace Engine {
class Clip;
}

class TPatience {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    // A bar without a clip has no hearts and shows nothing.
    static std::shared_ptr<TPatience> Create(const std::weak_ptr<IGame>& owner,
                                             const ClipPtr& clip);
    TPatience(const std::weak_ptr<IGame>& owner, const ClipPtr& clip);
    TPatience(const TPatience&) = delete;
    TPatience& operator=(const TPatience&) = delete;
    virtual ~TPatience();

    // Collects the hearts; the bar starts full.
    void Init(const std::weak_ptr<TPatience>& self);
    int GetValue() const { return mValue; }
    // The number of hearts: the clip's children.
    int GetMaxValue() const { return static_cast<int>(mIcons.size()); }
    // Counts outside 0 to GetMaxValue are ignored.
    void SetValue(int count);
    void SetValueQuietly(int count);
    void Show(bool show);
    void MoveClipTo(const Engine::Vector2& point);
    // Moves the clip under `parent`, keeping its world position; the old
    // parent is home.
    void AttachTo(const ClipPtr& parent);
    // Back under home, keeping the world position; nothing when at home.
    void ReturnToHome();
    ClipPtr GetClip() const { return mClip; }
    const Engine::Vector2& GetPosition() const { return mPosition; }

private:
    void Apply(int count, bool effects);

    std::weak_ptr<TPatience> mSelf;
    std::weak_ptr<IGame> mOwner;
    ClipPtr mClip;
    // One entry per child of the clip, empty where the child lacks the part.
    std::vector<ClipPtr> mIcons;
    std::vector<ClipPtr> mHalfIcons;
    int32_t mValue = 0;
    Engine::Vector2 mPosition;
    ClipPtr mHome;
};
