/*
 * Checks the in-process module registry behind LoadLibrary, GetProcAddress, GetModuleHandle and
 * FreeLibrary. Tests register a name with a table of entry points through
 * Platform::RegisterModule, then load it by name, look entries up and free it.
 * Platform::ModuleLoadCount exposes the load count, and Platform::SetModuleAbsent makes loading
 * fail. Module names match without regard to case and entry names exactly, and a name keeps the
 * same handle across re-registration and across dropping to no loads. The last tests cover the
 * built-in system modules and the security calls that report success yet leave a folder's
 * permissions alone.
 */
#include "platform/win32/WinModules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/WinTestSupport.h"
#include "platform/win32/WinSecurity.h"

namespace {

// Answer and OtherAnswer return different constants, so a call through a looked-up pointer shows
// which registration it came from.
int Answer() {
    return 42;
}
int OtherAnswer() {
    return 7;
}

using AnswerFunction = int (*)();

// Each test registers its own module name, so tests do not see each other's.
class WinModules : public ::testing::Test {
protected:
    // Unmarks the test's module name after every test; mName starts as "none" so there is a name
    // to pass when Register was never called.
    void TearDown() override { Platform::SetModuleAbsent(mName, false); }

    void Register(const std::string& name, AnswerFunction function) {
        mName = name;
        // Maps the entry name "Answer" to the given function.
        Platform::RegisterModule(name, {{"Answer", Platform::ModuleEntry(function)}});
    }

    std::string mName = "none";
};

TEST_F(WinModules, LoadsByNameIgnoringCaseAndFindsItsEntries) {
    Register("answers.dll", &Answer);
    HMODULE first = LoadLibraryA("ANSWERS.DLL");
    HMODULE second = LoadLibraryW(L"Answers.Dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Two loads of the same module count twice, whatever case each one used.
    EXPECT_EQ(Platform::ModuleLoadCount("answers.dll"), 2);

    auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(first, "Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // Entry names are exact, as Windows exports are.
    EXPECT_EQ(GetProcAddress(first, "answer"), nullptr);
    EXPECT_EQ(GetProcAddress(first, "Missing"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"answers.dll"), first);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(FreeLibrary(first));  // more frees than loads
    EXPECT_EQ(Platform::ModuleLoadCount("answers.dll"), 0);
    // Once the count reaches 0, the name no longer resolves to a handle.
    EXPECT_EQ(GetModuleHandleW(L"answers.dll"), nullptr);
}

TEST_F(WinModules, UnknownNamesAndHandlesFail) {
    EXPECT_EQ(LoadLibraryA("no-such-module.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    int notAModule = 0;
    // A pointer never returned by a load is rejected, just as null is.
    EXPECT_EQ(GetProcAddress(&notAModule, "Answer"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "Answer"), nullptr);
    EXPECT_FALSE(FreeLibrary(&notAModule));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(WinModules, AModuleMarkedAbsentDoesNotLoadButHeldHandlesStayValid) {
    Register("absent.dll", &Answer);
    HMODULE held = LoadLibraryA("absent.dll");
    ASSERT_NE(held, nullptr);

    // The absent mark also matches without regard to case.
    Platform::SetModuleAbsent("ABSENT.dll", true);
    EXPECT_EQ(LoadLibraryA("absent.dll"), nullptr);
    // A handle loaded before the mark still finds its entries and can still be freed.
    EXPECT_NE(GetProcAddress(held, "Answer"), nullptr);
    EXPECT_TRUE(FreeLibrary(held));

    Platform::SetModuleAbsent("absent.dll", false);
    HMODULE again = LoadLibraryA("absent.dll");
    // Loading after unmarking returns the same handle as before, even though the count had dropped
    // to 0.
    EXPECT_EQ(again, held);
    EXPECT_TRUE(FreeLibrary(again));
}

TEST_F(WinModules, RegisteringAgainReplacesTheEntriesBehindTheSameHandle) {
    Register("replaced.dll", &Answer);
    HMODULE module = LoadLibraryA("replaced.dll");
    // The second registration swaps in OtherAnswer under the same name while module is still
    // loaded.
    Register("replaced.dll", &OtherAnswer);
    auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(module, "Answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 7);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(WinModules, TheExecutableHasAHandleButNoEntries) {
    HMODULE executable = GetModuleHandleW(nullptr);
    ASSERT_NE(executable, nullptr);
    // Entries belong only to registered modules, so even a name a system module exports is not
    // found on the executable's handle.
    EXPECT_EQ(GetProcAddress(executable, "SHGetFolderPathW"), nullptr);
}

// Pairs one system module with an entry it must export.
struct BuiltIn {
    const char* module;
    const char* entry;
};

TEST_F(WinModules, ThePlatformsOwnSystemModulesAreBuiltIn) {
    const BuiltIn builtIns[] = {
        {"shell32.dll", "SHGetFolderPathW"},
        {"shfolder.dll", "SHGetFolderPathW"},
        {"advapi32.dll", "SetFileSecurityW"},
        {"advapi32.dll", "SetSecurityDescriptorDacl"},
        {"advapi32.dll", "InitializeSecurityDescriptor"},
        {"advapi32.dll", "AllocateAndInitializeSid"},
        {"advapi32.dll", "SetEntriesInAclA"},
        {"advapi32.dll", "FreeSid"},
    };
    for (const BuiltIn& builtIn : builtIns) {
        HMODULE module = LoadLibraryA(builtIn.module);
        ASSERT_NE(module, nullptr) << builtIn.module;
        EXPECT_NE(GetProcAddress(module, builtIn.entry), nullptr) << builtIn.entry;
        EXPECT_TRUE(FreeLibrary(module));
    }
}

// The sequence that would open a folder to every user runs through and
// reports success, and leaves the folder's permissions as they were.
TEST_F(WinModules, OpeningAFolderToAllUsersSucceedsAndChangesNothing) {
    // The world authority combined with SECURITY_WORLD_RID names the group of all users.
    SID_IDENTIFIER_AUTHORITY world = {{0, 0, 0, 0, 0, 1}};
    PSID everyone = nullptr;
    ASSERT_TRUE(
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    EXPLICIT_ACCESS_A access{};
    access.grfAccessPermissions = 0x1FFFFF;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<char*>(everyone);
    PACL acl = nullptr;
    EXPECT_EQ(SetEntriesInAclA(1, &access, nullptr, &acl), ERROR_SUCCESS);
    EXPECT_NE(acl, nullptr);
    // The first byte is preset so the check below can show that InitializeSecurityDescriptor
    // leaves the buffer untouched.
    unsigned char descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {0x5A};
    EXPECT_TRUE(InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION));
    EXPECT_TRUE(SetSecurityDescriptorDacl(descriptor, TRUE, acl, FALSE));
    EXPECT_EQ(descriptor[0], 0x5A);
    EngineTest::TempFolder folder;
    namespace fs = std::filesystem;
    // Owner-only permissions are the baseline that must still hold after SetFileSecurityW.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_TRUE(
        SetFileSecurityW(folder.Path().wstring().c_str(), DACL_SECURITY_INFORMATION, descriptor));
    EXPECT_EQ(fs::status(folder.Path()).permissions(), fs::perms::owner_all);
    // FreeSid reports success by returning null.
    EXPECT_EQ(FreeSid(everyone), nullptr);
}

}  // namespace
