/*
 * Declares the DirectSound subset the program implements: result codes, flag and range constants,
 * the buffer description structs, and two abstract interfaces carrying only the methods that are
 * called. DirectSoundCreate hands out an IDirectSound, whose CreateSoundBuffer and
 * DuplicateSoundBuffer produce IDirectSoundBuffer objects. A buffer is filled through Lock and
 * Unlock and then played. Both interfaces end through Release, since their destructors are
 * protected.
 */
#pragma once
// The DirectSound calls the sound manager makes, with the names and numbers of
// the DirectSound documentation. Only what is used: static secondary buffers
// in PCM, played by our own mixer over the process's audio output.
#include <cstdint>

#include "platform/win32/WinResults.h"
#include "platform/win32/WinTypes.h"

#ifndef WINAPI
#define WINAPI
#endif

// DirectSound result codes: facility 0x878 with the documented code numbers.
constexpr HRESULT MAKE_DSHRESULT(DWORD code) {
    // Sets the failure bit with facility 0x878, so code 10 yields 0x8878000A.
    return static_cast<HRESULT>(0x88780000u | code);
}
constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT DSERR_ALLOCATED = MAKE_DSHRESULT(10);
constexpr HRESULT DSERR_CONTROLUNAVAIL = MAKE_DSHRESULT(30);
// Some errors reuse the generic COM results rather than the DirectSound facility.
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_INVALIDCALL = MAKE_DSHRESULT(50);
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_BADFORMAT = MAKE_DSHRESULT(100);
constexpr HRESULT DSERR_NODRIVER = MAKE_DSHRESULT(120);
constexpr HRESULT DSERR_BUFFERLOST = MAKE_DSHRESULT(150);
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
// The value of E_NOTIMPL.
constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);

constexpr WORD WAVE_FORMAT_PCM = 1;

// Cooperative levels for SetCooperativeLevel.
constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Bits of DSBUFFERDESC::dwFlags and DSBCAPS::dwFlags.
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;

// Flag for Play: the buffer repeats until Stop.
constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

// Bits that GetStatus reports.
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

// Flags for Lock: start at the write cursor instead of the given offset, or take the whole buffer
// regardless of the size asked.
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

// Volume is attenuation in hundredths of a decibel, from silence at -10000 to full level at 0; pan
// uses the same scale toward each side.
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
// A frequency of 0 restores the rate of the buffer's format.
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
// Bounds on a buffer's size in bytes.
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// For PCM, nBlockAlign is the bytes of one frame across all channels, and nAvgBytesPerSec is
// nSamplesPerSec times nBlockAlign.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

// dwSize holds the struct's size, and lpwfxFormat points at the format of a secondary buffer.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};

// Has no QueryInterface, and its protected destructor means an object ends only through Release.
struct IDirectSoundBuffer {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetCaps(DSBCAPS* caps) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    virtual HRESULT GetFrequency(DWORD* frequency) = 0;
    // Lock can return two regions when the range wraps past the buffer's end; otherwise the second
    // is null.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2,
                         DWORD* bytes2, DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD newPosition) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

// Factory for buffers; DuplicateSoundBuffer yields a buffer that shares the original's audio data.
struct IDirectSound {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                      void* outer) = 0;
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                         IDirectSoundBuffer** duplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;

protected:
    virtual ~IDirectSound() = default;
};

using LPDIRECTSOUND = IDirectSound*;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

// The device on the default output (device must be null); DSERR_NODRIVER
// when no audio output can be opened.
HRESULT WINAPI DirectSoundCreate(const GUID* device, IDirectSound** directSound, void* outer);

namespace Platform {

// Registers "dsound.dll" with its entry point "DirectSoundCreate" in the
// module registry; calling it again changes nothing.
void RegisterDirectSoundModule();

}  // namespace Platform
