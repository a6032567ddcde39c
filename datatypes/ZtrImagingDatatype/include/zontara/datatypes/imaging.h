// The image datatype: its class id, typed interface and dispatch twin, its init-data record and
// the record's byte form, as block libraries use them (they never link the datatype library).
//
// Init data (36 bytes, little-endian, nine 32-bit fields in this order):
//   offset  0  iWidth             offset 20  bAlphaChannel (the last channel is alpha)
//   offset  4  iHeight            offset 24  bFlipped (origin bottom-left)
//   offset  8  iDepth             offset 28  bPixelOrder (interleaved, else one plane a channel)
//   offset 12  iNumberOfChannels  offset 32  bAlignQuadWord (rows aligned to 8 bytes, else 4)
//   offset 16  eColorModel
// iDepth is an image-library depth code (IPL_DEPTH_* of platform/ipl.h); the flags are booleans,
// any value but 0 meaning TRUE. Read and write the record with ZtrImageInitDataFromBytes and
// ZtrImageInitDataToBytes, never by casting the bytes.
//
// Serialised image: the image's data bytes as its IplImage lays them out, rows padded to the
// alignment, planes one after the other; the size is the image's imageSize.
#pragma once

#include <cstddef>

#include "platform/automation.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/datatype_disp.h"
#include "zontara/datatypes/le_codec.h"

// A device context handed to the drawing calls stands for a QPainter*.
using HDC = void*;

// {3897339F-60B4-11D4-A28A-CF461A886A4A}
inline constexpr CLSID CLSID_DTImage = {
    0x3897339F, 0x60B4, 0x11D4, {0xA2, 0x8A, 0xCF, 0x46, 0x1A, 0x88, 0x6A, 0x4A}};
// {3897339E-60B4-11D4-A28A-CF461A886A4A}
inline constexpr IID IID_IDTImage = {
    0x3897339E, 0x60B4, 0x11D4, {0xA2, 0x8A, 0xCF, 0x46, 0x1A, 0x88, 0x6A, 0x4A}};
// {4ACC1D06-24DC-4C81-B89F-FD3A97818CFC}
inline constexpr IID IID_IDTImageDisp = {
    0x4ACC1D06, 0x24DC, 0x4C81, {0xB8, 0x9F, 0xFD, 0x3A, 0x97, 0x81, 0x8C, 0xFC}};

enum ZTR_IMAGE_COLOR_MODEL : std::int32_t {
    ZTR_IMAGE_BGR = 0,
    ZTR_IMAGE_RGB = 1,
    ZTR_IMAGE_GRAY = 2,
    ZTR_IMAGE_HSV = 3,
    ZTR_IMAGE_HLS = 4,
    ZTR_IMAGE_XYZ = 5,
    ZTR_IMAGE_YUV = 6,
    ZTR_IMAGE_YCr = 7,
    ZTR_IMAGE_YCC = 8,
    ZTR_IMAGE_LUV = 9,
    ZTR_IMAGE_UNDEFINED = 10,
};

struct ZTR_IMAGE_INIT_DATA {
    int iWidth;
    int iHeight;
    int iDepth;
    int iNumberOfChannels;
    ZTR_IMAGE_COLOR_MODEL eColorModel;
    LONG bAlphaChannel;
    LONG bFlipped;
    LONG bPixelOrder;
    LONG bAlignQuadWord;
};

inline constexpr std::size_t ZTR_IMAGE_INIT_DATA_SIZE = 36;

// Reads the record from its 36 bytes. The colour model is taken as it stands, even outside the
// enumeration; the image's Init refuses such a value.
inline ZTR_IMAGE_INIT_DATA ZtrImageInitDataFromBytes(const void* bytes) {
    const auto* p = static_cast<const BYTE*>(bytes);
    ZTR_IMAGE_INIT_DATA d;
    d.iWidth = ztr::le::LoadI32(p + 0);
    d.iHeight = ztr::le::LoadI32(p + 4);
    d.iDepth = ztr::le::LoadI32(p + 8);
    d.iNumberOfChannels = ztr::le::LoadI32(p + 12);
    d.eColorModel = static_cast<ZTR_IMAGE_COLOR_MODEL>(ztr::le::LoadI32(p + 16));
    d.bAlphaChannel = ztr::le::LoadI32(p + 20);
    d.bFlipped = ztr::le::LoadI32(p + 24);
    d.bPixelOrder = ztr::le::LoadI32(p + 28);
    d.bAlignQuadWord = ztr::le::LoadI32(p + 32);
    return d;
}

// Writes the record's 36 bytes.
inline void ZtrImageInitDataToBytes(const ZTR_IMAGE_INIT_DATA& d, void* bytes) {
    auto* p = static_cast<BYTE*>(bytes);
    ztr::le::StoreI32(p + 0, d.iWidth);
    ztr::le::StoreI32(p + 4, d.iHeight);
    ztr::le::StoreI32(p + 8, d.iDepth);
    ztr::le::StoreI32(p + 12, d.iNumberOfChannels);
    ztr::le::StoreI32(p + 16, d.eColorModel);
    ztr::le::StoreI32(p + 20, d.bAlphaChannel);
    ztr::le::StoreI32(p + 24, d.bFlipped);
    ztr::le::StoreI32(p + 28, d.bPixelOrder);
    ztr::le::StoreI32(p + 32, d.bAlignQuadWord);
}

// A picture in the image library's IplImage (platform/ipl.h), described by its init data. Init
// makes a new zero-filled image each time, so an IplImage fetched before Init is stale.
struct IDTImage : IZontaraDatatype {
    // The IplImage*, owned by the object (NULL before Init and after Done). A block may change its
    // roi for the time of a call and must give it back.
    STDMETHOD(GetIplImage)(void** ppIplImg) PURE;
    // The BITMAPINFO (header and a 256-entry colour table, 1064 bytes) describing the image's data
    // as a device-independent bitmap; E_FAIL (and NULL) unless the image is displayable: 1 or 3
    // channels, colour model BGR or GRAY, depth 8 (or depth 1 with one channel), interleaved,
    // rows aligned to 4 bytes.
    STDMETHOD(GetDIBHeader)(void** ppBmpHdr) PURE;
    // Converts a packed bitmap (header, colour table, bits) of the image's size into the image
    // (iplConvertFromDIB); E_FAIL when the conversion reports an error. The bitmap is read as far
    // as its header describes it.
    STDMETHOD(RefreshFromDIB)(void* pBmpHdr) PURE;
    // Draws the whole picture at (0, 0); E_FAIL when the image is not displayable or nothing was
    // drawn.
    STDMETHOD(DrawImage)(HDC hdc) PURE;
    // Draws the dxSrc × dySrc part of the picture at (xSrc, ySrc) (top-left origin, as the picture
    // is seen, clipped to it) at (xDst, yDst); E_FAIL when not displayable or nothing was drawn.
    STDMETHOD(DrawImageEx)
    (HDC hdc, int xSrc, int ySrc, int dxSrc, int dySrc, int xDst, int yDst) PURE;
};

struct IDTImageDisp : IZontaraDatatypeDisp {
    // Property "Pixel": the element at memory row `row`, column `col`, channel `channel`: VT_BOOL
    // for 1-bit images, VT_I4 for the integer depths, VT_R8 for float. E_POINTER for NULL, E_FAIL
    // outside the image, E_ACCESSDENIED when the image has no data.
    STDMETHOD(get_Pixel)(LONG row, LONG col, LONG channel, VARIANT* pVal) PURE;
    // Properties "Height", "Width", "Depth": the init data's; E_POINTER for NULL.
    STDMETHOD(get_Height)(LONG* pVal) PURE;
    STDMETHOD(get_Width)(LONG* pVal) PURE;
    STDMETHOD(get_Depth)(LONG* pVal) PURE;
};
