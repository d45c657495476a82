#pragma once
// The nurse's orders over OrdersLevel.xml: the real session in Play on its
// game screen, images and a font on the software Direct3D 9 device (badge
// and figure sizes come from them), the pointer through an input manager
// and a window mapping, and waiting patients put in their places by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "app/InputManager.h"
#include "app/win32/WinZoomManager.h"
#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/session/TQueuedAction.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/support/SoftwareImages.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraphNode.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"

namespace OrdersTest {

constexpr int kBadgeWidth = 20;
constexpr int kBadgeHeight = 16;
constexpr int kFigureWidth = 40;
constexpr int kFigureHeight = 60;

// Item kinds.
enum Kind {
    Medicine = 0, Syringe = 1, Laundry = 3, Chart = 4, Visitor = 6, LaundryOut = 8, Flowers = 9,
    Pills = 10, FirstAidKit = 11, Bucket = 12, Heal = 14, Scream = 15, IceCream = 16, Pet = 17
};

// Music, resources, pointer, window mapping and the application, current
// while it lives.
class OrdersLocator : public Engine::System {
public:
    OrdersLocator(std::shared_ptr<Engine::IMusicInterface> music,
                  std::shared_ptr<Engine::IResourceManager> resources,
                  std::shared_ptr<Engine::InputManager> input,
                  std::shared_ptr<Engine::IZoomManager> zoom,
                  std::shared_ptr<Engine::IApplication> application)
        : mPrevious(System::GetInstance()) {
        mMusicInterface = std::move(music);
        mResourceManager = std::move(resources);
        mInputManager = std::move(input);
        mZoomManager = std::move(zoom);
        mApplication = std::move(application);
        System::SetInstance(this);
    }
    ~OrdersLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

private:
    System* mPrevious;
};

class OrdersFixture : public SessionTest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        if (HasFatalFailure()) return;
        images = std::make_unique<GameTest::SoftwareImages>(
            pak,
            std::vector<GameTest::SoftwareImages::Image>{
                {"IMAGE_BADGE", kBadgeWidth, kBadgeHeight},
                {"IMAGE_FIGURE", kFigureWidth, kFigureHeight}},
            L"0123456789 +x");
        if (HasFailure()) return;
        input->Initialise(input, true, false, false, false);
        application = std::shared_ptr<Engine::IApplication>(std::shared_ptr<void>(), &screens);
        locator = std::make_unique<OrdersLocator>(music, images->resources, input, zoom, application);
        SetWindow(1024, 768);
        level = SessionTest::ReadFixture("OrdersLevel.xml");
    }

    void TearDown() override {
        PlayFixture::TearDown();
        locator.reset();
        images.reset();
    }

    // The window's size in pixels; the game is letterboxed into it.
    void SetWindow(int width, int height) {
        zoom->SetGameArea(1024, 768);
        zoom->SetViewCentre(512.0f, 384.0f);
        zoom->SetZoom(0.0);
        zoom->SetWindowSize(width, height, true);
        zoom->ResetView();
        scale = std::min(width / 1024.0f, height / 768.0f);
        left = (static_cast<float>(width) - 1024.0f * scale) / 2.0f;
        top = (static_cast<float>(height) - 768.0f * scale) / 2.0f;
    }

    // Opens the stage and runs its start into Play.
    void OpenInPlay(const std::string& text = std::string()) {
        Open(text);
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        for (int i = 0; i < 7 && session->GetState() != ECuravelState::Play; ++i)
            session->Update(0.0f);
        ASSERT_EQ(session->GetState(), ECuravelState::Play);
        nurse = session->GetCuravelNurse();
        ASSERT_NE(nurse, nullptr);
        // Away from every badge, so orders queued directly are not badge clicks.
        PointAt(1020.0f, 760.0f);
    }

    // The pointer at a game point, as the platform reports it: window
    // pixels into the input manager.
    void PointAt(float x, float y) {
        input->OnMouseMove(left + x * scale, top + y * scale);
    }
    // Pointer events through the game screen, in game coordinates.
    void Press(int x, int y, int button = 0) {
        PointAt(static_cast<float>(x), static_cast<float>(y));
        screen->OnPointerDown(x, y, button, 1);
    }
    void Move(int x, int y) {
        PointAt(static_cast<float>(x), static_cast<float>(y));
        screen->OnPointerMove(x, y);
    }
    void Release(int x, int y, int button = 0) {
        PointAt(static_cast<float>(x), static_cast<float>(y));
        screen->OnPointerUp(x, y, button, 1);
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // A button press of a session control, with the pointer away from every
    // badge unless the test put it elsewhere.
    void PressControl(const std::string& name) {
        const auto control = screen->GetControl(name);
        ASSERT_TRUE(control && control->mWidget) << name;
        control->mWidget->OnPointerDown(0, 0, 0, 1);
    }

    // Frames of the session alone.
    void Run(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) session->Update(dt);
    }
    // Frames until the queue is empty and the nurse stands; false after
    // `limit` frames.
    bool RunUntilIdle(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (session->GetActions().empty() && !nurse->IsMoving()) return true;
            session->Update(0.05f);
        }
        return false;
    }

    std::shared_ptr<TCuravelRoom> Room(int number) const { return session->FindRoom(number); }
    std::shared_ptr<Engine::TGraphNode> Node(const std::string& name) const {
        return session->FindGraphNodeByName(name);
    }

    // A waiting patient in place `place` (1 or 2) of reception 0, present
    // in the session, its heart bar at `hearts`.
    std::shared_ptr<TCuravelPatient> WaitingPatient(int place, int hearts = 3) {
        const auto scene = screen->GetScene();
        const auto characters = scene->FindClip("_root.Characters");
        const auto clip = characters->AddChildClip(scene->FindClip("_library.Patient"));
        clip->SetName("Patient0" + std::to_string(place));
        const auto config = std::dynamic_pointer_cast<TCuravelPatientConfig>(
            session->GetCuravelConfig()->GetCustomerConfig("PatientPlain"));
        auto patient = TCuravelPatient::Create(session, clip, config);
        EXPECT_NE(patient, nullptr);
        if (!patient) return nullptr;
        const auto& slots = session->GetReceptions().at(0)->GetSlots();
        const auto slot = slots.at(static_cast<size_t>(place - 1));
        session->GetReceptions().at(0)->AssignSlot(slot, patient);
        patient->SetPlace(slot);
        patient->SetState(EPatientState::Waiting);
        patient->GetPatience()->SetValueQuietly(hearts);
        session->AddPresentPatient(patient);
        return patient;
    }

    // A patient seated in the room in state 3, as the moves leave it.
    std::shared_ptr<TCuravelPatient> SeatedPatient(int room, const std::string& name,
                                                   EPatientState::TYPE state = EPatientState::InRoom) {
        const auto scene = screen->GetScene();
        const auto clip = scene->FindClip("_root.Characters")
                              ->AddChildClip(scene->FindClip("_library.Patient"));
        clip->SetName(name);
        const auto config = std::dynamic_pointer_cast<TCuravelPatientConfig>(
            session->GetCuravelConfig()->GetCustomerConfig("PatientPlain"));
        auto patient = TCuravelPatient::Create(session, clip, config);
        EXPECT_NE(patient, nullptr);
        if (!patient) return nullptr;
        patient->AssignRoom(Room(room));
        Room(room)->SetOccupant(patient);
        patient->SetState(state);
        session->AddPresentPatient(patient);
        return patient;
    }

    // An active request of that kind from the patient, in the session's
    // queue under the patient's clip name.
    std::shared_ptr<TRequest> Ask(const std::shared_ptr<TCuravelPatient>& patient, int kind) {
        const auto request = TCuravelRequest::Create(session, patient, kind, 0.0f);
        EXPECT_TRUE(request) << kind;
        if (!request) return nullptr;
        request->SetActiveTime(1000.0f);
        session->StoreObject(patient->GetClip()->GetName(), request);
        EXPECT_EQ(session->GetActiveRequest(patient->GetClip()->GetName()), request);
        return request;
    }

    void Carry(std::initializer_list<int> kinds) {
        for (const int kind : kinds) ASSERT_TRUE(nurse->PickUpItem(kind)) << kind;
    }

    // "n" for a badge showing number n and "Checked", "n!" for "Canceled",
    // "-" for a hidden one, in queue order.
    std::vector<std::string> Badges() const {
        std::vector<std::string> shown;
        for (const auto& entry : session->GetActions()) {
            const auto& badge = entry->mBadge;
            if (!badge) {
                shown.push_back("<none>");
                continue;
            }
            if (!badge->IsVisible()) {
                shown.push_back("-");
                continue;
            }
            const auto text =
                Engine::GetClipContentAs<Engine::TRenderableString>(badge->FindChild("Number"));
            std::string number = text ? Engine::NarrowString(text->GetText()) : "?";
            const bool checked = Image(badge, "Checked")->IsShown();
            const bool cancelled = Image(badge, "Canceled")->IsShown();
            if (checked == cancelled) number += "?";
            shown.push_back(cancelled ? number + "!" : number);
        }
        return shown;
    }
    static std::shared_ptr<Engine::TImageExRenderable> Image(const Engine::Clip::ClipPtr& badge,
                                                             const char* name) {
        return Engine::GetClipContentAs<Engine::TImageExRenderable>(badge->FindChild(name));
    }
    Engine::Vector2 BadgeAt(size_t index) const {
        return session->GetActions().at(index)->mBadge->GetWorldPositionV();
    }
    int RequestQueueChildren() const {
        return screen->GetScene()->FindClip("_root.RequestQueue")->GetChildCount();
    }
    int Sounds(const std::string& name) const {
        return static_cast<int>(std::count(app_->sounds.begin(), app_->sounds.end(), name));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : session->GetActions()) names.push_back(entry->mName);
        return names;
    }

    std::unique_ptr<GameTest::SoftwareImages> images;
    std::shared_ptr<Engine::InputManager> input = std::make_shared<Engine::InputManager>();
    std::shared_ptr<Engine::WinZoomManager> zoom = std::make_shared<Engine::WinZoomManager>();
    std::shared_ptr<Engine::IApplication> application;
    std::unique_ptr<OrdersLocator> locator;
    std::shared_ptr<TCuravelNurse> nurse;
    // The letterbox of the window: game point * scale + (left, top).
    float scale = 1.0f;
    float left = 0.0f;
    float top = 0.0f;
};

}  // namespace OrdersTest
