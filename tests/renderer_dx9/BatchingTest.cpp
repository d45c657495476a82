// Submission: batches of image records, clipping against the clip rectangle,
// lines, the draw scale and the half-pixel shift.
#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

using SoftD3D::Call;
using SoftD3D::CallCount;

// Opaque black, what the back buffer holds where nothing was drawn.
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

class BatchingTest : public RendererFixture {
protected:
    // Pixels of the back buffer equal to `color`, inside and outside a rectangle.
    struct Split {
        int inside = 0;
        int outside = 0;
    };
    // Scans the whole back buffer and splits matching pixels by the half-open rectangle [x0, x1) x
    // [y0, y1).
    Split CountColor(uint32_t color, int x0, int y0, int x1, int y1) const {
        Split split;
        const SoftD3D::PixelView view = BackBuffer();
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x) {
                if (view.At(x, y) != color) continue;
                const bool in = int(x) >= x0 && int(x) < x1 && int(y) >= y0 && int(y) < y1;
                ++(in ? split.inside : split.outside);
            }
        return split;
    }

    // Lays 4 x 4 white quads over the whole source in rows of 16, so 256 quads cover a 64 x 64
    // area.
    static std::vector<Engine::ImageQuad> Quads(int count) {
        std::vector<Engine::ImageQuad> quads(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            Engine::ImageQuad& q = quads[size_t(i)];
            q.x = float(i % 16) * 4.0f;
            q.y = float(i / 16) * 4.0f;
            q.width = 4.0f;
            q.height = 4.0f;
            q.source = Engine::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
            q.color = 0xFFFFFFFFu;
        }
        return quads;
    }
};

// Each record is two triangles, so arg1 / 2 gives records per draw. Batches hold at most 191
// records: 250 gives 191 + 59, 192 gives 191 + 1.
TEST_F(BatchingTest, RecordsAreDrawnInBatchesOf191) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& image = ImageOf(4, 4, Solid(4, 4, kRed));
    struct Case {
        int records;
        std::vector<int> batches;
    };
    const Case cases[] = {{250, {191, 59}}, {191, {191}}, {192, {191, 1}}, {1, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        const std::vector<Engine::ImageQuad> quads = Quads(c.records);
        ASSERT_TRUE(r.BeginFrame());
        SoftD3D::ClearCallLog();
        r.DrawImageQuads(&image, quads.data(), c.records);
        std::vector<int> drawn;
        for (const SoftD3D::CallRecord& record : SoftD3D::CallLog())
            if (record.call == Call::DrawPrimitiveUP) {
                EXPECT_EQ(record.arg0, DWORD(D3DPT_TRIANGLELIST));
                drawn.push_back(int(record.arg1) / 2);
            }
        EXPECT_EQ(drawn, c.batches);
        ASSERT_TRUE(r.EndFrame());
    }
}

TEST_F(BatchingTest, InstancesBatchLikeQuads) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& image = ImageOf(4, 4, Solid(4, 4, kRed));
    std::vector<Engine::ImageInstance> instances(250);
    for (Engine::ImageInstance& instance : instances) {
        instance.width = 2.0f;
        instance.height = 2.0f;
        instance.source = Engine::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
        instance.color = 0xFFFFFFFFu;
    }
    ASSERT_TRUE(r.BeginFrame());
    SoftD3D::ClearCallLog();
    r.DrawImageInstances(&image, instances.data(), 250);
    // 250 instances give 382 triangles (191 records) and 118 triangles (59 records).
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP, D3DPT_TRIANGLELIST, 382), 1);
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP, D3DPT_TRIANGLELIST, 118), 1);
    ASSERT_TRUE(r.EndFrame());
}

TEST_F(BatchingTest, QuadsCoverExactlyTheirPixels) {
    D3D9Renderer& r = MakeRenderer();
    ASSERT_TRUE(r.BeginFrame());
    // Width 10 and height 7 from (3, 5) cover x 3 to 12 and y 5 to 11, 70 pixels. None outside
    // shows the half-pixel shift keeps edges exact.
    r.FillRect(3.0f, 5.0f, 10.0f, 7.0f, kRed);
    ASSERT_TRUE(r.EndFrame());
    const Split split = CountColor(kRed, 3, 5, 13, 12);
    EXPECT_EQ(split.inside, 70);
    EXPECT_EQ(split.outside, 0);
}

TEST_F(BatchingTest, DrawScaleMultipliesPositions) {
    D3D9Renderer& r = MakeRenderer();
    // With scale 2 x 3, the rectangle (1, 1, 4, 2) becomes x 2 to 10 and y 3 to 9, so 8 x 6 = 48
    // pixels.
    r.SetDrawScale(2.0f, 3.0f);
    ASSERT_TRUE(r.BeginFrame());
    r.FillRect(1.0f, 1.0f, 4.0f, 2.0f, kRed);
    r.DrawLine(1.0f, 10.0f, 5.0f, 10.0f, 0xFF00FF00u);
    ASSERT_TRUE(r.EndFrame());
    const Split split = CountColor(kRed, 2, 3, 10, 9);
    EXPECT_EQ(split.inside, 48);
    EXPECT_EQ(split.outside, 0);
    // The line runs from x 2 to 10 on row 30.
    EXPECT_EQ(CountColor(0xFF00FF00u, 2, 30, 10, 31).inside, 8);
}

TEST_F(BatchingTest, ClippingKeepsEveryPixelInsideTheClipRectangle) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& image = ImageOf(8, 8, Solid(8, 8, kRed));
    const std::vector<Engine::ImageQuad> quads = Quads(256);  // the whole 64 x 64 target
    // Width 20 and height 9 at (10, 12) give x 10 to 30 and y 12 to 21, 180 pixels.
    r.SetClipRect(Engine::FloatRect(10.0f, 12.0f, 20.0f, 9.0f));
    ASSERT_TRUE(r.IsClipping());
    ASSERT_TRUE(r.BeginFrame());
    r.FillRect(0.0f, 0.0f, 64.0f, 64.0f, 0xFF00FF00u);
    ASSERT_TRUE(r.EndFrame());
    Split split = CountColor(0xFF00FF00u, 10, 12, 30, 21);
    EXPECT_EQ(split.inside, 180);
    EXPECT_EQ(split.outside, 0);

    ASSERT_TRUE(r.BeginFrame());
    // Quads over the whole target plus a rotated image must still land only on the same 180
    // pixels.
    r.DrawImageQuads(&image, quads.data(), int(quads.size()));
    Engine::Matrix3 turned = Engine::RotationMatrix3(0.7f);
    turned.Translate(20.0f, 16.0f);
    r.DrawImageWithMatrix(&image, &turned, 0xFFFFFFFFu);
    ASSERT_TRUE(r.EndFrame());
    split = CountColor(kRed, 10, 12, 30, 21);
    EXPECT_EQ(split.inside, 180);
    EXPECT_EQ(split.outside, 0);
}

// Opens the protected submission to the test.
class SubmittingRenderer : public D3D9Renderer {
public:
    using D3D9Renderer::SubmitTriangles;
};

TEST_F(BatchingTest, ClippedListsOfPartialTrianglesDrawNothing) {
    ASSERT_TRUE(Engine::LoadDirect3DLibrary("d3d9.dll"));
    // Built directly rather than with MakeRenderer so that SubmitTriangles is reachable.
    auto r = std::make_shared<SubmittingRenderer>();
    Engine::SetCurrentRenderer(r);
    Engine::OsWinData window(FakeWindow());
    ASSERT_TRUE(r->CreateDevice(&window, 32, 32));
    r->SetClipRect(Engine::FloatRect(0.0f, 0.0f, 16.0f, 16.0f));
    Engine::QuadVertex vertices[7];
    for (int i = 0; i < 7; ++i) {
        // Each triple is (0, 0), (20, 0), (0, 20), a triangle crossing the clip edge at 16.
        vertices[i].x = float(i % 3 == 1 ? 20 : 0);
        vertices[i].y = float(i % 3 == 2 ? 20 : 0);
        vertices[i].color = kRed;
    }
    ASSERT_TRUE(r->BeginFrame());
    SoftD3D::ClearCallLog();
    // Seven vertices leave a trailing partial triangle and nothing is drawn. Six vertices, two
    // whole triangles, go out in one draw.
    r->SubmitTriangles(vertices, 7);
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP), 0);
    r->SubmitTriangles(vertices, 6);
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP), 1);
    ASSERT_TRUE(r->EndFrame());
    r->DestroyDevice();
}

TEST_F(BatchingTest, LinesArePairsOfVertices) {
    D3D9Renderer& r = MakeRenderer();
    std::vector<Engine::LineVertex> vertices(5);
    for (int i = 0; i < 5; ++i) {
        vertices[size_t(i)].x = float(i * 10);
        vertices[size_t(i)].y = 4.0f;
        vertices[size_t(i)].color = kRed;
    }
    ASSERT_TRUE(r.BeginFrame());
    SoftD3D::ClearCallLog();
    // Five vertices pair into two lines and the fifth is dropped, giving one line-list draw of 2
    // with format 0x42.
    r.DrawLines2D(vertices.data(), 5);
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP, D3DPT_LINELIST, 2), 1);
    EXPECT_EQ(SoftD3D::GetFVF(Device()), DWORD(0x42));
    // Nothing to draw is not sent.
    r.DrawLines2D(vertices.data(), 1);
    r.DrawLines2D(nullptr, 4);
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP), 1);
    ASSERT_TRUE(r.EndFrame());
    // Lines are drawn untextured and the caller's vertices stay as they were.
    EXPECT_EQ(vertices[1].x, 10.0f);
    // Lines run 0 to 10 and 20 to 30 on row 4. Vertices 1 and 2 are not a pair, so (15, 4) stays
    // clear.
    EXPECT_EQ(CountColor(kRed, 0, 4, 10, 5).inside, 10);
    EXPECT_EQ(CountColor(kRed, 20, 4, 30, 5).inside, 10);
    EXPECT_EQ(Pixel(15, 4), kClear);
}

}  // namespace
}  // namespace D3D9RendererTest
