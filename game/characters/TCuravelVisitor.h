#pragma once
// A visitor: a plain character the patient's visit sequence walks and
// places.
#include "game/characters/TCharacter.h"

class TCuravelVisitor : public TCharacter {
public:
    // Empty when the set-up fails.
    static std::shared_ptr<TCuravelVisitor> Create(const std::shared_ptr<IGame>& owner,
                                                   const ClipPtr& clip);
    // The character configuration "Visitor"; idle on success.
    virtual bool SetupVisitor(const std::weak_ptr<TCharacter>& self,
                              const std::weak_ptr<IGame>& owner, const ClipPtr& clip);
};
