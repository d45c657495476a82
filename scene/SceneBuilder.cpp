// The clip trees of the "root" and "library" sections: the builder loop
// that hands each element to the handler of its name, and the structural
// elements ("clip", the three modifiers, "include", "import", "merge").
#include <cstring>
#include <vector>

#include "foundation/Paths.h"
#include "foundation/XMLParser.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneMessages.h"
#include "scene/TRotator.h"
#include "scene/TScaler.h"
#include "scene/TWaver.h"

namespace Engine {

namespace {

// Clip elements nest no deeper than this; deeper ones are skipped whole, so
// that a damaged file cannot exhaust the stack.
constexpr int kMaxElementDepth = 256;

bool Built(const ClipAttributes& attributes) {
    return (attributes.mPlatformMask & Scene::GetRunningPlatformMask()) != 0;
}

// The clips of a tree, its top included; walked without recursion, as a
// tree of imports may be deep.
size_t CountClips(const std::shared_ptr<Clip>& top) {
    size_t count = 0;
    std::vector<const Clip*> pending{top.get()};
    while (!pending.empty()) {
        const Clip* clip = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : clip->GetChildren()) pending.push_back(child.get());
    }
    return count;
}

}  // namespace

// The element names the builder loop knows, with their handlers; a start
// item of any other name is skipped with everything inside it.
const Scene::ElementHandler Scene::kElementHandlers[] = {
    {"include", &Scene::HandleInclude}, {"clip", &Scene::HandleClip},
    {"waver", &Scene::BuildModifierClip}, {"rotator", &Scene::BuildModifierClip},
    {"scaler", &Scene::BuildModifierClip}, {"import", &Scene::ImportSymbol},
    {"merge", &Scene::MergeClips}, {"graph", &Scene::HandleGraph},
    {"text", &Scene::BuildTextElement}, {"Image", &Scene::BuildImageElement},
    {"ImageEx", &Scene::BuildImageElement}, {"FilledRect", &Scene::BuildRectElement},
    {"Frame", &Scene::BuildRectElement}, {"int", &Scene::BuildValueElement},
    {"float", &Scene::BuildValueElement}, {"bool", &Scene::BuildValueElement},
    {"string", &Scene::BuildValueElement}, {"particle", &Scene::BuildParticleElement},
    {"SoundXAudio", &Scene::BuildSoundElement},
    {"Animation", &Scene::BuildAnimation}, {"Timelines", &Scene::ParseTimelines},
};

void Scene::BuildElement(const std::shared_ptr<Clip>& parent, int depth) {
    XMLItem item(false);
    while (NextItem(item)) {
        if (item.mType == XMLItemType::End) return;
        if (item.mType != XMLItemType::Start) continue;  // stray text is ignored
        const ElementHandler* handler = nullptr;
        ChargeClips(0);  // past the limit no element is built
        if (depth < kMaxElementDepth)
            for (const ElementHandler& candidate : kElementHandlers)
                if (std::strcmp(candidate.mName, item.mName) == 0) {
                    handler = &candidate;
                    break;
                }
        if (handler)
            (this->*handler->mBuild)(item, parent, depth + 1);
        else
            SkipElement();  // its end must not close the element being built
    }
}

void Scene::HandleClip(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth) {
    BuildClip(item, parent, false, depth);
}

void Scene::BuildClip(const XMLItem& item, const std::shared_ptr<Clip>& parent, bool isRoot,
                      int depth) {
    ClipAttributes attributes;
    ParseCommonClipAttributes(item, attributes);
    if (!Built(attributes)) {
        // An excluded root builds nothing; its children are then read as
        // sections.
        if (!isRoot) SkipElement();
        return;
    }
    auto clip = NewClip(attributes.mName);
    ApplyCommonClipAttributes(*clip, attributes);
    clip->SetDrawCenter(attributes.mDrawCenter, static_cast<uint32_t>(attributes.mCenterColor));
    clip->SetVisible(attributes.mVisible);
    clip->SetDrawAbsolute(attributes.mDrawAbsolute);
    clip->SetAbsoluteSize(attributes.mAbsoluteSize);
    if (isRoot) mRoot = clip;  // lookups while building already see it
    BuildElement(clip, depth);
    clip->SetColorARGB(static_cast<uint32_t>(attributes.mColor));
    clip->SetGroupMask(attributes.mGroupMask);
    if (parent) parent->AddChild(clip);  // a second child of one name is refused
}

void Scene::BuildModifierClip(const XMLItem& item, const std::shared_ptr<Clip>& parent,
                              int depth) {
    ClipAttributes attributes;
    ParseCommonClipAttributes(item, attributes);
    if (!Built(attributes)) {
        SkipElement();
        return;
    }
    auto clip = NewClip(attributes.mName);
    clip->SetGroupMask(attributes.mGroupMask);
    ApplyCommonClipAttributes(*clip, attributes);
    BuildElement(clip, depth);
    clip->SetColorARGB(static_cast<uint32_t>(attributes.mColor));

    auto read = [&item](const char* name, float def) {
        float value = def;
        ReadFloatAttribute(item, name, value, def);
        return value;
    };
    bool enabled = true;
    ReadBoolAttribute(item, "bEnabled", enabled, true);
    if (item.NameIs("waver")) {
        auto waver = std::make_shared<TWaver>();
        waver->SetXWave(read("fWaveScaleX", 0.0f), read("fWaveSpeedX", 0.0f));
        waver->SetYWave(read("fWaveScaleY", 0.0f), read("fWaveSpeedY", 0.0f));
        waver->SetRotationWave(read("fRotateScale", 0.0f), read("fRotateSpeed", 0.0f));
        waver->SetXDamping(read("fXDampingScaleFact", 0.0f));
        waver->SetYDamping(read("fYDampingScaleFact", 0.0f));
        waver->SetRotDamping(read("fRotDampingScaleFact", 0.0f));
        waver->SetEnabled(enabled);
        clip->SetTransModifier(waver);
    } else if (item.NameIs("rotator")) {
        auto rotator = std::make_shared<TRotator>();
        rotator->SetSpeed(read("fRotationSpeed", 0.0f));
        rotator->SetMinSpeed(read("fRotationMinSpeed", 0.0f));
        rotator->SetRate(read("fRotationDampingFact", 0.0f));
        rotator->SetEnabled(enabled);
        clip->SetTransModifier(rotator);
    } else {
        auto scaler = std::make_shared<TScaler>();
        scaler->SetXSpeed(read("fScaleSpeedX", 0.0f));
        scaler->SetYSpeed(read("fScaleSpeedY", 0.0f));
        scaler->SetXAmplitude(read("fScaleX", 1.0f));
        scaler->SetYAmplitude(read("fScaleY", 1.0f));
        scaler->SetXDamping(read("fXDampingScaleFact", 0.0f));
        scaler->SetYDamping(read("fYDampingScaleFact", 0.0f));
        scaler->SetEnabled(enabled);
        clip->SetTransModifier(scaler);
    }
    clip->SetDrawCenter(attributes.mDrawCenter, static_cast<uint32_t>(attributes.mCenterColor));
    clip->SetVisible(attributes.mVisible);
    if (parent) parent->AddChild(clip);
}

void Scene::ApplyCommonClipAttributes(Clip& clip, const ClipAttributes& attributes) {
    clip.MultiplyScale(Vector2(attributes.mFlipH ? -1.0f : 1.0f, attributes.mFlipV ? -1.0f : 1.0f));
    clip.MultiplyScale(Vector2(attributes.mScaleX, attributes.mScaleY));
    clip.RotateDegrees(attributes.mRotation);
    const Vector2 anchor = attributes.GetScreenAlignOffset();
    clip.Move(attributes.mX + anchor.x, attributes.mY + anchor.y);
}

void Scene::HandleInclude(const XMLItem& item, const std::shared_ptr<Clip>&, int depth) {
    if (mSection == ESceneSection::Library) {
        ClipAttributes attributes;
        ParseCommonClipAttributes(item, attributes);
        std::string path;
        item.GetAttributeString("name", path);
        NormalizePath(path);
        // A file already on this chain would include itself forever.
        if (Built(attributes) && MayRead(path)) IncludeLibraryFile(path, depth);
    }
    ExpectEndTag();
}

void Scene::IncludeLibraryFile(const std::string& path, int depth) {
    const std::shared_ptr<XMLParser> including = mParser;
    mReadChain.push_back(ReadChainKey(path));
    try {
        mParser = std::make_shared<XMLParser>();
        if (!mParser->OpenFile(path, 1, true)) RaiseError(SceneMessages::kCannotOpen, path.c_str());
        XMLItem item(false);
        while (NextItem(item)) {
            if (item.mType != XMLItemType::Start)
                RaiseError(SceneMessages::kUnexpectedFirstItem, NameOf(item));
            if (!item.NameIs("library")) RaiseError(SceneMessages::kExpectedLibrary, item.mName);
            BuildElement(mLibrary, depth);
            break;  // nothing after the included library is read
        }
    } catch (const xSceneException& error) {
        // Ends only the include; what it built so far stays.
        mLastError = error.what();
    } catch (...) {
    }
    mParser = including;
    mReadChain.pop_back();
}

void Scene::ImportSymbol(const XMLItem& item, const std::shared_ptr<Clip>& parent, int) {
    ClipAttributes attributes;
    ParseCommonClipAttributes(item, attributes);
    if (Built(attributes) && !attributes.mId.empty()) {
        if (auto symbol = FindClip("_library." + attributes.mId)) {
            ChargeClips(CountClips(symbol));
            auto copy = symbol->CloneDeep();
            std::string name;
            item.GetAttributeString("name", name);
            copy->SetName(name);
            copy->SetDrawCenter(attributes.mDrawCenter,
                                static_cast<uint32_t>(attributes.mCenterColor));
            copy->SetVisible(attributes.mVisible);
            copy->SetGroupMask(attributes.mGroupMask);
            // Placed relative to the symbol's own placement.
            ApplyCommonClipAttributes(*copy, attributes);
            if (parent) parent->AddChild(copy);
        }
    }
    ExpectEndTag();
}

void Scene::MergeClips(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth) {
    const std::shared_ptr<Scene> other = LoadMergedScene(item, depth);
    const std::shared_ptr<Clip> source =
        !other ? nullptr : mSection == ESceneSection::Root ? other->mRoot : other->mLibrary;
    if (source && parent) {
        // Only names the enclosing clip does not have yet move over; the
        // rest goes with the other scene.
        const Clip::ClipList children = source->GetChildren();
        for (const auto& child : children)
            if (!parent->FindChild(child->GetName())) parent->AddChild(child);
        parent->OnTransformChanged();
    }
    ExpectEndTag();
}

}  // namespace Engine
