/*
 * The player's character: the base set-up, then a points counter reset to zero.
 */
#include "game/characters/TPlayerCharacter.h"

bool TPlayerCharacter::Setup(const std::weak_ptr<TCharacter>& self,
                             const std::weak_ptr<IGame>& owner, const ClipPtr& clip,
                             const std::shared_ptr<TCharacterConfig>& config) {
    if (!TCharacter::Setup(self, owner, clip, config)) return false;
    mPoints = 0;
    return true;
}
