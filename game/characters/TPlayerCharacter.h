#pragma once
// The player's character: a character with a points counter.
#include "game/characters/TCharacter.h"

class TPlayerCharacter : public TCharacter {
public:
    bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
               const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) override;

    int32_t GetPoints() const { return mPoints; }
    // No bound and no clamp.
    void AddPoints(int32_t points) { mPoints += points; }

protected:
    int32_t mPoints = 0;
};
