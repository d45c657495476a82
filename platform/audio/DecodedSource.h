#pragma once
// A sample source that decodes: 16-bit interleaved frames, 1 or 2 channels,
// read in order, with a length and a position in frames. Not locked: the
// stream that plays it calls it under the device's lock.
#include <cstdint>

#include "platform/audio/Audiere.h"
#include "platform/audio/AudiereCounted.h"

namespace audiere {

class DecodedSource : public Counted<SampleSource> {
public:
    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override {
        channelCount = mChannels;
        sampleRate = mRate;
        sampleFormat = SF_S16;
    }
    int channels() const { return mChannels; }
    int rate() const { return mRate; }

    // Up to `frames` frames into `out`; 0 at the end (or on an error that
    // ends the stream).
    virtual int read(int frames, int16_t* out) = 0;
    // The whole stream, exact.
    virtual int64_t length() = 0;
    // False when the stream cannot seek there.
    virtual bool setPosition(int64_t frame) = 0;

protected:
    int mChannels = 0;
    int mRate = 0;
};

// Null when the bytes are not such a stream.
DecodedSource* OpenOggSource(File* file);
DecodedSource* OpenMp3Source(File* file);

}  // namespace audiere
