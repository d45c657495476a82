// One frame of a scene of 5,000 clips below its root, in 50 layers: 1,000
// timeline animations (an animation clip, its pivot clip and an image
// target, moved, turned and faded by keyframes and looped by a named frame)
// and 1,950 plain image clips, half of them with a motion modifier. A frame updates
// the scene by 1/60 s and draws it through the null renderer. The peer is a
// plain loop over 5,000 transforms doing one interpolation and local x
// parent each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
#include "BenchTempFile.h"
#include "foundation/Transform2D.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullImage.h"
#include "graphics/NullRenderer.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRotator.h"
#include "scene/TTimeAnimation.h"
#include "scene/TWaver.h"

namespace {

constexpr int kLayers = 50;
constexpr int kAnimationsPerLayer = 20;
constexpr int kImagesPerLayer = 39;
// The root and 5,000 clips below it.
constexpr int kClips = 1 + kLayers * (1 + kAnimationsPerLayer * 3 + kImagesPerLayer);
constexpr float kFrame = 1.0f / 60.0f;

Engine::TTimeline DoorTimeline(int seed) {
    Engine::TTimeline timeline;
    timeline.mId = "Door";
    const int times[] = {0, 60, 120};
    for (int k = 0; k < 3; ++k) {
        Engine::TKeyframeAttributes key;
        key.mTime = times[k];
        key.mInterpolation = (seed + k) % 3 == 0 ? 2 : 0;
        key.mPosition = Engine::Vector2(static_cast<float>(seed % 900 + 40 * k),
                                        static_cast<float>(seed % 700 + 20 * k));
        key.mPivot = Engine::Vector2(16, 16);
        key.mRotation = 0.5f * static_cast<float>(k);
        key.mOpacity = k == 1 ? 0.5f : 1.0f;
        timeline.mKeyframes.push_back(key);
    }
    return timeline;
}

Engine::TNamedFrame Frame(const std::string& name, int time, const std::string& command,
                          const std::string& target) {
    Engine::TNamedFrame frame;
    frame.mName = name;
    frame.mTime = time;
    frame.SetCommand(command);
    frame.mCommandParams = target;
    return frame;
}

struct ClipScene {
    std::shared_ptr<Engine::Scene> scene = Engine::Scene::Create();
    std::shared_ptr<Engine::Image> image = std::make_shared<Engine::NullImage>();
    int clips = 0;

    std::shared_ptr<Engine::Clip> Add(const std::shared_ptr<Engine::Clip>& parent,
                                      const std::string& name) {
        auto clip = Engine::Clip::Create(name, scene);
        parent->AddChild(clip);
        ++clips;
        return clip;
    }
    void AddImage(const std::shared_ptr<Engine::Clip>& clip) {
        clip->SetContentFrom(std::make_shared<Engine::TImageExRenderable>(image));
    }

    ClipScene() {
        // The root comes from a file, so that paths are looked up in the
        // scene as a loaded scene's are.
        BenchTempFile file("engine-bench-clip-frame.xml", "<scene><root/></scene>");
        scene->Load(file.path);
        const auto root = scene->GetRootClip();
        ++clips;
        int animations = 0;
        for (int l = 0; l < kLayers; ++l) {
            auto layer = Add(root, "layer" + std::to_string(l));
            for (int a = 0; a < kAnimationsPerLayer; ++a, ++animations) {
                auto owner = Add(layer, "anim" + std::to_string(a));
                auto animation = std::make_shared<Engine::TTimeAnimation>();
                animation->SetOwner(owner);
                owner->SetContentFrom(animation);
                auto pivot = Add(owner, "PIVOT_Door");
                AddImage(Add(pivot, "Door"));
                animation->AddTimeline(DoorTimeline(animations * 37));
                animation->AddNamedFrame(Frame("start", 0, "", ""));
                animation->AddNamedFrame(Frame("loop", 120, "goto", "start"));
                // Spread over the loop.
                animation->StepFrames(animations % 120);
            }
            for (int i = 0; i < kImagesPerLayer; ++i) {
                auto clip = Add(layer, "img" + std::to_string(i));
                clip->SetPosition(static_cast<float>(i * 25 % 1024), static_cast<float>(l * 15));
                AddImage(clip);
                if (i % 4 == 0) {
                    auto waver = std::make_shared<Engine::TWaver>();
                    waver->SetXWave(4.0f, 2.0f);
                    clip->SetTransModifier(waver);
                } else if (i % 4 == 2) {
                    auto rotator = std::make_shared<Engine::TRotator>();
                    rotator->SetSpeed(45.0f);
                    clip->SetTransModifier(rotator);
                }
            }
        }
    }
};

void BM_ClipFrame(benchmark::State& state) {
    Engine::SetCurrentRenderer(std::make_shared<Engine::NullRenderer>());
    {
        ClipScene tree;
        if (tree.clips != kClips) {
            state.SkipWithError("the tree has the wrong size");
            return;
        }
        Engine::Graphics graphics;
        for (auto _ : state) {
            tree.scene->Update(kFrame);
            tree.scene->Draw(graphics);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kClips);
    }
    Engine::SetCurrentRenderer(nullptr);
}

// The peer: the same number of transforms in one array, parents before
// children, each frame one linear interpolation and local x parent.
struct PlainNode {
    int parent;
    float from, to;
    float rotation, scale;
    Engine::Transform2D world;
};

void BM_PlainTransforms(benchmark::State& state) {
    std::vector<PlainNode> nodes(kClips);
    for (int i = 0; i < kClips; ++i) {
        PlainNode& node = nodes[i];
        node.parent = i == 0 ? -1 : (i - 1) / 3;
        node.from = static_cast<float>(i % 1024);
        node.to = node.from + 40.0f;
        node.rotation = 0.001f * static_cast<float>(i);
        node.scale = 1.0f;
    }
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 120) / 119.0f;
        for (PlainNode& node : nodes) {
            const float x = node.from + (node.to - node.from) * t;
            Engine::Transform2D local;
            local.MakeRotation(node.rotation);
            local.AppendScale(node.scale, node.scale);
            local.AppendTranslation(x, 0.0f);
            if (node.parent < 0)
                node.world = local;
            else
                local.Concatenate(nodes[node.parent].world, node.world);
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kClips);
}

BENCHMARK(BM_ClipFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchPrintf("frame of %d clips: %.3f ms (goal: under 2 ms)\n", kClips,
                reporter.Time("BM_ClipFrame") / 1000.0);
    reporter.PrintRatio("BM_ClipFrame", "BM_PlainTransforms", "for reference");
    return 0;
}
