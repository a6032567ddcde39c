// What the movie file graph and its owners exchange about a video stream: the kinds of a media
// type, the format block of a video type (a VIDEOINFOHEADER) and the call-back interface through
// which the graph hands over each decoded frame.
#pragma once

#include <cstdint>

#include "platform/guid.h"
#include "platform/ipl.h"
#include "platform/media_type.h"
#include "platform/types.h"
#include "platform/unknown.h"

// Times in units of 100 ns.
using REFERENCE_TIME = std::int64_t;

// {73646976-0000-0010-8000-00AA00389B71}
inline constexpr GUID MEDIATYPE_Video = {
    0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// {E436EB7D-524F-11CE-9F53-0020AF0BA770}
inline constexpr GUID MEDIASUBTYPE_RGB24 = {
    0xE436EB7D, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
// {05589F80-C356-11CE-BF01-00AA0055595A}
inline constexpr GUID FORMAT_VideoInfo = {
    0x05589F80, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

struct VIDEOINFOHEADER {
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    BITMAPINFOHEADER bmiHeader;
};

// {0579154A-2B53-4994-B0D0-E773148EFF85}
inline constexpr IID IID_ISampleGrabberCB = {
    0x0579154A, 0x2B53, 0x4994, {0xB0, 0xD0, 0xE7, 0x73, 0x14, 0x8E, 0xFF, 0x85}};

// The receiver of decoded frames. Only the buffer form is delivered here (selector 1): a frame
// is its presentation time in seconds, its bitmap bytes and their count.
struct ISampleGrabberCB : IUnknown {
    STDMETHOD(BufferCB)(double sampleTime, BYTE* buffer, LONG length) PURE;
};
