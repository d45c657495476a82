/*
 * Set-up shared by the pet and the visitor: it looks up the named character configuration through
 * the owner's game and config store, runs the character's own set-up with it, then sets it idle.
 */
#include "game/characters/TCuravelStaff.h"

#include "game/config/TConfig.h"
#include "game/shell/IGame.h"

namespace CuravelStaff {

bool Setup(TCharacter& character, const std::weak_ptr<TCharacter>& self,
           const std::weak_ptr<IGame>& owner, const TCharacter::ClipPtr& clip,
           const std::string& configName) {
    const auto game = owner.lock();
    const auto store = game ? game->GetConfig() : nullptr;
    // A missing game or store gives a null configuration, which is still passed on.
    const auto config = store ? store->GetCharacterConfig(configName) : nullptr;
    if (!character.Setup(self, owner, clip, config)) return false;
    character.SetAction(EAction::Idle, 0);
    return true;
}

}  // namespace CuravelStaff
