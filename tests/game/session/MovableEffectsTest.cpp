// Movable effects: the copy's phases on the session's clock, its flight from
// the owner or from above a character to a customer's hearts, and what
// starts nothing. Frames are 1/64 s, so 0.2 s falls inside frame 13.
#include <cmath>

#include "ArrivalsTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"

namespace SessionTest {
namespace {

// One frame is 0.015625 s, so 12 frames make 0.1875 s and 13 frames 0.203 s, the first frame past
// 0.2 s.
const float kFrame = 1.0f / 64.0f;

class MovableEffectsTest : public ArrivalsFixture {
protected:
    // Opens the stage in play with the single customer entry "1000,PatientMan(2)" unless a full
    // level text is given; an empty text selects that default.
    void OpenQuiet(const std::string& text = std::string()) {
        OpenInPlay(text.empty() ? WithCustomers("1000,PatientMan(2)") : text);
    }

    // Looked up by name on each call, so it is null when the level renames the layer. The "no
    // layer" case therefore looks up "Effects" itself.
    Engine::Clip::ClipPtr Layer() const { return Root()->FindChild("MovableEffects"); }

    // The layer's only copy; empty when it holds none or several.
    Engine::Clip::ClipPtr Copy() const {
        return Layer()->GetChildCount() == 1 ? Layer()->GetChildAt(0) : nullptr;
    }

    // Each axis may differ by less than 0.01.
    static bool Near(const Engine::Vector2& a, float x, float y) {
        return std::fabs(a.x - x) < 0.01f && std::fabs(a.y - y) < 0.01f;
    }
};

// The timeline for a 1 s flight: hidden for 0.2 s, then moving from the nurse at (100, 500) to
// (900, 100) until 1.2 s, then hidden at the target until it is emptied and removed at 1.4 s.
TEST_F(MovableEffectsTest, AOneSecondFlightRunsFromPointTwoToOnePointTwoAndGoesAtOnePointFour) {
    OpenQuiet();
    // The nurse stands at (100, 500); the symbol is hidden in the library.
    session->StartMovableEffect(1.0f, session->GetCuravelNurse(), 900.0f, 100.0f,
                                "HeartPointsParticle");
    const auto copy = Copy();
    ASSERT_NE(copy, nullptr);
    // The copy's name starts with the 13 characters "MovableEffect"; the rest of the name is not
    // checked here.
    EXPECT_EQ(copy->GetName().compare(0, 13, "MovableEffect"), 0);
    EXPECT_EQ(copy->GetChildCount(), 2);
    Frames(12, kFrame);  // 0.1875 s
    EXPECT_FALSE(copy->IsVisible());
    Frames(1, kFrame);  // 0.203 s: shown at the start
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_TRUE(Near(copy->GetWorldPositionV(), 100.0f, 500.0f));
    // 45 frames make 0.703 s, about half of the flight from x = 100 to x = 900. The midpoint is
    // 500, so the x must fall in 450..550.
    Frames(32, kFrame);  // 0.703 s: about half way
    const Engine::Vector2 half = copy->GetWorldPositionV();
    EXPECT_GT(half.x, 450.0f);
    EXPECT_LT(half.x, 550.0f);
    EXPECT_TRUE(copy->IsVisible());
    Frames(31, kFrame);  // 1.1875 s: still moving, shown
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_LT(copy->GetWorldPositionV().x, 900.0f);
    Frames(1, kFrame);  // 1.203 s: arrived and hidden
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_TRUE(Near(copy->GetWorldPositionV(), 900.0f, 100.0f));
    Frames(12, kFrame);  // 1.39 s
    EXPECT_EQ(Copy(), copy);
    EXPECT_EQ(copy->GetChildCount(), 2);
    Frames(1, kFrame);  // 1.406 s: emptied and gone
    EXPECT_EQ(copy->GetChildCount(), 0);
    EXPECT_EQ(Layer()->GetChildCount(), 0);
}

// Two copies of one symbol made in the same frame get different names and land independently. A
// 0.5 s flight plus 0.4 s of phases ends by 0.9 s, so after 64 frames both are gone from the
// layer; the held pointers still report their final places.
TEST_F(MovableEffectsTest, TwoEffectsOfOneSymbolInOneFrameBothRun) {
    OpenQuiet();
    const auto nurse = session->GetCuravelNurse();
    session->LaunchMovableEffect(0.5f, nurse, Engine::Vector2(10.0f, 10.0f), "Glow");
    session->LaunchMovableEffect(0.5f, nurse, Engine::Vector2(20.0f, 20.0f), "Glow");
    ASSERT_EQ(Layer()->GetChildCount(), 2);
    const auto first = Layer()->GetChildAt(0);
    const auto second = Layer()->GetChildAt(1);
    EXPECT_NE(first->GetName(), second->GetName());
    Frames(64, kFrame);  // 1 s: both landed
    EXPECT_TRUE(Near(first->GetWorldPositionV(), 10.0f, 10.0f));
    EXPECT_TRUE(Near(second->GetWorldPositionV(), 20.0f, 20.0f));
    EXPECT_EQ(Layer()->GetChildCount(), 0);
}

TEST_F(MovableEffectsTest, AMissingSymbolLayerOwnerOrHeartsStartNothing) {
    struct Case {
        const char* name;
        const char* from;  // replaced in the level
        const char* to;
        const char* symbol;
        bool owner;
    };
    // An empty "from" keeps the level unchanged. "no owner" passes a null owner to both starting
    // calls.
    const Case cases[] = {
        {"missing symbol", "", "", "Nothing", true},
        {"no layer", "<clip name=\"MovableEffects\"/>", "<clip name=\"Effects\"/>", "Glow", true},
        {"no owner", "", "", "Glow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = WithCustomers("1000,PatientMan(2)");
        if (*c.from != '\0') text = Replace(text, c.from, c.to);
        OpenQuiet(text);
        // A fatal failure inside the opening helper does not stop this loop, so it is checked
        // here.
        if (HasFatalFailure()) return;
        const auto owner = c.owner ? session->GetCuravelNurse() : nullptr;
        session->StartMovableEffect(1.0f, owner, 0.0f, 0.0f, c.symbol);
        const auto patient = PlaceInRoom("PatientMan", 1, EPatientState::InRoom);
        session->StartMovableEffectToPatience(1.0f, owner, patient, c.symbol);
        // After the rename the layer is found under its new name, to show that nothing was added
        // there either.
        const auto layer = Root()->FindChild(*c.from != '\0' ? "Effects" : "MovableEffects");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetChildCount(), 0);
        Frames(100, kFrame);
        Close();
    }
    // A receiver without hearts, or one that is no customer.
    OpenQuiet();
    const auto nurse = session->GetCuravelNurse();
    // A fresh placed patient has no hearts, and the nurse as the receiver is no customer; neither
    // call may add a copy.
    session->StartMovableEffectToPatience(1.0f, nurse, std::make_shared<PlacedPatient>(), "Glow");
    session->LaunchMovableEffectOnClip(1.0f, nurse, nurse, "Glow");
    EXPECT_EQ(Layer()->GetChildCount(), 0);
}

// After 13 frames the copy shows at (100, 440), 60 above the nurse's (100, 500). After 64 more
// frames it has landed on the receiver's hearts clip.
TEST_F(MovableEffectsTest, AnEffectToPatienceFliesFromAboveTheCharacterToTheHearts) {
    OpenQuiet();
    const auto patient = PlaceInRoom("PatientMan", 1, EPatientState::InRoom);
    const Engine::Vector2 hearts = patient->GetPatience()->GetClip()->GetWorldPositionV();
    session->LaunchMovableEffectOnClip(1.0f, session->GetCuravelNurse(), patient, "Glow");
    const auto copy = Copy();
    ASSERT_NE(copy, nullptr);
    Frames(13, kFrame);
    EXPECT_TRUE(Near(copy->GetWorldPositionV(), 100.0f, 440.0f));
    Frames(64, kFrame);
    EXPECT_TRUE(Near(copy->GetWorldPositionV(), hearts.x, hearts.y));
}

// With no owner clip both flights start at (0, 0). At 45 frames (0.703 s) the point flight is half
// way to (640, 320), that is at (320, 160).
TEST_F(MovableEffectsTest, AnOwnerWithoutAClipStartsTheFlightAtTheOrigin) {
    OpenQuiet();
    const auto owner = std::make_shared<PlacedPatient>();
    ASSERT_EQ(owner->GetClip(), nullptr);
    session->StartMovableEffect(1.0f, owner, 640.0f, 320.0f, "Glow");
    session->StartMovableEffectToPatience(
        1.0f, owner, PlaceInRoom("PatientMan", 1, EPatientState::InRoom), "Glow");
    ASSERT_EQ(Layer()->GetChildCount(), 2);
    const auto toPoint = Layer()->GetChildAt(0);
    const auto toHearts = Layer()->GetChildAt(1);
    Frames(13, kFrame);
    EXPECT_TRUE(Near(toPoint->GetWorldPositionV(), 0.0f, 0.0f));
    EXPECT_TRUE(Near(toHearts->GetWorldPositionV(), 0.0f, 0.0f));
    Frames(32, kFrame);
    EXPECT_TRUE(Near(toPoint->GetWorldPositionV(), 320.0f, 160.0f));
}

// Each copy lives 0.25 s plus 0.4 s of phases, 0.65 s or about 41.6 frames, so at most 43 may
// exist at once.
TEST_F(MovableEffectsTest, AThousandEffectsLeaveOnlyTheRunningOnes) {
    OpenQuiet();
    const auto nurse = session->GetCuravelNurse();
    // A new effect every frame, each lasting 0.25 s plus its 0.4 s of
    // phases: about 42 frames' worth run at once.
    size_t most = 0;
    for (int i = 0; i < 1000; ++i) {
        session->StartMovableEffect(0.25f, nurse, 0.0f, 0.0f, "Glow");
        session->Update(kFrame);
        most = std::max(most, static_cast<size_t>(Layer()->GetChildCount()));
    }
    EXPECT_LE(most, 43u);
    // 64 frames (1 s) is longer than any copy's 0.65 s life, so the layer must be empty
    // afterwards.
    Frames(64, kFrame);
    EXPECT_EQ(Layer()->GetChildCount(), 0);
}

}  // namespace
}  // namespace SessionTest
