/*
 * Provides the Windows global-memory and clipboard calls on top of SDL's clipboard, or on a string
 * held in the process while SDL's video is not running. Memory blocks are zero-filled byte vectors
 * in a handle table under gBlockMutex. The clipboard follows a sequence: OpenClipboard, then
 * either GetClipboardData to read, or EmptyClipboard followed by SetClipboardData to stage blocks.
 * CloseClipboard turns the staged blocks into UTF-8, writes the text out, and frees every block
 * the clipboard holds. The clipboard mutex is always taken before gBlockMutex, never the reverse.
 */
#include "platform/win32/WinClipboard.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/win32/HandleTable.h"
#include "platform/win32/Latin1Text.h"
#include "platform/win32/PathEncoding.h"

namespace {

// bytes is never resized after GlobalAlloc, so the pointer that GlobalLock returns does not move
// while the handle lives.
struct Block {
    std::vector<unsigned char> bytes;
};

std::mutex gBlockMutex;
Platform::HandleTable<HGLOBAL, Block> gBlocks;  // guarded by gBlockMutex

// Callers must hold gBlockMutex.
Block* FindBlock(HGLOBAL handle) {
    return gBlocks.Find(handle);
}

// Who holds the clipboard's text between opens.
bool DesktopClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

struct ClipboardState {
    std::mutex mutex;
    bool open = false;
    bool emptied = false;             // EmptyClipboard ran since the open
    std::map<UINT, HGLOBAL> pending;  // set since then, handed over on close
    std::vector<HGLOBAL> handedOut;   // made by GetClipboardData, freed on close
    std::string processText;          // UTF-8, when there is no desktop

    std::string ReadText() {
        // With video running, the desktop clipboard is asked on every read, and a null result from
        // SDL reads as empty text.
        if (!DesktopClipboard()) return processText;
        std::string text;
        if (char* utf8 = SDL_GetClipboardText()) {
            text = utf8;
            SDL_free(utf8);
        }
        return text;
    }

    bool WriteText(const std::string& utf8) {
        if (!DesktopClipboard()) {
            processText = utf8;
            return true;
        }
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    }

    // Frees every staged and handed-out block; it runs under the clipboard mutex, and each
    // GlobalFree takes gBlockMutex inside it.
    void FreeAll() {
        for (auto& entry : pending) GlobalFree(entry.second);
        pending.clear();
        for (HGLOBAL block : handedOut) GlobalFree(block);
        handedOut.clear();
    }
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

bool IsTextFormat(UINT format) {
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

// The block's text up to its terminator, never past its end.
std::string BlockToUtf8(UINT format, HGLOBAL handle) {
    const size_t size = GlobalSize(handle);
    const void* bytes = GlobalLock(handle);
    std::string utf8;
    if (bytes && format == CF_UNICODETEXT) {
        const wchar_t* units = static_cast<const wchar_t*>(bytes);
        // count rounds down, so a trailing partial unit is ignored; a block with no terminator is
        // read up to its last whole unit.
        const size_t count = size / sizeof(wchar_t);
        size_t length = 0;
        while (length < count && units[length]) ++length;
        utf8 = Platform::WideToUtf8(std::wstring(units, length));
    } else if (bytes) {
        const char* chars = static_cast<const char*>(bytes);
        size_t length = 0;
        while (length < size && chars[length]) ++length;
        utf8 = Platform::Latin1ToUtf8(std::string(chars, length));
    }
    GlobalUnlock(handle);
    return utf8;
}

HGLOBAL MakeBlock(UINT format, const std::string& utf8) {
    HGLOBAL block = nullptr;
    if (format == CF_UNICODETEXT) {
        const std::wstring wide = Platform::Utf8ToWide(utf8);
        // The size includes one terminator unit. GlobalAlloc zero-fills the block, so copying only
        // the characters leaves the terminator in place.
        block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
        if (block) std::memcpy(GlobalLock(block), wide.c_str(), wide.size() * sizeof(wchar_t));
    } else {
        const std::string latin1 = Platform::Utf8ToLatin1(utf8);
        block = GlobalAlloc(GMEM_MOVEABLE, latin1.size() + 1);
        if (block) std::memcpy(GlobalLock(block), latin1.c_str(), latin1.size());
    }
    if (block) GlobalUnlock(block);
    return block;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
    // nothrow new and the bad_alloc catch turn allocation failure into the null return. The zero
    // fill here is what makes every block zeroed, whatever the flags say.
    std::unique_ptr<Block> block(new (std::nothrow) Block);
    if (!block) return nullptr;
    try {
        block->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(gBlockMutex);
    return gBlocks.Add(std::move(block));
}

void* GlobalLock(HGLOBAL handle) {
    std::lock_guard<std::mutex> lock(gBlockMutex);
    Block* block = FindBlock(handle);
    return block ? block->bytes.data() : nullptr;
}

// Blocks never move, so there is no lock count to keep; FALSE says "no
// longer locked", as for the last unlock on Windows.
BOOL GlobalUnlock(HGLOBAL) {
    return FALSE;
}

size_t GlobalSize(HGLOBAL handle) {
    std::lock_guard<std::mutex> lock(gBlockMutex);
    Block* block = FindBlock(handle);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> lock(gBlockMutex);
    // Null on success; an unknown or already-freed handle comes back unchanged.
    return gBlocks.Remove(handle) ? nullptr : handle;
}

BOOL OpenClipboard(HWND) {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only one open is allowed at a time across the whole process, whatever the owner window.
    if (state.open) return FALSE;
    state.open = true;
    // emptied is reset, so an open that only reads cannot write anything on close.
    state.emptied = false;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.open) return FALSE;
    bool ok = true;
    // Only an open that emptied the clipboard writes back, and CF_UNICODETEXT wins over CF_TEXT.
    // If neither format was set, empty text is written, which clears the clipboard.
    if (state.emptied) {
        std::string utf8;
        auto wide = state.pending.find(CF_UNICODETEXT);
        auto narrow = state.pending.find(CF_TEXT);
        if (wide != state.pending.end())
            utf8 = BlockToUtf8(CF_UNICODETEXT, wide->second);
        else if (narrow != state.pending.end())
            utf8 = BlockToUtf8(CF_TEXT, narrow->second);
        ok = state.WriteText(utf8);
    }
    // Blocks are freed even when the write failed, so the caller never owns them after the close.
    state.FreeAll();
    state.open = false;
    state.emptied = false;
    return ok ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.open) return FALSE;
    // Drops both the staged blocks and any blocks handed out earlier in this open, so pointers
    // taken from earlier reads become invalid.
    state.FreeAll();
    state.emptied = true;
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (!IsTextFormat(format)) return FALSE;
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // After EmptyClipboard, any staged block answers for both text formats, since GetClipboardData
    // converts one to the other; otherwise the current text decides. This check works even while
    // the clipboard is closed.
    if (state.open && state.emptied) return state.pending.empty() ? FALSE : TRUE;
    return state.ReadText().empty() ? FALSE : TRUE;
}

HANDLE GetClipboardData(UINT format) {
    if (!IsTextFormat(format)) return nullptr;
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.open) return nullptr;
    if (state.emptied) {
        auto found = state.pending.find(format);
        if (found != state.pending.end()) return found->second;
        // The other text format stands in, converted, as Windows would.
        if (state.pending.empty()) return nullptr;
        // pending only ever holds the two text formats, and the requested one is absent, so
        // begin() is the other one.
        const auto& other = *state.pending.begin();
        HGLOBAL block = MakeBlock(format, BlockToUtf8(other.first, other.second));
        if (block) state.handedOut.push_back(block);
        return block;
    }
    const std::string text = state.ReadText();
    if (text.empty()) return nullptr;
    HGLOBAL block = MakeBlock(format, text);
    // Every call makes a new block, so repeated reads in one open pile up in handedOut until the
    // close.
    if (block) state.handedOut.push_back(block);
    return block;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    // This check runs before the clipboard mutex is taken, because GlobalSize takes gBlockMutex on
    // its own.
    if (!IsTextFormat(format) || !data || GlobalSize(data) == 0) return nullptr;
    ClipboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.open || !state.emptied) return nullptr;
    auto found = state.pending.find(format);
    // Replacing a staged block frees the old one; setting the same handle twice keeps it.
    if (found != state.pending.end() && found->second != data) GlobalFree(found->second);
    state.pending[format] = data;
    return data;
}
