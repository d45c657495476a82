#pragma once
// Reads a whole file through the pak layer: an archive entry first, the loose
// file otherwise.
#include <string>

// Opens the file in text mode "r", takes its size from the end position and
// reads up to that many bytes, in pieces, so that a size the file system
// cannot vouch for (a folder) never sizes a buffer. False when the file does
// not open or its size cannot be read; `out` then holds nothing.
bool ReadPakTextFile(const char* path, std::string& out);
