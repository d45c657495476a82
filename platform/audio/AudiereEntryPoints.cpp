// The music library's three entry points.
#include <atomic>

#include "platform/audio/Audiere.h"
#include "platform/audio/AudiereDevice.h"
#include "platform/audio/AudiereStream.h"
#include "platform/audio/DecodedSource.h"

namespace audiere {

namespace {

std::atomic<bool> gFailDeviceOpen{false};

// An object no one took a reference to goes with its first one.
template <class T>
void Discard(T* object) {
    RefPtr<T> last(object);
}

}  // namespace

void ForceOpenDeviceFailure(bool fail) {
    gFailDeviceOpen = fail;
}

AudioDevice* AdrOpenDevice(const char*, const char*) {
    if (gFailDeviceOpen) return nullptr;
    MixingDevice* device = MixingDevice::Create();
    if (!device) return nullptr;
    if (device->AttachToOutput()) return device;
    Discard(device);
    return nullptr;
}

SampleSource* AdrOpenSampleSourceFromFile(File* file, FileFormat format) {
    if (!file) return nullptr;
    if (format == FF_OGG || format == FF_AUTODETECT) {
        if (DecodedSource* source = OpenOggSource(file)) return source;
    }
    if (format == FF_MP3 || format == FF_AUTODETECT) {
        if (!file->seek(0, BEGIN)) return nullptr;
        return OpenMp3Source(file);
    }
    return nullptr;
}

OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool) {
    // Every device and source is one of ours.
    auto* mixing = static_cast<MixingDevice*>(device);
    auto* decoded = static_cast<DecodedSource*>(source);
    if (!mixing || !decoded) return nullptr;
    return new Stream(mixing, decoded);
}

}  // namespace audiere
