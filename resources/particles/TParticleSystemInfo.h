#pragma once
// The description of one particle effect, as a description file holds it:
// texture, emission, lifetimes, motion ranges, colour keys, blending,
// emitter shape and the two sounds. The file is a Boost Serialization
// archive (XML or 32-bit little-endian binary) whose root "thePSinfo" has
// class version 0 to 5; see TParticleSystemInfoSerialize.h for the walk.
#include <string>
#include <vector>

#include "foundation/TPoint.h"
#include "resources/particles/ParticleColor.h"
#include "resources/particles/ParticleVector.h"

namespace Particles {

class TParticleSystemInfo {
public:
    // The class version this program writes and the highest it reads.
    static constexpr unsigned int kVersion = 5;

    std::string mTextureName;  // relative to the folder of the file
    float nEmission = 0.0f;    // particles per second
    float fLifetime = 0.0f;    // seconds of emission; -1 never stops
    float fParticleLifeMin = 0.0f;
    float fParticleLifeMax = 0.0f;
    float fDirection = 0.0f;  // radians; 0 points up, clockwise
    float fSpread = 0.0f;     // full cone width, radians
    bool bRelative = false;
    float fSpeedMin = 0.0f;  // pixels per step
    float fSpeedMax = 0.0f;
    float fGravityMin = 0.0f;
    float fGravityMax = 0.0f;
    float fRadialAccelMin = 0.0f;
    float fRadialAccelMax = 0.0f;
    float fTangentialAccelMin = 0.0f;
    float fTangentialAccelMax = 0.0f;
    float fSizeStart = 0.0f;
    float fSizeEnd = 0.0f;
    float fSizeVar = 0.0f;
    float fSpinStart = 0.0f;
    float fSpinEnd = 0.0f;
    float fSpinVar = 0.0f;
    ParticleColor m_colors[4];
    float m_colTimePeriods[2] = {0.0f, 0.0f};
    int m_colorsActive = 0;  // 2 to 4 once loaded
    float fColorVar = 0.0f;
    float fAlphaVar = 0.0f;
    std::string m_soundStartPath;
    std::string m_soundEndPath;
    bool m_loopedSound = false;
    float m_delaySoundStart = 0.0f;
    bool mbAdditiveBlend = false;
    ParticleVector vecLocation;
    // Carried with the description; nothing acts on them.
    std::vector<Engine::TPoint<int>> mPolygonClipPoints;
    std::vector<Engine::TPoint<int>> mWayPoints;
    int mPlayMode = 0;
    float mPlayTime = 0.0f;
    int m_emiterShape = 0;  // 0 point, 1 ellipse, 2 rectangle
    float m_shapeSizeA = 0.0f;
    float m_shapeSizeB = 0.0f;

    // The one field walk of every archive, defined in
    // TParticleSystemInfoSerialize.h.
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);
};

}  // namespace Particles
