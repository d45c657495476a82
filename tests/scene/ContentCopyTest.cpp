/*
 * Checks that deep-copying a clip also copies its content. An image, a text and a frame come back
 * as new objects: they share the image and the end callback, but changing their own state leaves
 * the original alone. A widget host is left out of the copy. Each content case goes through
 * CopiedContent, which puts the content on a fresh clip, calls CloneDeep and reads the copy's
 * content back as the same type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ContentTestSupport.h"
#include "app/Widget.h"
#include "scene/Clip.h"
#include "scene/TFrameRenderable.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"
#include "scene/TWidgetControler.h"

namespace Engine {
namespace {

using ClipPtr = std::shared_ptr<Clip>;

// The copy's content, from a deep copy of a clip holding `content`.
template <class T>
std::shared_ptr<T> CopiedContent(const std::shared_ptr<T>& content) {
    ClipPtr clip = Clip::CreateNamed("original");
    clip->SetContent(content);
    return GetClipContentAs<T>(clip->CloneDeep());
}

TEST(ContentCopyTest, ImageCopiesAreIndependent) {
    auto image = std::make_shared<Testing::ContentImage>(32, 16);
    image->MakeStrip(2, 1, ImageAnimInfo::kLoop, 10);
    auto original = std::make_shared<TImageExRenderable>(image);
    original->SetStartCell(1);
    original->SetOwnColor(Color(10, 20, 30));
    int ends = 0;
    original->SetEndCallback([&] { ++ends; });

    // The copy keeps the same image object, start cell 1 and the playing state. It also keeps a
    // callback that still counts into the original's `ends`.
    auto copy = CopiedContent(original);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->GetImage(), image);
    EXPECT_EQ(copy->GetCurrentCell(), 1);
    EXPECT_TRUE(copy->IsPlaying());
    ASSERT_TRUE(copy->GetEndCallback());
    copy->GetEndCallback()();
    EXPECT_EQ(ends, 1);

    // Colour, time and pause changed on the copy must leave the original at red 10, zero elapsed
    // time and not paused.
    copy->SetOwnColor(Color(1, 2, 3));
    copy->Update(0.5f);
    copy->Pause();
    EXPECT_EQ(original->GetOwnColor().r, 10);
    EXPECT_FLOAT_EQ(original->GetElapsed(), 0.0f);
    EXPECT_FALSE(original->IsPaused());
}

TEST(ContentCopyTest, TextCopiesAreIndependent) {
    Testing::GridFont font;
    auto original = std::make_shared<TRenderableString>("", &font);
    original->SetRawText(L"a\nb");
    original->Relayout();

    auto copy = CopiedContent(original);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->GetLines().size(), 2u);
    // The copy keeps the lines already laid out, so its layout is not dirty.
    EXPECT_FALSE(copy->IsLayoutDirty());

    copy->SetRawText(L"c");
    copy->SetTextColor(Color(255, 0, 0));
    EXPECT_EQ(original->GetText(), L"a\nb");
    // The original keeps its two-line text and its white draw colour.
    EXPECT_EQ(original->GetDrawColor().ToPackedArgb(), 0xFFFFFFFFu);
}

TEST(ContentCopyTest, FrameCopyKeepsItsImageIds) {
    auto resources = std::make_shared<Testing::ImageResources>();
    Testing::ResourceLocator locator(resources);
    auto border = std::make_shared<Testing::ContentImage>(8, 8);
    resources->images["BORDER"] = border;
    auto original = std::make_shared<TFrameRenderable>(10.0f, 10.0f, "BORDER", "");

    auto copy = CopiedContent(original);
    ASSERT_TRUE(copy);
    // Replacing the image under "BORDER" after copying shows that the copy holds the id, not the
    // image. It returns the new image once the old one is released.
    resources->images["BORDER"] = std::make_shared<Testing::ContentImage>(8, 8);
    border.reset();  // the group let the old image go
    EXPECT_EQ(copy->GetBorderImage(), resources->images["BORDER"]);
}

TEST(ContentCopyTest, WidgetHostIsNotCopied) {
    auto widget = std::make_shared<Widget>();
    ClipPtr clip = Clip::CreateNamed("button");
    clip->SetContent(std::make_shared<TWidgetControler>(widget));
    ClipPtr copy = clip->CloneDeep();
    ASSERT_TRUE(copy);
    // The copy gets no content at all rather than a second host for the same widget.
    EXPECT_EQ(copy->GetContent(), nullptr);
}

}  // namespace
}  // namespace Engine
