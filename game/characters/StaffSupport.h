#pragma once
// What the nurse and the paramedic share: the first value of an upgrade the
// level may have bought, and the climate variant of an animation clip.
#include <memory>
#include <string>

class IGame;

namespace Engine {
class Clip;
}

namespace StaffSupport {

// True, with the first value of its current level, when the owner's store
// has the item configuration `name`, a level of it is current and that level
// holds a value; false otherwise. `configured` tells whether the item
// configuration exists at all.
bool FirstUpgradeValue(const std::shared_ptr<IGame>& owner, const std::string& name, float& value,
                       bool* configured = nullptr);

// The child of `clip` named `climate`; the clip itself without one.
std::shared_ptr<Engine::Clip> FindClimateClip(const std::shared_ptr<Engine::Clip>& clip,
                                              const std::string& climate);

// Hides every child of the variant's parent: all variants of an animation.
void HideVariantsOf(const std::shared_ptr<Engine::Clip>& variant);

}  // namespace StaffSupport
