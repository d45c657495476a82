#pragma once
// An output stream: a decoded source played on a mixing device, resampled
// from its own rate to the output's. Every call takes the device's lock; the
// device calls Mix with it held.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/Audiere.h"
#include "platform/audio/AudiereCounted.h"

namespace audiere {

class DecodedSource;
class MixingDevice;

class Stream final : public Counted<OutputStream> {
public:
    // No reference taken; joins the device.
    Stream(MixingDevice* device, DecodedSource* source);

    void play() override;
    void stop() override;
    bool isPlaying() override;
    void reset() override;
    void setRepeat(bool repeat) override;
    void setVolume(float volume) override;
    int getLength() override;
    void setPosition(int position) override;

    // Adds the next `frames` output frames to `mix` (stereo, 16-bit units);
    // the device's lock is held.
    void Mix(float* mix, size_t frames);

private:
    ~Stream() override;

    // Decoded frames not yet played, refilled from the source; false at the
    // end of a stream that does not repeat (or one with nothing in it).
    bool Refill();
    // The next source frame as left and right; false at the end.
    bool NextFrame(float& left, float& right);
    void MixSameRate(float* mix, size_t frames);
    void MixResampled(float* mix, size_t frames);
    // Drops what was decoded ahead and seeks the source.
    void SeekLocked(int64_t frame);
    void EndLocked();

    RefPtr<MixingDevice> mDevice;
    RefPtr<DecodedSource> mSource;
    // Guarded by the device's lock, from here on.
    bool mPlaying = false;
    bool mRepeat = false;
    float mVolume = 1.0f;
    std::vector<int16_t> mDecoded;
    size_t mDecodedFrames = 0;
    size_t mNext = 0;  // the next frame of mDecoded to play
    // Resampling: the output frame lies between mFrom and mTo, mPhase of the
    // way along; mStep is the source rate over the output rate.
    double mStep = 1.0;
    double mPhase = 0.0;
    bool mPrimed = false;
    float mFrom[2] = {0, 0};
    float mTo[2] = {0, 0};
};

}  // namespace audiere
