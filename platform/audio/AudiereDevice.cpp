/*
 * Mixes the streams opened on one device into the process output. The audio thread calls MixInto
 * while streams join and leave under the same lock. The device attaches to the output at most once
 * and detaches when it is destroyed.
 */
#include "platform/audio/AudiereDevice.h"

#include <algorithm>
#include <new>

#include "platform/audio/AudiereStream.h"

namespace audiere {

MixingDevice* MixingDevice::Create() {
    return new (std::nothrow) MixingDevice();
}

bool MixingDevice::AttachToOutput() {
    // A failed attach is tried again on the next call, and a success is never repeated.
    if (!mAttached) mAttached = Platform::AttachAudioSource(this);
    return mAttached;
}

MixingDevice::~MixingDevice() {
    if (mAttached) Platform::DetachAudioSource(this);
}

void MixingDevice::MixInto(float* mix, size_t frames) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (Stream* stream : mStreams) stream->Mix(mix, frames);
}

void MixingDevice::AddStream(Stream* stream) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStreams.push_back(stream);
}

void MixingDevice::RemoveStream(Stream* stream) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStreams.erase(std::remove(mStreams.begin(), mStreams.end(), stream), mStreams.end());
}

}  // namespace audiere
