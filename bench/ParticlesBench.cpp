// 40 effects of 500 particles (20,000 in all) in one particle manager, one
// simulation step and one draw a frame through the null renderer, against a
// plain loop doing the same arithmetic and instance fill over one flat array
// of 20,000 particle records.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatioReporter.h"
#include "foundation/Matrix3.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullImage.h"
#include "graphics/NullRenderer.h"
#include "graphics/RendererRecords.h"
#include "resources/particles/ParticleInfoFile.h"
#include "resources/particles/ParticleManager.h"
#include "resources/particles/ParticleRandom.h"
#include "resources/particles/ParticleSystem.h"
#include "resources/particles/TParticle.h"

namespace {

// The two benchmarks work on 40 × 500 = 20,000 particles. The manager run checks that count after
// its first update and skips if the effects hold fewer.
constexpr int kSystems = 40;
constexpr int kParticles = 500;
// Both runs advance by the particle system's own step, so each timed iteration stands for the same
// amount of simulated time.
constexpr float kStep = Particles::ParticleSystem::kStep;

// Fills up in its first step, then neither births nor deaths: every frame
// moves, recolours and draws the same 500 particles.
Particles::TParticleSystemInfo BusyEffect() {
    Particles::TParticleSystemInfo info;
    info.mTextureName = "spark.png";
    // Lifetimes from 1e6 to 2e6 keep every particle alive through any realistic run, so the count
    // stays at 500 an effect.
    info.nEmission = 1.0e6f;
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = 1.0e6f;
    info.fParticleLifeMax = 2.0e6f;
    info.fSpread = 6.2831855f;
    info.fSpeedMin = 0.1f;
    info.fSpeedMax = 0.5f;
    info.fGravityMin = -0.5f;
    info.fGravityMax = 0.5f;
    info.fRadialAccelMin = -0.2f;
    info.fRadialAccelMax = 0.2f;
    info.fTangentialAccelMin = -0.2f;
    info.fTangentialAccelMax = 0.2f;
    info.fSizeStart = 1.0f;
    info.fSizeEnd = 0.5f;
    info.fSpinStart = 1.0f;
    info.fSpinEnd = 2.0f;
    // The plain loop derives its colour deltas from these two keys: r 1.0→0.2 gives −0.8, g stays
    // at 0.5, b 0.2→1.0 gives +0.8, and a 1→0 gives −1.
    info.m_colors[0] = Particles::ParticleColor{1.0f, 0.5f, 0.2f, 1.0f};
    info.m_colors[1] = Particles::ParticleColor{0.2f, 0.5f, 1.0f, 0.0f};
    info.m_colTimePeriods[0] = info.m_colTimePeriods[1] = 0.5f;
    info.m_colorsActive = 2;
    info.mbAdditiveBlend = true;
    return info;
}

// The prototype, loaded through a real description file.
std::shared_ptr<Particles::ParticleSystem> LoadPrototype() {
    std::string bytes;
    // The description is serialized and written to a uniquely named temporary file so that Load
    // reads through its real file path. The file is removed right after loading, whether or not
    // the load worked.
    Particles::WriteParticleInfoBinary(BusyEffect(), bytes);
    std::random_device seed;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench-particles-" + std::to_string(seed()) + ".bin"))
                                 .string();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    auto system = std::make_shared<Particles::ParticleSystem>();
    const bool loaded = system->Load(path);
    std::remove(path.c_str());
    // A failed write or load yields nullptr, which the caller turns into a skipped benchmark.
    return loaded ? system : nullptr;
}

void BM_ParticleManager(benchmark::State& state) {
    // The null renderer is installed for this run and cleared again at the end of the function.
    Engine::SetCurrentRenderer(std::make_shared<Engine::NullRenderer>());
    const auto image = std::make_shared<Engine::NullImage>();
    const auto prototype = LoadPrototype();
    if (!prototype) {
        state.SkipWithError("description did not load");
        return;
    }
    // The texture is set on the prototype before the 40 copies are made from it.
    prototype->SetTexture(image);
    Particles::ParticleManager manager;
    for (int i = 0; i < kSystems; ++i)
        manager.SpawnAt(std::make_shared<Particles::ParticleSystem>(*prototype),
                        static_cast<float>(20 * i), 300.0f);
    // This untimed step fills the effects. The count that follows must reach exactly 20,000 before
    // any timing starts.
    manager.Update(kStep);
    int live = 0;
    for (int i = 0; i < manager.GetCount(); ++i) live += manager.GetSystem(i)->GetParticleCount();
    if (live != kSystems * kParticles) {
        state.SkipWithError("the effects did not fill up");
        return;
    }
    Engine::Graphics g;
    // Each timed iteration is one simulation step and one draw of every effect.
    for (auto _ : state) {
        manager.Update(kStep);
        manager.Render(g);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
    Engine::SetCurrentRenderer(nullptr);
}

// The peer: the same particle records in one flat array, the same
// arithmetic written out in one loop, and one instance buffer filled
// directly.
uint32_t Channel(float v) {
    // The negated test also sends NaN to 0, along with zero and negative values. Other values
    // truncate, so 127.9 becomes 127 and anything from 255 up becomes 255.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

void BM_PlainLoop(benchmark::State& state) {
    const int count = kSystems * kParticles;
    std::vector<Particles::TParticle> particles(count);
    uint32_t seed = 1;
    // This is a linear congruential generator on a uint32_t, wrapping mod 2^32. The top 16 bits,
    // 0..65535, are scaled to about 0..1 of the span from min to max.
    auto next = [&seed](float min, float max) {
        seed = seed * 214013u + 2531011u;
        return static_cast<float>(min + (seed >> 16) * 1.5259021893143654e-5 * (max - min));
    };
    for (int i = 0; i < count; ++i) {
        Particles::TParticle& p = particles[i];
        p.mPos = {next(-2, 2), next(-2, 2)};
        p.mVelocity = {next(-0.5f, 0.5f), next(-0.5f, 0.5f)};
        p.mGravity = next(-0.5f, 0.5f);
        p.mRadialAccel = next(-0.2f, 0.2f);
        p.mTangentialAccel = next(-0.2f, 0.2f);
        p.mSpin = 1.0f;
        p.mSize = 1.0f;
        p.mLifespan = next(1.0e6f, 2.0e6f);
        p.mKeyColors[0] = Particles::ParticleColor{1.0f, 0.5f, 0.2f, 1.0f};
        // Deltas are per unit of age, so the colour reaches the second key at the end of the
        // lifespan. For example, r = 1.0 − 0.8·t/L is 0.2 at t = L.
        p.mKeyColorDeltas[0] = Particles::ParticleColor{-0.8f / p.mLifespan, 0.0f,
                                                        0.8f / p.mLifespan, -1.0f / p.mLifespan};
        p.mSpinDelta = 1.0f / p.mLifespan;
        p.mSizeDelta = -0.5f / p.mLifespan;
        // Particle i belongs to block i / 500. Particle 1234, for instance, is in block 2 and gets
        // x = 40, matching the manager's spawn positions.
        p.mTransform.MakeTranslation(static_cast<float>(20 * (i / kParticles)), 300.0f);
    }
    std::vector<Engine::ImageInstance> instances(count);
    const float dt = kStep;
    for (auto _ : state) {
        for (Particles::TParticle& p : particles) {
            // Age advances even for expired particles. They skip the update below but still fill
            // their instance.
            p.mAge += dt;
            if (p.mAge >= p.mLifespan) continue;
            const float rx = p.mPos.x, ry = p.mPos.y;
            // The unit vector from the origin carries the radial acceleration, and its
            // perpendicular (−uy, ux) carries the tangential one.
            const float inv = Particles::ParticleInvSqrt(rx * rx + ry * ry);
            const float ux = rx * inv, uy = ry * inv;
            p.mVelocity.x += (ux * p.mRadialAccel - uy * p.mTangentialAccel) * dt;
            p.mVelocity.y += (uy * p.mRadialAccel + ux * p.mTangentialAccel) * dt;
            p.mVelocity.y += p.mGravity * dt;
            p.mPos.x += p.mVelocity.x;
            p.mPos.y += p.mVelocity.y;
            p.mSpin += p.mSpinDelta * dt;
            p.mSize += p.mSizeDelta * dt;
            const float t = p.mAge;
            const Particles::ParticleColor& key = p.mKeyColors[0];
            const Particles::ParticleColor& delta = p.mKeyColorDeltas[0];
            // The colour is a straight line from the first key, with age as the parameter.
            p.mColor = {key.r + delta.r * t, key.g + delta.g * t, key.b + delta.b * t,
                        key.a + delta.a * t};
        }
        for (int i = 0; i < count; ++i) {
            const Particles::TParticle& p = particles[i];
            Engine::ImageInstance& instance = instances[i];
            // The colour packs as ARGB with 8 bits a channel. For example, alpha 1.0 gives 255 in
            // the top byte.
            instance.color = Channel(p.mColor.a * 255.0f) << 24 |
                             Channel(p.mColor.r * 255.0f) << 16 |
                             Channel(p.mColor.g * 255.0f) << 8 | Channel(p.mColor.b * 255.0f);
            // The spin angle adds to the transform's own rotation, and the size scales both
            // rotation rows.
            const float angle = p.mTransform.GetRotation() + p.mAge * p.mSpin;
            const float c = std::cos(angle) * p.mSize, s = std::sin(angle) * p.mSize;
            const Engine::Transform2D& tr = p.mTransform;
            instance.matrix.m[0][0] = c;
            instance.matrix.m[0][1] = s;
            instance.matrix.m[0][2] = 0.0f;
            instance.matrix.m[1][0] = -s;
            instance.matrix.m[1][1] = c;
            instance.matrix.m[1][2] = 0.0f;
            // The third row is the particle position mapped through the effect's transform: its
            // 2×2 part plus its translation row.
            instance.matrix.m[2][0] = p.mPos.x * tr.m[0][0] + p.mPos.y * tr.m[1][0] + tr.m[2][0];
            instance.matrix.m[2][1] = p.mPos.x * tr.m[0][1] + p.mPos.y * tr.m[1][1] + tr.m[2][1];
            instance.matrix.m[2][2] = 1.0f;
            instance.width = 1.0f;
            instance.height = 1.0f;
            instance.source = Engine::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
        }
        // These calls keep the instance fill from being optimized away, since nothing else reads
        // it.
        benchmark::DoNotOptimize(instances.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ParticleManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The printed ratio is the manager's time divided by the plain loop's time for the same 20,000
    // particles.
    reporter.PrintRatio("BM_ParticleManager", "BM_PlainLoop", "goal: at most 1.30");
    return 0;
}
