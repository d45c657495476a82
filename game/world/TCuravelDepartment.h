#pragma once
// A department panel: one slot per treatment room it serves, each showing
// the combo icon of the patient last put into its room. When every slot
// holds a patient of the same kind the panel shows its active background
// and tells the session through the on-changed callback. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGame;
class TCharacter;
class TCuravelDepartmentConfig;

namespace Engine {
class Clip;
}

class TCuravelDepartment {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;
    using OnChanged = std::function<void(const std::shared_ptr<TCuravelDepartment>&)>;

    struct TSlot {
        int32_t mIndex = 0;
        ClipPtr mClip;
        int32_t mRoom = 0;
        // The patient configuration "ID" last placed into the room.
        std::string mKind;
    };

    // Empty when Init fails.
    static std::shared_ptr<TCuravelDepartment> Create(const std::shared_ptr<IGame>& game,
                                                      const ClipPtr& clip);
    TCuravelDepartment() = default;
    TCuravelDepartment(const TCuravelDepartment&) = delete;
    TCuravelDepartment& operator=(const TCuravelDepartment&) = delete;
    virtual ~TCuravelDepartment();

    // Empties every slot and shows the normal background.
    virtual void Reset();
    // Records (or, with an empty patient, greys) the room's slots and
    // re-evaluates the combo; the callback runs when a slot took a patient
    // and the combo holds.
    virtual void SetRoomPatient(int32_t room, const std::shared_ptr<TCharacter>& patient);
    virtual bool HasRoom(int32_t room) const;
    // While the combo holds.
    virtual bool IsActive() const;
    virtual int32_t GetSlotCount() const { return static_cast<int32_t>(mSlots.size()); }
    virtual int32_t GetPoints() const;
    virtual void SetOnChanged(OnChanged callback) { mOnChanged = std::move(callback); }
    virtual OnChanged GetOnChanged() const { return mOnChanged; }
    // "Particle.Combo", then "Particle.Combo2".
    virtual void PlayComboParticles();
    // False when the panel has no department record, a background, or
    // "Slots" with one child per served room.
    virtual bool Init(const std::shared_ptr<TCuravelDepartment>& self,
                      const std::shared_ptr<IGame>& game, const ClipPtr& clip);

    std::shared_ptr<TCuravelDepartment> GetSelf() const { return mSelf.lock(); }
    std::shared_ptr<IGame> GetOwner() const { return mOwner.lock(); }
    std::shared_ptr<TCuravelDepartmentConfig> GetConfig() const { return mConfig; }
    const std::vector<std::shared_ptr<TSlot>>& GetSlots() const { return mSlots; }

private:
    void ShowCombo(bool combo);

    std::weak_ptr<TCuravelDepartment> mSelf;
    std::weak_ptr<IGame> mOwner;
    ClipPtr mClip;
    std::shared_ptr<TCuravelDepartmentConfig> mConfig;
    ClipPtr mNormalBackground;
    ClipPtr mActiveBackground;
    std::vector<std::shared_ptr<TSlot>> mSlots;
    OnChanged mOnChanged;
};
