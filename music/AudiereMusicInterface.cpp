/*
 * Gives the music interface one audio output device shared by the whole process, held in a
 * function-local static and opened when first needed. LoadMusic opens the file, lets the library
 * detect its format, opens a streamed sound on the shared device and hands the stream with its
 * sample rate to the base table through InsertTrack. Resource loads and updates reach the base
 * class only while a device is held.
 */
#include "music/AudiereMusicInterface.h"

#include <memory>

#include "music/AudiereMusicSource.h"
#include "music/TAudiereFile.h"

namespace Engine {

namespace {

// Main thread only, as the music interface.
audiere::RefPtr<audiere::AudioDevice>& SharedDevice() {
    static audiere::RefPtr<audiere::AudioDevice> device;
    return device;
}

}  // namespace

audiere::RefPtr<audiere::AudioDevice> AudiereMusicInterface::OpenDevice() {
    audiere::RefPtr<audiere::AudioDevice>& shared = SharedDevice();
    // A failed open leaves the static empty, so the next call tries again.
    if (!shared) shared = audiere::AdrOpenDevice(nullptr, nullptr);
    return shared;
}

void AudiereMusicInterface::ReleaseSharedDevice() {
    SharedDevice().reset();
}

AudiereMusicInterface::AudiereMusicInterface() : mDevice(OpenDevice()) {}

AudiereMusicInterface::~AudiereMusicInterface() {
    // The streams go before the device they play on.
    UnloadAllMusic();
    mDevice.reset();
}

bool AudiereMusicInterface::LoadMusic(int32_t id, const std::string& path) {
    if (!mDevice) return false;
    audiere::RefPtr<TAudiereFile> file(new TAudiereFile(path));
    if (!file->IsOpen()) return false;
    audiere::RefPtr<audiere::SampleSource> source(
        audiere::AdrOpenSampleSourceFromFile(file.get(), audiere::FF_AUTODETECT));
    if (!source) return false;
    int channels = 0, rate = 0;
    audiere::SampleFormat format = audiere::SF_S16;
    source->getFormat(channels, rate, format);
    audiere::RefPtr<audiere::OutputStream> stream(
        audiere::AdrOpenSound(mDevice.get(), source.get(), true));
    // The length is divided by the rate: a stream without either is refused.
    if (!stream || rate <= 0 || stream->getLength() <= 0) return false;
    // InsertTrack ignores an id already in the table, yet true is still returned.
    InsertTrack(id, std::make_shared<AudiereMusicSource>(stream.get()), rate);
    return true;
}

bool AudiereMusicInterface::LoadMusicResource(int32_t id, const std::string& resourceId) {
    return mDevice && MusicInterface::LoadMusicResource(id, resourceId);
}

void AudiereMusicInterface::Update(float dt) {
    if (mDevice) MusicInterface::Update(dt);
}

}  // namespace Engine
