#pragma once
// One particle effect: an emitter that spawns particles from its description,
// moves, recolours, resizes and ages them in fixed steps of 1/30 s, plays
// the effect's start and end sounds, and draws all live particles as one
// batch of instanced quads with one texture.
//
// The resource manager loads a prototype per particle resource and hands
// out copies; the owners (particle managers, scene contents, the tap
// effect) place a copy with a transform and call Update and Render each
// frame. Main thread only.
//
// Emitter state, kept in the age:
//   -2      stopped: no emission; live particles finish (initial state)
//   -1      running without end (lifetime -1)
//   0 and up running; at the lifetime it stops, or, for an endless system,
//           keeps its age with the lifetime-over flag set (no emission)
#include <memory>
#include <string>
#include <vector>

#include "app/ITapParticles.h"
#include "foundation/Transform2D.h"
#include "resources/particles/ParticleColor.h"
#include "resources/particles/ParticleVector.h"
#include "resources/particles/TParticle.h"
#include "resources/particles/TParticleSystemInfo.h"

namespace Engine {
class Graphics;
class Image;
class SoundInstance;
class IResourceManager;
}  // namespace Engine

namespace Particles {

class ParticleSystem : public Engine::ITapParticles {
public:
    // The simulation step: the float nearest 1/30 s.
    static constexpr float kStep = 0.033333335f;
    static constexpr int kMaxParticles = 500;

    ParticleSystem();
    // Shares the other system's sound instances; a pending delayed start is
    // not copied.
    ParticleSystem(const ParticleSystem& other);
    ParticleSystem& operator=(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Reads the description (XML first, then binary) and resolves the
    // sounds; false when neither form can be read. The texture is bound
    // separately (SetTexture or ResolveTexture).
    bool Load(const std::string& path);
    // The same, with the given resource manager instead of the locator's.
    bool Load(const std::string& path, Engine::IResourceManager* resources);
    // Looks the texture up through the resource manager, by its key and
    // then by the path relative to the description's folder.
    bool ResolveTexture();
    bool ResolveTexture(Engine::IResourceManager* resources);
    // The folder of the description followed by the texture name, normalised.
    std::string GetTexturePath() const;
    // Converts the two sound paths and looks up their ids (-1 for none).
    void ResolveSounds();
    void ResolveSounds(Engine::IResourceManager* resources);

    // Runs as many whole steps as the time allows; the rest is kept.
    void Update(float seconds) override;
    // Draws the live particles; nothing without a texture or particles.
    void Render(Engine::Graphics& g);
    void Draw(Engine::Graphics& g) override { Render(g); }

    void Fire();
    // With delay 0 moves the emitter to (x, y) and fires at once; otherwise
    // fires there once the delay has run down (while not paused).
    void FireAt(float x, float y, float delay) override;
    // Unless keepParticles, the live particles move with the emitter.
    void SetTransform(const Engine::Transform2D& transform, bool keepParticles);
    void SetPaused(bool paused);
    // Clamped to 0.01..100.
    void SetScale(float scale);
    // 0..255 each. SetClipColor replaces the tint as well, so the draw
    // colour becomes the clip colour times itself.
    void SetColor(int r, int g, int b, int a);
    void SetClipColor(int r, int g, int b, int a);
    void SetTintColor(const ParticleColor& color);
    // Held weakly: the image belongs to the resource manager, and a system
    // whose image has been released counts as untextured.
    void SetTexture(const std::shared_ptr<Engine::Image>& image);
    bool IsTextured() const;
    void SetOptional(bool optional) { mbOptional = optional; }
    void SetInfinite(bool infinite) { mbInfinite = infinite; }
    void SetName(const std::string& name) { mName = name; }

    const std::string& GetName() const { return mName; }
    const TParticleSystemInfo& GetInfo() const { return mInfo; }
    const std::string& GetFolder() const { return mFolder; }
    float GetAge() const { return mAge; }
    int GetParticleCount() const { return mParticleCount; }
    // The live particles are the first GetParticleCount() entries.
    const TParticle& GetParticle(int index) const { return mParticles[index]; }
    bool IsInfinite() const { return mbInfinite; }
    bool IsPaused() const { return mbPaused; }
    bool IsLifetimeOver() const { return mbLifetimeOver; }
    float GetStepClock() const { return mStepClock; }
    float GetScale() const { return mScale; }
    const ParticleColor& GetDrawColor() const { return mDrawColor; }
    const ParticleVector& GetLastLocation() const { return mLastLocation; }
    int GetStartSoundId() const { return mStartSoundId; }
    int GetEndSoundId() const { return mEndSoundId; }

private:
    // A start sound shared by copies; a looping one is released when the
    // last system sharing it goes, so that a killed effect does not keep
    // looping on one of the channels.
    struct StartSound;

    void Step(float dt);
    void PlayStartSoundWhenDue();
    void AgeEmitter(float dt);
    void MoveParticles(float dt);
    void Emit(float dt);
    void Birth(TParticle& particle, float quality);
    // The colour period holding time t of a life of `lifespan`, and its start.
    int PeriodIndex(float t, float lifespan, float& start) const;

    bool mbPaused = false;
    bool mbLifetimeOver = false;
    ParticleColor mTint{1.0f, 1.0f, 1.0f, 1.0f};
    ParticleColor mClipColor{1.0f, 1.0f, 1.0f, 1.0f};
    ParticleColor mDrawColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Transform2D mTransform;
    std::string mName;
    bool mbOptional = false;
    std::shared_ptr<StartSound> mStartSound;
    std::shared_ptr<Engine::SoundInstance> mEndSound;
    int mStartSoundId = -1;
    int mEndSoundId = -1;
    float mSoundClock = 0.0f;
    bool mbInfinite = false;
    TParticleSystemInfo mInfo;
    std::weak_ptr<Engine::Image> mTexture;
    std::string mFolder;
    float mStepClock = 0.0f;
    float mScale = 1.0f;
    float mAge = -2.0f;
    float mEmissionCarry = 1.0f;
    float mFireDelay = 0.0f;
    float mDelayedFirePos[2] = {0.0f, 0.0f};
    ParticleVector mLastLocation;
    int mParticleCount = 0;
    std::vector<TParticle> mParticles;
};

}  // namespace Particles
