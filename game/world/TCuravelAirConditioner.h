#pragma once
// The level's air conditioner: it works for a random time, then breaks down
// (the fan runs down, lightning and a heat overlay show, a sound plays) until
// the nurse repairs it. The session tells the staff about its type and every
// change of its working state. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

class IGame;

namespace Engine {
class Clip;
class TRotator;
}  // namespace Engine

struct EAirConditionerType {
    enum TYPE : int32_t { Normal = 0, Cold = 1, Hot = 2 };
};

class TCuravelAirConditioner {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    // Empty when the stage has no usable air conditioner.
    static std::shared_ptr<TCuravelAirConditioner> Create(const std::weak_ptr<IGame>& owner);

    virtual ~TCuravelAirConditioner();
    // False at the first missing piece: clips, fan, image strip, control,
    // configuration, stage group or working-time bounds.
    virtual bool Init(const std::weak_ptr<TCuravelAirConditioner>& self,
                      const std::weak_ptr<IGame>& owner);

    void Update(float dt);
    // Nothing unless broken.
    void Repair();
    bool IsWorking() const { return mBroken == 0; }
    int32_t GetType() const { return mType; }
    float GetWorkingTime() const { return mWorkingTime; }

    // Exact words only; anything else is Normal.
    static int32_t ParseType(const std::string& text);
    // "Default" for a value outside the enumeration.
    static std::string GetTypeName(int32_t type);

private:
    void DrawWorkingTime();
    void PlaySound(const char* name) const;

    std::weak_ptr<TCuravelAirConditioner> mSelf;
    std::weak_ptr<IGame> mOwner;
    ClipPtr mClip;
    ClipPtr mHeatOverlay;
    ClipPtr mLightning;
    float mBaseSpeed = 0.0f;
    float mWorkingTime = 0.0f;
    std::shared_ptr<Engine::TRotator> mFan;
    uint8_t mBroken = 0;
    uint8_t mBreakdownSoundPlayed = 0;
    int32_t mType = EAirConditionerType::Normal;
    float mMinWorkingTime = -1.0f;
    float mMaxWorkingTime = -1.0f;
};
