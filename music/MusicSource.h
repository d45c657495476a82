#pragma once
// One streamed track as the music interface drives it. Positions and the
// length are in sample frames.
#include <cstdint>

namespace Engine {

class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Starts, or continues where it stopped.
    virtual bool Play() = 0;
    // Pause and Stop both keep the position.
    virtual bool Pause() = 0;
    virtual bool Stop() = 0;
    // Back to the first frame.
    virtual bool Reset() = 0;
    virtual bool IsPlaying() = 0;
    // 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual void SetRepeat(bool repeat) = 0;
    // 0 rewinds.
    virtual void SetPosition(int32_t frame) = 0;
    virtual int32_t GetLength() = 0;
};

}  // namespace Engine
