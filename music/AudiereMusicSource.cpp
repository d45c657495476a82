/*
 * Forwards the MusicSource calls to one held output stream; each call first checks for a stream,
 * and without one does nothing or returns false or 0.
 */
#include "music/AudiereMusicSource.h"

namespace Engine {

AudiereMusicSource::AudiereMusicSource(audiere::OutputStream* stream) : mStream(stream) {}

bool AudiereMusicSource::Play() {
    if (!mStream) return false;
    mStream->play();
    return true;
}

// Pause and Stop send the same call; MusicInterface::StopMusic follows Stop with SetPosition(0),
// while the pause calls leave the position alone.
bool AudiereMusicSource::Pause() {
    return Stop();
}

bool AudiereMusicSource::Stop() {
    if (!mStream) return false;
    mStream->stop();
    return true;
}

bool AudiereMusicSource::Reset() {
    if (!mStream) return false;
    mStream->reset();
    return true;
}

bool AudiereMusicSource::IsPlaying() {
    return mStream && mStream->isPlaying();
}

void AudiereMusicSource::SetVolume(float volume) {
    if (mStream) mStream->setVolume(volume);
}

void AudiereMusicSource::SetRepeat(bool repeat) {
    if (mStream) mStream->setRepeat(repeat);
}

void AudiereMusicSource::SetPosition(int32_t frame) {
    if (!mStream) return;
    if (frame != 0)
        mStream->setPosition(frame);
    else
        mStream->reset();
}

int32_t AudiereMusicSource::GetLength() {
    return mStream ? mStream->getLength() : 0;
}

}  // namespace Engine
