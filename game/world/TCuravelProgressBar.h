#pragma once
// The small bar a room shows while a timed need runs: the clip's part
// "Progress.Bar" stretched horizontally from empty to full, with the
// animated "Icon" beside it. Main thread only.
#include <memory>

class IGame;

namespace Engine {
class Clip;
}

class TCuravelProgressBar {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    // Empty when the clip lacks either part. The owner is the creating
    // room's level session.
    static std::shared_ptr<TCuravelProgressBar> Create(const std::shared_ptr<IGame>& owner,
                                                       const ClipPtr& clip);

    virtual ~TCuravelProgressBar();

    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const;
    // Clamped to [0, 1]; the bar's x scale.
    virtual void SetProgress(float progress);
    virtual float GetProgress() const;
    virtual void RestartIcon();
    virtual void PauseIcon();
    // Starts at progress 0 with the icon rewound and playing.
    virtual bool Init(const std::shared_ptr<TCuravelProgressBar>& self,
                      const std::shared_ptr<IGame>& owner, const ClipPtr& clip);

private:
    std::weak_ptr<TCuravelProgressBar> mSelf;
    std::weak_ptr<IGame> mOwner;
    ClipPtr mClip;
    ClipPtr mBar;
    ClipPtr mIcon;
};
