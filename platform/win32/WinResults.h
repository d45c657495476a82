/*
 * Defines the COM result codes and the success tests, unless ENGINE_HRESULT_CODES_DEFINED is
 * already defined.
 */
#pragma once
// The COM result codes the stand-ins return.
#include "platform/win32/WinTypes.h"

#ifndef ENGINE_HRESULT_CODES_DEFINED
#define ENGINE_HRESULT_CODES_DEFINED
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// Only negative results fail, so S_FALSE counts as success just like S_OK.
inline bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline bool FAILED(HRESULT hr) {
    return hr < 0;
}
#endif
