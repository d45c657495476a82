// Start-up of the application base: the command line, the archives and the
// language, the content folders, the back render target, properties files
// and resource manifests.
#include <vector>

#include "app/AppBase.h"
#include "app/IResourceManager.h"
#include "app/OSFreeFunctions.h"
#include "app/OSServices.h"
#include "app/System.h"
#include "foundation/PakInterface.h"
#include "foundation/PropertiesParser.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "platform/win32/WinMessageBox.h"
#include "platform/win32/WinSingleInstance.h"

namespace Engine {

namespace {

// ParseArguments applies each argument to the options and keeps a composed command line for
// ReadCommandLine to split later. MountContent mounts archives, or search paths in a development
// tree, before the game's localized data, window title and image prefixes are read, with the
// options' language code steering the choice. StartApplication makes the back render target,
// starts the session, reads manifests and queues the start-up groups before the game's
// AfterManifests runs; failures that leave nothing to draw end the process through
// ExitWithStartupError.
const char kArchiveName[] = "Game";
const char kBesideProgram[] = "../Resources/";
const char kFallbackLanguage[] = "en";
const char kErrorCaption[] = "2D Game Message";

std::string BaseArchive() {
    return std::string(kArchiveName) + ".pak";
}

std::string LanguageArchive(const std::string& code) {
    return std::string(kArchiveName) + "_" + code + ".pak";
}

// Tries the name as given, then under ../Resources/, stopping at the first that mounts:
// Game_fr.pak, then ../Resources/Game_fr.pak.
bool MountArchive(PakInterface& pak, const std::string& name) {
    return pak.AddPakFile(name, std::string()) ||
           pak.AddPakFile(kBesideProgram + name, std::string());
}

}  // namespace

void ExitWithStartupError(const std::string& message) {
    // Straight to the platform, whatever OS services are in place: stderr,
    // and a box where there is a display.
    Platform::ShowFatalError(message.c_str(), kErrorCaption);
    ExitProcess(1);
}

void LoadResourceManifestOrExit(const std::string& fileName) {
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    // Without a resource manager nothing is read and start-up goes on.
    if (!resources) return;
    if (resources->ParseManifest(fileName)) return;
    // The manager's own text says what is wrong; the file name stands in
    // only when it keeps none.
    const std::string error = resources->GetLastError();
    ExitWithStartupError(error.empty() ? "Failed to load resource manifest: " + fileName : error);
}

bool AppBase::ParseArguments(int argc, char** argv) {
    // argv[0] is applied too; a null argv or a null entry is skipped, and the result is always
    // true.
    for (int i = 0; i < argc && argv != nullptr; ++i)
        if (argv[i] != nullptr) ApplyArgument(argv[i]);
    mCommandLine = ComposeCommandLine(argc, argv);
    return true;
}

void AppBase::ApplyArgument(const std::string& argument) {
    mOptions.Apply(argument);
}

void AppBase::ReadCommandLine() {
    std::string arguments;
    if (FindArgumentText(GetProcessCommandLine(), arguments)) SplitCommandText(arguments);
    mCommandLineRead = true;
}

void AppBase::SplitCommandText(const std::string& text) {
    // A cutscene or scene request takes the whole text: no option reaches ApplyOption, and the
    // scene test runs only when no cutscene was found.
    if (TakeCutsceneArgument(text) || TakeSceneArgument(text)) return;
    for (const CommandOption& option : SplitCommandOptions(text))
        ApplyOption(option.first, option.second);
}

bool AppBase::TakeCutsceneArgument(const std::string& text) {
    return text.find("/cutscene") != std::string::npos;
}

bool AppBase::TakeSceneArgument(const std::string& text) {
    return text.find("/HO") != std::string::npos;
}

bool AppBase::MountPaks() {
    auto* pak = dynamic_cast<PakInterface*>(ActivePakInterface);
    if (pak == nullptr) return false;
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const std::string& chosenCode = mOptions.languageCode;

    // Language order is the chosen code, then the OS's list, and the first that mounts wins. With
    // de chosen and a list of fr and en, Game_de.pak is tried in both places, then Game_fr.pak; if
    // none mounts, the en archive is tried, en is set where OS services exist, and true still
    // reports the base archive.
    if (MountArchive(*pak, BaseArchive())) {
        std::vector<std::string> codes;
        if (!chosenCode.empty()) codes.push_back(chosenCode);
        if (os) {
            const std::vector<std::string> listed = os->GetLanguageList();
            codes.insert(codes.end(), listed.begin(), listed.end());
        }
        for (const std::string& code : codes) {
            if (!MountArchive(*pak, LanguageArchive(code))) continue;
            if (os) os->SetLanguage(code);
            return true;
        }
        MountArchive(*pak, LanguageArchive(kFallbackLanguage));
        if (os) os->SetLanguage(kFallbackLanguage);
        return true;
    }

    // A development tree: the loose content folders stand in for the archives.
    std::string code = os ? os->GetPakLanguage() : std::string();
    if (!chosenCode.empty()) code = chosenCode;
    const std::string content = GetContentFolderName() + "/" + GetDataFolder() + "/";
    for (const char* up : {"../", "../../../../"}) {
        pak->AddSearchPath(up + content + std::string(kArchiveName) + "_" + code + "/");
        pak->AddSearchPath(up + content + std::string(kArchiveName) + "/");
    }
    return false;
}

void AppBase::MountContent() {
    // Either archives or search paths are in place before localized data is read.
    MountPaks();
    LoadLocalizedData();
    ComposeWindowTitle(mWindowTitle);
    std::string atlasFolder;
    std::string atlasListFolder;
    GetAtlasFolder(atlasFolder);
    GetAtlasListFolder(atlasListFolder);
    if (mResourceManager) {
        mResourceManager->SetImagePathPrefix(atlasFolder);
        mResourceManager->SetAtlasPathPrefix(atlasListFolder);
    }
}

void AppBase::StartApplication() {
    Renderer* renderer = GetRendererRaw();
    // A back render target only when asked for and the renderer supports render targets; otherwise
    // the renderer filters linearly throughout.
    mUsesBackRenderTarget =
        mUsesBackRenderTarget && renderer != nullptr && renderer->SupportsRenderTargets();
    if (mUsesBackRenderTarget) {
        mBackRenderTarget = renderer->CreateImage();
        // Nothing can be drawn without it: the program ends here, with the
        // reason shown, rather than running on without a frame.
        if (!mBackRenderTarget || !mBackRenderTarget->Create(mGameWidth, mGameHeight))
            ExitWithStartupError("create back render target failed");
    } else if (renderer != nullptr) {
        renderer->SetForceLinearFiltering(true);
    }
    // StartSession comes first, so the main thread's id is recorded before manifests are read and
    // groups queued.
    StartSession();
    LoadResourceManifests();
    QueueStartupGroups();
    AfterManifests();
}

bool AppBase::LoadProperties(const std::string& fileName, bool reportErrors) {
    PropertiesParser parser(this);
    // With reportErrors false the result is true even when the file cannot be read.
    return parser.ParsePropertiesFile(fileName) || !reportErrors;
}

}  // namespace Engine
