#pragma once
// The clipboard and the movable memory blocks that carry its data, as the
// Windows user and kernel calls offer them. With SDL's video running the
// clipboard is the desktop's; without it (no window yet, tests) it is kept in
// the process. The desktop holds UTF-8: CF_UNICODETEXT blocks carry wide units,
// CF_TEXT blocks Latin-1 bytes, both terminated.
#include <cstddef>

#include "platform/win32/WinTypes.h"

using HGLOBAL = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;

// Blocks are always zeroed. Null when the size cannot be allocated.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's bytes; null for an unknown handle.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success; the handle back when it is unknown.
HGLOBAL GlobalFree(HGLOBAL block);

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

// FALSE while the clipboard is open already.
BOOL OpenClipboard(HWND owner);
// Hands the data set since EmptyClipboard to the desktop; FALSE when the
// clipboard was not open or the desktop refused the text.
BOOL CloseClipboard();
// Clipboard open: drops its contents.
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// Clipboard open: a block owned by the clipboard, valid until it closes;
// null when there is no text.
HANDLE GetClipboardData(UINT format);
// Clipboard open, after EmptyClipboard: the clipboard takes the block
// (returned). Null on failure, and the block stays the caller's.
HANDLE SetClipboardData(UINT format, HANDLE data);
