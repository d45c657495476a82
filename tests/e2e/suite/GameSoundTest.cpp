// The game's sound as the sound card gets it: the real program on the built
// sample data with SDL's disk audio driver, whose recording is read back in
// the layout the program reports for the device it opened ("AUDIO_OPEN").
// The main menu's music is heard in every second at the level the stored
// music volume gives it (the sample track's own level times the volume),
// stops while the window has lost the focus and goes on where it was when
// the focus comes back; in a stage, an order the player gives sounds at the
// click. The disk driver writes at the pace of a sound card, so moments in
// the recording are marked by its length when they happen.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/runner/ChildSession.h"
#include "e2e/suite/GameRunSupport.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

namespace {

namespace fs = std::filesystem;
using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};
constexpr Milliseconds kStep{30000};

using E2e::kBriefingClose;
using E2e::kCutsceneSkip;
using E2e::kNewGameButton;
using E2e::kStage00Button;
using E2e::Point;
using E2e::kTutorialNo;
// Stage 0's pharmacy: a click on it queues an order, which sounds at once
// (the sample "AddTask" effect, a 1200 Hz blip of 60 ms).
using E2e::kPharmacy;
constexpr double kOrderHertz = 1200.0;

// The device's sample layout as the program reports it.
struct Layout {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    bool isFloat = false;
    bool isSigned = true;
    bool bigEndian = false;
    size_t FrameBytes() const { return size_t(channels) * size_t(bits / 8); }
};

int Field(const std::string& line, const std::string& key) {
    const std::string fields = ";" + line.substr(line.find(' ') + 1);
    const size_t at = fields.find(";" + key + "=");
    return at == std::string::npos ? -1 : std::atoi(fields.c_str() + at + key.size() + 2);
}

// False for a layout the reader below does not know.
bool ReadLayout(const std::string& line, Layout& out) {
    out.rate = Field(line, "rate");
    out.channels = Field(line, "channels");
    out.bits = Field(line, "bits");
    out.isFloat = Field(line, "float") == 1;
    out.isSigned = Field(line, "signed") == 1;
    out.bigEndian = Field(line, "bigendian") == 1;
    const bool known =
        out.isFloat ? out.bits == 32 : (out.bits == 8 || out.bits == 16 || out.bits == 32);
    return known && out.rate > 0 && out.channels > 0;
}

// The recording's whole frames, the channels averaged, in 16-bit units.
std::vector<double> Mono(const std::string& bytes, const Layout& layout) {
    const size_t width = size_t(layout.bits / 8);
    const size_t frames = bytes.size() / layout.FrameBytes();
    std::vector<double> out(frames, 0.0);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0.0;
        for (int c = 0; c < layout.channels; ++c) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) +
                                     (f * size_t(layout.channels) + size_t(c)) * width;
            uint32_t raw = 0;
            for (size_t b = 0; b < width; ++b)
                raw |= uint32_t(p[layout.bigEndian ? width - 1 - b : b]) << (8 * b);
            double value;
            if (layout.isFloat) {
                float real;
                static_assert(sizeof real == sizeof raw, "32-bit float");
                std::memcpy(&real, &raw, sizeof real);
                value = double(real) * 32768.0;
            } else {
                const uint32_t sign = 1u << (layout.bits - 1);
                const int64_t centred = layout.isSigned ? int64_t(raw ^ sign) - int64_t(sign)
                                                        : int64_t(raw) - int64_t(sign);
                value = double(centred) * std::ldexp(1.0, 16 - layout.bits);
            }
            sum += value;
        }
        out[f] = sum / layout.channels;
    }
    return out;
}

double Rms(const std::vector<double>& samples, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i)
        sum += samples[i] * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

// The amplitude of the `hz` component over `count` samples (Goertzel, under
// a Hann window, so that a loud sound at another pitch does not leak in).
double ToneAmplitude(const std::vector<double>& samples, size_t from, size_t count, double hz,
                     int rate) {
    const double step = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0.0, s2 = 0.0, weights = 0.0;
    for (size_t i = 0; i < count && from + i < samples.size(); ++i) {
        const double weight = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(count));
        const double s0 = samples[from + i] * weight + step * s1 - s2;
        s2 = s1;
        s1 = s0;
        weights += weight;
    }
    const double power = s1 * s1 + s2 * s2 - step * s1 * s2;
    return weights > 0.0 ? 2.0 * std::sqrt(std::max(power, 0.0)) / weights : 0.0;
}

// A sample music track's RMS level over its whole length, and its length.
struct Track {
    double level = 0.0;
    double seconds = 0.0;
};

Track ReadTrack(const fs::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return {};
    }
    Track track;
    track.seconds = ov_time_total(&file, -1);
    double sum = 0.0;
    size_t count = 0;
    char buffer[8192];
    int section = 0;
    for (long got; (got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        for (long i = 0; i + 1 < got; i += 2) {
            const double v =
                int16_t(uint16_t(uint8_t(buffer[i])) | uint16_t(uint8_t(buffer[i + 1])) << 8);
            sum += v * v;
            ++count;
        }
    }
    ov_clear(&file);
    track.level = count ? std::sqrt(sum / double(count)) : 0.0;
    return track;
}

std::string ProfileBytes(const std::wstring& name,
                         const std::vector<std::pair<std::string, std::string>>& values) {
    Engine::PlayerProfile profile;
    profile.SetName(name);
    for (const auto& [key, value] : values) profile.SetString(key, value);
    std::string bytes;
    EXPECT_TRUE(Engine::ProfileArchive::Write(profile, bytes));
    return bytes;
}

// One run of the program, recording its sound.
class Recorded {
public:
    // A player who has a profile with a difficulty chosen, and the music
    // volume stored in percent.
    bool Start(int musicPercent) {
        const fs::path user = run.DataHome() / "Brisvane" / "Caradune";
        E2e::WriteBytes(user / "Profile_01.xml",
                        ProfileBytes(L"Ada", {{"1.DifficultySelected", "1"}}));
        E2e::WriteBytes(user / "globalcfg.xml",
                        ProfileBytes(L"Global Configuration Profile",
                                     {{"1.CurrentProfilePath", "Profile_01"},
                                      {"1.MusicVolume", std::to_string(musicPercent)}}));
        ChildOptions options = E2e::GameOptions(GAME_PROGRAM);
        options.environment.push_back({"SDL_AUDIODRIVER", "disk"});
        options.environment.push_back({"SDL_DISKAUDIOFILE", File().string()});
        return run.Start(options);
    }

    // The layout of the device the program opened.
    bool WaitForDevice() {
        if (!run.WaitForEvent("AUDIO_OPEN ", kStart)) return false;
        for (const std::string& line : run.Events())
            if (line.rfind("AUDIO_OPEN ", 0) == 0) return ReadLayout(line, layout);
        return false;
    }

    // The intro runs out by itself (a click to skip it could land on the
    // main menu's exit button); then the main menu, waited for until it is
    // the top screen.
    bool PassIntro() {
        // The main menu loads its groups after it enters; clicks wait for that.
        return run.WaitForEvent("MENU id=ID_MAIN;action=enter", kStart) &&
               run.WaitForEvent("MENU id=ID_LOADING;action=leave", kStep) &&
               run.WaitForEvent("STATE top=ID_MAIN;", kStep);
    }

    void Click(Point p) { run.Send(E2e::InputAt(run, "click", p.x, p.y)); }

    // Frames recorded so far.
    size_t Mark() const {
        std::error_code error;
        const uintmax_t size = fs::file_size(File(), error);
        return error ? 0 : size_t(size / layout.FrameBytes());
    }
    size_t Frames(double seconds) const { return size_t(seconds * layout.rate); }

    // Waits until the recording holds `seconds` past the mark; the driver
    // keeps the pace of a sound card, slower on a busy machine.
    ::testing::AssertionResult RecordPast(size_t mark, double seconds) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(long(seconds * 4000) + 20000);
        while (std::chrono::steady_clock::now() < until && run.Running()) {
            if (Mark() >= mark + Frames(seconds)) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ::testing::AssertionFailure()
               << Mark() << " frames recorded, " << mark + Frames(seconds) << " wanted; exit code "
               << run.ExitCode() << "\n"
               << run.Report();
    }

    std::vector<double> Recording() const { return Mono(E2e::ReadBytes(File()), layout); }

    // The RMS levels of `count` whole seconds of music from `from` on,
    // recorded first. A group that plays its track again fades it out over
    // its last 2 s and in again over 2 s: seconds near the ends of a play of
    // a track of `trackSeconds`, counted from the first sound, are passed
    // over (with room for a game clock that runs ahead of a busy driver).
    ::testing::AssertionResult MusicSeconds(size_t from, int count, double trackSeconds,
                                            std::vector<double>& levels) {
        levels.clear();
        std::vector<double> samples;
        for (size_t at = from; int(levels.size()) < count; at += Frames(1.0)) {
            // Read again only when the recording is too short, seldom more
            // than once.
            if (samples.size() < at + Frames(1.0)) {
                const ::testing::AssertionResult recorded =
                    RecordPast(at, double(count) - double(levels.size()));
                if (!recorded) return recorded;
                samples = Recording();
            }
            const auto first = std::find_if(samples.begin(), samples.end(),
                                            [](double v) { return std::fabs(v) >= 1.0; });
            const double sinceFirst =
                (double(at) - double(first - samples.begin())) / double(layout.rate);
            const double intoPlay = std::fmod(std::max(sinceFirst, 0.0), trackSeconds);
            const bool nearEnds = first != samples.end() && sinceFirst > trackSeconds / 2 &&
                                  (intoPlay > trackSeconds - 7.0 || intoPlay < 3.0);
            if (!nearEnds) levels.push_back(Rms(samples, at, Frames(1.0)));
        }
        return ::testing::AssertionSuccess();
    }

    // RMS of each whole second from `from` on, `count` of them.
    std::vector<double> LevelPerSecond(const std::vector<double>& samples, size_t from,
                                       int count) const {
        std::vector<double> levels;
        for (int s = 0; s < count; ++s) levels.push_back(Rms(samples, from + Frames(s), Frames(1)));
        return levels;
    }

    ChildSession run;
    Layout layout;

private:
    fs::path File() const { return run.Folder() / "audio.raw"; }
};

std::string Describe(const std::vector<double>& levels) {
    std::string text;
    for (double level : levels) text += std::to_string(std::lround(level)) + " ";
    return text;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / double(values.size());
}

// The menu's track, decoded once.
const Track& MenuTrack() {
    static const Track track = ReadTrack(fs::path(DATA_STAGE) / "music" / "Menu.ogg");
    return track;
}

TEST(GameSoundTest, MenuMusicSoundsEverySecondAtTheStoredMusicVolume) {
    const Track& menuTrack = MenuTrack();
    const double kMenuLevel = menuTrack.level;
    ASSERT_GT(kMenuLevel, 500.0);
    // A second of the sample track lies within 0.8 to 1.1 of its level; the
    // bounds leave room for the resampling and for where a second falls.
    const struct {
        int percent;
        double low, high;
    } cases[] = {{100, 0.65, 1.3}, {50, 0.32, 0.65}, {0, 0.0, 0.01}};
    // The runs go side by side: each waits on its own sound card's pace.
    std::vector<std::unique_ptr<Recorded>> runs;
    for (const auto& c : cases) {
        runs.push_back(std::make_unique<Recorded>());
        ASSERT_TRUE(runs.back()->Start(c.percent)) << runs.back()->run.Errors();
    }
    std::vector<size_t> marks;
    for (auto& r : runs) {
        ASSERT_TRUE(r->WaitForDevice()) << r->run.Report();
        ASSERT_TRUE(r->PassIntro()) << r->run.Report();
        marks.push_back(r->Mark());
    }
    std::vector<double> means;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("music volume " + std::to_string(cases[i].percent) + " %");
        Recorded& r = *runs[i];
        // The menu's first 3 s are left out, then five whole seconds.
        std::vector<double> levels;
        ASSERT_TRUE(r.MusicSeconds(marks[i] + r.Frames(3.0), 5, menuTrack.seconds, levels));
        for (double level : levels) {
            EXPECT_GE(level, cases[i].low * kMenuLevel) << Describe(levels);
            EXPECT_LE(level, cases[i].high * kMenuLevel) << Describe(levels);
        }
        means.push_back(Mean(levels));
    }
    // Half the volume, half the level.
    EXPECT_NEAR(means[1] / means[0], 0.5, 0.1);
}

TEST(GameSoundTest, FocusLostPausesTheMenuMusicAndFocusGainedResumesItWhereItWas) {
    const double kMenuLevel = MenuTrack().level;
    ASSERT_GT(kMenuLevel, 500.0);
    Recorded r;
    ASSERT_TRUE(r.Start(100)) << r.run.Errors();
    ASSERT_TRUE(r.WaitForDevice()) << r.run.Report();
    ASSERT_TRUE(r.PassIntro()) << r.run.Report();
    const size_t menu = r.Mark();
    ASSERT_TRUE(r.RecordPast(menu, 4.0));
    r.run.Send("focus lost");
    const size_t lost = r.Mark();
    ASSERT_TRUE(r.RecordPast(lost, 3.0));
    // A full-screen window minimises itself when it loses the focus; the
    // player brings it back from the task bar.
    r.run.Send("restore");
    r.run.Send("focus gained");
    const size_t gained = r.Mark();
    ASSERT_TRUE(r.RecordPast(gained, 2.5));

    const std::vector<double> samples = r.Recording();
    const std::vector<double> before = r.LevelPerSecond(samples, lost - r.Frames(1.0), 1);
    // The input reaches the program within its next frames.
    const std::vector<double> away = r.LevelPerSecond(samples, lost + r.Frames(1.0), 2);
    // Resumed, not restarted: a restart would fade in over 2 s.
    const std::vector<double> back = r.LevelPerSecond(samples, gained + r.Frames(0.5), 2);
    EXPECT_GE(before[0], 0.65 * kMenuLevel) << Describe(before);
    for (double level : away) EXPECT_LE(level, 0.01 * kMenuLevel) << Describe(away);
    for (double level : back) EXPECT_GE(level, 0.65 * kMenuLevel) << Describe(back);
}

TEST(GameSoundTest, AnOrderGivenInAStageSoundsAtTheClick) {
    Recorded r;
    ASSERT_TRUE(r.Start(100)) << r.run.Errors();
    ASSERT_TRUE(r.WaitForDevice()) << r.run.Report();
    ASSERT_TRUE(r.PassIntro()) << r.run.Report();
    r.Click(kNewGameButton);
    ASSERT_TRUE(r.run.WaitForEvent("STATE top=ID_SELECT_LEVEL;", kStep)) << r.run.Report();
    r.Click(kStage00Button);
    ASSERT_TRUE(r.run.WaitForEvent("MENU id=ID_CUTSCENE;action=enter", kStep)) << r.run.Report();
    // The cutscene may run out by itself before the click lands; the point
    // is empty on the screens after it.
    if (r.run.WaitForEvent("STATE top=ID_CUTSCENE;", kStep)) r.Click(kCutsceneSkip);
    ASSERT_TRUE(r.run.WaitForEvent("STATE top=ID_BREIFING;", kStart)) << r.run.Report();
    r.Click(kBriefingClose);
    ASSERT_TRUE(r.run.WaitForEvent("STATE top=ID_SKIP_TUTORIAL_DIALOG;", kStep)) << r.run.Report();
    r.Click(kTutorialNo);
    ASSERT_TRUE(r.run.WaitForEvent("STATE top=ID_CURAVEL_GAME;", kStep)) << r.run.Report();
    const size_t play = r.Mark();
    ASSERT_TRUE(r.RecordPast(play, 2.0));
    const size_t click = r.Mark();
    r.Click(kPharmacy);
    ASSERT_TRUE(r.RecordPast(click, 2.0));

    // The blip's strength in windows of its length, every 10 ms.
    const std::vector<double> samples = r.Recording();
    const auto strongest = [&](size_t from, size_t to) {
        double most = 0.0;
        for (size_t at = from; at + r.Frames(0.06) <= to; at += r.Frames(0.01))
            most = std::max(most,
                            ToneAmplitude(samples, at, r.Frames(0.06), kOrderHertz, r.layout.rate));
        return most;
    };
    // The mark trails the sound card by the driver's buffer: the window
    // opens a little before it, and spans the frames the click takes to
    // reach the program.
    const double quiet = strongest(click - r.Frames(1.5), click - r.Frames(0.25));
    const double heard = strongest(click - r.Frames(0.25), click + r.Frames(1.5));
    EXPECT_LT(quiet, 300.0);
    EXPECT_GT(heard, 1500.0) << "before the click " << quiet;
}

}  // namespace
