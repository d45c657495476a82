/*
 * Converts structures and states between versions 8 and 9. MapStageState sorts a version-8 texture
 * stage state into a version-9 sampler state, a stage state with the same number, or a refusal.
 * The parameter, caps, viewport, material and desc conversions copy fields one by one.
 * ToParameters9 also refuses a combination that version 8 disallows. ToDesc8 computes the Size
 * that version 8 reports and the version-9 desc lacks.
 */
#include "platform/d3d8/Translate8.h"

namespace SoftD3D8 {

StageStateTarget MapStageState(D3DTEXTURESTAGESTATETYPE type) {
    // These ten states are returned as sampler states with their version-9 numbers. They are
    // decided here, before the range test below.
    switch (DWORD(type)) {
        case D3DTSS_ADDRESSU:
            return {StageStateTarget::kSampler, D3DSAMP_ADDRESSU};
        case D3DTSS_ADDRESSV:
            return {StageStateTarget::kSampler, D3DSAMP_ADDRESSV};
        case D3DTSS_ADDRESSW:
            return {StageStateTarget::kSampler, D3DSAMP_ADDRESSW};
        case D3DTSS_BORDERCOLOR:
            return {StageStateTarget::kSampler, D3DSAMP_BORDERCOLOR};
        case D3DTSS_MAGFILTER:
            return {StageStateTarget::kSampler, D3DSAMP_MAGFILTER};
        case D3DTSS_MINFILTER:
            return {StageStateTarget::kSampler, D3DSAMP_MINFILTER};
        case D3DTSS_MIPFILTER:
            return {StageStateTarget::kSampler, D3DSAMP_MIPFILTER};
        case D3DTSS_MIPMAPLODBIAS:
            return {StageStateTarget::kSampler, D3DSAMP_MIPMAPLODBIAS};
        case D3DTSS_MAXMIPLEVEL:
            return {StageStateTarget::kSampler, D3DSAMP_MAXMIPLEVEL};
        case D3DTSS_MAXANISOTROPY:
            return {StageStateTarget::kSampler, D3DSAMP_MAXANISOTROPY};
        default:
            break;
    }
    // Colour and alpha operations and arguments, bump mapping, coordinate
    // index, transform flags and result argument keep their numbers; 12 and
    // everything past D3DTSS_RESULTARG are not version-8 states.
    if (type >= D3DTSS_COLOROP && type <= D3DTSS_RESULTARG && type != 12)
        return {StageStateTarget::kStage, type};
    return {StageStateTarget::kRefused, 0};
}

bool IsVersion8Blend(DWORD value) {
    // The range runs from D3DBLEND_ZERO through D3DBLEND_SRCALPHASAT. Zero and anything above the
    // upper bound return false.
    return value >= D3DBLEND_ZERO && value <= D3DBLEND_SRCALPHASAT;
}

bool ToParameters9(const D3DPRESENT_PARAMETERS8& in, D3DPRESENT_PARAMETERS* out) {
    // A windowed device must use the default interval; otherwise false is returned and out is not
    // touched.
    if (in.Windowed && in.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT)
        return false;
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = in.BackBufferWidth;
    p.BackBufferHeight = in.BackBufferHeight;
    p.BackBufferFormat = in.BackBufferFormat;
    p.BackBufferCount = in.BackBufferCount;
    p.MultiSampleType = in.MultiSampleType;
    // Version 8 has no quality level, so the version-9 field is always zero.
    p.MultiSampleQuality = 0;
    p.SwapEffect = in.SwapEffect;
    p.hDeviceWindow = in.hDeviceWindow;
    p.Windowed = in.Windowed;
    p.EnableAutoDepthStencil = in.EnableAutoDepthStencil;
    p.AutoDepthStencilFormat = in.AutoDepthStencilFormat;
    p.Flags = in.Flags;
    p.FullScreen_RefreshRateInHz = in.FullScreen_RefreshRateInHz;
    // The version-9 field holds the same value without the full-screen prefix.
    p.PresentationInterval = in.FullScreen_PresentationInterval;
    *out = p;
    return true;
}

// MultiSampleQuality has no version-8 field and is dropped.
D3DPRESENT_PARAMETERS8 ToParameters8(const D3DPRESENT_PARAMETERS& in) {
    D3DPRESENT_PARAMETERS8 p{};
    p.BackBufferWidth = in.BackBufferWidth;
    p.BackBufferHeight = in.BackBufferHeight;
    p.BackBufferFormat = in.BackBufferFormat;
    p.BackBufferCount = in.BackBufferCount;
    p.MultiSampleType = in.MultiSampleType;
    p.SwapEffect = in.SwapEffect;
    p.hDeviceWindow = in.hDeviceWindow;
    p.Windowed = in.Windowed;
    p.EnableAutoDepthStencil = in.EnableAutoDepthStencil;
    p.AutoDepthStencilFormat = in.AutoDepthStencilFormat;
    p.Flags = in.Flags;
    p.FullScreen_RefreshRateInHz = in.FullScreen_RefreshRateInHz;
    p.FullScreen_PresentationInterval = in.PresentationInterval;
    return p;
}

D3DCAPS8 ToCaps8(const D3DCAPS9& in) {
    // Every field not assigned below stays zero from the value-initialization.
    D3DCAPS8 c{};
    c.DeviceType = in.DeviceType;
    c.AdapterOrdinal = in.AdapterOrdinal;
    c.Caps = in.Caps;
    c.Caps2 = in.Caps2;
    c.Caps3 = in.Caps3;
    c.PresentationIntervals = in.PresentationIntervals;
    c.CursorCaps = in.CursorCaps;
    c.DevCaps = in.DevCaps;
    c.PrimitiveMiscCaps = in.PrimitiveMiscCaps;
    c.RasterCaps = in.RasterCaps;
    c.ZCmpCaps = in.ZCmpCaps;
    c.SrcBlendCaps = in.SrcBlendCaps;
    c.DestBlendCaps = in.DestBlendCaps;
    c.AlphaCmpCaps = in.AlphaCmpCaps;
    c.ShadeCaps = in.ShadeCaps;
    c.TextureCaps = in.TextureCaps;
    c.TextureFilterCaps = in.TextureFilterCaps;
    c.CubeTextureFilterCaps = in.CubeTextureFilterCaps;
    c.VolumeTextureFilterCaps = in.VolumeTextureFilterCaps;
    c.TextureAddressCaps = in.TextureAddressCaps;
    c.VolumeTextureAddressCaps = in.VolumeTextureAddressCaps;
    c.LineCaps = in.LineCaps;
    c.MaxTextureWidth = in.MaxTextureWidth;
    c.MaxTextureHeight = in.MaxTextureHeight;
    c.MaxVolumeExtent = in.MaxVolumeExtent;
    c.MaxTextureRepeat = in.MaxTextureRepeat;
    c.MaxTextureAspectRatio = in.MaxTextureAspectRatio;
    c.MaxAnisotropy = in.MaxAnisotropy;
    c.MaxVertexW = in.MaxVertexW;
    c.GuardBandLeft = in.GuardBandLeft;
    c.GuardBandTop = in.GuardBandTop;
    c.GuardBandRight = in.GuardBandRight;
    c.GuardBandBottom = in.GuardBandBottom;
    c.ExtentsAdjust = in.ExtentsAdjust;
    c.StencilCaps = in.StencilCaps;
    c.FVFCaps = in.FVFCaps;
    c.TextureOpCaps = in.TextureOpCaps;
    c.MaxTextureBlendStages = in.MaxTextureBlendStages;
    c.MaxSimultaneousTextures = in.MaxSimultaneousTextures;
    return c;
}

D3DVIEWPORT9 ToViewport9(const D3DVIEWPORT8& in) {
    // Fields are listed in the version-9 member order: X, Y, Width, Height, MinZ, MaxZ.
    return D3DVIEWPORT9{in.X, in.Y, in.Width, in.Height, in.MinZ, in.MaxZ};
}

D3DMATERIAL9 ToMaterial9(const D3DMATERIAL8& in) {
    // The member order is Diffuse, Ambient, Specular, Emissive, Power.
    return D3DMATERIAL9{in.Diffuse, in.Ambient, in.Specular, in.Emissive, in.Power};
}

D3DSURFACE_DESC8 ToDesc8(const D3DSURFACE_DESC& in) {
    D3DSURFACE_DESC8 d{};
    d.Format = in.Format;
    d.Type = in.Type;
    d.Usage = in.Usage;
    d.Pool = in.Pool;
    d.MultiSampleType = in.MultiSampleType;
    d.Width = in.Width;
    d.Height = in.Height;
    UINT pixels = in.Width * in.Height;
    switch (in.Format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
            // For example, 640 x 480 X8R8G8B8 gives 307200 pixels, or 1228800 bytes.
            d.Size = pixels * 4;
            break;
        case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE:
            d.Size = pixels * 2;
            break;
        case D3DFMT_DXT5:  // 16 bytes per 4 x 4 block
            // Partial blocks round up, so 10 x 6 gives 3 x 2 blocks, or 96 bytes.
            d.Size = ((in.Width + 3) / 4) * ((in.Height + 3) / 4) * 16;
            break;
        default:
            // Any other format reports a size of 0.
            d.Size = 0;
            break;
    }
    return d;
}

}  // namespace SoftD3D8
