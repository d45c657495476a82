#include "scene/Scene.h"

#include <cstdarg>
#include <cstring>

#include "foundation/FormatArgs.h"
#include "foundation/PakPath.h"
#include "foundation/Paths.h"
#include "foundation/XMLParser.h"
#include "scene/Clip.h"
#include "scene/DottedPath.h"
#include "scene/SceneMessages.h"
#include "scene/sVar.h"

namespace Engine {

namespace {

// Files on one chain of includes and merges, and how deep it may grow.
constexpr size_t kMaxReadChain = 32;

// Clips one load may make: the largest sample scene has a few hundred.
constexpr size_t kMaxClipsPerLoad = 100000;

}  // namespace

std::shared_ptr<Scene> Scene::Create() {
    auto scene = std::make_shared<Scene>();
    scene->mSelf = scene;
    return scene;
}

Scene::Scene() = default;

Scene::~Scene() {
    Clear();
}

void Scene::Clear() {
    mRoot.reset();
    mLibrary.reset();
    mVariables.clear();
    mLoaded = false;
}

std::shared_ptr<Clip> Scene::NewClip(const std::string& name) const {
    ++mClipsCreated;
    return Clip::Create(name, mSelf);
}

void Scene::ChargeClips(size_t count) {
    if (mClipsCreated > kMaxClipsPerLoad || count > kMaxClipsPerLoad - mClipsCreated) {
        // Stays past the limit, so that the load fails even when an include
        // or a merge caught this error.
        mClipsCreated = kMaxClipsPerLoad + 1;
        RaiseError(SceneMessages::kTooManyClips, kMaxClipsPerLoad);
    }
    mClipsCreated += count;
}

bool Scene::Load(const std::string& path) {
    mClipsCreated = mClipBase;
    mRoot = NewClip("_root");
    mLibrary = NewClip("_library");
    mLoaded = false;
    mLastError.clear();
    std::string normalized = path;
    NormalizePath(normalized);
    mReadChain.push_back(ReadChainKey(normalized));
    bool loaded = false;
    try {
        mParser = std::make_shared<XMLParser>();
        if (!mParser->OpenFile(normalized, 1, true))
            RaiseError(SceneMessages::kCannotOpen, path.c_str());
        XMLItem item(false);
        while (NextItem(item)) {
            if (item.mType != XMLItemType::Start)
                RaiseError(SceneMessages::kUnexpectedFirstItem, NameOf(item));
            if (!item.NameIs("scene")) RaiseError(SceneMessages::kExpectedScene, item.mName);
            ParseSceneBody();
            ChargeClips(0);
            loaded = true;  // nothing after the scene element is read
            break;
        }
    } catch (const xSceneException& error) {
        mLastError = error.what();
        mRoot = NewClip("_root");
    } catch (...) {
        mLastError.clear();
        mLibrary = NewClip("_library");
    }
    mSection = ESceneSection::None;
    mParser.reset();
    mReadChain.pop_back();
    mLoaded = loaded;
    return loaded;
}

void Scene::Update(float dt) {
    if (mRoot) mRoot->Update(dt);
}

void Scene::Draw(Graphics& graphics) {
    if (mRoot) mRoot->DrawAt(graphics, 0.0f, 0.0f);
}

std::shared_ptr<Clip> Scene::FindClip(const std::string& path) const {
    return FindClipPrefix(path, 0);
}

std::shared_ptr<Clip> Scene::FindClipPrefix(const std::string& path, int n) const {
    // More components than the path has cannot be resolved.
    if (n < 0) return nullptr;
    std::string copy = path;
    PathComponents components;
    const int count = SplitDottedPath(copy, components);
    return FindClipByNames(components.data(), count - n);
}

std::shared_ptr<Clip> Scene::FindClipByNames(const char* const* names, int count) const {
    if (count <= 0 || !names || !names[0] || !*names[0]) return nullptr;
    std::shared_ptr<Clip> top;
    if (std::strcmp(names[0], "_root") == 0)
        top = mRoot;
    else if (std::strcmp(names[0], "_library") == 0)
        top = mLibrary;
    if (!top || count == 1) return top;
    return top->FindChildByNames(names + 1, count - 1);
}

void Scene::RaiseError(const char* format, ...) {
    // The message keeps its first 255 characters, however long the path.
    char message[256] = "";
    va_list args;
    va_start(args, format);
    if (FormatArgs(message, sizeof message, format, args) < 0) message[0] = '\0';
    va_end(args);
    throw xSceneException(message);
}

const char* Scene::NameOf(const XMLItem& item) {
    return item.mName ? item.mName : "";
}

bool Scene::NextItem(XMLItem& item) {
    if (mParser->NextItem(item)) return true;
    // A damaged tag is an error, not the end of the file.
    if (mParser->HasFailed()) RaiseError(SceneMessages::kMissingEnd);
    return false;
}

void Scene::ExpectEndTag() {
    XMLItem item(false);
    if (!NextItem(item) || item.mType != XMLItemType::End) RaiseError(SceneMessages::kMissingEnd);
}

void Scene::SkipElement() {
    XMLItem item(false);
    for (int depth = 1; depth > 0;) {
        if (!NextItem(item)) RaiseError(SceneMessages::kMissingEnd);
        if (item.mType == XMLItemType::Start)
            ++depth;
        else if (item.mType == XMLItemType::End)
            --depth;
    }
}

std::string Scene::ReadChainKey(const std::string& path) {
    std::string normalized = path;
    NormalizePath(normalized);
    char key[kPakPathBufferSize];
    // Names the pak layer cannot look up are compared as written.
    return NormalizePakPath(normalized.c_str(), key) ? std::string(key) : normalized;
}

bool Scene::MayRead(const std::string& path) const {
    if (mReadChain.size() >= kMaxReadChain) return false;
    const std::string key = ReadChainKey(path);
    for (const std::string& open : mReadChain)
        if (open == key) return false;
    return true;
}

}  // namespace Engine
