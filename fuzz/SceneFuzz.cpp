// Loads a scene from up to four files cut from the input at lines holding
// only "=====" and served as "a.xml" ... "d.xml" (the first is loaded; the
// others are what it includes and merges). Then looks clips up, reads every
// variable, searches each graph and runs a few frames on the null renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzPakInterface.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullRenderer.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace {

void CollectPaths(const Engine::Clip& clip, std::vector<std::string>& out) {
    if (out.size() > 200) return;
    out.push_back(clip.GetPath());
    for (const auto& child : clip.GetChildren()) CollectPaths(*child, out);
}

void ReadVariable(const Engine::sVar& variable) {
    std::vector<std::string> names{"", "name", "missing"};
    if (variable.mFields)
        for (const auto& field : *variable.mFields) names.push_back(field.first);
    for (const std::string& name : names) {
        std::string text;
        bool flag = false;
        float real = 0;
        int integer = 0;
        variable.GetString(name.c_str(), text, "");
        variable.GetBool(name.c_str(), flag, true);
        variable.GetFloat(name.c_str(), real, 1.0f);
        variable.GetInt(name.c_str(), integer, 1);
    }
    variable.Clone();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rendererSet = [] {
        Engine::SetCurrentRenderer(std::make_shared<Engine::NullRenderer>());
        return true;
    }();
    (void)rendererSet;

    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzSupport::FuzzPakInterface pak;
    const char* names[] = {"a.xml", "b.xml", "c.xml", "d.xml"};
    size_t start = 0;
    for (int file = 0; file < 4; ++file) {
        size_t end = input.find("\n=====\n", start);
        if (file == 3 || end == std::string::npos) end = input.size();
        pak.AddFile(names[file], input.substr(start, end - start));
        if (end == input.size()) break;
        start = end + 7;
    }

    auto scene = Engine::Scene::Create();
    scene->Load("a.xml");
    std::vector<std::string> paths;
    for (const char* tree : {"_root", "_library"})
        if (auto clip = scene->FindClip(tree)) CollectPaths(*clip, paths);
    for (const std::string& path : paths) {
        scene->FindClip(path);
        scene->FindClipPrefix(path, 1);
    }
    for (const auto& variable : scene->GetVariables()) ReadVariable(*variable.second);
    for (const Engine::TGraph& graph : scene->GetGraphs()) {
        const auto& nodes = graph.GetAllNodes();
        if (!nodes.empty()) graph.FindPath(nodes.front(), nodes.back(), 0xFFFFFFFFu);
        graph.GetNodes("", 1);
    }
    Engine::Graphics graphics;
    for (int frame = 0; frame < 3; ++frame) {
        scene->Update(0.016f);
        scene->Draw(graphics);
    }
    return 0;
}
