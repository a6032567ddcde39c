// Edges, corner refinement, optical flow and drawing on IplImage buffers, for the analysis blocks.
// Regions of interest are honoured as by the other operations (coordinates are those of the
// region's top-left); 1-bit images are refused. A failing call reports a status through the
// calling thread's error handler and leaves its outputs as they were.
#pragma once

#include "media/ipl.h"

// A point of the feature operations, in pixels (x the column, y the memory row).
struct IplPoint2D32f {
    float x;
    float y;
};

// Canny's edges of an 8-bit one-channel image into one of the same size: 255 on edges, else 0.
// aperture: 3, 5 or 7.
void iplCanny(IplImage* src, IplImage* dst, double lowThreshold, double highThreshold,
              int aperture);

// Refines `count` corners in place to sub-pixel accuracy on an 8-bit one-channel image (or on the
// grey of a three-channel one) within a (2 halfWin + 1)² window, without a zero zone when
// zeroZone is -1; stops after maxIterations or when a step is below epsilon (<= 0: not used).
void iplFindCornerSubPix(IplImage* image, IplPoint2D32f* corners, int count, int halfWinX,
                         int halfWinY, int zeroZoneX, int zeroZoneY, int maxIterations,
                         double epsilon);

// Pyramidal Lucas-Kanade: follows `count` points from `prev` to `curr` (8-bit, one or three
// channels, the same size), window winX × winY, `levels` pyramid levels above the image, stopping
// after maxIterations or a step below epsilon. status[i] is 1 when point i was followed, else 0;
// currPoints[i] holds its new place.
void iplCalcOpticalFlowPyrLK(IplImage* prev, IplImage* curr, const IplPoint2D32f* prevPoints,
                             IplPoint2D32f* currPoints, int count, int winX, int winY, int levels,
                             unsigned char* status, int maxIterations, double epsilon);

// Dense Lucas-Kanade between two 8-bit one-channel images of one size: for every pixel the
// velocity (vx, vy) in pixels of the content from `first` to `second`, the least-squares solution
// of gx vx + gy vy = -(second - first) over a winX × winY window (odd sizes), gx and gy the
// normalised 3 × 3 Sobel gradients of `first` (borders replicated); where the window holds no
// structure in some direction the velocity is 0. velX and velY: 32-bit float, one channel.
void iplCalcOpticalFlowLK(IplImage* first, IplImage* second, int winX, int winY, IplImage* velX,
                          IplImage* velY);

// A straight line or a rectangle outline of `thickness` pixels (8-connected lines), value packed
// as blue + 256 green + 65536 red for three channels and the level itself for one; clipped to the
// image's region.
void iplDrawLine(IplImage* image, int x1, int y1, int x2, int y2, int value, int thickness);
void iplDrawRectangle(IplImage* image, int x1, int y1, int x2, int y2, int value, int thickness);
