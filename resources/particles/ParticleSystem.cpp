/*
 * Simulates and draws one particle effect. Update cuts frame time into fixed steps. Each Step
 * runs, in this order, a delayed fire, the start sound, the emitter's age and end sound, particle
 * motion with swap-removal of the dead, and emission into the packed front of mParticles. Birth
 * draws each particle's lifespan, position, velocity, rates and colour keys, and PeriodIndex
 * splits a lifespan into the colour periods that MoveParticles interpolates. Render writes every
 * live particle into one shared instance buffer and issues a single instanced draw.
 */
#include "resources/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/SoundInstance.h"
#include "app/SoundManager.h"
#include "foundation/Color.h"
#include "foundation/Matrix3.h"
#include "foundation/RandomGenerator.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/RendererRecords.h"
#include "resources/particles/ParticleRandom.h"
#include "resources/particles/ParticleSounds.h"

namespace Particles {

namespace {

constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kPi = 3.1415927410125732f;
// Optional systems scale their emission, cap and lifespans by this.
constexpr float kQualityFactor = 1.0f;
constexpr int kSlotGrowth = 64;

// Shared by every system's Render; grows to the largest count drawn.
std::vector<Engine::ImageInstance>& InstanceBuffer() {
    static std::vector<Engine::ImageInstance> buffer;
    return buffer;
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// 0..255; out-of-range and NaN values clamp instead of wrapping.
uint32_t Channel(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

ParticleVector Normalize(const ParticleVector& v) {
    // For a zero vector the inverse square root is large but finite, so the result is the zero
    // vector, and a particle sitting on the emitter gets no radial or tangential push.
    return v * ParticleInvSqrt(v.x * v.x + v.y * v.y);
}

float Angle(const ParticleVector& v) {
    if (v.x == 0.0f && v.y == 0.0f) return 0.0f;
    return std::atan2(v.y, v.x);
}

// The whole particles of an emission amount, truncated toward zero; kept
// inside the int range whatever a description holds.
int WholeParticles(float amount) {
    if (!(amount > -1.0e9f)) return amount != amount ? 0 : -1000000000;
    if (amount > 1.0e9f) return 1000000000;
    return static_cast<int>(amount);
}

ParticleColor KeyColor(const ParticleColor& from, const ParticleColor& to, float colorVar,
                       float alphaVar) {
    // Each channel lies between the start colour and a var share of the way to the next colour,
    // and var 0 gives exactly the start colour. Example: r going from 1 toward 0 with colorVar
    // 0.25 gives r in 0.75..1.
    ParticleColor key;
    key.r = ParticleRandom(from.r, from.r + (to.r - from.r) * colorVar);
    key.g = ParticleRandom(from.g, from.g + (to.g - from.g) * colorVar);
    key.b = ParticleRandom(from.b, from.b + (to.b - from.b) * colorVar);
    key.a = ParticleRandom(from.a, from.a + (to.a - from.a) * alphaVar);
    return key;
}

}  // namespace

struct ParticleSystem::StartSound {
    std::shared_ptr<Engine::SoundInstance> instance;
    bool looping = false;

    ~StartSound() {
        if (looping && instance && !instance->IsReleased()) instance->Release();
    }
};

ParticleSystem::ParticleSystem() {
    SeedParticleRandomOnce();
}

ParticleSystem::ParticleSystem(const ParticleSystem& other) : ParticleSystem() {
    *this = other;
    mFireDelay = 0.0f;
}

ParticleSystem& ParticleSystem::operator=(const ParticleSystem& other) = default;

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Update(float seconds) {
    mStepClock += seconds;
    // Example: Update(0.05) runs one step and keeps about 0.0167 s. A following Update(0.02)
    // brings the clock to about 0.0367 and runs one more step.
    while (mStepClock >= kStep) {
        Step(kStep);
        const float left = mStepClock - kStep;
        // A clock so large that a step no longer changes it would never run
        // down: what is left after this step is dropped.
        mStepClock = left != mStepClock ? left : 0.0f;
    }
}

void ParticleSystem::Step(float dt) {
    if (!mbPaused && mFireDelay > 0.0f) {
        mFireDelay -= dt;
        if (mFireDelay < 0.0f) {
            mFireDelay = 0.0f;
            FireAt(mDelayedFirePos[0], mDelayedFirePos[1], 0.0f);
        }
    }
    mSoundClock += dt;
    PlayStartSoundWhenDue();
    // Particles move before emission, so newborn particles are not moved or aged in the step they
    // are born.
    AgeEmitter(dt);
    MoveParticles(dt);
    Emit(dt);
    // Recorded after emission so that the next step's shape-0 births are spread along the path the
    // emitter moved between the two steps.
    mLastLocation = mInfo.vecLocation;
}

void ParticleSystem::PlayStartSoundWhenDue() {
    if (mInfo.m_delaySoundStart > mSoundClock || mStartSoundId < 0) return;
    if (mStartSound && mStartSound->instance) return;
    const std::shared_ptr<Engine::SoundManager> sounds = GetParticleSoundManager();
    std::shared_ptr<Engine::SoundInstance> instance =
        sounds ? sounds->GetSoundInstance(static_cast<uint32_t>(mStartSoundId)) : nullptr;
    if (!instance) return;
    mStartSound = std::make_shared<StartSound>();
    mStartSound->instance = instance;
    mStartSound->looping = mInfo.m_loopedSound;
    instance->Play(mInfo.m_loopedSound, true);
}

void ParticleSystem::AgeEmitter(float dt) {
    // Nothing ages while the emitter is stopped (-2), running without end (-1), paused, or endless
    // with its lifetime already over, so the age stays frozen.
    if (mAge < 0.0f || mbPaused || (mbLifetimeOver && mbInfinite)) return;
    mAge += dt;
    if (mAge < mInfo.fLifetime) return;
    if (mbInfinite)
        mbLifetimeOver = true;
    else
        mAge = -2.0f;
    // mEndSound is kept, so the end sound plays only once until ResolveSounds clears it. A failed
    // lookup is tried again at the next end.
    if (mEndSoundId < 0 || mEndSound) return;
    const std::shared_ptr<Engine::SoundManager> sounds = GetParticleSoundManager();
    mEndSound = sounds ? sounds->GetSoundInstance(static_cast<uint32_t>(mEndSoundId)) : nullptr;
    if (mEndSound) mEndSound->Play(false, true);
}

void ParticleSystem::MoveParticles(float dt) {
    const ParticleVector location = mInfo.vecLocation;
    // i advances only for a surviving particle. Dead ones are replaced from the end, so live
    // particles stay packed at the front in no fixed order.
    for (int i = 0; i < mParticleCount;) {
        TParticle& p = mParticles[i];
        p.mAge += dt;
        if (p.mAge >= p.mLifespan) {
            // The last live particle takes the slot and is processed next.
            --mParticleCount;
            if (i < mParticleCount) p = mParticles[mParticleCount];
            continue;
        }
        // u points from the emitter location to the particle, so a positive radial acceleration
        // pushes outward and the tangential one acts at right angles to it.
        const ParticleVector u = Normalize(p.mPos - location);
        const ParticleVector radial = u * p.mRadialAccel;
        const ParticleVector tangential = ParticleVector(-u.y, u.x) * p.mTangentialAccel;
        p.mVelocity = p.mVelocity + (radial + tangential) * dt;
        p.mVelocity.y += p.mGravity * dt;
        // Velocity is added whole, not scaled by dt, so it is a distance per step, while the
        // accelerations, gravity, spin and size rates are per second.
        p.mPos = p.mPos + p.mVelocity;
        p.mSpin += p.mSpinDelta * dt;
        p.mSize += p.mSizeDelta * dt;
        float start = 0.0f;
        const int period = PeriodIndex(p.mAge, p.mLifespan, start);
        const float t = p.mAge - start;
        const ParticleColor& key = p.mKeyColors[period];
        const ParticleColor& delta = p.mKeyColorDeltas[period];
        p.mColor.r = key.r + delta.r * t;
        p.mColor.g = key.g + delta.g * t;
        p.mColor.b = key.b + delta.b * t;
        p.mColor.a = key.a + delta.a * t;
        ++i;
    }
}

void ParticleSystem::Emit(float dt) {
    if (mbPaused) return;
    // An endless system stops emitting once its lifetime is over, and any other system stops at
    // age -2, so a non-endless emitter running at age -1 emits without end.
    if (mbInfinite ? mbLifetimeOver : mAge == -2.0f) return;
    const float quality = mbOptional ? kQualityFactor : 1.0f;
    // The fractional remainder carries into the next step. Example: 45 per second gives 1.5 per
    // step. After Fire's carry of 1, the first step has 2.5 and births 2, and the next has 2.0 and
    // births 2.
    const float amount = mInfo.nEmission * dt * quality + mEmissionCarry;
    const int births = WholeParticles(amount);
    mEmissionCarry = amount - static_cast<float>(births);

    // Worked in 64 bits so that the live count plus a huge birth count cannot overflow. Example: 0
    // slots and 2 births grow to max(64, 3) = 64 slots, and growth never passes kMaxParticles.
    const int64_t slots = static_cast<int64_t>(mParticles.size());
    const int64_t wanted = static_cast<int64_t>(mParticleCount) + births;
    if (slots <= wanted) {
        const int64_t grown = std::min<int64_t>(std::max(slots + kSlotGrowth, wanted + 1),
                                                kMaxParticles);
        mParticles.resize(static_cast<size_t>(grown));
    }
    const float cap = kMaxParticles * quality;
    for (int i = 0; i < births; ++i) {
        if (mParticleCount >= static_cast<int>(mParticles.size()) ||
            static_cast<float>(mParticleCount) >= cap)
            break;
        Birth(mParticles[mParticleCount], quality);
    }
}

void ParticleSystem::Birth(TParticle& p, float quality) {
    const TParticleSystemInfo& info = mInfo;
    p.mAge = 0.0f;
    p.mLifespan = ParticleRandom(info.fParticleLifeMin, info.fParticleLifeMax) * quality;

    // Shape 0 spreads births along the segment from the last step's location to the current one,
    // with up to 2 units of jitter per axis. Shape 1 offsets by a random angle and radius fraction
    // times the two sizes. Shape 2 adds RandomFloat(2) times each size, less that size. Any other
    // shape births exactly at the location.
    if (info.m_emiterShape == 0) {
        const ParticleVector d = info.vecLocation - mLastLocation;
        p.mPos = mLastLocation + d * ParticleRandom(0.0f, 1.0f);
        p.mPos.x += ParticleRandom(-2.0f, 2.0f);
        p.mPos.y += ParticleRandom(-2.0f, 2.0f);
    } else {
        p.mPos = info.vecLocation;
        if (info.m_emiterShape == 1) {
            const float a = Engine::RandomFloat(1.0f) * 2.0f * kPi;
            const float r = Engine::RandomFloat(1.0f);
            p.mPos.x += std::cos(a) * info.m_shapeSizeA * r;
            p.mPos.y += std::sin(a) * info.m_shapeSizeB * r;
        } else if (info.m_emiterShape == 2) {
            p.mPos.x += Engine::RandomFloat(2.0f) * info.m_shapeSizeA - info.m_shapeSizeA;
            p.mPos.y += Engine::RandomFloat(2.0f) * info.m_shapeSizeB - info.m_shapeSizeB;
        }
    }

    // The spread is centred: the angle is direction − π/2 plus a random value in
    // −spread/2..spread/2. Example: direction π/2 and spread 0 give angle 0, a velocity along +x.
    float angle = info.fDirection - kHalfPi + ParticleRandom(0.0f, info.fSpread) -
                  info.fSpread * 0.5f;
    // The +π/2 cancels the offset above, so direction 0 with spread 0 emits straight back along
    // the emitter's last move. An emitter that has not moved adds an angle of 0.
    if (info.bRelative) angle += Angle(mLastLocation - info.vecLocation) + kHalfPi;
    const float speed = ParticleRandom(info.fSpeedMin, info.fSpeedMax);
    p.mVelocity = ParticleVector(std::cos(angle), std::sin(angle)) * speed;

    p.mGravity = ParticleRandom(info.fGravityMin, info.fGravityMax);
    p.mRadialAccel = ParticleRandom(info.fRadialAccelMin, info.fRadialAccelMax);
    p.mTangentialAccel = ParticleRandom(info.fTangentialAccelMin, info.fTangentialAccelMax);

    p.mSize = ParticleRandom(info.fSizeStart,
                             info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
    // The start size is drawn between start and a var share of the way to end, and the rate lands
    // it exactly on fSizeEnd at the end of life. Example: start 1, end 3, var 0.5 draw 1..2, and
    // 1.5 over a 2 s life gives 0.75 per second. Spin below works the same way.
    p.mSizeDelta = (info.fSizeEnd - p.mSize) / p.mLifespan;
    p.mSpin = ParticleRandom(info.fSpinStart,
                             info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
    p.mSpinDelta = (info.fSpinEnd - p.mSpin) / p.mLifespan;

    p.mTransform = mTransform;

    // From the last colour period back to the first; each runs from its
    // randomised key to the exact next key.
    float end = p.mLifespan;
    // With fewer than two active colours there are no periods and no colour is set here. Because a
    // boundary counts as the earlier period, passing the previous period's start to PeriodIndex
    // finds the period just before it.
    for (int j = info.m_colorsActive - 2; j >= 0; --j) {
        float start = 0.0f;
        PeriodIndex(end, p.mLifespan, start);
        const ParticleColor& next = info.m_colors[j + 1];
        const ParticleColor key = KeyColor(info.m_colors[j], next, info.fColorVar, info.fAlphaVar);
        const float span = end - start;
        p.mKeyColors[j] = key;
        p.mKeyColorDeltas[j] = ParticleColor{(next.r - key.r) / span, (next.g - key.g) / span,
                                             (next.b - key.b) / span, (next.a - key.a) / span};
        if (j == 0) p.mColor = key;
        end = start;
    }
    ++mParticleCount;
}

int ParticleSystem::PeriodIndex(float t, float lifespan, float& start) const {
    const int last = mInfo.m_colorsActive - 2;
    float boundary = 0.0f;
    for (int j = 0; j < last; ++j) {
        // Each period takes its fraction of the life still left after the earlier boundaries, and
        // the last period runs to the end of life. Example: lifespan 2 with fractions 0.5 and 0.5
        // gives boundaries 1 and 1.5, so t = 1 falls in period 0.
        const float next = boundary + (lifespan - boundary) * mInfo.m_colTimePeriods[j];
        if (next >= t) {
            start = boundary;
            return j;
        }
        boundary = next;
    }
    start = boundary;
    return last;
}

void ParticleSystem::Render(Engine::Graphics& g) {
    const std::shared_ptr<Engine::Image> texture = mTexture.lock();
    if (!texture || mParticleCount <= 0) return;

    g.SetDrawColor(Engine::Color(255, 255, 255, 255));
    g.SetBlendMode(mInfo.mbAdditiveBlend ? 1 : 0);
    g.SetAuxFlag(true);
    g.SetBlendingEnabled(true);
    g.SetLinearFiltering(true);
    g.SetPixelSnapping(false);
    g.SetWrapMode(1);

    std::vector<Engine::ImageInstance>& instances = InstanceBuffer();
    if (instances.size() < static_cast<size_t>(mParticleCount))
        instances.resize(static_cast<size_t>(mParticleCount));
    const float width = texture->GetScaledWidth();
    const float height = texture->GetScaledHeight();
    const ParticleVector location = mInfo.vecLocation;

    for (int i = 0; i < mParticleCount; ++i) {
        const TParticle& p = mParticles[i];
        Engine::ImageInstance& instance = instances[i];
        // Packed as alpha, red, green, blue from the high byte down, each the particle colour
        // times the draw colour. Example: alpha 0.5 with draw alpha 1 gives 127.5, stored as 127.
        instance.color = Channel(p.mColor.a * 255.0f * mDrawColor.a) << 24 |
                         Channel(p.mColor.r * 255.0f * mDrawColor.r) << 16 |
                         Channel(p.mColor.g * 255.0f * mDrawColor.g) << 8 |
                         Channel(p.mColor.b * 255.0f * mDrawColor.b);
        // The spin acts as a rate: its current value times the particle's age, added to the
        // rotation of the particle's transform.
        const float angle = p.mTransform.GetRotation() + p.mAge * p.mSpin;
        const float scale = p.mSize * mScale;
        // The rows of RotationMatrix3(angle) (turning the other way from
        // Transform2D::MakeRotation) scaled by `scale`, then moved to where
        // the particle's transform places it: the numbers Scale and Translate
        // give, without their two full matrix products per particle.
        const float c = std::cos(angle) * scale;
        const float s = std::sin(angle) * scale;
        Engine::Matrix3& m = instance.matrix;
        m.m[0][0] = c;
        m.m[0][1] = s;
        m.m[0][2] = 0.0f;
        m.m[1][0] = -s;
        m.m[1][1] = c;
        m.m[1][2] = 0.0f;
        m.m[2][2] = 1.0f;
        const Engine::Transform2D& t = p.mTransform;
        // Particles are kept relative to the emitter location, and the offset goes through the
        // particle's own transform as a row vector, so a transform change moves them with it.
        const float rx = p.mPos.x - location.x;
        const float ry = p.mPos.y - location.y;
        m.m[2][0] = rx * t.m[0][0] + ry * t.m[1][0] + t.m[2][0];
        m.m[2][1] = rx * t.m[0][1] + ry * t.m[1][1] + t.m[2][1];
        instance.width = width;
        instance.height = height;
        instance.source = Engine::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    g.DrawImageInstances(texture.get(), instances.data(), mParticleCount);
}

void ParticleSystem::Fire() {
    mbPaused = false;
    if (mStartSound && mStartSound->instance && !mStartSound->instance->IsReleased())
        mStartSound->instance->Play(mInfo.m_loopedSound, true);
    mbLifetimeOver = false;
    mAge = mInfo.fLifetime == -1.0f ? -1.0f : 0.0f;
    mStepClock = 0.0f;
    // With the carry at 1, the first step after a fire births at least one particle unless
    // emission is negative.
    mEmissionCarry = 1.0f;
}

void ParticleSystem::FireAt(float x, float y, float delay) {
    // Only an exact 0 fires now. A positive delay is counted down by Step, and a negative one is
    // never counted down, so it never fires.
    if (delay == 0.0f) {
        Engine::Transform2D transform;
        transform.MakeTranslation(x, y);
        SetTransform(transform, false);
        Fire();
    }
    mFireDelay = delay;
    mDelayedFirePos[0] = x;
    mDelayedFirePos[1] = y;
}

void ParticleSystem::SetTransform(const Engine::Transform2D& transform, bool keepParticles) {
    mTransform = transform;
    if (keepParticles) return;
    for (int i = 0; i < mParticleCount; ++i) mParticles[i].mTransform = transform;
}

void ParticleSystem::SetPaused(bool paused) {
    // Pausing stops the fire delay, the emitter age and emission, but Step still moves and ages
    // the live particles.
    mbPaused = paused;
    if (!mStartSound || !mStartSound->instance || mStartSound->instance->IsReleased()) return;
    if (paused)
        mStartSound->instance->Pause();
    else
        mStartSound->instance->Play(mInfo.m_loopedSound, true);
}

void ParticleSystem::SetScale(float scale) {
    mScale = std::min(std::max(scale, 0.01f), 100.0f);
}

void ParticleSystem::SetColor(int r, int g, int b, int a) {
    mTint = ParticleColor{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    SetTintColor(mTint);
}

void ParticleSystem::SetClipColor(int r, int g, int b, int a) {
    mClipColor = ParticleColor{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    SetTintColor(mClipColor);
}

void ParticleSystem::SetTintColor(const ParticleColor& color) {
    mTint = ParticleColor{Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), Clamp01(color.a)};
    mDrawColor = ParticleColor{mTint.r * mClipColor.r, mTint.g * mClipColor.g,
                               mTint.b * mClipColor.b, mTint.a * mClipColor.a};
}

void ParticleSystem::SetTexture(const std::shared_ptr<Engine::Image>& image) {
    mTexture = image;
}

bool ParticleSystem::IsTextured() const {
    return !mTexture.expired();
}

}  // namespace Particles
