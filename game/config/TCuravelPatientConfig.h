#pragma once
// A kind of patient: the customer record with the patient's traits, its
// pet, its identifier and gender.
#include <string>

#include "game/config/TCustomerConfig.h"

struct EPatientGender {
    enum TYPE { Unspecified = 0, Male = 1, Female = 2 };
};

class TCuravelPatientConfig : public TCustomerConfig {
public:
    // False with an empty "ID" or a "Gender" other than "Male" and
    // "Female"; then the customer reading decides.
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;
    // Through the request kind table.
    bool ResolveRequestType(const std::string& name, int& id) override;

    float mSplash = 0.0f;
    bool mAdhd = false;
    int mGender = EPatientGender::Unspecified;
    bool mAllergic = false;
    std::string mPetTemplate;  // a clip of the scene's library; empty for no pet
    std::string mId;
};
