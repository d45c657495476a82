// Reading the attributes that clip elements share: typed reads, the platform
// and group masks and the screen anchor.
#include <cstring>
#include <vector>

#include "app/AppBase.h"
#include "app/IApplication.h"
#include "app/System.h"
#include "foundation/Conversions.h"
#include "foundation/Strings.h"
#include "foundation/XMLItem.h"
#include "scene/Scene.h"

namespace Engine {

namespace {

// The attribute's text when it is present and not empty, else null.
const char* NonEmptyAttribute(const XMLItem& item, const char* name) {
    // An attribute written as an empty string counts as absent here, so every reader below falls
    // back to its default for name="".
    const char* value = nullptr;
    if (!item.GetAttribute(name, value) || !value || !*value) return nullptr;
    return value;
}

// Unlike ReadFloatAttribute, this leaves out untouched when the attribute is absent or empty; that
// is what lets each later scale spelling override the earlier ones without resetting them.
void ReadFloatIfPresent(const XMLItem& item, const char* name, float& out, float def) {
    if (const char* text = NonEmptyAttribute(item, name)) StringToFloat(text, out, def);
}

struct PlatformName {
    const char* mName;
    uint32_t mBits;
};

// Each entry is matched exactly against a lower-cased list entry and the first hit wins; compound
// names carry the union of other entries' bits, e.g. desktop 3 = pc 1 | mac 2.
constexpr PlatformName kPlatforms[] = {
    {"pc", 1},          {"mac", 2},           {"desktop", 3},          {"ipad", 8},
    {"iphone", 16},     {"iphoneretina", 32}, {"simulator", 1024},     {"ipadsim", 1032},
    {"iphonesim", 1040}, {"iphoneretinasim", 1056}, {"idevice", 1080}, {"all", kAllPlatforms},
};

// The comparison is case-sensitive: only "center" and endWord choose another anchor, so an absent,
// unknown or differently cased value yields Start.
EScreenAnchor::TYPE ReadAnchor(const XMLItem& item, const char* name, const char* endWord) {
    const char* text = NonEmptyAttribute(item, name);
    if (!text) return EScreenAnchor::Start;
    if (std::strcmp(text, "center") == 0) return EScreenAnchor::Center;
    if (std::strcmp(text, endWord) == 0) return EScreenAnchor::End;
    return EScreenAnchor::Start;
}

// The anchor's offset along a screen side of `size` pixels, e.g. Center with width 800 gives 400,
// End gives 800 and Start gives 0.
float AnchorOffset(EScreenAnchor::TYPE anchor, int size) {
    switch (anchor) {
        case EScreenAnchor::Center:
            return static_cast<float>(size) * 0.5f;
        case EScreenAnchor::End:
            return static_cast<float>(size);
        default:
            return 0.0f;
    }
}

}  // namespace

// When the attribute is present, the result and out come from StringToBool with def as its
// fallback; when it is absent or empty, out becomes def and false is returned. The Int and Float
// readers below work the same way.
bool Scene::ReadBoolAttribute(const XMLItem& item, const char* name, bool& out, bool def) {
    if (const char* text = NonEmptyAttribute(item, name)) return StringToBool(text, out, def);
    out = def;
    return false;
}

bool Scene::ReadIntAttribute(const XMLItem& item, const char* name, int& out, int def) {
    if (const char* text = NonEmptyAttribute(item, name)) return StringToInt(text, out, def);
    out = def;
    return false;
}

bool Scene::ReadFloatAttribute(const XMLItem& item, const char* name, float& out, float def) {
    if (const char* text = NonEmptyAttribute(item, name)) return StringToFloat(text, out, def);
    out = def;
    return false;
}

// Leaves out unchanged when the attribute is absent or empty, so callers clear it first if a stale
// value must not survive.
bool Scene::ReadStringAttribute(const XMLItem& item, const char* name, std::string& out) {
    const char* text = NonEmptyAttribute(item, name);
    if (!text) return false;
    out = text;
    return true;
}

// Returns false with def only when the attribute is absent; a present list always yields true,
// even when no name in it is known.
bool Scene::ParsePlatformMask(const XMLItem& item, const char* name, uint32_t& out,
                              uint32_t def) {
    const char* text = NonEmptyAttribute(item, name);
    if (!text) {
        out = def;
        return false;
    }
    std::vector<std::string> parts;
    // The list is lower-cased before splitting, so "PC" and "pc" match alike.
    SplitString(ToLower(text), parts, ",", true);
    uint32_t include = 0;
    // Exclusions start from all bits set and only clear bits, while inclusions start empty, so a
    // list of exclusions alone, such as "!mac", gives 0. Example: "desktop,!mac" gives include 3
    // and exclude ~2, so the result is 1.
    uint32_t exclude = 0xFFFFFFFFu;
    for (std::string& part : parts) {
        // A leading '!' is stripped before the lookup; an unknown name, with or without it,
        // changes neither mask.
        const bool excluded = !part.empty() && part[0] == '!';
        if (excluded) part.erase(0, 1);
        for (const PlatformName& platform : kPlatforms) {
            if (part != platform.mName) continue;
            if (excluded)
                exclude &= ~platform.mBits;
            else
                include |= platform.mBits;
            break;
        }
    }
    out = include & exclude;
    return true;
}

bool Scene::ParseGroupMask(const XMLItem& item, const char* name, uint32_t& out,
                           uint32_t def) {
    const char* text = NonEmptyAttribute(item, name);
    if (!text) {
        out = def;
        return false;
    }
    uint32_t mask = 0;
    int bit = 0;
    // Walks the text from its last character, which becomes bit 0; only '0' and '1' consume a bit,
    // and at most 32 of them are used. Example: "1_01" sets bits 0 and 2, giving 5.
    for (size_t i = std::strlen(text); i > 0 && bit < 32; --i) {
        const char c = text[i - 1];
        if (c != '0' && c != '1') continue;
        if (c == '1') mask |= 1u << bit;
        ++bit;
    }
    out = mask;
    return true;
}

uint32_t Scene::GetRunningPlatformMask() {
    return 1;  // "pc"
}

void Scene::ParseCommonClipAttributes(const XMLItem& item, ClipAttributes& out) {
    // The reset matters for mScaleX, mScaleY, mId and mName, which the reads below leave untouched
    // when their attributes are absent.
    out = ClipAttributes();
    // Each later spelling of the scale overrides the one before it.
    if (NonEmptyAttribute(item, "scale")) {
        // Example: scale="2" with scaleY="3" ends with X at 2 and Y at 3.
        ReadFloatAttribute(item, "scale", out.mScaleX, 1.0f);
        out.mScaleY = out.mScaleX;
    }
    ReadFloatIfPresent(item, "ScaleX", out.mScaleX, 1.0f);
    ReadFloatIfPresent(item, "ScaleY", out.mScaleY, 1.0f);
    ReadFloatIfPresent(item, "scaleX", out.mScaleX, 1.0f);
    ReadFloatIfPresent(item, "scaleY", out.mScaleY, 1.0f);
    ReadFloatIfPresent(item, "scalex", out.mScaleX, 1.0f);
    ReadFloatIfPresent(item, "scaley", out.mScaleY, 1.0f);
    ReadFloatAttribute(item, "rotate", out.mRotation, 0.0f);
    ReadFloatAttribute(item, "transx", out.mX, 0.0f);
    ReadFloatAttribute(item, "transy", out.mY, 0.0f);
    ReadBoolAttribute(item, "bFlipV", out.mFlipV, false);
    ReadBoolAttribute(item, "bFlipH", out.mFlipH, false);
    ReadBoolAttribute(item, "bDrawCenter", out.mDrawCenter, false);
    ReadBoolAttribute(item, "visible", out.mVisible, true);
    ReadBoolAttribute(item, "drawAbsolute", out.mDrawAbsolute, false);
    ReadBoolAttribute(item, "absoluteSize", out.mAbsoluteSize, false);
    // The colour defaults are given as unsigned packed values and cast to int for the signed
    // reader; the builders cast them back to uint32_t.
    ReadIntAttribute(item, "CenterColor", out.mCenterColor, static_cast<int>(0xff000000u));
    ReadIntAttribute(item, "color", out.mColor, static_cast<int>(0xffffffffu));
    ParseGroupMask(item, "group", out.mGroupMask, 0xFFFFFFFFu);
    ParsePlatformMask(item, "platform", out.mPlatformMask, kAllPlatforms);
    // Horizontal anchors use "right" for the far side, vertical ones "bottom".
    out.mScreenAlign = ReadAnchor(item, "ScreenAlign", "right");
    out.mScreenVAlign = ReadAnchor(item, "ScreenVAlign", "bottom");
    ReadStringAttribute(item, "id", out.mId);
    ReadStringAttribute(item, "name", out.mName);
}

Vector2 ClipAttributes::GetScreenAlignOffset() const {
    // When no application is returned, the default game size is used, so the offset is still
    // defined.
    int width = AppBase::kDefaultGameWidth;
    int height = AppBase::kDefaultGameHeight;
    if (auto application = System::GetApplication()) {
        width = application->GetGameWidth();
        height = application->GetGameHeight();
    }
    return Vector2(AnchorOffset(mScreenAlign, width), AnchorOffset(mScreenVAlign, height));
}

}  // namespace Engine
