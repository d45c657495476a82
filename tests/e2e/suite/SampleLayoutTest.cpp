// The sample screens as a player sees them at 1024 x 768, read from the
// program's own screenshots: the damaged-profile report without filler rows,
// the longest profile name inside its field in the main menu and the profile
// list, locked stages that look locked, the first cutscene's caption inside
// the screen, and on the first stage the supply labels apart, the waiting
// patients' hearts apart, the healed patient's text clear of the reception
// label, and the nurse's cart showing what she carries on the side she faces.
// Each check reads a region whose place and colours follow from the sample
// data (tools/datagen, data/properties).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "e2e/runner/ChildSession.h"
#include "e2e/suite/GameRunSupport.h"
#include "e2e/suite/ScreenshotBitmap.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

namespace {

namespace fs = std::filesystem;
using E2e::Box;
using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;
using E2e::ReadBytes;
using E2e::Rgb;
using E2e::WriteBytes;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};
constexpr Milliseconds kStep{30000};
// A wait for seconds of play: a loaded machine runs the game slowly.
constexpr Milliseconds kPlay{120000};
constexpr int kShotAttempts = 40;

// Within a few levels of each channel: filtering may shade an edge.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The sample art's colours (tools/datagen).
constexpr Rgb kMainColour{38, 112, 92};
constexpr Rgb kPanelFace{244, 232, 204};
constexpr Rgb kRowFace{226, 214, 186};
constexpr Rgb kRowChecked{250, 206, 120};
constexpr Rgb kLevelWall{150, 186, 204};
constexpr Rgb kHeartFill{228, 48, 72};
constexpr Rgb kHeartEdge{120, 16, 32};
constexpr Rgb kIntroSky{120, 170, 230};

// The items' colours, and their place on the small cart: 30 pixels to the
// side the nurse faces, the first shelf's item centred 12 pixels above her
// feet and each next one 18 higher.
constexpr Rgb kMedicine{60, 60, 60};
constexpr Rgb kChartItem{148, 152, 124};
constexpr int kFloorY = 620;

bool IsWhite(const Rgb& c) { return c.r >= 240 && c.g >= 240 && c.b >= 240; }
bool IsHeart(const Rgb& c) { return Near(c, kHeartFill, 16) || Near(c, kHeartEdge, 16); }
// The point effects' orange text (255, 154, 10), not the paramedic's coat.
bool IsEffectInk(const Rgb& c) { return c.r >= 245 && c.g >= 140 && c.g <= 170 && c.b <= 40; }

// A whole frame of the game's 1024 x 768 window.
class Frame : public E2e::ScreenshotBitmap {
public:
    bool Load(const fs::path& path) {
        return ScreenshotBitmap::Load(path) && Width() == 1024 && Height() == 768;
    }
};

using E2e::kBriefingClose;
using E2e::kChart;
using E2e::kCutsceneSkip;
using E2e::kFirstRoom;
using E2e::kNewGameButton;
using E2e::kPharmacy;
using E2e::kSeats;
using E2e::kStage00Button;
using E2e::Point;
constexpr Point kIntroSkip{512, 700};
constexpr Point kReportOk{512, 560};
constexpr Point kPlayersButton{160, 716};
constexpr Point kProfileBack{809, 608};
constexpr Point kCutsceneNext{870, 720};
using E2e::kTutorialNo;
// The nurse's feet at the supplies and at the first room.
constexpr int kPharmacyNode = 690;
constexpr int kChartNode = 760;
constexpr int kFirstRoomNode = 330;

// The longest name the creation dialog accepts: 15 characters.
const std::wstring kLongName = L"Maximilian Rose";

class SampleLayoutTest : public ::testing::Test {
protected:
    fs::path UserFolder() const { return run.DataHome() / "Brisvane" / "Caradune"; }

    // A stored profile that has chosen its difficulty, with `stage` stages
    // of the first level open after the first.
    void StoreProfile(const std::wstring& name, int stage) {
        Engine::PlayerProfile profile;
        profile.SetName(name);
        profile.SetBool("1.DifficultySelected", true);
        if (stage > 0) profile.SetInt("1.Level0Stage", stage);
        std::string bytes;
        ASSERT_TRUE(Engine::ProfileArchive::Write(profile, bytes));
        WriteBytes(UserFolder() / "Profile_01.xml", bytes);
    }

    void Start() {
        ChildOptions options = E2e::GameOptions(GAME_PROGRAM);
        // 20 ms of game time a frame, whatever the machine's speed.
        options.environment.push_back({"ENGINE_TEST_CLOCK_STEP", "20"});
        ASSERT_TRUE(run.Start(options)) << run.Errors();
        ASSERT_TRUE(WaitForState("top=ID_INTRO;", kStart)) << run.Report();
        Click(kIntroSkip);
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_INTRO;action=leave", kStart)) << run.Report();
    }

    bool WaitForState(const std::string& state, Milliseconds timeout = kStep) {
        return run.WaitForEvent("STATE " + state, timeout);
    }

    void Click(Point p) { run.Send(E2e::InputAt(run, "click", p.x, p.y)); }
    void Send(const char* verb, Point p) { run.Send(E2e::InputAt(run, verb, p.x, p.y)); }

    int StateValue(const std::string& key) const {
        const std::string value = E2e::LastStateValue(run, key);
        return value.empty() ? -1 : std::atoi(value.c_str());
    }

    template <typename Condition>
    bool WaitUntil(Condition condition, Milliseconds timeout = kStep) {
        return E2e::WaitUntil(run, condition, timeout);
    }

    bool WaitForStateAtLeast(const std::string& key, int least) {
        return WaitUntil([&] { return StateValue(key) >= least; }, kPlay);
    }

    // A whole screenshot of the next frame; with E2E_KEEP_FRAMES naming a
    // folder, a copy is kept there as <name>.bmp for a person to look at.
    bool Shot(Frame& frame, const std::string& name) {
        const fs::path path = UserFolder() / "screenshot.bmp";
        std::error_code ignored;
        fs::remove(path, ignored);
        run.Send("key ctrl+shift+s");
        const bool taken = WaitUntil([&] { return frame.Load(path); }, Milliseconds(15000));
        if (const char* keep = std::getenv("E2E_KEEP_FRAMES"); taken && keep && *keep)
            fs::copy_file(path, fs::path(keep) / (name + ".bmp"),
                          fs::copy_options::overwrite_existing, ignored);
        return taken;
    }

    // Screenshots until one satisfies `ready` (the screen has settled).
    bool ShotWhen(Frame& frame, const std::string& name,
                  const std::function<bool(const Frame&)>& ready) {
        for (int attempt = 0; attempt < kShotAttempts && run.Running(); ++attempt)
            if (Shot(frame, name) && ready(frame)) return true;
        return false;
    }

    // One seated patient dragged into the first room, served its medicine
    // and chart until healed.
    void HealFirstPatient() {
        ASSERT_TRUE(WaitForStateAtLeast("seated", 1)) << run.Report();
        ASSERT_TRUE(WaitForStateAtLeast("time", StateValue("time") + 2)) << run.Report();
        bool moved = false;
        for (const Point seat : kSeats) {
            Send("move", seat);
            Send("down", seat);
            Send("move", {(seat.x + kFirstRoom.x) / 2, kFirstRoom.y});
            Send("up", kFirstRoom);
            ASSERT_TRUE(WaitForStateAtLeast("time", StateValue("time") + 1)) << run.Report();
            // The drop puts the patient in the room at once. (The seats
            // cannot tell: a patient who sits down meanwhile fills the count
            // up again.)
            if ((moved = StateValue("roomed") >= 1)) break;
        }
        ASSERT_TRUE(moved) << run.Report();
        Click(kPharmacy);
        Click(kChart);
        // A room clicked before its patient asks is only walked to: again
        // after every three seconds of play.
        for (int attempt = 0; attempt < 12 && StateValue("healed") < 1; ++attempt) {
            Click(kFirstRoom);
            const int until = StateValue("time") + 3;
            WaitUntil([&] { return StateValue("healed") >= 1 || StateValue("time") >= until; },
                      kPlay);
        }
        ASSERT_GE(StateValue("healed"), 1) << run.Report();
    }

    // From the start to the first stage's opening cutscene.
    void OpenFirstStage() {
        ASSERT_NO_FATAL_FAILURE(StoreProfile(L"Ada", 0));
        ASSERT_NO_FATAL_FAILURE(Start());
        // The main menu loads its groups after it enters; clicks wait for that.
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_MAIN;action=enter", kStep)) << run.Report();
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_LOADING;action=leave", kStep)) << run.Report();
        ASSERT_TRUE(WaitForState("top=ID_MAIN;")) << run.Report();
        Click(kNewGameButton);
        ASSERT_TRUE(WaitForState("top=ID_SELECT_LEVEL;")) << run.Report();
        Click(kStage00Button);
    }

    // From the briefing to the stage's play, its tutorial declined.
    void DeclineTutorial() {
        ASSERT_TRUE(WaitForState("top=ID_BREIFING;", kStart)) << run.Report();
        Click(kBriefingClose);
        ASSERT_TRUE(WaitForState("top=ID_SKIP_TUTORIAL_DIALOG;")) << run.Report();
        Click(kTutorialNo);
        ASSERT_TRUE(WaitForState("top=ID_CURAVEL_GAME;")) << run.Report();
    }

    ChildSession run;
};

// What the small cart shows on each of its three shelves, bottom first:
// 'M' medicine, 'C' a chart, '-' neither.
std::string CartShelves(const Frame& f, int nurseX, bool facingLeft) {
    const int x = nurseX + (facingLeft ? -30 : 30);
    std::string shelves;
    for (int shelf = 0; shelf < 3; ++shelf) {
        const int y = kFloorY - 12 - 18 * shelf;
        const Box box{x - 5, y - 5, x + 5, y + 5};
        auto count = [&](const Rgb& colour) {
            return f.Count(box, [&](const Rgb& c) { return Near(c, colour, 4); });
        };
        shelves += count(kMedicine) >= 30 ? 'M' : count(kChartItem) >= 30 ? 'C' : '-';
    }
    return shelves;
}

TEST_F(SampleLayoutTest, MenusShowNoFillerRowsKeepTheLongestNameInItsFieldAndGreyLockedStages) {
    // A damaged second profile brings up the report; the first has the
    // longest name and the first three stages open (the third chosen).
    ASSERT_NO_FATAL_FAILURE(StoreProfile(kLongName, 2));
    WriteBytes(UserFolder() / "Profile_02.xml", std::string("\x01\x02 not a profile \xff", 18));
    ASSERT_NO_FATAL_FAILURE(Start());
    Frame frame;

    {
        SCOPED_TRACE("the damaged-profile report");
        ASSERT_TRUE(WaitForState("top=ID_REPORT_PROFILE_CORRUPTION_DIALOG;")) << run.Report();
        // The panel's face, then its first row: the one damaged name.
        ASSERT_TRUE(ShotWhen(frame, "report", [](const Frame& f) {
            return Near(f.At(170, 140), kPanelFace) &&
                   f.Count({170, 296, 854, 326}, [](const Rgb& c) { return !Near(c, kPanelFace); }) > 0;
        })) << run.Report();
        // The four unused rows below it show nothing on the panel.
        EXPECT_EQ(frame.Count({170, 336, 854, 504}, [](const Rgb& c) { return !Near(c, kPanelFace); }), 0);
        Click(kReportOk);
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_REPORT_PROFILE_CORRUPTION_DIALOG;action=leave", kStep))
            << run.Report();
    }
    {
        SCOPED_TRACE("the main menu's profile name");
        ASSERT_TRUE(WaitForState("top=ID_MAIN;")) << run.Report();
        auto ink = [](const Rgb& c) { return !Near(c, kMainColour, 24); };
        const Box nameBand{0, 628, 420, 664};
        ASSERT_TRUE(ShotWhen(frame, "main", [&](const Frame& f) {
            return Near(f.At(1000, 20), kMainColour) && f.Count(nameBand, ink) > 0;
        })) << run.Report();
        // The name starts inside the screen.
        EXPECT_GT(frame.Columns(nameBand, ink).first, 4);
    }
    {
        SCOPED_TRACE("the profile list");
        Click(kPlayersButton);
        ASSERT_TRUE(WaitForState("top=ID_CHOOSE_PROFILE;")) << run.Report();
        auto row = [](const Rgb& c) { return Near(c, kRowChecked) || Near(c, kRowFace); };
        auto ink = [&](const Rgb& c) { return !row(c); };
        // The first row's text band: the name field from 66 to 336, the
        // stage from 360 (MenuChooseProfile.xml).
        const Box nameField{56, 189, 336, 210};
        const Box gap{337, 186, 359, 214};
        const Box stage{360, 189, 560, 210};
        ASSERT_TRUE(ShotWhen(frame, "profiles", [&](const Frame& f) {
            return row(f.At(512, 182)) && f.Count(stage, ink) > 0;
        })) << run.Report();
        EXPECT_GT(frame.Count(nameField, ink), 0);
        EXPECT_EQ(frame.Count(gap, ink), 0) << "the name runs into the stage";
        EXPECT_GT(frame.Columns(nameField, ink).first, 56) << "the name starts before its row";
        Click(kProfileBack);
        ASSERT_TRUE(WaitForState("top=ID_MAIN;")) << run.Report();
    }
    {
        SCOPED_TRACE("the level selection");
        Click(kNewGameButton);
        ASSERT_TRUE(WaitForState("top=ID_SELECT_LEVEL;")) << run.Report();
        // A stage button's face beside its number: stage 2 is open and not
        // chosen, stage 5 locked.
        auto face = [](const Frame& f, int stageX) { return f.At(stageX - 24, 462); };
        ASSERT_TRUE(ShotWhen(frame, "select", [&](const Frame& f) {
            return Near(f.At(1000, 20), kMainColour) && !Near(face(f, 197), kMainColour);
        })) << run.Report();
        const Rgb open = face(frame, 197);
        const Rgb locked = face(frame, 467);
        EXPECT_FALSE(Near(open, locked, 24))
            << "open " << open.r << "," << open.g << "," << open.b << " locked " << locked.r << ","
            << locked.g << "," << locked.b;
    }
}

TEST_F(SampleLayoutTest, FirstStageCaptionLabelsHeartsAndHealedTextStayApart) {
    ASSERT_NO_FATAL_FAILURE(OpenFirstStage());
    Frame frame;
    {
        SCOPED_TRACE("the first cutscene's caption");
        ASSERT_TRUE(WaitForState("top=ID_CUTSCENE;")) << run.Report();
        // The slides move on by themselves, 125 frames each: a fast build
        // draws the whole cutscene in less time than two screenshots take.
        // "Next" winds the first slide to its end, where it waits for the
        // next press, so every shot after it sees the caption at rest
        // however fast the frames come.
        Click(kCutsceneNext);
        // The caption at rest below the picture, whole and opaque.
        const Box band{0, 596, 1023, 625};
        const bool seen = ShotWhen(frame, "cutscene", [&](const Frame& f) {
            return Near(f.At(20, 200), kIntroSky) && f.Count(band, IsWhite) > 400;
        });
        EXPECT_TRUE(seen) << "no caption below the picture\n" << run.Report();
        if (seen) {
            const auto [first, last] = frame.Columns(band, IsWhite);
            EXPECT_GE(first, 100) << "the caption starts off the left edge";
            EXPECT_LE(last, 923);
            EXPECT_GT(last - first, 500) << "a part of the caption only";
        }
        // The slide waits: it is the skip that ends the cutscene.
        Click(kCutsceneSkip);
        ASSERT_TRUE(run.WaitForEvent("CUTSCENE action=skip", kStep)) << run.Report();
    }
    ASSERT_NO_FATAL_FAILURE(DeclineTutorial());
    {
        SCOPED_TRACE("the supply labels");
        // PHARMACY over 690 and LAUNDRY over 830 share a height (the small
        // font: 12 pixels a character, 14 high, from 518).
        const Box pharmacy{630, 516, 740, 534};
        const Box between{742, 516, 785, 534};
        const Box laundry{786, 516, 890, 534};
        ASSERT_TRUE(ShotWhen(frame, "labels", [&](const Frame& f) {
            return f.Count(pharmacy, IsWhite) > 0 && f.Count(laundry, IsWhite) > 0;
        })) << run.Report();
        EXPECT_EQ(frame.Count(between, [](const Rgb& c) { return !Near(c, kLevelWall); }), 0)
            << "the labels touch";
    }
    {
        SCOPED_TRACE("the waiting patients' hearts");
        ASSERT_TRUE(WaitForStateAtLeast("seated", 2)) << run.Report();
        // A seat's hearts lie within 19 pixels of it; the seats are 50 apart.
        auto hearts = [](const Frame& f, int x0, int x1) {
            return f.Count({x0, 500, x1, 545}, IsHeart);
        };
        auto seatShowsHearts = [&](const Frame& f, const Point& seat) {
            return hearts(f, seat.x - 19, seat.x + 19) > 0;
        };
        ASSERT_TRUE(ShotWhen(frame, "hearts", [&](const Frame& f) {
            return int(std::count_if(std::begin(kSeats), std::end(kSeats),
                                     [&](const Point& seat) { return seatShowsHearts(f, seat); })) >= 2;
        })) << run.Report();
        int pairs = 0;
        for (int i = 0; i + 1 < 3; ++i) {
            if (!seatShowsHearts(frame, kSeats[i]) || !seatShowsHearts(frame, kSeats[i + 1])) continue;
            ++pairs;
            EXPECT_EQ(hearts(frame, kSeats[i].x + 21, kSeats[i + 1].x - 21), 0)
                << "the hearts over seats " << i + 1 << " and " << i + 2 << " run together";
        }
        EXPECT_GT(pairs, 0) << "no neighbouring patients seen";
    }
    {
        SCOPED_TRACE("the healed patient's text");
        ASSERT_NO_FATAL_FAILURE(HealFirstPatient());
        // "RECEPTION" over the desk: 9 characters of 18 pixels from 108, 21
        // high from 470.
        const Box reception{104, 466, 274, 495};
        // A point effect rises 35 pixels a second for 1.48 s.
        constexpr int kEffectRise = 52;
        int shots = 0;
        int highest = 768;
        for (int attempt = 0; attempt < kShotAttempts; ++attempt) {
            if (!Shot(frame, "healed" + std::to_string(attempt))) break;
            // The effect's widest line: "PATIENT HEALED!" over the first room.
            int top = -1;
            for (int y = 380; y < 700 && top < 0; ++y) {
                const auto [first, last] = frame.Columns({150, y, 520, y}, IsEffectInk);
                if (first >= 0 && last - first >= 150) top = y;
            }
            if (top < 0) break;
            if (shots++ == 0) {
                EXPECT_GE(top - kEffectRise, reception.bottom)
                    << "the text starts where its rise reaches the label";
            }
            highest = std::min(highest, top);
            EXPECT_EQ(frame.Count(reception, IsEffectInk), 0) << "drawn over the label";
        }
        EXPECT_GT(shots, 0) << "no healed text seen";
        EXPECT_GT(highest, reception.bottom);
    }
}

TEST_F(SampleLayoutTest, TheCartShowsWhatTheNurseCarriesOnTheSideSheFaces) {
    ASSERT_NO_FATAL_FAILURE(OpenFirstStage());
    ASSERT_TRUE(WaitForState("top=ID_CUTSCENE;")) << run.Report();
    Click(kCutsceneSkip);
    ASSERT_NO_FATAL_FAILURE(DeclineTutorial());
    Frame frame;
    // Each supply clicked: the nurse walks there, facing that way, and
    // puts what she picks up on the next free shelf. The cart holds three.
    const struct {
        Point click;
        int node;
        bool facingLeft;
        const char* shelves;
    } steps[] = {
        {kPharmacy, kPharmacyNode, true, "M--"},
        {kChart, kChartNode, false, "MC-"},
        {kPharmacy, kPharmacyNode, true, "MCM"},
        // Full: the chart is refused and the cart shows what it held.
        {kChart, kChartNode, false, "MCM"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shelves);
        Click(step.click);
        const std::string name =
            std::string("cart_") + step.shelves + (step.facingLeft ? "_left" : "_right");
        EXPECT_TRUE(ShotWhen(frame, name,
                             [&](const Frame& f) {
                                 return CartShelves(f, step.node, step.facingLeft) == step.shelves;
                             }))
            << "the cart shows " << CartShelves(frame, step.node, step.facingLeft);
        // Nothing on the other side of her.
        EXPECT_EQ(CartShelves(frame, step.node, !step.facingLeft), "---");
    }
    {
        SCOPED_TRACE("delivered");
        // The first patient takes a medicine and a chart: the last medicine
        // stays on its shelf, the two below are empty.
        ASSERT_NO_FATAL_FAILURE(HealFirstPatient());
        EXPECT_TRUE(
            ShotWhen(frame, "cart_delivered",
                     [](const Frame& f) { return CartShelves(f, kFirstRoomNode, true) == "--M"; }))
            << "the cart shows " << CartShelves(frame, kFirstRoomNode, true);
    }
}

}  // namespace
