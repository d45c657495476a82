#pragma once
// Music: streamed tracks loaded under integer ids, each with its own volume
// and fades, under a music volume and a master volume; and music groups,
// playlists that change tracks by themselves with fades and pauses. The
// back-end supplies LoadMusic and the streams. Main thread only.
//
// Group playback:
//   idle      current group track -1
//   playing   group playing set; the group time counts down while the
//             track plays, by the application's unclamped frame time
//   changing  the track fades out (group time -1) or is cut; its end
//             starts the next one
//   pausing   4 s of silence; fades, group time and the resume delay stand
//             still meanwhile
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/IMusicInterface.h"
#include "music/MusicGroup.h"
#include "music/MusicTrack.h"

namespace Engine {

class Clip;

class MusicInterface : public IMusicInterface {
public:
    // Group changes fade out and in over this long, in seconds.
    static constexpr float kGroupFadeTime = 2.0f;
    // The silence after a track of a pausing group, in seconds.
    static constexpr float kGroupPauseTime = 4.0f;

    MusicInterface();
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    // Loads the music resource as a new track, appended to the current group
    // with one play; its id, or -1.
    virtual int32_t AddGroupTrackResource(const std::string& resourceId);
    // Appends a loaded track to the current group with one play.
    virtual void QueueTrack(int32_t id);
    ~MusicInterface() override;
    // False when the file cannot be played; an id already loaded keeps its
    // track (and the answer is true).
    virtual bool LoadMusic(int32_t id, const std::string& path) = 0;
    // The music resource's path from the resource manager; false when the
    // manager or the resource is missing.
    virtual bool LoadMusicResource(int32_t id, const std::string& resourceId);
    // Track volume back to its maximum, no fade; offset -1 continues where
    // the track stopped, any other offset starts there.
    virtual void PlayMusic(int32_t id, int32_t offset, bool noLoop);
    // Stops and rewinds.
    virtual void StopMusic(int32_t id);
    virtual void PauseMusic(int32_t id);
    virtual void ResumeMusic(int32_t id);
    void StopAllMusic() override;
    // In seconds; 0 for an unknown id.
    virtual float GetMusicLength(int32_t id);
    virtual void UnloadMusic(int32_t id);
    virtual void UnloadAllMusic();
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    // ResumeAllMusic after that many seconds of updates.
    virtual void SetResumeDelay(float seconds);
    // Plays, fading from the track's current volume to `target` over
    // `duration` seconds.
    virtual void FadeIn(int32_t id, int32_t offset, double duration, bool noLoop, float target);
    // One full unit of volume per `duration` seconds, down to silence.
    virtual void FadeOut(int32_t id, bool stopWhenSilent, double duration);
    virtual void FadeOutAll(bool stopWhenSilent, double duration);
    // Ends a fade to a target; a plain fade goes on.
    virtual void SetTrackVolume(int32_t id, float volume);
    // Moves by target / duration per second; towards 0, by the volume when
    // the fade began / duration, ending at 0 with the track still playing.
    virtual void FadeTrackTo(int32_t id, float target, float duration);
    virtual void FadeAllTo(float target, float duration);
    virtual bool IsPlaying(int32_t id);
    void SetVolume(float volume) override;
    void Update(float dt) override;
    // Starts the group entry of that track (a random one when none has it),
    // unless a group plays or the current group is empty.
    virtual void PlayGroupTrack(int32_t id);
    // With fade the current track fades out and the group goes on with its
    // next track; without, group playback ends at once.
    virtual void StopGroupMusic(bool fade);
    virtual void SelectGroup(const std::string& name);
    // Adds or replaces the groups of a definitions scene: each child of its
    // "_root" clip is a group.
    virtual void LoadDefinitions(const std::string& path);
    void SetMasterVolume(float volume) override;

    // State, for the screens and the tests.
    float GetVolume() const { return mVolume; }
    float GetMasterVolume() const { return mMasterVolume; }
    const MusicTrack* FindTrack(int32_t id) const;
    const MusicGroup& GetCurrentGroup() const { return mCurrentGroup; }
    const MusicGroup* FindGroup(const std::string& name) const;
    int32_t GetCurrentGroupTrack() const { return mCurrentGroupTrack; }
    bool IsGroupPlaying() const { return mGroupPlaying; }
    bool IsGroupPausing() const { return mPausing; }
    float GetGroupTimeLeft() const { return mGroupTimeLeft; }

protected:
    // A new track in the table, silent and stopped. An id already there
    // keeps its track and the new source is dropped.
    void InsertTrack(int32_t id, std::shared_ptr<MusicSource> source, int32_t sampleRate);
    // A group clip of a definitions scene: its children are its tracks and
    // its flags. Replaces a group of the same name.
    void ParseGroupClip(const Clip& groupClip);
    // The application's unclamped last frame time; `dt` without an
    // application.
    virtual float LastFrameTime(float dt) const;

private:
    MusicTrack* Track(int32_t id);
    void ApplyLevel(MusicTrack& track) const;
    void StepFade(int32_t id, MusicTrack& track, float dt);

    int32_t LoadGroupTrack(const std::string& resourceId);
    void AddGroupTrackFromClip(MusicGroup& group, const Clip& trackClip);
    void StartGroupTrack(size_t index);
    void PlayNextGroupTrack();
    void PlayRandomGroupTrack();
    void PlayNextInOrder();
    void FadeToNextGroupTrack();
    void CutToNextGroupTrack();
    void StepGroup();
    void StepGroupPause(float dt);

    std::map<int32_t, MusicTrack> mTracks;
    float mVolume = 1.0f;
    float mMasterVolume = 1.0f;
    float mResumeDelay = 0.0f;
    MusicGroup mCurrentGroup;
    bool mGroupPlaying = false;
    bool mPausing = false;
    float mPauseLeft = 0.0f;
    int32_t mCurrentGroupTrack = -1;
    float mNextGroupVolume = 1.0f;
    float mGroupTimeLeft = 0.0f;
    std::map<std::string, MusicGroup> mGroups;
};

}  // namespace Engine
