// The interface every datatype component implements; each typed datatype interface derives from it.
#pragma once

#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/param.h"

struct IZontaraDatatype : IUnknown {
    // Allocates the payload for the datatype's own init-data record (NULL is allowed).
    STDMETHOD(Init)(void* pInitData) PURE;
    STDMETHOD(Done)() PURE;
    // Copies the payload of an object of the same class.
    STDMETHOD(CopyFrom)(IZontaraDatatype* pDatatype) PURE;
    // Sets pValue->castType to the cast delivered. With pValue NULL, only answers whether the cast
    // is supported (success = yes).
    STDMETHOD(ConvertTo)(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) PURE;
    STDMETHOD(ConvertFrom)(ZTR_PARAM_VALUE* pValue) PURE;
    // Writes GetSerializedSize bytes.
    STDMETHOD(Serialize)(void* pStream) PURE;
    STDMETHOD(Unserialize)(DWORD dwSize, void* pStream) PURE;
    // Borrowed text, valid until the object next changes.
    STDMETHOD(GetInfoStr)(unsigned char** ppchInfo) PURE;
    STDMETHOD(GetInitData)(void** ppInitData) PURE;
    STDMETHOD(GetInitDataSize)(DWORD* pdwSize) PURE;
    STDMETHOD(GetSerializedSize)(DWORD* pdwSize) PURE;
};
