#pragma once
// A music stream of the music library stand-in.
#include "music/MusicSource.h"
#include "platform/audio/Audiere.h"

namespace Engine {

class AudiereMusicSource final : public MusicSource {
public:
    // Takes a reference to the stream (none when it is null).
    explicit AudiereMusicSource(audiere::OutputStream* stream);

    bool Play() override;
    bool Pause() override;
    bool Stop() override;
    bool Reset() override;
    bool IsPlaying() override;
    void SetVolume(float volume) override;
    void SetRepeat(bool repeat) override;
    // 0 goes through Reset.
    void SetPosition(int32_t frame) override;
    int32_t GetLength() override;

private:
    audiere::RefPtr<audiere::OutputStream> mStream;
};

}  // namespace Engine
