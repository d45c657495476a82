#pragma once
// Path helpers. A separator is "\" or "/"; joined and normalised paths come
// out with "\" (the platform layer maps it back at the OS boundary).
#include <string>

namespace Engine {

// The part after the last separator; `dropExtension` also drops the part
// from the last "." when that "." lies after the last separator.
std::string GetFileName(const std::string& path, bool dropExtension = false);
std::wstring GetFileNameW(const std::wstring& path, bool dropExtension = false);
// The part before the last separator (with it when `keepSeparator`); empty
// when there is no separator.
std::string GetFileDir(const std::string& path, bool keepSeparator = false);
std::wstring GetFileDirW(const std::wstring& path, bool keepSeparator = false);
// The part before the last "."; unchanged when there is none, when it is the
// first character or when it follows another ".".
std::string RemoveExtension(const std::string& path);
// Drops one final separator.
std::string RemoveTrailingSlash(const std::string& path);
std::wstring RemoveTrailingSlashW(const std::wstring& path);

// Resolves `path` against `folder` ("." and ".." folded, "\" separators).
// Absolute paths ("\x", "/x", "C:...") are returned unchanged.
std::wstring GetPathFromW(const std::wstring& path, const std::wstring& folder);
std::string GetPathFrom(const std::string& path, const std::string& folder);
// The current folder; empty when it cannot be read.
std::wstring GetWorkingDirectory();
// `path` against the current folder; unchanged when that cannot be read.
std::wstring MakeAbsolutePath(const std::wstring& path);
// Folds "." and ".." components in place when the path holds "./" or ".\";
// returns `path`.
std::string& NormalizePath(std::string& path);
// Relative path from the folder `from` to `to`, starting with ".\"; empty
// when the two share no leading part.
std::wstring GetRelativePath(const std::wstring& from, const std::wstring& to);
// Creates every folder along `path`; failures are ignored.
void MakeDirectories(const std::wstring& path);

// Set once at start-up, before other threads exist.
void SetUserDataFolder(const std::wstring& path);
std::wstring GetUserDataFolder();

}  // namespace Engine
