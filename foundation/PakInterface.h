#pragma once
// The pak file system: mounted archives looked up by name, with the real
// file system and a list of search folders behind them.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/Locks.h"
#include "foundation/PakInterfaceBase.h"

namespace Engine {

class PakInterface : public PakInterfaceBase {
public:
    // Becomes the active interface when none is set.
    PakInterface();
    // Closes the archives; stops being the active interface.
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Mounts one archive; entries of archives mounted later win. `prefix` is
    // put before every entry name.
    bool AddPakFile(const std::string& path, const std::string& prefix);
    // Folders are joined to names by plain concatenation, so they end in a
    // separator. An empty folder is refused.
    bool AddSearchPath(const std::string& folder);

    PakFileHandle* FOpen(const char* name, const char* mode) override;
    int FClose(PakFileHandle* handle) override;
    int FSeek(PakFileHandle* handle, int offset, int origin) override;
    int FTell(PakFileHandle* handle) override;
    size_t FRead(void* buffer, size_t size, size_t count, PakFileHandle* handle) override;
    int FGetC(PakFileHandle* handle) override;
    int UnGetC(int character, PakFileHandle* handle) override;
    char* FGetS(char* buffer, int length, PakFileHandle* handle) override;
    bool FEof(PakFileHandle* handle) override;
    bool FileExists(const char* name) override;

private:
    struct Archive {
        FILE* mFile;
        int64_t mLength;
        // The same file opened again without a stream buffer: large reads go
        // straight into the caller's buffer instead of through the stream's.
        // Null when it cannot be opened; mFile serves every read then.
        FILE* mUnbuffered;
    };

    // The unbuffered twin of an archive's file, or null.
    FILE* UnbufferedTwin(FILE* archive) const;
    // Opens the real file, then folder + name for each search folder.
    FILE* OpenRealFile(const std::string& name, const char* mode) const;
    // One raw (still scrambled) byte of a pak entry at the handle's position,
    // dropped bytes skipped; -1 at the end of the entry or of the archive.
    int ReadRawChar(PakFileHandle* handle);

    // Held around each seek-and-read of a shared archive file, because the
    // loader thread reads while the main thread does.
    CRITICAL_SECTION mLock;
    // The archives, the directory and the search folders change only while
    // the application starts, before other threads exist; read without lock.
    std::list<Archive> mArchives;
    std::map<std::string, PakEntry, std::less<>> mDirectory;
    std::vector<std::string> mSearchPaths;
};

}  // namespace Engine
