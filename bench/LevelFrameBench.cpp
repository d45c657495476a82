// One level frame at the stage's peak: a generated level with a full-screen
// background and 24 treatment rooms, each with a patient whose request is
// active, swaying in its bed (a scene animation), the nurse and 30 visitors
// walking a waypoint grid, and 10 point effects running. A frame is the game
// screen's tick (scene and session update) plus its draw through the
// Direct3D 9 renderer on the software device at 1024 x 768, presented
// into a window (the offscreen driver's under scripts/bench.sh) by the same
// present the game does: the window surface the device chooses for this
// machine, without waiting for a refresh, so the figure is what a frame
// costs. The whole process runs on one core, the rasteriser's band threads
// included, as on a player's single-core machine.
// The peer, raced alternately on the same screen, ticks and draws the same
// with the session's update left out (the patients still sway: the scene's
// update is the screen's). Every frame of both differs from the last, so the
// device rasterises it: the counter "drawn" is the share of timed frames in
// which the device drew (DrawnBatches, D3D9Hooks.h), rather than keeping the
// last picture of a frame that repeated it. Prints both in frames per second,
// the session's share of the frame, and the frame against the renderer
// benchmark's reference frame (in memory, on the same core, every pixel
// drawn) drawn in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AlternatingRace.h"
#include "BenchRatioReporter.h"
#include "ReferenceFrame.h"
#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "app/win32/OsWinData.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/session/TCuravelGame.h"
#include "game/session/TCuravelImpl.h"
#include "game/world/TCuravelRoom.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/world/TRequest.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Renderer.h"
#include "platform/d3d9/D3D9Hooks.h"
#include "platform/d3d9/Presenter.h"
#include "platform/win32/WinWindow.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"
#include "scene/TImageExRenderable.h"
#include "tests/game/session/BareApplication.h"

namespace {

const char* const kLevelFile = "properties\\level\\Level_01.xml";
constexpr int kRooms = 24;
constexpr int kVisitors = 30;
constexpr int kEffects = 10;
constexpr int kGridColumns = 20;
constexpr int kGridRows = 6;
constexpr float kFrame = 1.0f / 60.0f;
// A figure's clips: standing, and walking.
const std::string kAnimations = "<clip name=\"AnimIdle\"/><clip name=\"AnimWalk\"/>";

std::string Num(int value) {
    return std::to_string(value);
}

std::string Two(int value) {
    return (value < 10 ? "0" : "") + Num(value);
}

std::string GridNode(int column, int row) {
    return "G" + Num(row * kGridColumns + column);
}

std::string MakeLevel() {
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene>\n<variables>\n";
    // A long stage with goals out of reach: nothing ends or celebrates.
    doc += "<struct name=\"Level01Cfg\" Time=\"100000\" GoalPoints=\"100000000\" "
           "ExpertPoints=\"100000000\" Customers=\"10,PatientA\"/>\n";
    doc += "<struct name=\"CharacterNurseCfg\" Speed=\"120\"/>\n"
           "<struct name=\"CharacterVisitorCfg\" Speed=\"100\"/>\n"
           "<struct name=\"PatientACfg\" ID=\"A\" Template=\"Patient\" Requests=\"2,Medicine\"/>\n";
    for (int r = 1; r <= kRooms; ++r)
        doc += "<struct name=\"Room" + Two(r) + "Cfg\" Clip=\"Rooms.Room" + Two(r) +
               "\" Width=\"80\" Height=\"80\"/>\n";
    for (const char* comfort : {"Posters", "GroundFloor", "FloorSofa", "ReceptionCaffe"})
        doc += std::string("<struct name=\"Item") + comfort + "Cfg\" Upgrades=\"-1,(value=0.9)\"/>\n";
    doc +=
        "</variables>\n<library>\n<clip name=\"Items\"><clip name=\"Medicine\"><clip "
        "name=\"Item\"/><clip name=\"Request\"/></clip></clip>\n"
        "<clip name=\"PointEffect\"><clip name=\"Line01\"/><clip name=\"Line02\"/></clip>\n"
        "</library>\n<root>\n<clip name=\"Background\" transx=\"512\" transy=\"384\"/>\n<clip "
        "name=\"Rooms\">\n";
    for (int r = 1; r <= kRooms; ++r)
        doc += "<clip name=\"Room" + Two(r) + "\" transx=\"" + Num(40 + (r - 1) % 8 * 120) +
               "\" transy=\"" + Num(60 + (r - 1) / 8 * 220) +
               "\"><waver name=\"Patient\" transx=\"20\" transy=\"20\" fWaveScaleY=\"3\" "
               "fWaveSpeedY=\"4\" fRotateScale=\"5\" fRotateSpeed=\"3\"/></clip>\n";
    doc +=
        "</clip>\n<clip name=\"HUD\"/><clip name=\"EndOfShift\"/><clip name=\"PointEffects\"/>\n"
        "<clip name=\"Characters\">\n<clip name=\"Nurse\">" +
        kAnimations + "</clip>\n";
    for (int v = 0; v < kVisitors; ++v)
        doc += "<clip name=\"Visitor" + Two(v) + "\" transx=\"" + Num(v * 30) +
               "\" transy=\"700\">" + kAnimations + "</clip>\n";
    doc += "</clip>\n<graph name=\"Walk\">\n<node name=\"Chart\" id=\"ChartDef\" transx=\"20\" "
           "transy=\"720\"><neighbour name=\"G0\" weight=\"1\"/></node>\n";
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column) {
            doc += "<node name=\"" + GridNode(column, row) + "\" id=\"Walk\" transx=\"" +
                   Num(20 + column * 50) + "\" transy=\"" + Num(100 + row * 120) + "\">";
            if (column > 0) doc += "<neighbour name=\"" + GridNode(column - 1, row) + "\" weight=\"1\"/>";
            if (column + 1 < kGridColumns)
                doc += "<neighbour name=\"" + GridNode(column + 1, row) + "\" weight=\"1\"/>";
            if (row > 0) doc += "<neighbour name=\"" + GridNode(column, row - 1) + "\" weight=\"1\"/>";
            if (row + 1 < kGridRows)
                doc += "<neighbour name=\"" + GridNode(column, row + 1) + "\" weight=\"1\"/>";
            doc += "</node>\n";
        }
    doc += "<node name=\"Reception00Seat01\" transx=\"100\" transy=\"740\"/>\n";
    doc += "</graph>\n</root>\n</scene>\n";
    return doc;
}

// A patient sitting in its room, as the session leaves it there.
class SeatedPatient : public TCuravelPatient {
public:
    void Seat(const std::shared_ptr<TCuravelRoom>& room) {
        mRoom = room;
        mState = EPatientState::InRoom;
    }
};

// Counts the frames in which a device rasterised anything, from the batches
// it drew: a frame repeating the last one is kept, not drawn again.
class DrawnFrames {
public:
    explicit DrawnFrames(IDirect3DDevice9* device) : mDevice(device) {}

    template <class Frame>
    bool Count(Frame&& frame) {
        const int before = SoftD3D::DrawnBatches(mDevice);
        const bool ok = frame();
        ++mFrames;
        if (SoftD3D::DrawnBatches(mDevice) > before) ++mDrawn;
        return ok;
    }

    // Sets the share as the counter "drawn".
    void Report(benchmark::State& state) const {
        if (mFrames > 0) state.counters["drawn"] = double(mDrawn) / double(mFrames);
    }

private:
    IDirect3DDevice9* mDevice;
    int64_t mFrames = 0;
    int64_t mDrawn = 0;
};

// The program's one window, the game's size, made once.
HWND MainWindow() {
    static HWND window = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = L"LevelFrameBench";
        RegisterClassExW(&windowClass);
        return CreateWindowExW(0, L"LevelFrameBench", L"level frame", WS_POPUP, 0, 0,
                               ReferenceFrame::kWidth, ReferenceFrame::kHeight, nullptr, nullptr,
                               nullptr, nullptr);
    }();
    return window;
}

std::vector<uint32_t> Solid(int width, int height, uint32_t argb) {
    return std::vector<uint32_t>(size_t(width) * size_t(height), argb);
}

// The stage at its peak on a game screen, with its renderer and pictures.
struct PeakStage {
    FuzzSupport::FuzzPakInterface pak;
    std::shared_ptr<Engine::Renderer> renderer;
    std::shared_ptr<SessionSupport::BareApplication> application;
    std::shared_ptr<TCuravelGame> screen;
    std::shared_ptr<TCuravelImpl> session;
    std::vector<std::shared_ptr<Engine::Image>> images;
    std::vector<std::shared_ptr<SeatedPatient>> patients;
    std::vector<std::shared_ptr<TRequest>> requests;
    std::vector<std::shared_ptr<Engine::TGraphNode>> nodes;
    std::mt19937 random{39};
    std::string failure;

    bool Make() {
        Engine::RegisterDirect3D9Module();
        Engine::SetGameSize(ReferenceFrame::kWidth, ReferenceFrame::kHeight);
        renderer = Engine::CreateD3D9Renderer();
        HWND window = MainWindow();
        if (!window) return Fail("no window");
        Engine::OsWinData data(window);
        if (!renderer || !renderer->CreateDevice(&data, ReferenceFrame::kWidth,
                                                 ReferenceFrame::kHeight))
            return Fail("no Direct3D device");
        Engine::SetCurrentRenderer(renderer);

        pak.AddFile(kLevelFile, MakeLevel());
        application = std::make_shared<SessionSupport::BareApplication>();
        screen = std::dynamic_pointer_cast<TCuravelGame>(TCuravelGame::Create(application, ""));
        screen->Initialise();
        session = screen->GetSession();
        if (!session) return Fail(screen->GetFailure());
        const auto scene = screen->GetScene();
        const auto root = scene->GetRootClip();

        // Pictures (drawn centred on their clips): a full-screen background,
        // rooms, patients and figures, standing and walking.
        Picture(root->FindChild("Background"), ReferenceFrame::kWidth, ReferenceFrame::kHeight,
                0xFF305070u);
        for (const auto& entry : session->GetRooms()) {
            Picture(entry.second->GetClip(), 80, 80, 0xC0A0B0C0u);
            Picture(entry.second->GetClip()->FindChild("Patient"), 40, 40, 0xE0F0C0A0u);
        }
        const auto characters = root->FindChild("Characters");
        for (int32_t i = 0; i < characters->GetChildCount(); ++i) {
            Picture(characters->GetChildAt(i)->FindChild("AnimIdle"), 48, 48, 0xE0D08060u);
            Picture(characters->GetChildAt(i)->FindChild("AnimWalk"), 48, 48, 0xE060D080u);
        }

        // Every room occupied, its patient's request active.
        for (const auto& entry : session->GetRooms()) {
            auto patient = std::make_shared<SeatedPatient>();
            patient->Seat(entry.second);
            auto request = std::make_shared<TRequest>();
            request->Init(request, session, patient, nullptr, -1.0f);
            request->SetActiveTime(1.0e9f);
            request->Update(0.0f);
            session->StoreObject("Patient" + Two(entry.first), request);
            patients.push_back(patient);
            requests.push_back(request);
        }
        for (const auto& graph : scene->GetGraphs())
            for (const auto& node : graph.GetNodes("Walk", 0xFFFFFFFFu)) nodes.push_back(node);
        if (nodes.empty()) return Fail("no walk nodes");
        // The visitors stand on the grid, from where they walk.
        for (const auto& visitor : session->GetVisitors())
            if (visitor) visitor->PlaceAtNode(nodes[random() % nodes.size()]);
        // The comfort upgrades bought (there is no profile to hold them).
        for (const auto& upgrade : session->GetCuravelConfig()->GetUpgrades())
            upgrade.second->SetLevel(0);
        // Into play.
        for (int i = 0; i < 7; ++i) screen->TickTimed(0.0f);
        if (session->GetState() != ECuravelState::Play)
            return Fail("the stage is not in play: state " + std::to_string(session->GetState()));
        // The frame must really draw the pictures: the background's colour
        // fills the back buffer where nothing stands in front of it.
        if (!Draw()) return Fail("the first frame did not draw");
        const SoftD3D::PixelView view = SoftD3D::BackBuffer(SoftD3D::LastDevice());
        if (!view.pixels) return Fail("no back buffer to check");
        size_t background = 0;
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x)
                if ((view.At(x, y) & 0xFFFFFFu) == 0x305070u) ++background;
        BenchPrintf("background pixels in the first frame: %zu of %u\n", background,
                    view.width * view.height);
        if (background == 0) return Fail("the frame drew no background");
        // And the present put it into the window.
        SDL_Surface* shown = SDL_GetWindowSurface(Platform::SdlWindowFromHandle(MainWindow()));
        if (!shown || shown->format->BytesPerPixel != 4) return Fail("no window surface");
        size_t inWindow = 0;
        for (int y = 0; y < shown->h; ++y)
            for (int x = 0; x < shown->w; ++x)
                if ((static_cast<const uint32_t*>(shown->pixels)[size_t(y) * size_t(shown->pitch) / 4 +
                                                                 size_t(x)] &
                     0xFFFFFFu) == 0x305070u)
                    ++inWindow;
        BenchPrintf("background pixels in the window: %zu\n", inWindow);
        if (inWindow != background) return Fail("the window does not show the frame");
        return true;
    }

    bool Fail(const std::string& message) {
        failure = message;
        return false;
    }

    void Picture(const std::shared_ptr<Engine::Clip>& clip, int width, int height, uint32_t argb) {
        if (!clip) return;
        std::shared_ptr<Engine::Image> image = renderer->CreateImage();
        const std::vector<uint32_t> pixels = Solid(width, height, argb);
        if (!image->SetPixels(width, height, pixels.data())) return;
        images.push_back(image);
        clip->SetContentFrom(std::make_shared<Engine::TImageExRenderable>(image));
    }

    // Keeps the figures walking and the effects running, for both sides.
    void Stir() {
        for (const auto& visitor : session->GetVisitors())
            if (visitor && !visitor->IsMoving())
                visitor->MoveTo(nodes[random() % nodes.size()], nullptr);
        while (session->GetPointEffects().size() < size_t(kEffects))
            session->CreatePointEffect(float(random() % 1000), float(random() % 700));
    }

    // As the program's frame: clear, the scene as the shown screen draws
    // it (the screen here is on no widget manager, so never shown), then
    // the recorded commands replayed.
    bool Draw() {
        Engine::Graphics graphics;
        const std::shared_ptr<Engine::GuiGraphics> gui = Engine::GuiGraphics::Acquire(graphics);
        gui->ClearCommands();
        renderer->SetBlendingEnabled(true);
        if (!renderer->BeginFrame()) return false;
        renderer->ClearColorBuffer();
        screen->GetScene()->Draw(graphics);
        gui->Replay();
        return renderer->EndFrame();
    }

    bool Frame(bool withSession) {
        Stir();
        if (withSession)
            screen->TickTimed(kFrame);
        else
            screen->TGameBase::TickTimed(kFrame);
        return Draw();
    }

    ~PeakStage() {
        patients.clear();
        requests.clear();
        session.reset();
        if (screen) screen->OnDetachedFromManager(nullptr);
        screen.reset();
        images.clear();
        if (renderer) renderer->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
    }
};

void BM_LevelFrame(benchmark::State& state) {
    PeakStage stage;
    if (!stage.Make()) {
        state.SkipWithError(stage.failure.c_str());
        return;
    }
    DrawnFrames drawn(SoftD3D::LastDevice());
    AlternatingRace::Run(
        state, [&] { return drawn.Count([&] { return stage.Frame(true); }); },
        [&] { return drawn.Count([&] { return stage.Frame(false); }); });
    drawn.Report(state);
}

void BM_ReferenceFrame(benchmark::State& state) {
    ReferenceFrame::Scene scene;
    Engine::RegisterDirect3D9Module();
    Engine::SetGameSize(ReferenceFrame::kWidth, ReferenceFrame::kHeight);
    scene.renderer = Engine::CreateD3D9Renderer();
    static int window;
    Engine::OsWinData data(&window);
    if (!scene.renderer ||
        !scene.renderer->CreateDevice(&data, ReferenceFrame::kWidth, ReferenceFrame::kHeight)) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    Engine::SetCurrentRenderer(scene.renderer);
    if (!scene.MakeImages()) {
        state.SkipWithError("no images");
        return;
    }
    DrawnFrames drawn(SoftD3D::LastDevice());
    for (auto _ : state)
        if (!drawn.Count(
                [&] { return scene.DrawFrame(ReferenceFrame::SpriteOrder::Interleaved); })) {
            state.SkipWithError("draw failed");
            return;
        }
    drawn.Report(state);
}

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Keeps the process, and every thread it starts later, on the first core it
// may run on; false when the system refuses.
bool PinToOneCore(int* core) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            *core = cpu;
            return sched_setaffinity(0, sizeof one, &one) == 0;
        }
    return false;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int core = -1;
    if (!PinToOneCore(&core)) {
        std::fprintf(stderr, "bench/level_frame: cannot pin the process to one core\n");
        return 1;
    }
    BenchPrintf("on one core: %d\n", core);
    // The window surface the game's software devices present into, chosen
    // for this machine by the same call the device makes.
    SoftD3D::ChooseWindowFramebuffer();
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Counter("BM_LevelFrame/min_time:3.000/manual_time", "ours_ms");
    const double peer = reporter.Counter("BM_LevelFrame/min_time:3.000/manual_time", "peer_ms");
    reporter.PrintRace("BM_LevelFrame", "level frame", "without the session",
                       "goal: session under 10% of the frame");
    if (ours > 0 && peer > 0)
        BenchPrintf(
            "level frame %.1f fps (goal >= 60 on one core), without the session %.1f fps, "
            "session share %.1f%%\n",
            1000.0 / ours, 1000.0 / peer, 100.0 * (ours - peer) / ours);
    const double drawn = reporter.Counter("BM_LevelFrame/min_time:3.000/manual_time", "drawn");
    BenchPrintf("level frames drawn by the device: %.3f of the timed frames (goal: 1)\n", drawn);
    const double reference = reporter.Time("BM_ReferenceFrame/min_time:2.000");
    if (ours > 0 && reference > 0)
        BenchPrintf(
            "ratio level frame / reference frame = %.2f (%.3f ms / %.3f ms; the reference "
            "frame draws every pixel, %.3f of its frames drawn)\n",
            ours / reference, ours, reference,
            reporter.Counter("BM_ReferenceFrame/min_time:2.000", "drawn"));
    benchmark::Shutdown();
    return 0;
}
