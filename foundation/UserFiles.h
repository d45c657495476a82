#pragma once
// Whole-file access to the player's own files, always by full path, so that
// the process's current folder is never involved.
#include <string>

namespace Engine {

// False when the file cannot be opened or read (a folder cannot be read).
bool ReadUserFile(const std::wstring& path, std::string& bytes);
// Replaces the file atomically: the bytes go to `path` + ".tmp", reach the
// disk, and only then take the file's name. On any failure the old file is
// left as it was, the temporary file is removed and `reason`, when given,
// holds the system's words for the step that failed.
bool WriteUserFile(const std::wstring& path, const std::string& bytes,
                   std::string* reason = nullptr);
// True when anything, even a folder, is at the path.
bool UserFileExists(const std::wstring& path);
// Moves the file to the first free name of `path` + ".unreadable",
// ".unreadable2", ... ".unreadable99"; never replaces another file.
bool SetUserFileAside(const std::wstring& path);

}  // namespace Engine
