#pragma once
// The Direct3D 8 values and structures the Direct3D 8 renderer passes. Names
// both versions spell alike (result codes, formats, pools, render states,
// blend codes, vertex-format bits, matrices...) come from D3D9Types.h with the
// same numbers. Three version-8 names would collide with a version-9 one of
// another layout or value, so they carry the suffix 8: D3DPRESENT_PARAMETERS8,
// D3DSURFACE_DESC8 and D3D_SDK_VERSION8. That keeps both headers usable in one
// file, and a version-9 structure handed to a version-8 call fails to compile.
#include "platform/d3d9/D3D9Types.h"

// The SDK version of the 8.1 runtime, the only one Direct3DCreate8 accepts.
constexpr UINT D3D_SDK_VERSION8 = 220;

// Filters and addressing are texture-stage states in version 8.
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSU = D3DTEXTURESTAGESTATETYPE(13);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSV = D3DTEXTURESTAGESTATETYPE(14);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_BORDERCOLOR = D3DTEXTURESTAGESTATETYPE(15);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAGFILTER = D3DTEXTURESTAGESTATETYPE(16);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MINFILTER = D3DTEXTURESTAGESTATETYPE(17);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPFILTER = D3DTEXTURESTAGESTATETYPE(18);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPMAPLODBIAS = D3DTEXTURESTAGESTATETYPE(19);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAXMIPLEVEL = D3DTEXTURESTAGESTATETYPE(20);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAXANISOTROPY = D3DTEXTURESTAGESTATETYPE(21);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSW = D3DTEXTURESTAGESTATETYPE(25);

// The last render state version 8 has; later ones (D3DRS_BLENDFACTOR among
// them) are refused.
constexpr D3DRENDERSTATETYPE D3DRS_NORMALORDER = D3DRENDERSTATETYPE(173);

// A vertex-shader handle with this bit set names a programmable shader, not a
// vertex format.
constexpr DWORD D3DFVF_RESERVED0 = 0x001;

// Version 8 has no multisample quality, and names the interval for full
// screen only: a windowed device must leave it D3DPRESENT_INTERVAL_DEFAULT.
struct D3DPRESENT_PARAMETERS8 {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
};

// Version 8 reports the byte size of the surface and no multisample quality.
struct D3DSURFACE_DESC8 {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    UINT Width;
    UINT Height;
};

struct D3DVIEWPORT8 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

struct D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

// The leading fields of the documented capability record, through the
// texture-stage counts the renderer reads.
struct D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals;
    DWORD CursorCaps;
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps;
    DWORD RasterCaps;
    DWORD ZCmpCaps;
    DWORD SrcBlendCaps;
    DWORD DestBlendCaps;
    DWORD AlphaCmpCaps;
    DWORD ShadeCaps;
    DWORD TextureCaps;
    DWORD TextureFilterCaps;
    DWORD CubeTextureFilterCaps;
    DWORD VolumeTextureFilterCaps;
    DWORD TextureAddressCaps;
    DWORD VolumeTextureAddressCaps;
    DWORD LineCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxVolumeExtent;
    DWORD MaxTextureRepeat;
    DWORD MaxTextureAspectRatio;
    DWORD MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    DWORD StencilCaps;
    DWORD FVFCaps;
    DWORD TextureOpCaps;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
};
