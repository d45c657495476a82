// Stage set-up by images and combiners.
#include "Renderer/Renderer/DirectX/D3D9Combiner.h"
#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

using SoftD3D::GetSamplerState;
using SoftD3D::GetTextureStageState;

class MaterialTest : public RendererFixture {};

TEST_F(MaterialTest, ImagePreparesItsStageForLinearModulation) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& image = ImageOf(4, 4, Solid(4, 4, 0xFFFFFFFFu));
    ASSERT_TRUE(r.SetActiveTextureStage(2));
    r.SetMaterial(&image);  // something bound on the stage after the one prepared
    r.SetBlendFactors(Engine::kBlendOne, Engine::kBlendOne);
    // Preparing stage 1 makes it the active stage and clears the texture bound on stage 2. Its
    // source-alpha blend factors replace the one-one factors set just before.
    ASSERT_TRUE(image.ApplyToStage(1));
    EXPECT_EQ(r.GetActiveStage(), 1);
    EXPECT_EQ(SoftD3D::GetBoundTexture(Device(), 2), nullptr);
    EXPECT_EQ(GetSamplerState(Device(), 1, D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(GetSamplerState(Device(), 1, D3DSAMP_MAGFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(GetTextureStageState(Device(), 1, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(GetTextureStageState(Device(), 1, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(SoftD3D::GetRenderState(Device(), D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(SoftD3D::GetRenderState(Device(), D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));

    // An image with no texture cannot prepare a stage.
    EXPECT_FALSE(NewImage().ApplyToStage(0));  // no texture
}

TEST_F(MaterialTest, CombinerSetsTheStageAfterItsFirstInput) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& first = ImageOf(4, 4, Solid(4, 4, 0xFFFF0000u));
    D3D9Image& second = ImageOf(4, 4, Solid(4, 4, 0x800000FFu));
    std::shared_ptr<Engine::Combiner> made = r.CreateCombiner();
    // The cast to D3D9Combiner gives access to SetInputs and ApplyToStage.
    auto& combiner = static_cast<Engine::D3D9Combiner&>(*made);
    EXPECT_FALSE(combiner.ApplyToStage(0));  // no inputs yet

    struct Case {
        int colorMode, alphaMode;
        DWORD colorOp, alphaOp;
    };
    // Stage count 1 for the first input: the second goes to stage 2.
    const Case cases[] = {{1, 0, D3DTOP_ADD, D3DTOP_SELECTARG1},
                          {3, 1, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2},
                          {2, 2, D3DTOP_SUBTRACT, D3DTOP_MODULATE}};
    // Each pair of modes picks the device ops for stage 2, for example colour mode 1 gives
    // D3DTOP_ADD and alpha mode 0 gives D3DTOP_SELECTARG1.
    for (const Case& c : cases) {
        combiner.SetInputs(&first, &second, c.colorMode, c.alphaMode);
        ASSERT_TRUE(combiner.ApplyToStage(0));
        // ApplyToStage(0) leaves stage 2 active, the stage of the second input.
        EXPECT_EQ(r.GetActiveStage(), 2);
        EXPECT_EQ(GetTextureStageState(Device(), 2, D3DTSS_COLOROP), c.colorOp);
        EXPECT_EQ(GetTextureStageState(Device(), 2, D3DTSS_ALPHAOP), c.alphaOp);
        EXPECT_EQ(GetSamplerState(Device(), 2, D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
    }
    // Modes outside the tables leave what the second input set: modulation.
    combiner.SetInputs(&first, &second, 9, 9);
    ASSERT_TRUE(combiner.ApplyToStage(0));
    EXPECT_EQ(GetTextureStageState(Device(), 2, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(GetTextureStageState(Device(), 2, D3DTSS_ALPHAOP), DWORD(D3DTOP_MODULATE));
    // The second input counts as a material that the combiner uses.
    EXPECT_TRUE(combiner.UsesMaterial(&second));
}

TEST_F(MaterialTest, DefaultMaterialIsSentOnlyWhenItChanges) {
    D3D9Renderer& r = MakeRenderer();
    r.ApplyDefaultMaterial();
    // The default material matches what the renderer already holds, so neither this call nor the
    // draw below sends SetMaterial.
    EXPECT_EQ(SoftD3D::CallCount(SoftD3D::Call::SetMaterial), 0);
    ASSERT_TRUE(r.BeginFrame());
    r.FillRect(0.0f, 0.0f, 4.0f, 4.0f, 0xFFFFFFFFu);
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(SoftD3D::CallCount(SoftD3D::Call::SetMaterial), 0);
}

}  // namespace
}  // namespace D3D9RendererTest
