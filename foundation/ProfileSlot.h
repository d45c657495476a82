#pragma once
// One entry of the profile manager's list: a player's display name and the
// index of the file "Profile_%02d.xml" (index + 1) it was read from.
#include <string>

namespace Engine {

struct ProfileSlot {
    ProfileSlot() = default;
    ProfileSlot(const std::wstring& name, int index) : mName(name), mIndex(index) {}
    ProfileSlot(const ProfileSlot&) = default;
    ProfileSlot(ProfileSlot&&) = default;
    ProfileSlot& operator=(const ProfileSlot&) = default;
    ProfileSlot& operator=(ProfileSlot&&) = default;
    // Releases the name's storage and leaves it empty.
    ~ProfileSlot() { std::wstring().swap(mName); }

    std::wstring mName;
    int mIndex = 0;
};

}  // namespace Engine
