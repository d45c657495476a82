// Creating, locking and querying buffers as DirectSound does, refusals
// included.
#include <gtest/gtest.h>

#include "DSoundTestSupport.h"
#include "platform/dsound/DSound.h"
#include "platform/win32/WinModules.h"

namespace {

using namespace DSoundTest;

class SoundBufferTest : public DeviceFixture {};

TEST_F(SoundBufferTest, CreateRefusesWhatDirectSoundRefuses) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    // Each of these lambdas spoils one field of an otherwise valid format.
    auto withTag = [](WORD tag) {
        WAVEFORMATEX f = Pcm(1, 22050, 16);
        f.wFormatTag = tag;
        return f;
    };
    auto withBlockAlign = [](WORD align) {
        WAVEFORMATEX f = Pcm(2, 22050, 16);
        f.nBlockAlign = align;
        return f;
    };
    auto withByteRate = [](DWORD rate) {
        WAVEFORMATEX f = Pcm(2, 22050, 16);
        f.nAvgBytesPerSec = rate;
        return f;
    };
    // Accepted: rates 100 to 200000 inclusive, one or two channels, 8 or 16 bits. A stereo 16-bit
    // format needs a block align of 4 and a byte rate of 88200, so 2 and 22050 are refused. A size
    // of 3 bytes is refused while 4 is accepted, and 0x10000000 is past the maximum.
    const Case cases[] = {
        {"mono 16-bit", Pcm(1, 22050, 16), 100, DS_OK},
        {"stereo 8-bit", Pcm(2, 44100, 8), 100, DS_OK},
        {"lowest rate", Pcm(1, 100, 8), 4, DS_OK},
        {"highest rate", Pcm(1, 200000, 8), 4, DS_OK},
        {"float tag", withTag(3), 100, DSERR_INVALIDPARAM},
        {"no channels", Pcm(0, 22050, 16), 100, DSERR_INVALIDPARAM},
        {"three channels", Pcm(3, 22050, 16), 100, DSERR_INVALIDPARAM},
        {"24 bits", Pcm(1, 22050, 24), 100, DSERR_INVALIDPARAM},
        {"rate 99", Pcm(1, 99, 16), 100, DSERR_INVALIDPARAM},
        {"rate 200001", Pcm(1, 200001, 16), 100, DSERR_INVALIDPARAM},
        {"block align", withBlockAlign(2), 100, DSERR_INVALIDPARAM},
        {"byte rate", withByteRate(22050), 100, DSERR_INVALIDPARAM},
        {"3 bytes", Pcm(1, 22050, 8), 3, DSERR_INVALIDPARAM},
        {"past the maximum", Pcm(1, 22050, 8), 0x10000000, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX format = c.format;
        DSBUFFERDESC desc = Describe(format, c.bytes);
        // Preset to a non-null value, so the next check proves that a refused create writes null.
        IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(c.expected, mDevice->CreateSoundBuffer(&desc, &buffer, nullptr)) << c.what;
        EXPECT_EQ(c.expected == DS_OK, buffer != nullptr) << c.what;
        // Only buffers that were created are released; these are not in mBuffers.
        if (buffer) buffer->Release();
    }
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    DSBUFFERDESC desc = Describe(format, 100);
    IDirectSoundBuffer* buffer = nullptr;
    // With no format, a wrong dwSize or no description at all, creation is refused.
    desc.lpwfxFormat = nullptr;
    EXPECT_EQ(DSERR_INVALIDPARAM, mDevice->CreateSoundBuffer(&desc, &buffer, nullptr));
    desc = Describe(format, 100);
    desc.dwSize = 12;
    EXPECT_EQ(DSERR_INVALIDPARAM, mDevice->CreateSoundBuffer(&desc, &buffer, nullptr));
    EXPECT_EQ(DSERR_INVALIDPARAM, mDevice->CreateSoundBuffer(nullptr, &buffer, nullptr));
}

TEST_F(SoundBufferTest, ControlsRefuseValuesOutOfRangeAndWithoutTheirFlag) {
    // Made with kAllControls, so every control is available. Volume runs from -10000 to 0, pan up
    // to 10000 either way, and frequency from 100 to 200000.
    IDirectSoundBuffer* buffer = Buffer16(1, 22050, {1, 2, 3, 4});
    EXPECT_EQ(DS_OK, buffer->SetVolume(-10000));
    EXPECT_EQ(DS_OK, buffer->SetVolume(0));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetVolume(1));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetVolume(-10001));
    EXPECT_EQ(DS_OK, buffer->SetPan(-10000));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetPan(10001));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetFrequency(99));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->SetFrequency(200001));
    EXPECT_EQ(DS_OK, buffer->SetFrequency(44100));
    DWORD frequency = 0;
    EXPECT_EQ(DS_OK, buffer->GetFrequency(&frequency));
    EXPECT_EQ(44100u, frequency);
    // DSBFREQUENCY_ORIGINAL restores the format's own rate of 22050.
    EXPECT_EQ(DS_OK, buffer->SetFrequency(DSBFREQUENCY_ORIGINAL));
    EXPECT_EQ(DS_OK, buffer->GetFrequency(&frequency));
    EXPECT_EQ(22050u, frequency);

    WAVEFORMATEX format = Pcm(1, 22050, 16);
    // DSBCAPS_STATIC alone carries no control flags, so each control is refused with
    // DSERR_CONTROLUNAVAIL. This buffer is released here because the fixture does not record it.
    DSBUFFERDESC desc = Describe(format, 8, DSBCAPS_STATIC);
    IDirectSoundBuffer* plain = nullptr;
    ASSERT_EQ(DS_OK, mDevice->CreateSoundBuffer(&desc, &plain, nullptr));
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, plain->SetVolume(-100));
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, plain->SetPan(100));
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, plain->SetFrequency(11025));
    plain->Release();
}

TEST_F(SoundBufferTest, LockPastTheEndGoesOnAtTheStart) {
    IDirectSoundBuffer* buffer = Buffer(Pcm(1, 22050, 8), std::vector<uint8_t>(10, 0));
    void *first = nullptr, *second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    // On a 10-byte buffer, 8 bytes from offset 6 split into 4 to the end and 4 from the start. The
    // second pointer is the buffer start, so the first is 6 bytes past it.
    ASSERT_EQ(DS_OK, buffer->Lock(6, 8, &first, &firstBytes, &second, &secondBytes, 0));
    EXPECT_EQ(4u, firstBytes);
    EXPECT_EQ(4u, secondBytes);
    EXPECT_EQ(static_cast<uint8_t*>(second) + 6, first);
    EXPECT_EQ(DS_OK, buffer->Unlock(first, firstBytes, second, secondBytes));
    // Without a second pointer a wrapping lock is refused. An offset equal to the size, or a
    // length larger than it, is refused as well.
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->Lock(6, 8, &first, &firstBytes, nullptr, nullptr, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->Lock(10, 1, &first, &firstBytes, nullptr, nullptr, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->Lock(0, 11, &first, &firstBytes, nullptr, nullptr, 0));
}

TEST_F(SoundBufferTest, CapsFormatAndStatusDescribeTheBuffer) {
    // Six 16-bit samples in stereo make 12 bytes, and 11025 * 4 gives the 44100 byte rate checked
    // below.
    IDirectSoundBuffer* buffer = Buffer16(2, 11025, {0, 0, 0, 0, 0, 0});
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_EQ(DS_OK, buffer->GetCaps(&caps));
    EXPECT_EQ(12u, caps.dwBufferBytes);
    EXPECT_EQ(kAllControls, caps.dwFlags);
    WAVEFORMATEX format{};
    DWORD written = 0;
    ASSERT_EQ(DS_OK, buffer->GetFormat(&format, sizeof format, &written));
    EXPECT_EQ(sizeof format, written);
    EXPECT_EQ(44100u, format.nAvgBytesPerSec);
    // A size smaller than the format structure is refused.
    EXPECT_EQ(DSERR_INVALIDPARAM, buffer->GetFormat(&format, 4, nullptr));

    // Preset to 99, so a GetStatus that wrote nothing would fail the check.
    DWORD status = 99;
    ASSERT_EQ(DS_OK, buffer->GetStatus(&status));
    EXPECT_EQ(0u, status);
    ASSERT_EQ(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
    ASSERT_EQ(DS_OK, buffer->GetStatus(&status));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, status);
    ASSERT_EQ(DS_OK, buffer->Stop());
    ASSERT_EQ(DS_OK, buffer->GetStatus(&status));
    EXPECT_EQ(0u, status);
}

// dsound.dll is registered with the platform layer and then reached through LoadLibraryA and
// GetProcAddress, as a program would reach it.
TEST(DirectSoundModuleTest, CreatesThroughTheModuleAndFailsWhileAbsent) {
    Platform::RegisterDirectSoundModule();
    HMODULE module = LoadLibraryA("dsound.dll");
    ASSERT_NE(nullptr, module);
    using Create = HRESULT (*)(const GUID*, IDirectSound**, void*);
    auto create = reinterpret_cast<Create>(GetProcAddress(module, "DirectSoundCreate"));
    ASSERT_NE(nullptr, create);
    IDirectSound* device = nullptr;
    // The tests run with the dummy audio driver.
    ASSERT_EQ(DS_OK, create(nullptr, &device, nullptr));
    // A null window handle is refused and a non-null one is accepted.
    EXPECT_EQ(DSERR_INVALIDPARAM, device->SetCooperativeLevel(nullptr, DSSCL_NORMAL));
    int window = 0;
    EXPECT_EQ(DS_OK, device->SetCooperativeLevel(&window, DSSCL_NORMAL));
    EXPECT_EQ(0u, device->Release());
    const GUID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // An unknown device GUID gives DSERR_NODRIVER and writes null to the output.
    EXPECT_EQ(DSERR_NODRIVER, create(&other, &device, nullptr));
    EXPECT_EQ(nullptr, device);
    FreeLibrary(module);

    // While the module is marked absent LoadLibraryA fails. It is marked present again so later
    // tests can load it.
    Platform::SetModuleAbsent("dsound.dll", true);
    EXPECT_EQ(nullptr, LoadLibraryA("dsound.dll"));
    Platform::SetModuleAbsent("dsound.dll", false);
}

}  // namespace
