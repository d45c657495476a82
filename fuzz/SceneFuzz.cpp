// Loads a scene from up to four files cut from the input at lines holding
// only "=====" and served as "a.xml" ... "d.xml" (the first is loaded; the
// others are what it includes and merges). Then looks clips up, reads every
// variable, searches each graph and runs a few frames on the null renderer.
// Content elements find a resource manager with a small generated manifest
// (an image strip, a font, a particle effect and a sound) served by the
// same confined pak interface, so ids that no manifest declares reach no
// other file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/System.h"
#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "fuzz/FuzzPakInterface.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullImage.h"
#include "graphics/NullRenderer.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"
#include "resources/particles/ParticleInfoFile.h"
#include "resources/particles/ParticleManager.h"
#include "resources/particles/TParticleSystemInfo.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace {

std::string Le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// An uncompressed 32-bit TGA of one colour.
std::string Tga(int width, int height, uint32_t argb) {
    std::string out = std::string("\0\0\2", 3) + std::string(9, '\0') + Le(width, 2) +
                      Le(height, 2) + "\x20\x28";
    for (int i = 0; i < width * height; ++i) out += Le(argb, 4);
    return out;
}

// The resources the content elements may name, as pak files.
void AddResources(FuzzSupport::FuzzPakInterface& pak) {
    static const std::string particle = [] {
        Particles::TParticleSystemInfo info;
        info.nEmission = 20.0f;
        info.fLifetime = -1.0f;
        std::string bytes;
        Particles::WriteParticleInfoXml(info, bytes);
        return bytes;
    }();
    pak.AddFile("res/manifest.xml",
                "<ResourceManifest><Resources id=\"Fuzz\">"
                "<Image id=\"IMAGE_STRIP\" path=\"res/strip\" cols=\"2\" rows=\"2\" anim=\"loop\" "
                "framedelay=\"5\"/><Font id=\"FONT_DEFAULT\" path=\"res/font.txt\"/>"
                "<Particle id=\"PARTICLE_FX\" path=\"res/fx.xml\"/><Sound id=\"SOUND_BEEP\" "
                "path=\"res/beep\"/></Resources></ResourceManifest>");
    pak.AddFile("res/strip.tga", Tga(8, 8, 0xFFFF0000u));
    pak.AddFile("res/_glyphs.tga", Tga(8, 8, 0xFFFFFFFFu));
    pak.AddFile("res/font.txt",
                "Define CharList\n('a', 'b');\n\nDefine WidthList\n(4, 4);\n"
                "Define RectList\n((0,0,3,6), (4,0,3,6));\n"
                "Define OffsetList\n((0, -6), (0, -6));\n"
                "Define KerningPairs\n(\"a;b\");\nDefine KerningValues\n(1);\n"
                // The layer line is matched exactly, blanks included.
                "CreateLayer               Main;\nLayerSetImage Main 'glyphs.tga';\n"
                "LayerSetAscent Main 6;\n"
                "LayerSetAscentPadding Main 1;\nLineSpacingOffset Main 2;\n"
                "LayerSetPointSize Main 8;\nLayerSetCharWidths Main ignored;\n");
    pak.AddFile("res/fx.xml", particle);
    pak.AddFile("res/beep.wav", "RIFF" + Le(40, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) +
                                    Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) +
                                    Le(16, 2) + "data" + Le(4, 4) + Le(0x10001000u, 4));
}

// Null images whose texture counts as current, so that the font loads.
class LoadedImage : public Engine::NullImage {
public:
    bool IsTextureCurrent() const override { return true; }
};

class FuzzRenderer : public Engine::NullRenderer {
public:
    std::shared_ptr<Engine::Image> CreateImage() override {
        return std::make_shared<LoadedImage>();
    }
};

// Every key is its own text, so texts lay themselves out.
class KeyTexts : public Engine::ITextTable {
public:
    bool TryGetText(const std::string& id, std::wstring& text) override {
        text = Engine::WidenString(id);
        return true;
    }
};

// The locator the contents reach the resource manager through.
class FuzzLocator : public Engine::System {
public:
    FuzzLocator() {
        auto manager = std::make_shared<Engine::ResourceManager>();
        Engine::InstallFontImageSource(manager);
        mResourceManager = manager;
        System::SetInstance(this);
    }
    void CreatePlatformServices() override {}
};

// Made once, while the first input's pak serves the resources.
void SetUpResources() {
    static FuzzLocator locator;
    static KeyTexts texts;
    Engine::SetTextTable(&texts);
    auto manager = std::static_pointer_cast<Engine::ResourceManager>(
        Engine::System::GetResourceManager());
    manager->ParseManifest("res/manifest.xml");
    manager->StartLoadGroup("Fuzz");
    while (manager->LoadNextResource()) {
    }
}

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
        Engine::SetCurrentRenderer(std::make_shared<FuzzRenderer>());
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
    AddResources(pak);
    static const bool resourcesSet = [] {
        SetUpResources();
        return true;
    }();
    (void)resourcesSet;
    static const auto particles = std::make_shared<Particles::ParticleManager>();

    auto scene = Engine::Scene::Create();
    scene->SetParticleManager(particles);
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
