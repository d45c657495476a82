#pragma once
// The surgeon: a plain character the patient's surgery sequence walks and
// animates, and the length of an operation.
#include "game/characters/TCharacter.h"

class TCuravelDoctor : public TCharacter {
public:
    // Empty when the set-up fails.
    static std::shared_ptr<TCuravelDoctor> Create(const std::shared_ptr<IGame>& owner,
                                                  const ClipPtr& clip);
    // 8 s times the first value of the surgery room's current upgrade
    // level; 8 s without one.
    virtual float GetSurgeryTime() const;
    // The character configuration "Doctor"; idle on success.
    virtual bool SetupDoctor(const std::weak_ptr<TCharacter>& self,
                             const std::weak_ptr<IGame>& owner, const ClipPtr& clip);
};
