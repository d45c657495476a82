// The nurse's jobs at the supply points and the laundry, run when she
// arrives at a queued order; a job she cannot do is refused.
#include <algorithm>
#include <memory>

#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelAirConditioner.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelPointEffect.h"
#include "game/world/TItem.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

// The top of the patience scale. First aid is refused when a patient already has this many hearts.
const int kMaxHearts = 5;
const Engine::Color kOrange(255, 154, 10, 255);

// Item kinds.
enum Kind {
    // These numbers are the item types passed to the nurse's item calls, so they must match the
    // item kinds used elsewhere; the laundry checks in the Play state use 3 and 8 directly.
    Medicine = 0, Syringe = 1, Clothes = 2, Laundry = 3, Chart = 4, LaundryOut = 8, Flowers = 9,
    Pills = 10, FirstAidKit = 11, Bucket = 12, IceCream = 16
};
// The point-line kind of the header line drawn above the laundry points.
const int kLaundryLineKind = 2;
// Vertical spacing of the laundry lines: the header is at y - 30 and the item lines are at y, y +
// 30, y + 60 and so on.
const float kLaundryLineStep = 30.0f;

}  // namespace

// Does anything only while a tutorial step is showing. Every handler here calls it first, so the
// tutorial moves on even when the job itself is refused.
void TCuravelImpl::AdvanceTutorialStep() {
    if (!IsTutorialActive()) return;
    mTutorial->HideAll();
    mTutorial->NextStep(nullptr);
}

// With no free slot, or no nurse, the whole order queue is cleared instead of picking up the item.
void TCuravelImpl::TakeSupply(int kind) {
    AdvanceTutorialStep();
    if (mNurse && mNurse->HasFreeSlot())
        mNurse->PickUpItem(kind);
    else
        ClearActions();
}

// These handlers are reached through the supply table in QueueActionForClip, keyed by the clicked
// clip name.
void TCuravelImpl::OnPharmacyAction() { TakeSupply(Medicine); }
void TCuravelImpl::OnSyringeAction() { TakeSupply(Syringe); }
void TCuravelImpl::OnClothesAction() { TakeSupply(Clothes); }
void TCuravelImpl::OnChartAction() { TakeSupply(Chart); }
void TCuravelImpl::OnFlowerBasketAction() { TakeSupply(Flowers); }
void TCuravelImpl::OnPillsAction() { TakeSupply(Pills); }
void TCuravelImpl::OnFirstAidKitAction() { TakeSupply(FirstAidKit); }
void TCuravelImpl::OnMopAction() { TakeSupply(Bucket); }
void TCuravelImpl::OnIceCreamAction() { TakeSupply(IceCream); }

void TCuravelImpl::OnAirConditionerAction() {
    AdvanceTutorialStep();
    if (!mAirConditioner) return;
    // A conditioner that already works makes the order pointless, so the queue is cleared.
    if (mAirConditioner->IsWorking()) {
        ClearActions();
        return;
    }
    mAirConditioner->Repair();
    // Reports the state read after Repair rather than assuming the repair succeeded.
    OnAirConditionerChanged(mAirConditioner->IsWorking());
}

void TCuravelImpl::OnTrashAction() {
    AdvanceTutorialStep();
    if (mNurse && mNurse->HasCarriedItem())
        mNurse->UseTrash();
    else
        ClearActions();
    // Logged even when the job was refused.
    WriteGameplayLog(" \tPlayer uses trash");
}

// Banks all carried laundry as one chain. Each item scores points × its position in the running
// laundry chain. Example: chain count 2, three items worth 10 each gives steps 3, 4 and 5, so 30 +
// 40 + 50 = 120, and the chain becomes 5.
void TCuravelImpl::OnLaundryAction() {
    AdvanceTutorialStep();
    if (!mNurse || (!mNurse->HasItemOfType(Laundry) && !mNurse->HasItemOfType(LaundryOut))) {
        ClearActions();
        return;
    }
    // Laundry and LaundryOut count as one chain. Any other chain kind restarts it from 0.
    if (mChainKind != Laundry && mChainKind != LaundryOut) {
        mChainKind = Laundry;
        mChainCount = 0;
    }
    const int count = mNurse->CountItemsOfType(LaundryOut) + mNurse->CountItemsOfType(Laundry);
    // One item's points are applied to every item, with Laundry preferred over LaundryOut as the
    // source of the value.
    std::shared_ptr<TItem> reference = mNurse->FindItemOfType(Laundry);
    if (!reference) reference = mNurse->FindItemOfType(LaundryOut);
    const int points = reference ? reference->GetPoints() : 0;
    int total = 0;
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    // Without the bubbles clip no lines are drawn and total stays 0. The chain still grows and the
    // items are still dropped.
    if (const ClipPtr bubbles = scene ? scene->FindClip("_root.ParticleBubbles") : nullptr) {
        const Engine::Vector2 at = bubbles->GetWorldPositionV();
        if (const auto effect = CreatePointEffect(at.x, at.y - kLaundryLineStep))
            effect->AddPointLine(kLaundryLineKind, kOrange);
        for (int k = 0; k < count; ++k) {
            const int step = mChainCount + 1 + k;
            total += points * step;
            const auto effect = std::dynamic_pointer_cast<TCuravelPointEffect>(
                CreatePointEffect(at.x, at.y + kLaundryLineStep * static_cast<float>(k)));
            if (effect) effect->AddMultipliedValueLine(points * step, step, kOrange);
        }
    }
    mChainCount += count;
    mNurse->DropItem(Laundry);
    mNurse->DropItem(LaundryOut);
    if (const std::shared_ptr<TGameBase> screen = mScreen.lock()) {
        screen->PlaySound("SOUND_H_LAUNDRY");
        screen->FireSceneParticles("IMAGE_H_00_LAUNDRY");
        screen->FireSceneParticles("_root.ParticleBubbles");
    }
    mNurse->AddPoints(total);
    // Compared only after the whole batch is counted, so a batch of three raises the best combo by
    // up to three at once.
    mBestCombo = std::max(mBestCombo, mChainCount);
}

// Adds one heart. It is refused, and the queue cleared, if the nurse has no kit, the patient is
// transported, or the patient has 0 or kMaxHearts hearts. A patient with 0 hearts cannot be
// revived this way.
void TCuravelImpl::UseFirstAidKitOnPatient(const std::shared_ptr<TCuravelPatient>& patient) {
    const std::shared_ptr<TPatience> patience = patient ? patient->GetPatience() : nullptr;
    const int hearts = patience ? patience->GetValue() : 0;
    if (!mNurse || !mNurse->HasItemOfType(FirstAidKit) || !patience || patient->IsTransported() ||
        hearts == kMaxHearts || hearts == 0) {
        ClearActions();
        return;
    }
    mNurse->UseItem(FirstAidKit);
    // The min is a guard only, because hearts is below kMaxHearts here.
    patience->SetValue(std::min(hearts + 1, kMaxHearts));
}

int TCuravelImpl::GetDepartmentBonus(const std::shared_ptr<TCuravelPatient>& patient) {
    // Without a patient there is no department.
    const auto department = patient ? FindDepartmentOfPatient(patient) : nullptr;
    // An inactive department gives no bonus.
    return department && department->IsActive() ? department->GetPoints() : 0;
}

int TCuravelImpl::GetDepartmentSlotCount(const std::shared_ptr<TCuravelPatient>& patient) {
    const auto department = patient ? FindDepartmentOfPatient(patient) : nullptr;
    // Falls back to 1 slot, the value shown as the multiplier of the matching bonus line.
    return department && department->IsActive() ? department->GetSlotCount() : 1;
}
