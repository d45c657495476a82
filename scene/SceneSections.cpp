// The sections of a scene file: "library", "root", "variables" and
// "properties", and the variables section's elements.
#include "foundation/PakFunctions.h"
#include "foundation/XMLParser.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneMessages.h"
#include "scene/StripTextKeyPrefix.h"
#include "scene/sVar.h"

namespace Engine {

// Reads the scene element's children up to the first End item, and sets mSection while each
// section is built. The library and the root are each taken once only; a repeat falls to the
// unexpected-section error.
void Scene::ParseSceneBody() {
    bool libraryRead = false;
    bool rootRead = false;
    XMLItem item(false);
    while (NextItem(item)) {
        if (item.mType == XMLItemType::End) break;  // the scene element is over
        if (item.mType == XMLItemType::Start) {
            if (!libraryRead && item.NameIs("library")) {
                libraryRead = true;
                mSection = ESceneSection::Library;
                mLibrary = NewClip("_library");
                BuildElement(mLibrary, mNestingBase);
                continue;
            }
            if (!rootRead && item.NameIs("root")) {
                rootRead = true;
                mSection = ESceneSection::Root;
                // Renamed before building, so the root clip is always "_root" whatever name the
                // file gave it.
                item.SetAttribute("name", "_root");
                BuildClip(item, nullptr, true, mNestingBase);
                continue;
            }
            if (item.NameIs("variables")) {
                mSection = ESceneSection::Variables;
                ParseVariables();
                continue;
            }
            if (item.NameIs("properties")) {
                // Skipped unread. When its end tag is not found the loop stops, and an error is
                // raised only if the parser reports a failure.
                if (!mParser->SkipToEndTag("properties")) {
                    if (mParser->HasFailed()) RaiseError(SceneMessages::kMissingEnd);
                    break;
                }
                continue;
            }
        }
        RaiseError(SceneMessages::kUnexpectedSection, NameOf(item));
    }
    // Checked after the loop, so a body that stops early at properties still reports a missing
    // root.
    if (!rootRead) RaiseError(SceneMessages::kMissingRoot);
    mSection = ESceneSection::None;
}

void Scene::ParseVariables() {
    XMLItem item(false);
    while (NextItem(item)) {
        if (item.mType == XMLItemType::End) return;
        if (item.mType != XMLItemType::Start)
            RaiseError(SceneMessages::kUnexpectedSection, NameOf(item));
        if (item.NameIs("var"))
            ParseVariable(item);
        else if (item.NameIs("struct"))
            ParseStruct(item);
        else if (item.NameIs("merge"))
            MergeVariables(item);
        else
            RaiseError(SceneMessages::kUnexpectedObject, item.mName);
        // Each var, struct, merge or rejected element is read through its end tag, so the next
        // item is its following sibling.
        ExpectEndTag();
    }
}

void Scene::ParseVariable(const XMLItem& item) {
    std::string name;
    if (!item.GetAttributeString("name", name)) return;  // an empty name is a name
    auto variable = std::make_shared<sVar>();
    item.GetAttributeString("value", variable->mValue);
    // emplace keeps any earlier entry, whether from var, struct or merge, so a redefinition is
    // ignored.
    mVariables.emplace(name, variable);  // the first definition wins
}

void Scene::ParseStruct(const XMLItem& item) {
    std::string name;
    if (!item.GetAttributeString("name", name)) return;
    auto variable = std::make_shared<sVar>();
    variable->mFields = std::make_shared<sVar::FieldList>();
    // Attributes come in byte-wise name order; empty ones are fields too.
    for (const auto& attribute : item.mAttributes) {
        // Every attribute becomes a field, the name attribute included; a value like "L#TITLE" is
        // stored as "TITLE".
        std::string value = attribute.second;
        StripTextKeyPrefix(value);
        variable->mFields->emplace_back(attribute.first, std::move(value));
    }
    mVariables.emplace(name, variable);
}

// Adds the variables of the scene named by the element's scene attribute; insert keeps names
// already defined here, so this scene's own variables win.
void Scene::MergeVariables(const XMLItem& item) {
    const std::shared_ptr<Scene> other = LoadMergedScene(item, 0);
    if (!other) return;
    // The variable objects are shared, not copied.
    for (const auto& variable : other->mVariables) mVariables.insert(variable);
}

// Returns null when the attribute is missing, the file won't open, the path is already being read,
// or loading fails.
std::shared_ptr<Scene> Scene::LoadMergedScene(const XMLItem& item, int depth) {
    std::string path;
    if (!ReadStringAttribute(item, "scene", path)) return nullptr;
    // Opened and closed at once: this only proves that the file opens before a scene is created.
    PakFileHandle* file = PakFOpen(path.c_str(), "rb");
    if (!file) return nullptr;
    PakFClose(file);
    // A file already being read on this chain would merge itself forever.
    if (!MayRead(path)) return nullptr;
    auto other = Create();
    other->SetParticleManager(mParticleManager);
    // The copied chain lets the merged file refuse any path that is already being read above it.
    other->mReadChain = mReadChain;
    other->mNestingBase = depth;
    other->mClipBase = mClipsCreated;
    const bool loaded = other->Load(path);
    mClipsCreated = other->mClipsCreated;  // the merged file's clips count here too
    // Taken over before the failure check, so clips created by a failed load still count.
    if (!loaded) return nullptr;
    return other;
}

}  // namespace Engine
