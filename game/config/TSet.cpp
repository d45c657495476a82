/*
 * Empty base actions, so a set overriding neither changes nothing when applied or reverted.
 */
#include "game/config/TSet.h"

void TSet::Apply(const std::shared_ptr<IGame>&) {}

void TSet::Revert(const std::shared_ptr<IGame>&) {}
