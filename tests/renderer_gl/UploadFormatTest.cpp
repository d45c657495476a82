// What an upload sends for every pixel-format code, on the recording fake.
#include "Fixtures.h"

namespace GlTest {
namespace {

// A texture whose waiting pixels claim any format code.
class FormatTexture : public Engine::GlTexture {
public:
    // Writes the protected format code directly, so any code, including an unsupported one, can be
    // tried on adopted pixels.
    void SetFormat(int format) { mPixelFormat = format; }
};

class UploadFormatTest : public FakeDriverTest {};

TEST_F(UploadFormatTest, EachFormatSendsItsLayout) {
    constexpr int W = 8, H = 4;
    constexpr int kPixels = W * H;
    struct Case {
        int format;
        bool uploaded;
        std::vector<std::string> sent;  // the image call, if any
        int byteSize;
    };
    // Builds the expected glTexImage2D record. The internal format is always GL_RGBA, and the data
    // argument appears as "ptr".
    const auto image = [](GLenum format, GLenum type) {
        return std::vector<std::string>{
            Call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, W, H, 0, format, type, "ptr")};
    };
    const std::vector<std::string> none;
    // Codes 0 to 15 in order. Code 5 refuses the upload. The codes marked none upload without any
    // image call. Byte size follows the layout: code 0 is 8 x 4 x 4 = 128, code 7 one byte per
    // pixel, and code 13 two 16-byte blocks, 32 bytes.
    const Case cases[] = {
        {0, true, image(GL_RGBA, GL_UNSIGNED_BYTE), kPixels * 4},
        {1, true, none, kPixels * 4},
        {2, true, image(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4), kPixels * 2},
        {3, true, image(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1), kPixels * 2},
        {4, true, image(GL_RGB, GL_UNSIGNED_SHORT_5_6_5), kPixels * 2},
        {5, false, none, kPixels * 4},
        {6, true, image(GL_RGB, GL_UNSIGNED_BYTE), kPixels * 3},
        {7, true, image(GL_LUMINANCE, GL_UNSIGNED_BYTE), kPixels},
        {8, true, image(GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE), kPixels * 2},
        {9, true, none, kPixels * 4},
        {10, true, none, kPixels * 4},
        {11, true, none, kPixels * 4},
        {12, true, none, kPixels * 4},
        {13,
         true,
         {Call("glCompressedTexImage2DARB", GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, W,
               H, 0, kPixels * 4, "ptr")},
         kPixels},
        {14, true, none, kPixels * 4},
        {15, true, none, kPixels * 4},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto texture = std::make_shared<FormatTexture>();
        // The texture gets its owning pointer before AdoptPixels and Upload use it.
        texture->SetSelf(texture);
        // A zeroed 8 x 4 buffer. AdoptPixels takes ownership of it.
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[kPixels]());
        ASSERT_TRUE(texture->AdoptPixels(pixels, W, H));
        // The code is overridden only after the pixels are adopted.
        texture->SetFormat(c.format);
        // Clears setup calls, so the filter below sees only what Upload sent.
        TakeCalls();

        EXPECT_EQ(texture->Upload(), c.uploaded);
        std::vector<std::string> sent;
        // rfind(prefix, 0) == 0 is a prefix test that keeps only the image calls.
        for (const std::string& call : TakeCalls())
            if (call.rfind("glTexImage2D", 0) == 0 || call.rfind("glCompressedTexImage2D", 0) == 0)
                sent.push_back(call);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(texture->GetByteSize(), c.byteSize);
        EXPECT_EQ(texture->IsUploaded(), c.uploaded) << "the buffer is freed after an upload";
    }
}

TEST_F(UploadFormatTest, AnUploadTheDriverRejectsKeepsThePixels) {
    Start();
    auto texture = std::make_shared<FormatTexture>();
    texture->SetSelf(texture);
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[16]());
    ASSERT_TRUE(texture->AdoptPixels(pixels, 4, 4));
    TakeCalls();
    // Clean before the upload, then the image call fails.
    Fake().errors = {GL_NO_ERROR, GL_NO_ERROR, GL_NO_ERROR, GL_OUT_OF_MEMORY};
    EXPECT_FALSE(texture->Upload());
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_TRUE(texture->HasPixelBuffer());
    EXPECT_EQ(texture->GetName(), 0u);
    EXPECT_EQ(TakeCalls("glDeleteTextures").size(), 1u);
    // With the kept pixels, a second Upload succeeds.
    EXPECT_TRUE(texture->Upload()) << "a later attempt uploads";
}

TEST_F(UploadFormatTest, BlockPixelsReadBackOnlyTheWantedRectangle) {
    Start();
    auto texture = std::make_shared<FormatTexture>();
    texture->SetSelf(texture);
    // 8 x 8 DXT5: four 16-byte blocks, all transparent black.
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[64]());
    ASSERT_TRUE(texture->AdoptPixels(pixels, 8, 8));
    texture->SetFormat(13);
    // The rectangle widens to whole blocks for decoding; only its own
    // 3 x 3 pixels may be written.
    std::vector<uint32_t> out(9 + 16, 0xDEADBEEFu);
    ASSERT_TRUE(texture->ReadPixels(5, 5, 3, 3, out.data()));
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i < 9 ? 0u : 0xDEADBEEFu) << i;
    // 6 + 3 = 9 passes the 8-pixel edge, so the read is refused.
    EXPECT_FALSE(texture->ReadPixels(6, 6, 3, 3, out.data())) << "past the texture";
}

TEST_F(UploadFormatTest, PvrFormatIndicesMapToPixelCodes) {
    // The pixel codes for indices 0 to 11. Indices 2, 10 and 11 give 0, as does -1.
    const int expected[] = {2, 3, 0, 4, 5, 6, 7, 8, 15, 14, 0, 0};
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(Engine::GlTexture::MapPvrFormat(index), expected[index]) << index;
    EXPECT_EQ(Engine::GlTexture::MapPvrFormat(-1), 0);
}

}  // namespace
}  // namespace GlTest
