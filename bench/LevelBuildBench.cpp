// Opening a stage: the level's game screen loads a generated large level
// (three floors of treatment rooms with their parts, staff and visitors,
// supply controls, receptions, a waypoint graph and decorative layers) and
// the session builds it, against Engine::Scene::Load of the same file
// alone. Both read the same bytes from memory through the pak interface.
// Prints the time ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "BenchRatioReporter.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/session/TCuravelGame.h"
#include "game/session/TCuravelImpl.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "tests/game/session/BareApplication.h"

namespace {

// Generates one large level document in memory and times two ways of loading it from the same pak
// file: a full game screen that initialises and builds its session, and a bare scene load. The
// document is built once on first use and shared by both benchmarks and by main's summary. Each
// pak object registers the document under kLevelFile for its own scope, and the file is added
// before any load asks for it. main opens the stage once, outside any timing, to print what the
// session built or why it failed. It then runs both benchmarks and prints their ratio.
const char* const kLevelFile = "properties\\level\\Level_01.xml";

std::string Num(int value) {
    return std::to_string(value);
}

// Pads only values below 10 with a leading zero, so 7 gives "07" and 12 gives "12"; values of 100
// or more keep all their digits.
std::string Two(int value) {
    return (value < 10 ? "0" : "") + Num(value);
}

std::string MakeLevel() {
    // A fixed seed makes the decoration positions, and so the whole document, identical on every
    // run.
    std::mt19937 random(38);
    const int rooms = 36;
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene>\n<variables>\n";
    for (int stage = 0; stage < 10; ++stage) {
        doc += "<struct name=\"Level" + Two(stage) + "Cfg\" Time=\"180\" GoalPoints=\"5000\" "
               "Customers=\"";
        // Each stage lists 40 customers as time, kind and flag; for example c = 9 gives
        // "45,Patient01(1)".
        for (int c = 0; c < 40; ++c)
            doc += (c ? "," : "") + Num(c * 5) + ",Patient" + Two(c % 8) + "(" + Num(c % 2) + ")";
        doc += "\"/>\n";
    }
    for (const char* who : {"Nurse", "Paramedic", "Doctor", "Visitor"})
        doc += std::string("<struct name=\"Character") + who + "Cfg\" Speed=\"100\"/>\n";
    for (int p = 0; p < 8; ++p)
        doc += "<struct name=\"Patient" + Two(p) + "Cfg\" ID=\"Kind" + Num(p) +
               "\" Template=\"Patient\" Requests=\"2,Medicine,5,Pills,8,Chart\"/>\n";
    // Pair links each odd room to the next one and each even room to the previous one, so room 3
    // pairs with 4 and 4 with 3. Only every fifth room (5, 10, …) gets group "1100"; the rest get
    // an empty group.
    for (int r = 1; r <= rooms; ++r)
        doc += "<struct name=\"Room" + Two(r) + "Cfg\" Clip=\"Rooms.Room" + Two(r) +
               "\" Width=\"100\" Height=\"80\" Pair=\"" + Num(r % 2 ? r + 1 : r - 1) +
               "\" Group=\"" + (r % 5 ? "" : "1100") + "\" Upgrades=\"-1,(clip=Rooms.Room" +
               Two(r) + ".Flowers),100,(value=1.2)\"/>\n";
    doc += "<struct name=\"SurgeryRoomCfg\" Clip=\"SurgeryRoom\"/>\n";
    // Department d names rooms d*6+1 and d*6+2, so department 2 holds rooms 13 and 14.
    for (int d = 0; d < 6; ++d)
        doc += "<struct name=\"Department" + Num(d) + "Cfg\" Rooms=\"" + Num(d * 6 + 1) + "," +
               Num(d * 6 + 2) + "\" Points=\"300\"/>\n";
    for (int i = 0; i < 30; ++i)
        doc += "<struct name=\"Item" + Num(i) + "Cfg\" Upgrades=\"100,(value=1.5)\"/>\n";
    // The 40 supply controls sit in one row at y 700, 20 apart, from x 0 to x 780. Every third one
    // (0, 3, 6, …) gets group "0011".
    for (int s = 0; s < 40; ++s)
        doc += "<struct name=\"Supply" + Two(s) + "Def\" x=\"" + Num(20 * s) +
               "\" y=\"700\" width=\"30\" height=\"30\" group=\"" + (s % 3 ? "" : "0011") +
               "\"/>\n";
    doc += "<struct name=\"RequestPoints\" Medicine=\"25\" Pills=\"10\" Chart=\"15\"/>\n";
    for (const char* button : {"RetryButton", "PauseButton", "ShopButton"})
        doc += std::string("<struct name=\"") + button + "\" width=\"30\" height=\"20\"/>\n";
    doc += "</variables>\n<library>\n<clip name=\"Items\">";
    for (const char* item : {"Medicine", "Pills", "Chart"})
        doc += std::string("<clip name=\"") + item + "\"><clip name=\"Item\"/><clip "
               "name=\"Request\"/></clip>";
    doc += "</clip>\n</library>\n<root>\n<clip name=\"Rooms\">\n";
    // Room clips form a grid of 12 per row, 80 apart, with rows 200 apart. Room 13 starts the
    // second row at (100, 350).
    for (int r = 1; r <= rooms; ++r) {
        doc += "<clip name=\"Room" + Two(r) + "\" transx=\"" + Num(100 + (r - 1) % 12 * 80) +
               "\" transy=\"" + Num(150 + (r - 1) / 12 * 200) + "\">";
        for (const char* part : {"Request", "Patient", "Stand", "Visitor", "Health", "Item",
                                 "DarkMask", "BrightMask", "Flowers"})
            doc += std::string("<clip name=\"") + part + "\"/>";
        // Each door's Open child is shifted 40 to the left of the door.
        for (const char* door : {"LeftDoor", "RightDoor"})
            doc += std::string("<clip name=\"") + door +
                   "\"><clip name=\"Image\"/><clip name=\"Open\" transx=\"-40\"/><clip "
                   "name=\"Close\"/></clip>";
        doc += "</clip>\n";
    }
    doc += "</clip>\n<clip name=\"SurgeryRoom\" transx=\"900\" transy=\"100\"/>\n";
    for (int d = 0; d < 6; ++d)
        doc += "<clip name=\"Department" + Num(d) + "\"><clip name=\"Background\"><clip "
               "name=\"Normal\"/><clip name=\"Active\"/></clip><clip name=\"Slots\"><clip "
               "name=\"A\"/><clip name=\"B\"/></clip></clip>\n";
    doc += "<clip name=\"HUD\"><clip name=\"Health\"/></clip><clip name=\"EndOfShift\"/><clip "
           "name=\"DraggedPatient\"/>\n<clip name=\"Characters\">\n";
    doc += "<clip name=\"Nurse\"><clip name=\"AnimIdle\"/><clip name=\"AnimWalk\"/></clip>\n";
    for (int c = 0; c < 24; ++c) {
        // Indices 0 to 3 are paramedics, 4 and 5 are doctors, and 6 to 23 are visitors. The index
        // is part of the name, as in "Doctor05", so every name is unique.
        const char* kind = c < 4 ? "Paramedic" : c < 6 ? "Doctor" : "Visitor";
        doc += std::string("<clip name=\"") + kind + Two(c) + "\" transx=\"" + Num(c * 30) +
               "\"><clip name=\"AnimIdle\"/><clip name=\"AnimWalk\"/></clip>\n";
    }
    doc += "</clip>\n";
    // Decoration: layers of clips the stage shows or hides by group.
    for (int layer = 0; layer < 60; ++layer) {
        doc += "<clip name=\"Decor" + Num(layer) + "\">";
        for (int i = 0; i < 40; ++i)
            doc += "<clip name=\"d" + Num(i) + "\" transx=\"" + Num(random() % 1024) +
                   "\" transy=\"" + Num(random() % 768) + "\" group=\"" + (i % 4 ? "" : "0101") +
                   "\"><clip name=\"shade\" color=\"0x80000000\"/></clip>";
        doc += "</clip>\n";
    }
    doc += "<graph name=\"Walk\">\n<node name=\"Chart\" id=\"ChartDef\" transx=\"50\" "
           "transy=\"700\"><neighbour name=\"N0\" weight=\"1\"/></node>\n";
    // The node name carries the room's floor: room 25 is on floor (25-1)/12 = 2, so it becomes
    // "Floor02Room25" at y 600 and links to N25.
    for (int r = 1; r <= rooms; ++r)
        doc += "<node name=\"Floor0" + Num((r - 1) / 12) + "Room" + Two(r) + "\" id=\"Room" +
               Two(r) + "Def\" transx=\"" + Num(100 + (r - 1) % 12 * 80) + "\" transy=\"" +
               Num(200 + (r - 1) / 12 * 200) + "\"><neighbour name=\"N" + Num(r) +
               "\" weight=\"1\"/></node>\n";
    // Walk nodes lie on a grid 50 wide, and each links right to n+1 and down to n+50. For example,
    // N51 sits at (20, 25) and links to N52 and N101.
    for (int n = 0; n < 1500; ++n)
        doc += "<node name=\"N" + Num(n) + "\" id=\"Walk\" transx=\"" + Num(n % 50 * 20) +
               "\" transy=\"" + Num(n / 50 * 25) + "\"><neighbour name=\"N" + Num(n + 1) +
               "\" weight=\"1\"/><neighbour name=\"N" + Num(n + 50) + "\" weight=\"1.5\"/></node>\n";
    // There are two receptions of six seats each. Seats are 30 apart, and the second reception is
    // 40 lower.
    for (int reception = 0; reception < 2; ++reception)
        for (int seat = 1; seat <= 6; ++seat)
            doc += "<node name=\"Reception" + Two(reception) + "Seat" + Two(seat) +
                   "\" transx=\"" + Num(seat * 30) + "\" transy=\"" + Num(650 + reception * 40) +
                   "\"/>\n";
    doc += "</graph>\n</root>\n</scene>\n";
    return doc;
}

// The function-local static builds the document on the first call only. main's first call
// therefore keeps generation out of every timed loop.
const std::string& Level() {
    static const std::string level = MakeLevel();
    return level;
}

void BM_OpenStage(benchmark::State& state) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile(kLevelFile, Level());
    for (auto _ : state) {
        // A fresh application and screen are made on every iteration, so each pass opens the stage
        // from nothing.
        auto application = std::make_shared<SessionSupport::BareApplication>();
        const auto screen =
            std::dynamic_pointer_cast<TCuravelGame>(TCuravelGame::Create(application, ""));
        screen->Initialise();
        // A missing session means initialisation failed, and the screen's failure text is
        // reported.
        if (!screen->GetSession()) state.SkipWithError(screen->GetFailure().c_str());
        benchmark::DoNotOptimize(screen->GetSession());
    }
    // Throughput counts the whole document once per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}

void BM_SceneLoadAlone(benchmark::State& state) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile(kLevelFile, Level());
    for (auto _ : state) {
        auto scene = Engine::Scene::Create();
        scene->SetGroupMask(2u);
        // Load reports failure by returning false; the scene's last error then names the cause.
        if (!scene->Load(kLevelFile)) state.SkipWithError(scene->GetLastError().c_str());
        benchmark::DoNotOptimize(scene->GetRootClip());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}

BENCHMARK(BM_OpenStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        // The block scope destroys this pak, application and screen before the benchmarks create
        // their own.
        FuzzSupport::FuzzPakInterface pak;
        pak.AddFile(kLevelFile, Level());
        auto application = std::make_shared<SessionSupport::BareApplication>();
        const auto screen =
            std::dynamic_pointer_cast<TCuravelGame>(TCuravelGame::Create(application, ""));
        screen->Initialise();
        const auto& session = screen->GetSession();
        // The counts are read only when a session exists. Without one, zeros are printed with the
        // failure text appended.
        BenchPrintf("level: %zu bytes, rooms: %zu, characters: %zu, supply controls: %zu%s\n",
                    Level().size(), session ? session->GetRooms().size() : 0,
                    session ? session->GetParamedics().size() + session->GetDoctors().size() +
                                  session->GetVisitors().size()
                            : 0,
                    session ? session->GetSessionControls().size() : 0,
                    session ? "" : screen->GetFailure().c_str());
    }
    // The reporter keeps each benchmark's results during the run, so PrintRatio can compare the
    // two afterwards.
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_OpenStage", "BM_SceneLoadAlone", "goal <= 1.3");
    benchmark::Shutdown();
    return 0;
}
