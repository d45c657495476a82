// The "Animation" element and the timelines and named frames of its
// "Timelines" child. The containers below "Timelines" are read item by item:
// an item of another name is passed over on its own, and reading stops at
// the end item that bears the container's name (or at the end of the file).
#include <cstring>

#include "foundation/XMLParser.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneMessages.h"
#include "scene/TTimeAnimation.h"

namespace Engine {

namespace {

bool IsEnd(const XMLItem& item, const char* name) {
    return item.mType == XMLItemType::End && item.NameIs(name);
}

Vector2 ReadVector(const XMLItem& item) {
    Vector2 value;
    Scene::ReadFloatAttribute(item, "x", value.x, 0.0f);
    Scene::ReadFloatAttribute(item, "y", value.y, 0.0f);
    return value;
}

float ReadFloat(const XMLItem& item, float def) {
    float value = def;
    Scene::ReadFloatAttribute(item, "value", value, def);
    return value;
}

int ReadInt(const XMLItem& item, int def) {
    int value = def;
    Scene::ReadIntAttribute(item, "value", value, def);
    return value;
}

std::string ReadText(const XMLItem& item) {
    std::string value;
    Scene::ReadStringAttribute(item, "value", value);
    return value;
}

// Sets the keyframe property the element names; false for other names.
bool ReadKeyframeProperty(const XMLItem& item, TKeyframeAttributes& key) {
    const char* name = item.mName;
    if (std::strcmp(name, "Time") == 0) {
        key.mTime = ReadInt(item, -1);
    } else if (std::strcmp(name, "Interpolation") == 0) {
        key.mInterpolation = ReadInt(item, 0);
    } else if (std::strcmp(name, "Position") == 0) {
        key.mPosition = ReadVector(item);
    } else if (std::strcmp(name, "Scale") == 0) {
        key.mScale = ReadVector(item);
    } else if (std::strcmp(name, "Pivot") == 0) {
        key.mPivot = ReadVector(item);
    } else if (std::strcmp(name, "Rotation") == 0) {
        key.mRotation = ReadFloat(item, 0.0f);
    } else if (std::strcmp(name, "Opacity") == 0) {
        key.mOpacity = ReadFloat(item, 1.0f);
    } else if (std::strcmp(name, "Show") == 0) {
        bool shown = true;
        Scene::ReadBoolAttribute(item, "value", shown, true);
        key.mShow = shown;
    } else if (std::strcmp(name, "ImagePath") == 0) {
        key.mImagePath = ReadText(item);
    } else if (std::strcmp(name, "Text") == 0) {
        key.mText = ReadText(item);
    } else if (std::strcmp(name, "TextColor") == 0) {
        key.mTextColor = Color(static_cast<uint32_t>(ReadInt(item, static_cast<int>(0xffffffffu))));
    } else if (std::strcmp(name, "File") == 0) {
        key.mFile = ReadText(item);
    } else if (std::strcmp(name, "Volume") == 0) {
        key.mVolume = ReadFloat(item, 0.0f);
    } else if (std::strcmp(name, "State") == 0) {
        // 2 plays, 4 stops; any other number leaves the state absent.
        const int state = ReadInt(item, 2);
        key.mState.reset();
        if (state == 2) key.mState = true;
        if (state == 4) key.mState = false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void Scene::BuildAnimation(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth) {
    ClipAttributes attributes;
    ParseCommonClipAttributes(item, attributes);
    // An excluded animation is skipped whole, as an excluded clip is.
    if ((attributes.mPlatformMask & GetRunningPlatformMask()) == 0) {
        SkipElement();
        return;
    }
    std::string jumpTo;
    ReadStringAttribute(item, "jumpto", jumpTo);

    auto clip = NewClip(attributes.mName);
    ApplyCommonClipAttributes(*clip, attributes);
    clip->SetDrawCenter(attributes.mDrawCenter, static_cast<uint32_t>(attributes.mCenterColor));
    clip->SetVisible(attributes.mVisible);
    clip->SetDrawAbsolute(attributes.mDrawAbsolute);
    clip->SetColorARGB(static_cast<uint32_t>(attributes.mColor));
    clip->SetGroupMask(attributes.mGroupMask);
    // Appended first: a jump made while the named frames are read already
    // finds the clip in its place.
    if (parent) parent->AddChild(clip);

    auto animation = std::make_shared<TTimeAnimation>();
    animation->SetOwner(clip);
    if (!jumpTo.empty()) animation->SetJumpToName(jumpTo);
    clip->SetContentFrom(animation);
    BuildElement(clip, depth);
}

void Scene::ParseTimelines(const XMLItem&, const std::shared_ptr<Clip>& clip, int) {
    // Inside any other element the timelines are read and dropped.
    const std::shared_ptr<TTimeAnimation> animation = GetClipContentAs<TTimeAnimation>(clip);
    XMLItem item(false);
    while (NextItem(item) && !IsEnd(item, "Timelines")) {
        if (item.mType != XMLItemType::Start) continue;
        if (item.NameIs("Timeline")) {
            TTimeline timeline;
            ParseTimeline(item, timeline);
            if (animation) animation->AddTimeline(std::move(timeline));
        } else if (item.NameIs("NamedFrames")) {
            ParseNamedFrames(item, animation);
        }
    }
}

void Scene::ParseTimeline(const XMLItem& element, TTimeline& timeline) {
    if (!ReadStringAttribute(element, "Id", timeline.mId))
        RaiseError(SceneMessages::kMissingTimelineId);
    XMLItem item(false);
    while (NextItem(item) && !IsEnd(item, "Timeline")) {
        if (item.mType != XMLItemType::Start || !item.NameIs("KeyFrame")) continue;
        TKeyframeAttributes keyframe;
        ParseKeyFrames(item, keyframe);
        timeline.mKeyframes.push_back(std::move(keyframe));
    }
}

void Scene::ParseKeyFrames(const XMLItem&, TKeyframeAttributes& keyframe) {
    XMLItem item(false);
    while (NextItem(item) && !IsEnd(item, "KeyFrame"))
        if (item.mType == XMLItemType::Start) ReadKeyframeProperty(item, keyframe);
}

void Scene::ParseNamedFrames(const XMLItem&, const std::shared_ptr<TTimeAnimation>& animation) {
    XMLItem item(false);
    while (NextItem(item) && !IsEnd(item, "NamedFrames")) {
        if (item.mType != XMLItemType::Start || !item.NameIs("NamedFrame")) continue;
        TNamedFrame frame;
        ReadStringAttribute(item, "Name", frame.mName);
        ReadIntAttribute(item, "Time", frame.mTime, -1);
        std::string command;
        ReadStringAttribute(item, "Command", command);
        frame.SetCommand(command);
        ReadStringAttribute(item, "CommandParams", frame.mCommandParams);
        ReadIntAttribute(item, "delay", frame.mDelay, 0);
        frame.mCountdown = -1;
        frame.mHasDelay = frame.mDelay > 0;
        ReadBoolAttribute(item, "random_delay", frame.mRandomDelay, false);
        // Adding may jump to the frame, running its command.
        if (animation) animation->AddNamedFrame(std::move(frame));
    }
}

}  // namespace Engine
