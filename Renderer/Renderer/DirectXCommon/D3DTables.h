#pragma once
// The renderer interface's index codes as Direct3D values, shared by the
// Direct3D 9 and 8 devices (version 8 has the same numbers, apart from the
// blend-constant factors it lacks). Each lookup answers 0 for a code outside
// its table; the setters refuse such codes before they reach a lookup.
#include "platform/d3d9/D3D9Types.h"

namespace Engine::D3DTables {

// Texture operations 0..4: modulate, add, subtract, select the incoming
// colour (argument 1 is D3DTA_CURRENT), select the texture (argument 2).
constexpr DWORD kTextureOps[5] = {D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT, D3DTOP_SELECTARG1,
                                  D3DTOP_SELECTARG2};
constexpr DWORD kBlendFactors[12] = {
    D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
// Version 8 has no blend-constant factor: codes 10 and 11 give a value the
// device refuses, leaving its blend state as it was.
constexpr DWORD kNoBlendFactor = 0xFFFFFFFFu;
constexpr DWORD kBlendFactors8[12] = {
    D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,  D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, kNoBlendFactor,     kNoBlendFactor};
constexpr DWORD kWraps[2] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP};
// Codes 0 and 1 both sample a point.
constexpr DWORD kFilters[3] = {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR};
constexpr DWORD kCompares[8] = {D3DCMP_NEVER,        D3DCMP_LESS,    D3DCMP_EQUAL,
                                D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};

template <int N>
constexpr bool InTable(const DWORD (&)[N], int code) {
    return code >= 0 && code < N;
}
template <int N>
constexpr DWORD Lookup(const DWORD (&table)[N], int code) {
    return InTable(table, code) ? table[code] : 0;
}

constexpr bool IsTextureOp(int code) {
    return InTable(kTextureOps, code);
}
constexpr bool IsBlend(int code) {
    return InTable(kBlendFactors, code);
}
constexpr bool IsWrap(int code) {
    return InTable(kWraps, code);
}
constexpr bool IsFilter(int code) {
    return InTable(kFilters, code);
}
constexpr bool IsCompare(int code) {
    return InTable(kCompares, code);
}

constexpr DWORD TextureOp(int code) {
    return Lookup(kTextureOps, code);
}
constexpr DWORD Blend(int code) {
    return Lookup(kBlendFactors, code);
}
constexpr DWORD Blend8(int code) {
    return Lookup(kBlendFactors8, code);
}
constexpr DWORD Wrap(int code) {
    return Lookup(kWraps, code);
}
constexpr DWORD Filter(int code) {
    return Lookup(kFilters, code);
}
constexpr DWORD Compare(int code) {
    return Lookup(kCompares, code);
}

}  // namespace Engine::D3DTables
