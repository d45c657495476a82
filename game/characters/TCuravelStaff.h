#pragma once
// The set-up the doctor and the visitor share: the level's character
// configuration of that name, then idle.
#include <memory>
#include <string>

#include "game/characters/TCharacter.h"

namespace CuravelStaff {

bool Setup(TCharacter& character, const std::weak_ptr<TCharacter>& self,
           const std::weak_ptr<IGame>& owner, const TCharacter::ClipPtr& clip,
           const std::string& configName);

// Constructs T and runs its set-up with the new object's weak self.
template <class T, bool (T::*SetupFn)(const std::weak_ptr<TCharacter>&, const std::weak_ptr<IGame>&,
                                      const TCharacter::ClipPtr&)>
std::shared_ptr<T> Create(const std::shared_ptr<IGame>& owner, const TCharacter::ClipPtr& clip) {
    auto character = std::make_shared<T>();
    if (!((*character).*SetupFn)(character, owner, clip)) return nullptr;
    return character;
}

}  // namespace CuravelStaff
