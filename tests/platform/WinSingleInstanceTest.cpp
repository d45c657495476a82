#include "platform/win32/WinSingleInstance.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/WinLastError.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinTime.h"
#include "tests/platform/WinWindowTestSupport.h"

namespace {

using Platform::NotifyRecord;
using WinWindowTest::Log;

// Returns the entry names in readdir order, leaving out . and ..; a folder that cannot be opened
// gives an empty list.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// A private runtime folder for each test.
class RuntimeFolder {
public:
    RuntimeFolder() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/wininstanceXXXXXX";
        path_ = mkdtemp(pattern);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        // The old value is overwritten here; the destructor puts it back, or removes the variable
        // if there was none.
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (hadOld_)
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        // Only entries directly inside the folder are unlinked, so rmdir succeeds only when none
        // of them is a subfolder.
        for (const std::string& name : FilesIn(path_)) unlink((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    const std::string& Path() const { return path_; }

    // Returns the first entry whose name ends in .sock, or an empty string when there is none.
    std::string SocketPath() const {
        for (const std::string& name : FilesIn(path_))
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0)
                return path_ + "/" + name;
        return std::string();
    }

private:
    std::string path_;
    std::string old_;
    bool hadOld_ = false;
};

void SendDatagram(const std::string& path, const void* data, size_t size) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf cuts a path that is too long for sun_path instead of writing past it.
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sendto(fd, data, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    close(fd);
}

TEST(WinSingleInstance, NotifyRecordsRoundTripAndRejectGarbage) {
    NotifyRecord record;
    record.name = L"NotifyRunstead \u00e9";
    record.wParam = 0x1122334455667788ull;
    record.lParam = -2;
    // Every record has the one fixed size kNotifyRecordSize, whatever the length of the name.
    const std::vector<uint8_t> bytes = Platform::EncodeNotifyRecord(record);
    ASSERT_EQ(bytes.size(), Platform::kNotifyRecordSize);
    NotifyRecord back;
    ASSERT_TRUE(Platform::DecodeNotifyRecord(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.name, record.name);
    EXPECT_EQ(back.wParam, record.wParam);
    EXPECT_EQ(back.lParam, record.lParam);

    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
    };
    // Each case changes one byte of a valid record, and the case names tell what each offset
    // holds: the magic at 0, the name length at 20 and 21, the name from 22, and bytes past the
    // name near the end.
    const Case corruptions[] = {
        {"magic", 0, 'X'},
        {"name length 0", 20, 0},
        {"name length past the limit", 21, 1},
        {"invalid UTF-8", 22, 0xFF},
        {"terminator inside the name", 23, 0},
        {"bytes after the name", 255, 1},
    };
    for (const Case& c : corruptions) {
        std::vector<uint8_t> bad = bytes;
        bad[c.offset] = c.value;
        // Each record is decoded on its own and must be refused, since all of its other bytes are
        // still valid.
        EXPECT_FALSE(Platform::DecodeNotifyRecord(bad.data(), bad.size(), nullptr)) << c.name;
    }
    // A record one byte shorter than the fixed size is refused even though its name is intact.
    EXPECT_FALSE(Platform::DecodeNotifyRecord(bytes.data(), bytes.size() - 1, nullptr));
    EXPECT_FALSE(Platform::DecodeNotifyRecord(nullptr, 0, nullptr));

    NotifyRecord empty;
    // An empty name, or one of more than 200 characters, cannot be encoded, and the encoder
    // returns an empty byte vector to show it.
    EXPECT_TRUE(Platform::EncodeNotifyRecord(empty).empty());
    NotifyRecord tooLong;
    tooLong.name.assign(201, L'x');
    EXPECT_TRUE(Platform::EncodeNotifyRecord(tooLong).empty());
}

TEST(WinSingleInstance, ANamedMutexIsHeldByItsFirstCreator) {
    RuntimeFolder folder;
    HANDLE first = CreateMutexW(nullptr, TRUE, L"NotifyLockTest");
    ASSERT_NE(first, nullptr);
    // GetLastError tells the first creator (ERROR_SUCCESS) apart from a later opener of the same
    // name (ERROR_ALREADY_EXISTS); the handle is non-null in both cases.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, TRUE, L"NotifyLockTest");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutexW(nullptr, TRUE, L"notifylocktest");  // names keep their case
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // The second handle asked to own the mutex, but the first handle already held it, so releasing
    // through the second handle fails with ERROR_NOT_OWNER.
    EXPECT_FALSE(ReleaseMutex(second));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_TRUE(ReleaseMutex(first));
    // The first handle took ownership once, so after one release it no longer owns the mutex and a
    // second release fails.
    EXPECT_FALSE(ReleaseMutex(first));
    // Released but open: the name is still taken.
    HANDLE third = CreateMutexW(nullptr, FALSE, L"NotifyLockTest");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // The name stays taken until every handle to it is closed, and closing the same handle twice
    // fails.
    for (HANDLE handle : {second, third, other}) EXPECT_TRUE(Platform::CloseNamedMutex(handle));
    EXPECT_TRUE(Platform::CloseNamedMutex(first));
    EXPECT_FALSE(Platform::CloseNamedMutex(first));
    // Once every handle is closed, the name counts as new again.
    HANDLE again = CreateMutexW(nullptr, TRUE, L"NotifyLockTest");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(Platform::CloseNamedMutex(again));
}

TEST(WinSingleInstance, NamesStayInsideTheRuntimeFolder) {
    RuntimeFolder folder;
    // The name holds .. parts, slashes, a space and non-ASCII characters. None of these may place
    // a file outside the runtime folder or give a file a name that starts with a dot.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"../../Notify Prod/\u00e9\u4e2d");
    ASSERT_NE(mutex, nullptr);
    const std::vector<std::string> files = FilesIn(folder.Path());
    ASSERT_EQ(files.size(), 2u);  // the lock and the notify socket
    for (const std::string& name : files) {
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_NE(name[0], '.');
    }
    EXPECT_TRUE(Platform::CloseNamedMutex(mutex));

    // An unnamed mutex can still be created, owned and released, and CloseNamedMutex accepts it.
    HANDLE unnamed = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_TRUE(ReleaseMutex(unnamed));
    EXPECT_TRUE(Platform::CloseNamedMutex(unnamed));
}

TEST(WinSingleInstance, WithoutAFolderThereIsNoMutex) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    // The values are copied because setenv may invalidate the pointers that getenv returned; the
    // pointers are used later only to tell which variables were unset.
    const std::string saved[3] = {runtime ? runtime : "", home ? home : "", data ? data : ""};
    setenv("XDG_RUNTIME_DIR", "relative", 1);
    setenv("XDG_DATA_HOME", "relative", 1);
    // With relative data folders and a HOME under /proc that does not exist, no folder is left to
    // hold the lock, so CreateMutexW must return null.
    setenv("HOME", "/proc/no-such-home", 1);
    SetLastError(0);
    EXPECT_EQ(CreateMutexW(nullptr, TRUE, L"NotifyNowhere"), nullptr);
    // The failure must not look like another instance already holding the name.
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
    auto restore = [](const char* name, const char* was, const std::string& value) {
        if (was)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_RUNTIME_DIR", runtime, saved[0]);
    restore("HOME", home, saved[1]);
    restore("XDG_DATA_HOME", data, saved[2]);
}

class WinSingleInstanceWindows : public WinWindowTest::WindowFixture {
protected:
    // Pumps until `message` arrives or two seconds pass.
    bool WaitFor(UINT message) {
        // 200 rounds of 10 ms make the two seconds.
        for (int i = 0; i < 200; ++i) {
            Pump();
            if (!Messages(message).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(WinSingleInstanceWindows, ASecondProcessNotifiesTheFirstAndEndsAtOnce) {
    RuntimeFolder folder;
    const wchar_t* name = L"NotifyTwoProcesses";
    const UINT notify = RegisterWindowMessageW(name);
    // This process creates the mutex first and keeps ownership, so the child should find the name
    // taken.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    HWND window = Make(WS_POPUP, 0, 0, 64, 64);
    ASSERT_NE(window, nullptr);
    // The child's atexit handler would create this file, so its absence shows that ExitProcess
    // skipped the exit handlers.
    const std::string marker = folder.Path() + "/exit-handlers-ran";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second copy: finds the name taken, tells the first, and ends
        // without running exit handlers.
        static std::string markerPath;
        // The lambda passed to atexit captures nothing, so the path has to live in static storage
        // where the lambda can reach it.
        markerPath = marker;
        std::atexit([] {
            if (FILE* file = std::fopen(markerPath.c_str(), "w")) std::fclose(file);
        });
        CreateMutexW(nullptr, TRUE, name);
        // Exit status 2 means the child did not find the name taken; the parent reports it as a
        // wrong exit status.
        if (GetLastError() != ERROR_ALREADY_EXISTS) _exit(2);
        // The parent must receive this broadcast, with wParam and lParam both 0, on the window it
        // made before the fork.
        PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(name), 0, 0);
        ExitProcess(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "exit handlers ran in the second copy";

    ASSERT_TRUE(WaitFor(notify));
    const auto received = Messages(notify);
    // Exactly one message arrives, and it is addressed to the window made before the fork.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, window);
    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].lParam, 0);
    EXPECT_TRUE(Platform::CloseNamedMutex(mutex));
}

TEST_F(WinSingleInstanceWindows, OnlyRegisteredMessagesAreTakenFromTheSocket) {
    RuntimeFolder folder;
    const UINT notify = RegisterWindowMessageW(L"NotifySocketTest");
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"NotifySocketTest");
    ASSERT_NE(mutex, nullptr);
    ASSERT_NE(Make(WS_POPUP, 0, 0, 64, 64), nullptr);
    // Messages from making the window are pumped and then cleared, so afterwards the log holds
    // only what came from the socket.
    Pump();
    Log().clear();
    const std::string socket = folder.SocketPath();
    ASSERT_FALSE(socket.empty());

    NotifyRecord stranger;
    stranger.name = L"NotRegisteredHere";
    const std::vector<uint8_t> strangerBytes = Platform::EncodeNotifyRecord(stranger);
    // The next three datagrams must all be dropped: a valid record for a name this process never
    // registered, text that is not a record, and a datagram longer than a record.
    SendDatagram(socket, strangerBytes.data(), strangerBytes.size());
    const char garbage[] = "garbage";
    SendDatagram(socket, garbage, sizeof(garbage));
    std::vector<uint8_t> oversized(Platform::kNotifyRecordSize + 10, 0);
    SendDatagram(socket, oversized.data(), oversized.size());
    NotifyRecord wanted;
    wanted.name = L"notifysockettest";  // registered names ignore case
    wanted.wParam = 5;
    const std::vector<uint8_t> wantedBytes = Platform::EncodeNotifyRecord(wanted);
    SendDatagram(socket, wantedBytes.data(), wantedBytes.size());

    ASSERT_TRUE(WaitFor(notify));
    // The wanted record's wParam of 5 arrives unchanged as the message's wParam.
    EXPECT_EQ(Messages(notify)[0].wParam, 5u);
    // Nothing else was delivered.
    for (const auto& entry : Log()) EXPECT_EQ(entry.message, notify);
    EXPECT_TRUE(Platform::CloseNamedMutex(mutex));
    EXPECT_TRUE(folder.SocketPath().empty());  // the socket goes with the name
}

}  // namespace
