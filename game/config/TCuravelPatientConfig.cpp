/*
 * Reads a patient kind: its own traits and identity first, then the shared customer fields through
 * TCustomerConfig::Load; request names resolve through the request kind table.
 */
#include "game/config/TCuravelPatientConfig.h"

#include "game/config/RequestTypeTable.h"
#include "scene/sVar.h"

bool TCuravelPatientConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!variable) return false;
    variable->GetFloat("Splash", mSplash, 0.0f);
    variable->GetBool("ADHD", mAdhd, false);
    variable->GetBool("Allergic", mAllergic, false);
    variable->GetString("PetTemplate", mPetTemplate, "");
    variable->GetString("ID", mId, "");
    if (mId.empty()) return false;
    std::string gender;
    mGender = EPatientGender::Unspecified;
    // A missing "Gender" keeps Unspecified; a present one must be exactly "Male" or "Female", so
    // "male" fails the load.
    if (variable->GetString("Gender", gender, "")) {
        if (gender == "Male")
            mGender = EPatientGender::Male;
        else if (gender == "Female")
            mGender = EPatientGender::Female;
        else
            return false;
    }
    return TCustomerConfig::Load(variable);
}

bool TCuravelPatientConfig::ResolveRequestType(const std::string& name, int& id) {
    return RequestTypeFromName(&id, name);
}
