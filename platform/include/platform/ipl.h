// Image buffers in the layout of the Intel image library: the IplImage header, its allocation,
// copy, conversion from a device-independent bitmap, and the library's per-thread error status.
//
// Depths 1u/8u/8s/16u/16s/32s/32f; any channel count; channels interleaved per pixel or one plane
// per channel (planes follow each other, each `widthStep` × `height` bytes); rows aligned to 4, 8,
// 16 or 32 bytes; top-left or bottom-left origin; region of interest with channel of interest;
// mask pointer. 1-bit rows pack their bits most significant first, as bitmaps do.
//
// Offsets of a region of interest count memory rows from imageData, whatever the origin. The
// header keeps the field names and meanings image-library code knows; on 64-bit the pointer fields
// are pointer-sized and every other field stays a 32-bit int. Tiled images are not supported:
// headers are created only without tile info.
//
// Errors follow the library's model: a failing call leaves its output as it was and reports a
// status through the calling thread's error handler, which records it for iplGetErrStatus. No
// error ever ends the process, whatever the error mode.
#pragma once

#include "platform/types.h"

// ---- Codes of the header fields ---------------------------------------------------------------

inline constexpr int IPL_DEPTH_SIGN = static_cast<int>(0x80000000u);
inline constexpr int IPL_DEPTH_1U = 1;
inline constexpr int IPL_DEPTH_8U = 8;
inline constexpr int IPL_DEPTH_16U = 16;
inline constexpr int IPL_DEPTH_32F = 32;
inline constexpr int IPL_DEPTH_8S = IPL_DEPTH_SIGN | 8;
inline constexpr int IPL_DEPTH_16S = IPL_DEPTH_SIGN | 16;
inline constexpr int IPL_DEPTH_32S = IPL_DEPTH_SIGN | 32;

inline constexpr int IPL_DATA_ORDER_PIXEL = 0;
inline constexpr int IPL_DATA_ORDER_PLANE = 1;

inline constexpr int IPL_ORIGIN_TL = 0;
inline constexpr int IPL_ORIGIN_BL = 1;

inline constexpr int IPL_ALIGN_4BYTES = 4;
inline constexpr int IPL_ALIGN_8BYTES = 8;
inline constexpr int IPL_ALIGN_16BYTES = 16;
inline constexpr int IPL_ALIGN_32BYTES = 32;
inline constexpr int IPL_ALIGN_DWORD = IPL_ALIGN_4BYTES;
inline constexpr int IPL_ALIGN_QWORD = IPL_ALIGN_8BYTES;

// What iplDeallocate frees.
inline constexpr int IPL_IMAGE_HEADER = 1;
inline constexpr int IPL_IMAGE_DATA = 2;
inline constexpr int IPL_IMAGE_ROI = 4;
inline constexpr int IPL_IMAGE_TILE = 8;
inline constexpr int IPL_IMAGE_MASK = 16;
inline constexpr int IPL_IMAGE_ALL_WITHOUT_MASK =
    IPL_IMAGE_HEADER | IPL_IMAGE_DATA | IPL_IMAGE_ROI | IPL_IMAGE_TILE;
inline constexpr int IPL_IMAGE_ALL = IPL_IMAGE_ALL_WITHOUT_MASK | IPL_IMAGE_MASK;

// ---- Records ----------------------------------------------------------------------------------

// A region of interest. coi 0 means all channels, 1..nChannels one channel.
struct IplROI {
    int coi;
    int xOffset;
    int yOffset;
    int width;
    int height;
};

struct IplTileInfo;  // tiling is not supported; the field stays NULL

struct IplImage {
    int nSize;  // sizeof(IplImage)
    int ID;     // 0
    int nChannels;
    int alphaChannel;  // 0, or the 1-based channel that holds alpha
    int depth;         // IPL_DEPTH_*
    char colorModel[4];
    char channelSeq[4];
    int dataOrder;  // IPL_DATA_ORDER_*
    int origin;     // IPL_ORIGIN_*
    int align;      // IPL_ALIGN_*
    int width;
    int height;
    IplROI* roi;  // NULL: the whole image
    IplImage* maskROI;
    void* imageId;
    IplTileInfo* tileInfo;
    int imageSize;  // bytes of data, padding included
    char* imageData;
    int widthStep;  // bytes of one row (of one plane when planar)
    int BorderMode[4];
    int BorderConst[4];
    char* imageDataOrigin;  // the allocated block, freed by iplDeallocateImage
};

// Device-independent bitmaps as the display path and iplConvertFromDIB use them in memory (a
// packed bitmap is the header, its colour table, then the bits). These are in-memory records:
// nothing stores them in a file or sends them on a wire.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: bottom-up rows; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// ---- Errors -----------------------------------------------------------------------------------

using IPLStatus = int;

inline constexpr IPLStatus IPL_StsOk = 0;
inline constexpr IPLStatus IPL_StsError = -2;
inline constexpr IPLStatus IPL_StsInternal = -3;
inline constexpr IPLStatus IPL_StsNoMem = -4;
inline constexpr IPLStatus IPL_StsBadArg = -5;
inline constexpr IPLStatus IPL_HeaderIsNull = -9;
inline constexpr IPLStatus IPL_BadImageSize = -10;
inline constexpr IPLStatus IPL_BadDataPtr = -12;
inline constexpr IPLStatus IPL_BadNumChannels = -15;
inline constexpr IPLStatus IPL_BadDepth = -17;
inline constexpr IPLStatus IPL_BadAlphaChannel = -18;
inline constexpr IPLStatus IPL_BadOrder = -19;
inline constexpr IPLStatus IPL_BadOrigin = -20;
inline constexpr IPLStatus IPL_BadAlign = -21;
inline constexpr IPLStatus IPL_BadCOI = -24;
inline constexpr IPLStatus IPL_BadROISize = -25;

// Error modes: Leaf and Parent also write the error to standard error; Silent only records it.
inline constexpr int IPL_ErrModeLeaf = 0;
inline constexpr int IPL_ErrModeParent = 1;
inline constexpr int IPL_ErrModeSilent = 2;

using IPLErrorCallBack = IPLStatus (*)(IPLStatus status, const char* funcName, const char* context,
                                       const char* file, int line);

// The calling thread's status: 0 until an error is reported or after it is cleared.
IPLStatus iplGetErrStatus();
void iplSetErrStatus(IPLStatus status);
// The calling thread's error mode; returns the previous one.
int iplSetErrMode(int mode);
int iplGetErrMode();
// Installs the calling thread's handler (NULL: the library's own) and returns the previous one.
IPLErrorCallBack iplRedirectError(IPLErrorCallBack handler);
// Reports an error through the calling thread's handler and returns what it returns.
IPLStatus iplError(IPLStatus status, const char* funcName, const char* context, const char* file,
                   int line);
// A text for the status; never NULL.
const char* iplErrorStr(IPLStatus status);

// ---- Headers and data -------------------------------------------------------------------------

// A new header without data. colorModel and channelSeq keep up to four characters (NULL: empty).
// roi, maskROI and imageId are stored as given. NULL, with the error reported, for arguments
// outside the codes above, a size whose data would not fit in an int, or a non-NULL tileInfo.
IplImage* iplCreateImageHeader(int nChannels, int alphaChannel, int depth, const char* colorModel,
                               const char* channelSeq, int dataOrder, int origin, int align,
                               int width, int height, IplROI* roi, IplImage* maskROI, void* imageId,
                               IplTileInfo* tileInfo);
// Allocate imageSize bytes of data, aligned for any element, for a header that has none; with
// doFill every element is set to the fill value (non-zero sets every bit of a 1-bit image),
// padding included. A header that already holds data is refused (IPL_BadDataPtr).
void iplAllocateImage(IplImage* image, int doFill, int fillValue);
void iplAllocateImageFP(IplImage* image, int doFill, float fillValue);
// Frees the data (nothing when there is none) and clears both data pointers.
void iplDeallocateImage(IplImage* image);
// Frees what the IPL_IMAGE_* flags name: data, the region of interest, the mask image (with
// everything it holds) and, last, the header itself.
void iplDeallocate(IplImage* image, int flag);

IplROI* iplCreateROI(int coi, int xOffset, int yOffset, int width, int height);
void iplSetROI(IplROI* roi, int coi, int xOffset, int yOffset, int width, int height);
void iplDeleteROI(IplROI* roi);

// A new header with the same fields, a copy of the region of interest and of the data; the mask
// and tile pointers are not shared (NULL in the clone). NULL, with the error reported, on failure.
IplImage* iplCloneImage(const IplImage* image);

// Copies the pixels of the source's region into the destination's region: each region is its
// region of interest (the whole image without one) clipped to the image, and the copy covers the
// width and height the two have in common. A channel of interest selects one channel on its
// side, so that one channel can be copied to or from a one-channel image. Depths must match and
// so must the number of channels taken on each side; data orders and alignments may differ.
// Memory rows are copied as they lie (origins are not flipped); masks are not applied.
void iplCopy(IplImage* src, IplImage* dst);

// Converts a packed device-independent bitmap (uncompressed, 1, 4, 8, 24 or 32 bits a pixel,
// bottom-up or top-down) of the image's width and height into the image: an unsigned 8-bit image
// of 1 channel gets the grey level, of 3 or 4 the colour components in the order its channel
// sequence names ("RGB"/"RGBA" or blue first), a 4th channel 255 for alpha; a 1-bit image of 1
// channel gets 1 where the grey level is 128 or more. Rows land where the image's origin puts
// them. Other depths, channel counts or bitmap formats are refused with the error reported. The
// bitmap is read only as far as its own header says.
void iplConvertFromDIB(BITMAPINFOHEADER* dib, IplImage* image);

namespace ztr::ipl {

// Element size in bits (1 for IPL_DEPTH_1U); 0 for an unknown depth.
int BitsOf(int depth);

}  // namespace ztr::ipl
