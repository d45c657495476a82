// Fuzz target: the bytes as a music file, opened by the music library
// stand-in with format detection, its length read and its frames decoded
// through a stream, pulled as the audio thread pulls it.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzMemoryFile.h"
#include "music/TAudiereFile.h"
#include "platform/audio/AudiereDevice.h"

namespace {

// Output pulled per input at most: a long stream is cut, not waited for.
constexpr size_t kMaxFrames = 4 * 44100;
constexpr size_t kBlock = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    audiere::RefPtr<Engine::TAudiereFile> file(new Engine::TAudiereFile(path));
    if (!file->IsOpen()) return 0;
    audiere::RefPtr<audiere::SampleSource> source(
        audiere::AdrOpenSampleSourceFromFile(file.get(), audiere::FF_AUTODETECT));
    if (!source) return 0;
    audiere::RefPtr<audiere::MixingDevice> device(audiere::MixingDevice::Create());
    audiere::RefPtr<audiere::OutputStream> stream(
        audiere::AdrOpenSound(device.get(), source.get(), true));
    if (!stream) return 0;
    const int length = stream->getLength();
    std::vector<float> mix(2 * kBlock);
    stream->play();
    for (size_t done = 0; done < kMaxFrames && stream->isPlaying(); done += kBlock)
        device->MixInto(mix.data(), kBlock);
    // A seek into the middle, then a little more.
    stream->setPosition(length / 2);
    stream->play();
    device->MixInto(mix.data(), kBlock);
    return 0;
}
