/*
 * Grants one access entry on a folder by loading the security library at run time and resolving
 * its six calls. It then builds a one-entry access list for a group SID and writes it as the
 * folder's DACL. GrantFolderAccessToAll loads and frees the library around the work, and
 * ApplyWorldAccess needs a fully loaded table.
 */
#include "app/win32/GrantFolderAccessToAll.h"

#include <vector>

#include "platform/win32/WinModules.h"
#include "platform/win32/WinSecurity.h"

namespace Engine {

namespace {

constexpr DWORD kAllAccess = 0x1FFFFF;

// The security library's entry points; all of them or none.
struct SecurityCalls {
    decltype(&SetFileSecurityW) setFileSecurity = nullptr;
    decltype(&SetSecurityDescriptorDacl) setDescriptorDacl = nullptr;
    decltype(&InitializeSecurityDescriptor) initializeDescriptor = nullptr;
    decltype(&AllocateAndInitializeSid) allocateSid = nullptr;
    decltype(&SetEntriesInAclA) setEntriesInAcl = nullptr;
    decltype(&FreeSid) freeSid = nullptr;

    template <class Function>
    static bool Find(HMODULE library, const char* name, Function& out) {
        out = reinterpret_cast<Function>(GetProcAddress(library, name));
        return out != nullptr;
    }

    // The && chain stops at the first missing name; the table is used only when every lookup
    // succeeded.
    bool Load(HMODULE library) {
        return Find(library, "SetFileSecurityW", setFileSecurity) &&
               Find(library, "SetSecurityDescriptorDacl", setDescriptorDacl) &&
               Find(library, "InitializeSecurityDescriptor", initializeDescriptor) &&
               Find(library, "AllocateAndInitializeSid", allocateSid) &&
               Find(library, "SetEntriesInAclA", setEntriesInAcl) &&
               Find(library, "FreeSid", freeSid);
    }
};

// The list is built from the single entry with no existing list merged in. It goes into a freshly
// initialised descriptor as present and not defaulted, and only the DACL part is written to the
// folder.
bool ApplyWorldAccess(const SecurityCalls& calls, const std::wstring& folder) {
    SID_IDENTIFIER_AUTHORITY worldAuthority = {{0, 0, 0, 0, 0, 1}};
    PSID everyone = nullptr;
    if (!calls.allocateSid(&worldAuthority, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        return false;

    EXPLICIT_ACCESS_A entry = {};
    entry.grfAccessPermissions = kAllAccess;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    entry.Trustee.pMultipleTrustee = nullptr;
    entry.Trustee.MultipleTrusteeOperation = NO_MULTIPLE_TRUSTEE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    // The trustee name field carries the SID pointer because TrusteeForm is TRUSTEE_IS_SID.
    entry.Trustee.ptstrName = static_cast<char*>(everyone);

    PACL list = nullptr;
    bool applied = false;
    if (calls.setEntriesInAcl(1, &entry, nullptr, &list) == ERROR_SUCCESS) {
        // The descriptor is initialised in place in this buffer and refers to list, which stays
        // allocated until the folder call has returned.
        std::vector<BYTE> descriptor(SECURITY_DESCRIPTOR_MIN_LENGTH);
        applied =
            calls.initializeDescriptor(descriptor.data(), SECURITY_DESCRIPTOR_REVISION) &&
            calls.setDescriptorDacl(descriptor.data(), TRUE, list, FALSE) &&
            calls.setFileSecurity(folder.c_str(), DACL_SECURITY_INFORMATION, descriptor.data());
    }
    // Freed on every path once the allocation succeeded, whether or not the access list was
    // applied.
    calls.freeSid(everyone);
    return applied;
}

}  // namespace

bool GrantFolderAccessToAll(const std::wstring& folder) {
    // FreeLibrary runs only after ApplyWorldAccess has returned, so no resolved pointer is used
    // once the library is released.
    HMODULE library = LoadLibraryA("advapi32.dll");
    if (!library) return false;
    SecurityCalls calls;
    const bool granted = calls.Load(library) && ApplyWorldAccess(calls, folder);
    FreeLibrary(library);
    return granted;
}

}  // namespace Engine
