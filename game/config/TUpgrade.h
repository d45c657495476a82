#pragma once
// One level of an upgrade: its price, texts, the stages it is meant for
// (group mask), and the numbers and clips it brings.
#include <cstdint>
#include <memory>
#include <string>

class IGame;
class TClipSet;
class TValueSet;

class TUpgrade {
public:
    static std::shared_ptr<TUpgrade> Create(int price, uint32_t groupMask, const std::string& title,
                                            const std::string& hint, const std::string& icon,
                                            const std::shared_ptr<TValueSet>& values,
                                            const std::shared_ptr<TClipSet>& clips);
    virtual ~TUpgrade() = default;

    virtual void Apply(const std::shared_ptr<IGame>& game);
    virtual void Revert(const std::shared_ptr<IGame>& game);
    virtual void Init(const std::weak_ptr<TUpgrade>& self, int price, uint32_t groupMask,
                      const std::string& title, const std::string& hint, const std::string& icon,
                      const std::shared_ptr<TValueSet>& values,
                      const std::shared_ptr<TClipSet>& clips);

    std::shared_ptr<TValueSet> GetValueSet() const { return mValueSet; }
    std::shared_ptr<TClipSet> GetClipSet() const { return mClipSet; }

    // On the first level a negative price means owned from the start.
    int mPrice = 0;
    uint32_t mGroupMask = 0xFFFFFFFFu;
    std::string mTitle;
    std::string mHint;
    std::string mIcon;

private:
    std::weak_ptr<TUpgrade> mSelf;
    std::shared_ptr<TValueSet> mValueSet;
    std::shared_ptr<TClipSet> mClipSet;
};
