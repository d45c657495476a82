#pragma once
// The profile class this game's module makes for every player.
#include <memory>
#include <string>

#include "game/shell/TGameProfile.h"

class TCuravelProfile : public TGameProfile {
public:
    // The module's profile factory: a new profile attached to itself, the
    // owner and the name.
    static std::shared_ptr<TProfile> Create(const std::shared_ptr<IGameApplication>& owner,
                                            const std::wstring& name);
};
