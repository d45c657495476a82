// Writes the sample particle effects: sparkles, smoke, confetti and the tap
// effect, as description files of class version 5.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/particles/ParticleInfoFile.h"
#include "resources/particles/TParticleSystemInfo.h"

namespace {

using Particles::ParticleColor;
using Particles::TParticleSystemInfo;

// A full turn in radians as a float; sparkle and tap use it as their spread, against 0.6 for smoke
// and 1.2 for confetti.
constexpr float kTurn = 6.2831855f;

// One named effect; the name becomes the file stem, and Write adds .xml or .bin.
struct Sample {
    const char* name;
    TParticleSystemInfo info;
};

// The values every sample starts from. Each sample then overrides fields, and confetti and tap
// replace the lifetime of -1 with 1.0 and 0.15.
TParticleSystemInfo Common() {
    TParticleSystemInfo info;
    info.mTextureName = "particle.png";
    info.fLifetime = -1.0f;
    info.m_colTimePeriods[0] = 0.5f;
    info.m_colTimePeriods[1] = 0.5f;
    info.m_colorsActive = 2;
    return info;
}

// Rebuilt on each call in the order sparkle, smoke, confetti, tap, so main and Check see the same
// values.
std::vector<Sample> Samples() {
    std::vector<Sample> samples;

    TParticleSystemInfo sparkle = Common();
    sparkle.nEmission = 40.0f;
    sparkle.fParticleLifeMin = 0.6f;
    sparkle.fParticleLifeMax = 1.2f;
    sparkle.fSpread = kTurn;
    sparkle.fSpeedMin = 1.0f;
    sparkle.fSpeedMax = 3.0f;
    sparkle.fSizeStart = 0.4f;
    sparkle.fSizeEnd = 0.1f;
    sparkle.fSizeVar = 0.5f;
    sparkle.fSpinStart = 2.0f;
    sparkle.fSpinEnd = 6.0f;
    sparkle.m_colors[0] = ParticleColor{1.0f, 0.85f, 0.3f, 1.0f};
    sparkle.m_colors[1] = ParticleColor{1.0f, 1.0f, 1.0f, 0.8f};
    sparkle.m_colors[2] = ParticleColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Three colours are set, so the count of two from Common is raised, while the two time periods
    // stay at Common's 0.5 each.
    sparkle.m_colorsActive = 3;
    sparkle.fColorVar = 0.2f;
    sparkle.mbAdditiveBlend = true;
    samples.push_back({"sparkle", sparkle});

    TParticleSystemInfo smoke = Common();
    smoke.nEmission = 12.0f;
    smoke.fParticleLifeMin = 1.5f;
    smoke.fParticleLifeMax = 2.5f;
    smoke.fSpread = 0.6f;
    smoke.fSpeedMin = 0.5f;
    smoke.fSpeedMax = 1.0f;
    smoke.fGravityMin = -0.6f;
    smoke.fGravityMax = -0.2f;
    smoke.fSizeStart = 0.5f;
    smoke.fSizeEnd = 1.5f;
    smoke.m_colors[0] = ParticleColor{0.6f, 0.6f, 0.6f, 0.7f};
    smoke.m_colors[1] = ParticleColor{0.8f, 0.8f, 0.8f, 0.0f};
    smoke.fAlphaVar = 0.3f;
    smoke.m_emiterShape = 2;
    smoke.m_shapeSizeA = 20.0f;
    smoke.m_shapeSizeB = 4.0f;
    samples.push_back({"smoke", smoke});

    TParticleSystemInfo confetti = Common();
    confetti.fLifetime = 1.0f;
    confetti.nEmission = 80.0f;
    confetti.fParticleLifeMin = 2.0f;
    confetti.fParticleLifeMax = 3.0f;
    confetti.fSpread = 1.2f;
    confetti.fSpeedMin = 4.0f;
    confetti.fSpeedMax = 7.0f;
    confetti.fGravityMin = 6.0f;
    confetti.fGravityMax = 9.0f;
    confetti.fTangentialAccelMin = -1.0f;
    confetti.fTangentialAccelMax = 1.0f;
    confetti.fSizeStart = 0.3f;
    confetti.fSizeEnd = 0.3f;
    confetti.fSpinStart = -8.0f;
    confetti.fSpinEnd = 8.0f;
    confetti.fSpinVar = 1.0f;
    confetti.m_colors[0] = ParticleColor{1.0f, 0.2f, 0.4f, 1.0f};
    confetti.m_colors[1] = ParticleColor{0.2f, 0.6f, 1.0f, 1.0f};
    confetti.m_colors[2] = ParticleColor{0.3f, 1.0f, 0.4f, 1.0f};
    confetti.m_colors[3] = ParticleColor{1.0f, 0.9f, 0.2f, 0.0f};
    confetti.m_colTimePeriods[0] = 0.3f;
    confetti.m_colTimePeriods[1] = 0.6f;
    // Four colours are active, and only the first two periods are given, set just above to 0.3 and
    // 0.6.
    confetti.m_colorsActive = 4;
    confetti.fColorVar = 1.0f;
    confetti.m_emiterShape = 1;
    confetti.m_shapeSizeA = 30.0f;
    confetti.m_shapeSizeB = 10.0f;
    samples.push_back({"confetti", confetti});

    TParticleSystemInfo tap = Common();
    tap.fLifetime = 0.15f;
    tap.nEmission = 120.0f;
    tap.fParticleLifeMin = 0.25f;
    tap.fParticleLifeMax = 0.4f;
    tap.fSpread = kTurn;
    tap.fSpeedMin = 2.0f;
    tap.fSpeedMax = 3.0f;
    tap.fRadialAccelMin = -2.0f;
    tap.fRadialAccelMax = -1.0f;
    tap.fSizeStart = 0.25f;
    tap.fSizeEnd = 0.05f;
    tap.m_colors[0] = ParticleColor{0.7f, 0.9f, 1.0f, 1.0f};
    tap.m_colors[1] = ParticleColor{0.7f, 0.9f, 1.0f, 0.0f};
    tap.mbAdditiveBlend = true;
    samples.push_back({"tap", tap});
    return samples;
}

// Returns the stream state after the write, so a file that could not be opened also gives false.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool Write(const std::filesystem::path& folder, const Sample& sample, bool binary,
           std::filesystem::path& path) {
    std::string bytes;
    const bool made = binary ? Particles::WriteParticleInfoBinary(sample.info, bytes)
                             : Particles::WriteParticleInfoXml(sample.info, bytes);
    // The path is set before anything is written, so the caller can name it in a message even when
    // serialisation or the write fails.
    path = folder / (std::string(sample.name) + (binary ? ".bin" : ".xml"));
    // When serialisation fails, the short-circuit leaves the disk untouched.
    return made && WriteFile(path, bytes);
}

// Both forms of every sample read back to the same XML text.
int Check(const std::filesystem::path& folder) {
    // Each sample is written in both forms into the folder, loaded back into a fresh info, written
    // again as XML and compared as text with the XML made straight from the sample.
    int failures = 0;
    for (const Sample& sample : Samples()) {
        std::string expected;
        Particles::WriteParticleInfoXml(sample.info, expected);
        for (bool binary : {false, true}) {
            std::filesystem::path path;
            TParticleSystemInfo read;
            const bool loaded =
                Write(folder, sample, binary, path) &&
                (binary ? Particles::LoadParticleInfoBinary(read, path.string())
                        : Particles::LoadParticleInfoXml(read, path.string()));
            std::string again;
            // Every failing form is reported and counted and the loop goes on, so one run lists
            // all failures; the result is 1 when any form failed.
            if (!loaded || !Particles::WriteParticleInfoXml(read, again) || again != expected) {
                std::fprintf(stderr, "%s does not read back\n", path.string().c_str());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") {
        // Without an error_code argument, create_directories throws when it cannot make the
        // folder.
        std::filesystem::create_directories(argv[2]);
        return Check(argv[2]);
    }
    // Only two forms are accepted: one folder for XML, or the folder followed by the word binary.
    // Anything else prints the usage and returns 2.
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "binary")) {
        std::fprintf(stderr, "usage: particlegen <folder> [binary] | particlegen --check <folder>\n");
        return 2;
    }
    const bool binary = argc == 3;
    std::filesystem::create_directories(argv[1]);
    for (const Sample& sample : Samples()) {
        std::filesystem::path path;
        // The first failure ends the run, and files written before it stay.
        if (!Write(argv[1], sample, binary, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
