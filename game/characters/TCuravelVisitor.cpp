/*
 * A visitor built through the shared staff template, set up from the "Visitor" configuration and
 * left idle.
 */
#include "game/characters/TCuravelVisitor.h"

#include "game/characters/TCuravelStaff.h"

std::shared_ptr<TCuravelVisitor> TCuravelVisitor::Create(const std::shared_ptr<IGame>& owner,
                                                         const ClipPtr& clip) {
    // Null when the set-up fails.
    return CuravelStaff::Create<TCuravelVisitor, &TCuravelVisitor::SetupVisitor>(owner, clip);
}

bool TCuravelVisitor::SetupVisitor(const std::weak_ptr<TCharacter>& self,
                                   const std::weak_ptr<IGame>& owner, const ClipPtr& clip) {
    return CuravelStaff::Setup(*this, self, owner, clip, "Visitor");
}
