// The level build: the loaded level scene turned into a running stage.
#include <map>

#include "app/ButtonEx.h"
#include "app/System.h"
#include "foundation/ParameterStrings.h"
#include "foundation/Strings.h"
#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPet.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/characters/TPatience.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCuravelDepartmentConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/config/TCustomerConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/session/LevelBuildError.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TContentLookups.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelAirConditioner.h"
#include "game/world/TCuravelAmbulance.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelHelicopter.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "game/world/TElevator.h"
#include "game/world/TReception.h"
#include "music/MusicInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/sVar.h"

namespace {

// Shorter text never matches, since compare then sets the whole text against the whole prefix.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool EndsWith(const std::string& text, const char* suffix) {
    const size_t length = std::char_traits<char>::length(suffix);
    // The size check comes first because compare throws when its start passes the end of the text.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The variable's mFields must already be allocated.
void AddField(Engine::sVar& variable, const std::string& name, const std::string& value) {
    variable.mFields->emplace_back(name, value);
}

}  // namespace

// Builds the stage in dependency order and throws TLevelBuildError when a required piece is
// missing. Characters come before the air conditioner that sets their type. Rooms come before the
// definition controls that skip names the rooms already took. Upgrades apply only after everything
// else exists.
void TCuravelImpl::BuildScene() {
    Reset();
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<IGameApplication> application = GetApplication();
    // Without an application the build runs as career level 0, stage 0.
    const bool endless = application && application->GetEndlessMode();
    const int level = application ? application->GetCurrentLevel() : 0;
    const int stage = application ? application->GetCurrentStage() : 0;
    const std::string levelName =
        screen && !screen->GetLevelName().empty() ? screen->GetLevelName()
                                                  : TContentLookups::GetLevelName(level);
    // Built before the first check, so every build error names the level file.
    mLevelFile = "properties\\level\\" + levelName + ".xml";
    if (!scene || !scene->GetRootClip()) throw TLevelBuildError(mLevelFile, "no scene was loaded");
    const ClipPtr root = scene->GetRootClip();

    // The store first: what the build requires is checked before the
    // session touches the application or the profile.
    mCommands = std::make_shared<Engine::TCommandManager>();
    mConfig = TCuravelConfig::Create(self);
    const std::shared_ptr<TLevelConfig> levelConfig = mConfig->GetLevelConfig();
    if (!levelConfig)
        throw TLevelBuildError(mLevelFile, "no level configuration for stage " +
                                               std::to_string(stage) + " of " + levelName);
    const ClipPtr characters = root->FindChild("Characters");
    if (!characters) throw TLevelBuildError(mLevelFile, "no clip \"Characters\"");
    const ClipPtr nurseClip = characters->FindChild("Nurse");
    if (!nurseClip) throw TLevelBuildError(mLevelFile, "no clip \"Characters.Nurse\"");
    const std::shared_ptr<Engine::TGraphNode> chart = FindGraphNode("ChartDef");
    if (!chart) throw TLevelBuildError(mLevelFile, "no graph node of id \"ChartDef\"");
    // Throws for any customer name without a configuration.
    BuildPatientsToCome(levelName);

    if (application) application->SetGame(self);
    const std::shared_ptr<TGameProfile> profile = GetProfile();
    if (profile && endless) {
        profile->SetCurrentLevelPoints(0);
        profile->SetSpecialPointCount(0);
    }

    mTimeLeft = levelConfig->mTime;
    mTimeElapsed = 0.0f;
    mHeartsEarned = 0;
    mBankedPoints = 0;
    // The chained assignment clears all four flags.
    mNurseStopFlag = mSpotParticlesStarted = mOfferExpertMode = mStageWon = false;
    mSpawnClock = 0.0f;
    mProfile = profile;

    // Career ids combine level and stage: level 3, stage 2 gives 32. Endless play sends the level
    // alone.
    Engine::ReportEvent("LEVEL", Engine::FormatShortString("action=play;mode=%s;id=%d",
                                                           endless ? "endless" : "career",
                                                           endless ? level : level * 10 + stage));

    mNurse = TCuravelNurse::Create(self, nurseClip);
    if (!mNurse) throw TLevelBuildError(mLevelFile, "the nurse \"Characters.Nurse\" cannot be set up");
    mNurse->PlaceAtNode(chart);

    // Each scene variable named with the "ElevatorShaft" prefix becomes an elevator; one that
    // fails to set up is left out.
    for (const auto& variable : scene->GetVariables()) {
        if (!StartsWith(variable.first, "ElevatorShaft")) continue;
        if (auto elevator = TElevator::Create(variable.first, self))
            mElevators.push_back(elevator);
    }
    BuildCharacters(characters);
    BuildRooms();
    BuildDepartments();
    BuildReceptions();
    if (const ClipPtr clip = root->FindChild("Helicopter"))
        mHelicopter = TCuravelHelicopter::Create(clip, self);
    if (const ClipPtr clip = root->FindChild("Ambulance"))
        mAmbulance = TCuravelAmbulance::Create(clip, self);
    // Cleared after BuildRooms, so the room buttons never enter mControls.
    mControls.clear();
    BuildDefinitionControls();

    ClipPtr surgery = scene->FindClip("_root.SurgeryRoom");
    mSurgeryRoom = TCuravelSurgeryRoom::Create(self, surgery);
    mEndOfShift = scene->FindClip("_root.EndOfShift");
    if (mEndOfShift) mEndOfShift->Show(false);

    mAirConditioner = TCuravelAirConditioner::Create(self);
    // mParamedics was filled by BuildCharacters above, so every paramedic gets the type.
    if (mAirConditioner) {
        const int type = mAirConditioner->GetType();
        for (const auto& paramedic : mParamedics) paramedic->SetAirConditionerType(type);
        mNurse->SetAirConditionerType(type);
    }
    // Endless play skips the tutorial at once.
    mTutorial = TTutorial::Create(self, std::string(), nullptr, nullptr);
    if (mTutorial && endless) mTutorial->Skip();
    // The health meter runs only in endless play; in career play its HUD clip is hidden.
    if (const ClipPtr health = root->FindChild("HUD.Health")) {
        if (endless)
            mHealth = TPatience::Create(self, health);
        else
            health->Show(false);
    }
    mDragLayer = root->FindChild("DraggedPatient");

    SetState(ECuravelState::None);
    UpdateHud();
    mPatientsHealed = mPatientsMoved = 0;
    // -1 means no chain kind yet.
    mChainKind = -1;
    mChainCount = 0;
    mGoalReached = mExpertReached = mEndRequested = false;
    for (const auto& upgrade : mConfig->GetUpgrades())
        if (upgrade.second) upgrade.second->Apply(self);
    if (screen)
        if (const ControlPtr shop = screen->GetControl("ShopButton"))
            if (shop->mWidget) shop->mWidget->SetPressCallback(BindState(ECuravelState::Shop));
    if (application && application->IsCutsceneShown()) application->SetCutsceneShown(false);
    SetState(ECuravelState::StageStart);

    if (const auto music =
            std::dynamic_pointer_cast<Engine::MusicInterface>(Engine::System::GetMusicInterface()))
        music->SelectGroup("Level_0" + std::to_string(level));
}

// Reads three parallel lists by position. Names give the customer, numbers give the delay, counts
// give the reception index. A shorter list gives 0 for the missing places: names A and B with
// numbers [5] give A delay 5 and B delay 0 at reception 0.
void TCuravelImpl::BuildPatientsToCome(const std::string& levelName) {
    const std::shared_ptr<TLevelConfig> levelConfig = mConfig->GetLevelConfig();
    const size_t count = levelConfig->mCustomerNames.size();
    for (size_t at = 0; at < count; ++at) {
        const std::string& name = levelConfig->mCustomerNames[at];
        const std::shared_ptr<TCustomerConfig> customer = mConfig->GetCustomerConfig(name);
        if (!customer)
            throw TLevelBuildError(mLevelFile, "no customer configuration \"" + name +
                                                   "\" for the list of " + levelName);
        auto info = std::make_shared<TCuravelPatientInfo>();
        info->mIndex = static_cast<int32_t>(at);
        info->mDelay = at < levelConfig->mCustomerNumbers.size() ? levelConfig->mCustomerNumbers[at]
                                                                : 0.0f;
        info->mCustomerName = name;
        info->mTemplateName = customer->mTemplate;
        info->mReceptionIndex =
            at < levelConfig->mCustomerCounts.size() ? levelConfig->mCustomerCounts[at] : 0;
        info->mStarted = false;
        mPatientsToCome.push_back(info);
    }
}

// Sorts the direct children by name prefix into the character lists. Children that match none of
// the prefixes, the nurse among them, are skipped.
void TCuravelImpl::BuildCharacters(const ClipPtr& characters) {
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    // A copy: a character's set-up may change the tree.
    const auto children = characters->GetChildren();
    for (const ClipPtr& child : children) {
        if (!child) continue;
        const std::string& name = child->GetName();
        // A character whose set-up fails is left out.
        if (StartsWith(name, "Paramedic")) {
            if (auto paramedic = TCuravelParamedic::Create(self, child))
                mParamedics.push_back(paramedic);
        } else if (StartsWith(name, "Doctor")) {
            if (auto doctor = TCuravelDoctor::Create(self, child)) mDoctors.push_back(doctor);
        } else if (StartsWith(name, "Visitor")) {
            if (auto visitor = TCuravelVisitor::Create(self, child)) mVisitors.push_back(visitor);
        } else if (StartsWith(name, "Intruder")) {
            if (auto intruder = TCuravelIntruder::Create(self, child)) mIntruders.push_back(intruder);
        } else if (StartsWith(name, "Pet")) {
            if (auto pet = TCuravelPet::Create(self, child)) mPets.push_back(pet);
        }
    }
}

// Creates a room for each room configuration that shares a bit with the stage's group mask, and
// gives each one with a definition node and clip a button that queues its action. A second pass
// links rooms from the partners recorded in pairs.
void TCuravelImpl::BuildRooms() {
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    const uint32_t stageMask = GetScene()->GetGroupMask();
    std::map<int, int> pairs;
    for (const auto& entry : mConfig->GetRoomConfigs()) {
        const auto config = std::dynamic_pointer_cast<TCuravelRoomConfig>(entry.second);
        if (!config) continue;
        const int number = config->mRoomIndex;
        pairs[number] = config->mPair;
        // Example: a room mask of 0b010 and a stage mask of 0b011 share a bit, so the room is
        // built. A room outside the stage has its pair cleared in the config as well.
        if ((config->mGroupMask & stageMask) == 0) {
            config->mPair = -1;
            pairs[number] = -1;
            continue;
        }
        const std::shared_ptr<TCuravelRoom> room = TCuravelRoom::Create(self, config);
        if (!room) continue;
        mRooms[number] = room;
        // A room without its "<room>Def" node or clip gets no button.
        const auto node = room->GetDefNode();
        const ClipPtr clip = room->GetClip();
        if (!screen || !node || !clip) continue;
        const Engine::Vector2 at = clip->GetWorldPositionV();
        // The button is described as field pairs for ParseNamedControl: the node id as its name,
        // the clip's top-left world position, and the configured size.
        Engine::sVar button;
        button.mFields = std::make_shared<Engine::sVar::FieldList>();
        AddField(button, "name", node->mId);
        AddField(button, "x", Engine::StringPrintf("%g", at.x));
        AddField(button, "y", Engine::StringPrintf("%g", at.y));
        AddField(button, "width", std::to_string(config->mWidth));
        AddField(button, "height", std::to_string(config->mHeight));
        AddField(button, "align", "left");
        AddField(button, "valign", "top");
        std::string background;
        // A background field is added only when the room source has a "background" entry, read
        // there as a bool.
        if (config->mSource && config->mSource->GetString("background", background, "")) {
            bool value = false;
            config->mSource->GetBool("background", value, false);
            AddField(button, "background", value ? "true" : "false");
        }
        const ControlPtr control = screen->ParseNamedControl(button);
        if (control && control->mWidget) {
            const std::weak_ptr<TCuravelImpl> weak = mSelf;
            const std::weak_ptr<TMenuControl> pressed = control;
            const std::string action = node->mId;
            // The callback holds the session and the control weakly, so the button keeps neither
            // alive.
            control->mWidget->SetPressCallback([weak, pressed, action] {
                if (const auto session = weak.lock())
                    session->QueueActionForClip(action, pressed.lock(), nullptr);
            });
        }
    }
    for (const auto& entry : pairs) {
        const int partner = entry.second;
        // A partner that is negative, the room itself, or not in the map is skipped. A room that
        // failed creation still has its entry, so FindRoom must find both rooms before they are
        // linked. A link listed on one side only still pairs both rooms.
        if (partner < 0 || partner == entry.first || pairs.count(partner) == 0) continue;
        const auto room = FindRoom(entry.first);
        const auto other = FindRoom(partner);
        if (room && other) {
            room->SetPairedRoom(other);
            other->SetPairedRoom(room);
        }
    }
}

// Each department configuration is matched to a root child of the same name. A missing clip or a
// failed set-up is skipped, and changes are routed to OnDepartmentChanged.
void TCuravelImpl::BuildDepartments() {
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    const ClipPtr root = GetScene()->GetRootClip();
    for (const auto& entry : mConfig->GetAllConfigs()) {
        if (!std::dynamic_pointer_cast<TCuravelDepartmentConfig>(entry.second)) continue;
        const ClipPtr clip = root->FindChild(entry.second->GetName());
        if (!clip) continue;
        const auto department = TCuravelDepartment::Create(self, clip);
        if (!department) continue;
        const std::weak_ptr<TCuravelImpl> weak = mSelf;
        department->SetOnChanged([weak](const std::shared_ptr<TCuravelDepartment>& changed) {
            if (const auto session = weak.lock()) session->OnDepartmentChanged(changed);
        });
        mDepartments.push_back(department);
    }
}

void TCuravelImpl::BuildReceptions() {
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    // Indexes run from 0 until Create returns null, so a reception's place in mReceptions equals
    // the index GetReception looks up. No reception past the first gap is built.
    for (int index = 0;; ++index) {
        auto reception = TReception::Create(index, self);
        if (!reception) break;
        mReceptions.push_back(reception);
    }
}

// Makes a pressable control for each non-empty scene variable ending in "Def". Variables outside
// the stage, or already taken by a control of the same name, are skipped. A variable that yields
// no control throws.
void TCuravelImpl::BuildDefinitionControls() {
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const uint32_t stageMask = scene->GetGroupMask();
    // A copy of the names: building a control may add host clips, never
    // variables, but a derived screen might.
    std::vector<std::string> names;
    for (const auto& variable : scene->GetVariables())
        if (variable.second && variable.second->mFields && !variable.second->mFields->empty() &&
            variable.first.size() >= 3 && EndsWith(variable.first, "Def"))
            names.push_back(variable.first);
    for (const std::string& name : names) {
        // Looked up again by name, since names holds copies.
        const auto found = scene->GetVariables().find(name);
        if (found == scene->GetVariables().end() || !found->second) continue;
        std::string groupText;
        found->second->GetString("group", groupText, std::string());
        uint32_t group = 0;
        // Only a mask that parses and shares no bit with the stage skips the variable; text that
        // fails to parse keeps it.
        if (ParseBitMask(groupText, group, 0xFFFFFFFFu) && (group & stageMask) == 0) continue;
        // Room variables queue their room's order, which is the first six characters plus "Def".
        // Example: "Room12LeftDef" queues "Room12Def".
        const std::string action = StartsWith(name, "Room") ? name.substr(0, 6) + "Def" : name;
        // A room's button of the same name (its node id) already queues this
        // order; the screen holds one control per name.
        if (screen && screen->GetControl(name)) continue;
        const ControlPtr control = screen ? screen->CreateControl(name) : nullptr;
        if (!control || !control->mWidget)
            throw TLevelBuildError(mLevelFile, "no control can be built from \"" + name + "\"");
        const std::weak_ptr<TCuravelImpl> weak = mSelf;
        const std::weak_ptr<TMenuControl> pressed = control;
        control->mWidget->SetPressCallback([weak, pressed, action] {
            if (const auto session = weak.lock())
                session->QueueActionForClip(action, pressed.lock(), nullptr);
        });
        // Two variables of one action ("Room03Def", "Room03ExtraDef") both
        // stay clickable; the map keeps the later one, teardown removes both.
        ControlPtr& slot = mControls[Engine::WidenString(action)];
        if (slot) mShadowedControls.push_back(slot);
        slot = control;
    }
}
