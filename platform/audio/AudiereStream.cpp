/*
 * Plays a decoded source into a device's mix. Frames are decoded 1024 at a time into a stereo
 * 16-bit buffer and added scaled by the volume: directly when the source is at the output rate,
 * otherwise by linear interpolation. Main-thread calls change the playing, repeat, volume and
 * position state under the device's lock, which Mix runs under on the audio thread. The end of a
 * stream that does not repeat stops it and rewinds it to frame 0.
 */
#include "platform/audio/AudiereStream.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "platform/audio/AudiereDevice.h"
#include "platform/audio/DecodedSource.h"

namespace audiere {

namespace {

// Frames decoded ahead at a time: one pull of the output.
constexpr int kDecodeFrames = 1024;

}  // namespace

Stream::Stream(MixingDevice* device, DecodedSource* source) : mDevice(device), mSource(source) {
    mDecoded.resize(static_cast<size_t>(kDecodeFrames) * 2);
    // A 22050 Hz source gives 0.5, so each source frame spans two output frames.
    mStep = static_cast<double>(source->rate()) / Platform::kAudioOutputRate;
    mDevice->AddStream(this);
}

Stream::~Stream() {
    // After this the audio thread no longer reaches the stream.
    mDevice->RemoveStream(this);
}

void Stream::play() {
    std::lock_guard<std::mutex> lock(mDevice->StreamLock());
    mPlaying = true;
}

void Stream::stop() {
    std::lock_guard<std::mutex> lock(mDevice->StreamLock());
    mPlaying = false;
}

bool Stream::isPlaying() {
    std::lock_guard<std::mutex> lock(mDevice->StreamLock());
    return mPlaying;
}

void Stream::reset() {
    setPosition(0);
}

void Stream::setRepeat(bool repeat) {
    std::lock_guard<std::mutex> lock(mDevice->StreamLock());
    mRepeat = repeat;
}

void Stream::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(mDevice->StreamLock());
    // Written so that NaN becomes silence.
    mVolume = volume > 1.0f ? 1.0f : (volume >= 0.0f ? volume : 0.0f);
}

int Stream::getLength() {
    std::lock_guard<std::mutex> lock(mDevice->StreamLock());
    return static_cast<int>(std::min<int64_t>(mSource->length(), INT_MAX));
}

void Stream::setPosition(int position) {
    std::lock_guard<std::mutex> lock(mDevice->StreamLock());
    SeekLocked(std::clamp<int64_t>(position, 0, mSource->length()));
}

void Stream::SeekLocked(int64_t frame) {
    mSource->setPosition(frame);
    // Frames decoded ahead belong to the old position, and the interpolation pair must be primed
    // again from the new one.
    mDecodedFrames = 0;
    mNext = 0;
    mPrimed = false;
    mPhase = 0.0;
}

void Stream::EndLocked() {
    mPlaying = false;
    SeekLocked(0);
}

bool Stream::Refill() {
    const int channels = mSource->channels();
    int got = mSource->read(kDecodeFrames, mDecoded.data());
    if (got <= 0 && mRepeat) {
        // Straight on from the first frame, within the same pull.
        mSource->setPosition(0);
        got = mSource->read(kDecodeFrames, mDecoded.data());
    }
    if (got <= 0) return false;
    // Walking backwards, each mono sample i is read before any write reaches it, because the
    // writes land at 2i and 2i+1, at or above i.
    if (channels == 1) {
        // Spread to stereo in place, from the back.
        for (int i = got - 1; i >= 0; --i) mDecoded[2 * i] = mDecoded[2 * i + 1] = mDecoded[i];
    }
    mDecodedFrames = static_cast<size_t>(got);
    mNext = 0;
    return true;
}

bool Stream::NextFrame(float& left, float& right) {
    if (mNext == mDecodedFrames && !Refill()) return false;
    left = mDecoded[2 * mNext];
    right = mDecoded[2 * mNext + 1];
    ++mNext;
    return true;
}

void Stream::Mix(float* mix, size_t frames) {
    if (!mPlaying) return;
    if (mSource->rate() == static_cast<int>(Platform::kAudioOutputRate))
        MixSameRate(mix, frames);
    else
        MixResampled(mix, frames);
}

void Stream::MixSameRate(float* mix, size_t frames) {
    const float volume = mVolume;
    size_t done = 0;
    while (done < frames) {
        // When the refill fails, the stream ends at once: frames already added stay in the mix,
        // and the rest of the block gets nothing from this stream.
        if (mNext == mDecodedFrames && !Refill()) {
            EndLocked();
            return;
        }
        // The run is the shorter of what the block still needs and what the buffer holds: 300
        // buffered frames against 1024 needed gives 300, then a refill.
        const size_t run = std::min(frames - done, mDecodedFrames - mNext);
        const int16_t* in = mDecoded.data() + 2 * mNext;
        float* out = mix + 2 * done;
        for (size_t i = 0; i < 2 * run; ++i) out[i] += in[i] * volume;
        mNext += run;
        done += run;
    }
}

void Stream::MixResampled(float* mix, size_t frames) {
    const float volume = mVolume;
    // With a one-frame stream, mTo copies mFrom, so the output holds that level instead of sliding
    // towards zero.
    if (!mPrimed) {
        if (!NextFrame(mFrom[0], mFrom[1])) return EndLocked();
        if (!NextFrame(mTo[0], mTo[1])) mTo[0] = mFrom[0], mTo[1] = mFrom[1];
        mPrimed = true;
    }
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(mPhase);
        mix[2 * i] += (mFrom[0] + (mTo[0] - mFrom[0]) * t) * volume;
        mix[2 * i + 1] += (mFrom[1] + (mTo[1] - mFrom[1]) * t) * volume;
        // With a step of 0.5 the phase goes 0, 0.5, 1.0, and at 1.0 the pair advances one frame. A
        // step above 1, such as 48000/44100, can pass several source frames in one output frame,
        // hence the loop.
        mPhase += mStep;
        while (mPhase >= 1.0) {
            mPhase -= 1.0;
            mFrom[0] = mTo[0];
            mFrom[1] = mTo[1];
            if (!NextFrame(mTo[0], mTo[1])) return EndLocked();
        }
    }
}

}  // namespace audiere
