#pragma once
// Opening a folder to every user, through the system's security library.
// The security calls of this platform change nothing, so the user data
// folder keeps the owner-only access it was made with.
#include <string>

namespace Engine {

// True only when the security library and its six calls are there and every
// step succeeds; false as soon as one is missing or fails.
bool GrantFolderAccessToAll(const std::wstring& folder);

}  // namespace Engine
