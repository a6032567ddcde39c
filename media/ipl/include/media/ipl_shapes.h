// Ellipses, polylines and filled polygons drawn into an image, and the grey-level histogram of a
// one-channel image, for the drawing and histogram blocks. Regions of interest are honoured as by
// the other operations (coordinates are those of the region's top-left); 1-bit images cannot be
// drawn on. Colour values are packed as blue + 256 green + 65536 red for three channels and are
// the level itself for one (as iplDrawLine). A failing call reports a status through the calling
// thread's error handler and leaves the image as it was.
#pragma once

#include "media/ipl.h"

// A point of a polyline, in pixels (x the column, y the memory row).
struct IplPoint2D32s {
    int x;
    int y;
};

// An elliptic arc about (cx, cy) with half-axes (ax, ay), turned by `angle` degrees, from
// startAngle to endAngle degrees; thickness -1 fills it. With `antiAliased` the edge is smoothed
// and the centre and axes carry `shift` fractional bits.
void iplDrawEllipse(IplImage* image, int cx, int cy, int ax, int ay, double angle,
                    double startAngle, double endAngle, int value, int thickness, bool antiAliased,
                    int shift);

// `count` polylines, polyline i the next counts[i] points of `points`; empty ones are skipped.
// With `antiAliased` the lines are smoothed, one pixel thick, and the points carry `shift`
// fractional bits; otherwise 8-connected lines of `thickness` pixels.
void iplDrawPolylines(IplImage* image, const IplPoint2D32s* points, const int* counts, int count,
                      bool closed, int value, int thickness, bool antiAliased, int shift);
// The same polygons filled (even-odd rule, as OpenCV fills them).
void iplFillPolygons(IplImage* image, const IplPoint2D32s* points, const int* counts, int count,
                     int value);

// The number of elements of each level 0 .. bins - 1 of a one-channel unsigned image's region
// (1, 8 or 16 bits; 1-bit images as 0 and 1), added to counts[] when `accumulate`, written over it
// otherwise; levels outside the bins are not counted. bins from 1 to 65536.
void iplGrayHistogram(IplImage* image, int bins, double* counts, bool accumulate);
