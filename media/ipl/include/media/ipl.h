// The image library's operations on IplImage buffers (the header, allocation and copy are the
// platform's, included here).
//
// Every operation takes each image's region: its region of interest clipped to the image (the
// whole image without one), and the channel of interest when one is set. Sources and destination
// meet on the width and height their regions have in common. Rows are memory rows whatever the
// origin, as region offsets are. An operation whose destination has a mask image writes only the
// pixels whose mask element (at the same image position, 1-bit or 8-bit) is not zero.
//
// Signed 8-bit images, and signed 32-bit ones where OpenCV refuses them, are filtered, resampled
// and warped in float (32 or 64 bits, exact for the depth) and rounded to nearest and saturated
// back.
//
// A failing call leaves its destination as it was and reports a status through the calling
// thread's error handler (iplGetErrStatus reads it). Bad headers are statuses, never crashes.
#pragma once

#include "platform/ipl.h"

// ---- Codes ------------------------------------------------------------------------------------

inline constexpr int IPL_INTER_NN = 0;
inline constexpr int IPL_INTER_LINEAR = 1;
inline constexpr int IPL_INTER_CUBIC = 2;
inline constexpr int IPL_INTER_SUPER = 3;
// Added to an interpolation of iplRotate: the rotated image's edges are smoothed.
inline constexpr int IPL_SMOOTH_EDGE = 16;

inline constexpr int IPL_BORDER_CONSTANT = 0;
inline constexpr int IPL_BORDER_REPLICATE = 1;
inline constexpr int IPL_BORDER_REFLECT = 2;
inline constexpr int IPL_BORDER_WRAP = 3;

// Fixed filters.
enum IplFilter {
    IPL_PREWITT_3x3_V = 0,
    IPL_PREWITT_3x3_H,
    IPL_SOBEL_3x3_V,
    IPL_SOBEL_3x3_H,
    IPL_LAPLACIAN_3x3,
    IPL_LAPLACIAN_5x5,
    IPL_GAUSSIAN_3x3,
    IPL_GAUSSIAN_5x5,
    IPL_HIPASS_3x3,
    IPL_HIPASS_5x5,
    IPL_SHARPEN_3x3,
};

// Dithering of iplReduceBits.
inline constexpr int IPL_DITHER_NONE = 0;
inline constexpr int IPL_DITHER_FS = 1;       // Floyd and Steinberg's error diffusion
inline constexpr int IPL_DITHER_JJH = 2;      // Jarvis, Judice and Ninke's
inline constexpr int IPL_DITHER_STUCKEY = 3;  // Stucki's
inline constexpr int IPL_DITHER_BAYER = 4;    // a 4 × 4 ordered pattern

// Transform flags.
inline constexpr int IPL_FFT_Forw = 1;
inline constexpr int IPL_FFT_Inv = 2;
inline constexpr int IPL_FFT_NoScale = 4;
inline constexpr int IPL_FFT_UseInt = 16;
inline constexpr int IPL_FFT_UseFloat = 32;
inline constexpr int IPL_FFT_Free = 128;

// Composite operators.
inline constexpr int IPL_COMPOSITE_OVER = 0;
inline constexpr int IPL_COMPOSITE_IN = 1;
inline constexpr int IPL_COMPOSITE_OUT = 2;
inline constexpr int IPL_COMPOSITE_ATOP = 3;
inline constexpr int IPL_COMPOSITE_XOR = 4;
inline constexpr int IPL_COMPOSITE_PLUS = 5;

// ---- Arithmetic: integer depths saturate, float does not -------------------------------------

void iplAdd(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplSubtract(IplImage* srcA, IplImage* srcB, IplImage* dst);  // A - B
void iplMultiply(IplImage* srcA, IplImage* srcB, IplImage* dst);
// A × B / the depth's maximum; unsigned 8 and 16 bits only.
void iplMultiplyScale(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplAddS(IplImage* src, IplImage* dst, int value);
void iplAddSFP(IplImage* src, IplImage* dst, float value);
// src - value, or value - src with flip.
void iplSubtractS(IplImage* src, IplImage* dst, int value, BOOL flip);
void iplSubtractSFP(IplImage* src, IplImage* dst, float value, BOOL flip);
void iplMultiplyS(IplImage* src, IplImage* dst, int value);
void iplMultiplySFP(IplImage* src, IplImage* dst, float value);
// src × value / the depth's maximum; unsigned 8 and 16 bits only.
void iplMultiplySScale(IplImage* src, IplImage* dst, int value);
void iplSquare(IplImage* src, IplImage* dst);
void iplAbs(IplImage* src, IplImage* dst);

// ---- Logic and comparison: integer depths; 1-bit images bit by bit ---------------------------

void iplAnd(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplOr(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplXor(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplNot(IplImage* src, IplImage* dst);
void iplAndS(IplImage* src, IplImage* dst, unsigned int value);
void iplOrS(IplImage* src, IplImage* dst, unsigned int value);
void iplXorS(IplImage* src, IplImage* dst, unsigned int value);
// Shifts of each element's bits; the right shift of a signed depth keeps the sign.
void iplLShiftS(IplImage* src, IplImage* dst, unsigned int nShift);
void iplRShiftS(IplImage* src, IplImage* dst, unsigned int nShift);
// A 1-bit destination gets 1 where the relation holds, an 8-bit one 255. A one-channel destination
// of sources with several channels compares whole pixels: the relation must hold in every channel.
void iplGreater(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplLess(IplImage* srcA, IplImage* srcB, IplImage* dst);
void iplEqual(IplImage* srcA, IplImage* srcB, IplImage* dst);

// ---- Filling and pixels ----------------------------------------------------------------------

// Every element of the region (channel of interest, mask) set to the value, saturated to the depth.
void iplSet(IplImage* image, int fillValue);
void iplSetFP(IplImage* image, float fillValue);
// The pixel at column x, memory row y: all channels, as elements of the depth side by side
// (a 1-bit pixel as one byte 0 or 1). Outside the image: IPL_StsBadArg.
void iplGetPixel(IplImage* image, int x, int y, void* pixel);
void iplPutPixel(IplImage* image, int x, int y, void* pixel);

// ---- Thresholds and depth conversion ---------------------------------------------------------

// Elements below the threshold become the destination depth's lowest value, the others its
// highest (1 for a 1-bit destination).
void iplThreshold(IplImage* src, IplImage* dst, int threshold);
// Values carried across depths, saturated; a 1-bit source gives 0 or the highest value, a 1-bit
// destination 1 for every non-zero value; float to integer rounds to nearest.
void iplConvert(IplImage* src, IplImage* dst);
// The source depth's integer range mapped linearly onto the destination's.
void iplScale(IplImage* src, IplImage* dst);
// Integer range onto [minVal, maxVal] (one of the images float, the other integer), or back.
void iplScaleFP(IplImage* src, IplImage* dst, float minVal, float maxVal);
void iplBitonalToGray(IplImage* src, IplImage* dst, int ZeroScale, int OneScale);
// Grey = 0.212671 R + 0.715160 G + 0.072169 B, the channel order taken from channelSeq.
void iplColorToGray(IplImage* src, IplImage* dst);
// Three channels from one, each the grey value times its fraction.
void iplGrayToColor(IplImage* src, IplImage* dst, float FractR, float FractG, float FractB);
// `levels` even steps (2 or more) of the destination's range for the source's range; noise adds
// up to that percentage of a step either way before rounding (the same noise at every call).
// Integer depths, the destination's no wider than the source's.
void iplReduceBits(IplImage* src, IplImage* dst, int noise, int ditherType, int levels);

// ---- Colour models: 8-bit, 16-bit unsigned and float; the RGB side ordered by channelSeq ------
// Hue takes the whole range of an integer depth (0 to 255, 0 to 65535 for a full turn), degrees
// in float; the other channels OpenCV's ranges (0 to 1 in float, and Luv's own).

void iplRGB2HSV(IplImage* rgb, IplImage* hsv);
void iplHSV2RGB(IplImage* hsv, IplImage* rgb);
void iplRGB2HLS(IplImage* rgb, IplImage* hls);
void iplHLS2RGB(IplImage* hls, IplImage* rgb);
void iplRGB2XYZ(IplImage* rgb, IplImage* xyz);
void iplXYZ2RGB(IplImage* xyz, IplImage* rgb);
void iplRGB2LUV(IplImage* rgb, IplImage* luv);
void iplLUV2RGB(IplImage* luv, IplImage* rgb);
void iplRGB2YUV(IplImage* rgb, IplImage* yuv);
void iplYUV2RGB(IplImage* yuv, IplImage* rgb);
void iplRGB2YCrCb(IplImage* rgb, IplImage* ycrcb);
void iplYCrCb2RGB(IplImage* ycrcb, IplImage* rgb);

// ---- Geometry ---------------------------------------------------------------------------------

// The source region scaled by xDst/xSrc and yDst/ySrc into the destination region. Zoom takes
// fractions of 1 or more only, Decimate of 1 or less.
void iplResize(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc,
               int interpolate);
void iplZoom(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc, int interpolate);
void iplDecimate(IplImage* src, IplImage* dst, int xDst, int xSrc, int yDst, int ySrc,
                 int interpolate);
// flipAxis 0: about the horizontal axis; 1: about the vertical axis; -1: both.
void iplMirror(IplImage* src, IplImage* dst, int flipAxis);
// (x, y) goes to (x cos a + y sin a + xShift, -x sin a + y cos a + yShift), angle a in degrees;
// destination pixels that no source pixel reaches keep their value. With IPL_SMOOTH_EDGE added to
// the interpolation the image fades out over its outermost pixel, each destination pixel there
// blending the image by the share of it the image covers with its own value.
void iplRotate(IplImage* src, IplImage* dst, double angle, double xShift, double yShift,
               int interpolate);
// The shifts that make iplRotate turn about (xCenter, yCenter).
void iplGetRotateShift(double xCenter, double yCenter, double angle, double* xShift,
                       double* yShift);
// dst(x, y) = src(xMap(x, y), yMap(x, y)); maps are 1-channel float images; destination pixels
// mapped outside the source keep their value.
void iplRemap(IplImage* src, IplImage* xMap, IplImage* yMap, IplImage* dst, int interpolate);

// ---- Filters and morphology ---------------------------------------------------------------------
// The blur, the fixed, minimum and maximum filters and morphology read the image's pixels around
// a region. Beyond the image's edges the blur and the fixed filters follow the image's
// BorderMode[0] (constant 0, replicate, reflect, or wrap round to the opposite edge), the minimum
// and maximum filters too except that a constant border never wins, and in morphology no pixel
// beyond the edges ever wins.

void iplBlur(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY);
int iplFixedFilter(IplImage* src, IplImage* dst, IplFilter filter);
void iplMedianFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY);
void iplColorMedianFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX,
                          int anchorY);
void iplMinFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY);
void iplMaxFilter(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY);
// 3 × 3 neighbourhoods, repeated nIterations times.
void iplErode(IplImage* src, IplImage* dst, int nIterations);
void iplDilate(IplImage* src, IplImage* dst, int nIterations);
void iplOpen(IplImage* src, IplImage* dst, int nIterations);
void iplClose(IplImage* src, IplImage* dst, int nIterations);

// ---- Moments of orders m + n <= 3: one channel (the channel of interest, or the only one) over
// the region, with x the column and y the memory row in the whole image
// ---------------------------------------------

struct ownMoment {
    double scale;
    double value;
};
using IplMomentState = ownMoment[4][4];

void iplMoments(IplImage* image, IplMomentState mState);
double iplGetSpatialMoment(IplMomentState mState, int mOrd, int nOrd);
double iplGetCentralMoment(IplMomentState mState, int mOrd, int nOrd);
double iplGetNormalizedSpatialMoment(IplMomentState mState, int mOrd, int nOrd);
double iplGetNormalizedCentralMoment(IplMomentState mState, int mOrd, int nOrd);
double iplSpatialMoment(IplImage* image, int mOrd, int nOrd);
double iplCentralMoment(IplImage* image, int mOrd, int nOrd);
double iplNormalizedSpatialMoment(IplImage* image, int mOrd, int nOrd);
double iplNormalizedCentralMoment(IplImage* image, int mOrd, int nOrd);

// ---- Transforms -------------------------------------------------------------------------------

// Forward: a real image into its packed spectrum (RCPack2D, OpenCV's CCS); inverse (scaled by
// 1/(width·height) unless IPL_FFT_NoScale): back. Power-of-two sizes, channel by channel; an
// integer destination gets the values rounded and saturated. Flags IPL_FFT_Free with no images
// does nothing (no tables are kept between calls); the kernel flags change nothing.
//
// RCPack2D of a W × H channel, Re(u, v) and Im(u, v) the spectrum at row u, column v: the
// first column holds Re(0, 0), then Re(k, 0), Im(k, 0) for k = 1, 2, ... (an even H ends with
// Re(H/2, 0)); for an even W the last column holds the same for column W/2; the other columns
// of each row r hold Re(r, m), Im(r, m) for m = 1 .. (W - 1) / 2.
void iplRealFft2D(IplImage* srcImage, IplImage* dstImage, int flags);
// The complex conjugate-symmetric transform: the same spectrum in the same packing, which holds
// the W × H independent values of a real image's spectrum in an image of the source's size, as
// its callers give it. Either inverse reads either forward's spectrum.
void iplCcsFft2D(IplImage* srcImage, IplImage* dstImage, int flags);
// The product of two packed spectra, as their full spectra multiply element by element (the
// spectrum of the images' cyclic convolution).
void iplMpyRCPack2D(IplImage* srcA, IplImage* srcB, IplImage* dst);

// ---- User functions, compositing, test images and version -------------------------------------

using IplUserFunc = int (*)(int src);
using IplUserFuncFP = float (*)(float src);
void iplUserProcess(IplImage* srcImage, IplImage* dstImage, IplUserFunc cbFunc);
void iplUserProcessFP(IplImage* srcImage, IplImage* dstImage, IplUserFuncFP cbFunc);

void iplAlphaComposite(IplImage* srcImageA, IplImage* srcImageB, IplImage* dstImage,
                       int compositeType, IplImage* alphaImageA, IplImage* alphaImageB,
                       IplImage* alphaImageDst, BOOL premulAlpha, BOOL divideMode);

// A new 1-channel test image of the depth (8u, 8s, 16u, 16s, 32s or 32f): concentric rings whose
// frequency rises from the centre outwards.
IplImage* iplCreateImageJaehne(int depth, int width, int height);

struct IPLLibVersion {
    int major;
    int minor;
    int build;
    const char* Name;
    const char* Version;
    const char* InternalVersion;
    const char* BuildDate;
    const char* CallConv;
};
const IPLLibVersion* iplGetLibVersion();
