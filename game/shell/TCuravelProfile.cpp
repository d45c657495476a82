/*
 * Creates the profile through make_shared so that Attach can receive the profile's own shared
 * pointer, together with its owner and name.
 */
#include "game/shell/TCuravelProfile.h"

std::shared_ptr<TProfile> TCuravelProfile::Create(const std::shared_ptr<IGameApplication>& owner,
                                                  const std::wstring& name) {
    auto profile = std::make_shared<TCuravelProfile>();
    profile->Attach(profile, owner, name);
    return profile;
}
