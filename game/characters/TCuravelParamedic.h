#pragma once
// The paramedic: he pushes a wheelchair that turns with him and carries the
// patient he serves, who sits in it and follows it every frame. The
// patients' sequences make him busy, walk him and release him. He walks
// slower and shows climate variants while the air conditioner is broken.
// Main thread only.
#include <cstdint>
#include <memory>

#include "game/characters/TCharacter.h"

class TCuravelWheelchair;

class TCuravelParamedic : public TCharacter {
public:
    // Empty when the character set-up fails.
    static std::shared_ptr<TCuravelParamedic> Create(const std::weak_ptr<IGame>& owner,
                                                     const ClipPtr& clip);

    ~TCuravelParamedic() override;
    void SetActionAndDirection(uint32_t action, uint32_t direction, uint32_t fallback) override;
    void SetAction(uint32_t action, uint32_t fallback) override;
    void Update(float dt) override;
    float GetSpeed() const override;
    void ShowAnimationClip(const ClipPtr& clip) override;
    // Turns the wheelchair after the action and direction.
    void OnAnimationChanged() override;

    virtual void SetAirConditionerWorking(bool working);
    // The look changes at the next showing of a clip.
    virtual void SetAirConditionerType(int type);
    using TCharacter::Setup;
    virtual bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                       const ClipPtr& clip);
    // The child named after the climate type; the clip itself without one.
    virtual ClipPtr GetClimateClip(const ClipPtr& clip, int type) const;

    std::shared_ptr<TCharacter> GetPatient() const { return mPatient.lock(); }
    void SetPatient(const std::shared_ptr<TCharacter>& patient) { mPatient = patient; }
    bool IsCarrying() const { return mCarrying != 0; }
    // True seats the patient in the wheelchair (action Wheelchair); false
    // gives the patient action None.
    void SetCarrying(bool carrying);
    // Seconds before he sets off towards a patient.
    float GetDelay() const;
    std::shared_ptr<TCuravelWheelchair> GetWheelchair() const { return mWheelchair; }

    // The wheelchair direction for an action and direction (Left before
    // Right) while riding or not.
    static int32_t WheelchairDirection(uint32_t action, uint32_t direction, bool riding);

private:
    std::weak_ptr<TCharacter> mPatient;
    uint8_t mCarrying = 0;
    std::shared_ptr<TCuravelWheelchair> mWheelchair;
    uint8_t mAirConditionerWorking = 1;
    int32_t mAirConditionerType = 0;
};
