/*
 * Security calls that change nothing. Each succeeds when its required pointer is non-null, SIDs
 * and ACLs are fixed static objects, and no file is touched.
 */
#include "platform/win32/WinSecurity.h"

namespace {
// Stand-ins handed out instead of real security objects; nothing reads them.
char gEveryone;
ACL gEmptyAcl{};
}  // namespace

BOOL AllocateAndInitializeSid(SID_IDENTIFIER_AUTHORITY* authority, BYTE, DWORD, DWORD, DWORD, DWORD,
                              DWORD, DWORD, DWORD, DWORD, PSID* sid) {
    if (!authority || !sid) return FALSE;
    *sid = &gEveryone;
    return TRUE;
}

// Nothing was allocated, so there is nothing to free.
void* FreeSid(PSID) {
    return nullptr;
}

// Always returns ERROR_SUCCESS, even with a null out-pointer.
DWORD SetEntriesInAclA(ULONG, EXPLICIT_ACCESS_A*, PACL, PACL* newAcl) {
    if (newAcl) *newAcl = &gEmptyAcl;
    return ERROR_SUCCESS;
}

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD) {
    return descriptor ? TRUE : FALSE;
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL, PACL, BOOL) {
    return descriptor ? TRUE : FALSE;
}

BOOL SetFileSecurityW(const wchar_t* path, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR) {
    return path ? TRUE : FALSE;
}
