#pragma once
// The running stage over PlayLevel.xml: the session opened on its game
// screen, a locator that also serves a pointer and a window mapping, and
// patients made by hand where a request needs a requester.
#include <memory>
#include <string>

#include "SessionTestSupport.h"
#include "app/InputManager.h"
#include "app/win32/WinZoomManager.h"
#include "game/characters/TCuravelPatient.h"
#include "game/shell/TGameProfile.h"
#include "game/world/TRequest.h"

namespace SessionTest {

// The music player of the session fixture, plus the input and zoom
// managers the hover reads; current while it lives.
class PointerLocator : public Engine::System {
public:
    PointerLocator(std::shared_ptr<Engine::IMusicInterface> music,
                   std::shared_ptr<Engine::InputManager> input,
                   std::shared_ptr<Engine::IZoomManager> zoom)
        : mPrevious(System::GetInstance()) {
        mMusicInterface = std::move(music);
        mInputManager = std::move(input);
        mZoomManager = std::move(zoom);
        System::SetInstance(this);
    }
    ~PointerLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

private:
    System* mPrevious;
};

// A patient placed where a test needs it, without its walks.
class PlacedPatient : public TCuravelPatient {
public:
    void Put(const std::shared_ptr<TCuravelRoom>& room, EPatientState::TYPE state,
             const std::shared_ptr<TReceptionSlot>& place) {
        mRoom = room;
        mState = state;
        mPlace = place;
    }
    void Park(const std::shared_ptr<TCuravelRequest>& request) { mParkedRequest = request; }
};

class PlayFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        level = ReadFixture("PlayLevel.xml");
    }

    std::shared_ptr<TGameProfile> Profile() const {
        return std::dynamic_pointer_cast<TGameProfile>(profiles_->GetCurrentProfile());
    }

    // Opens the stage and runs the stage start into Play (no upgrade is
    // affordable at first).
    void OpenInPlay(const std::string& text = std::string()) {
        Open(text);
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        for (int i = 0; i < 7; ++i) session->Update(0.0f);
        ASSERT_EQ(session->GetState(), ECuravelState::Play);
    }

    // Leaves the game screen, which releases the session, for the next case.
    void Close() {
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        session.reset();
        screen.reset();
    }

    // A request of the session, made for the requester; active at once
    // without a delay.
    std::shared_ptr<TRequest> MakeRequest(const std::shared_ptr<TRequestSource>& requester,
                                          float delay, float activeTime) {
        auto request = std::make_shared<TRequest>();
        request->Init(request, session, requester, nullptr, delay);
        request->SetActiveTime(activeTime);
        return request;
    }

    int Count(const std::string& text) const {
        const std::string log = GameplayLog();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
};

}  // namespace SessionTest
