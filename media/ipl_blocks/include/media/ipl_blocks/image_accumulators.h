// The image histories the integrator and sum blocks keep: a ring of the last N images, the sum
// and mean over a window of the last N images, and the running mean of every image since a reset.
// Each owns the images it makes (CreateIplImage) and works on whole images: the caller's regions
// of interest are not taken over. None checks its arguments: a block builds them from its input's
// init data, which the engine keeps fixed while a patch runs, and never with fewer than one slot.
#pragma once

#include <span>
#include <vector>

#include "media/ipl.h"

struct IDTMatrix;

// The last N images pushed, all of one size and format, in slots written in turn.
class CImageRing {
public:
    // N slots (and a spare image for weighted sums) of the format, top-left origin unless
    // `bottomLeft`; empty and zero.
    CImageRing(int size, int width, int height, int depth, int channels, bool bottomLeft);
    ~CImageRing();
    CImageRing(const CImageRing&) = delete;
    CImageRing& operator=(const CImageRing&) = delete;

    // Empties the ring and sets every slot to zero.
    void Reset();
    // Copies the source into the next slot; once full, over the oldest image.
    void Push(IplImage* source);
    // Converts the source into the next slot (same values, the ring's depth) and returns the slot.
    IplImage* PushConverted(IplImage* source);
    bool IsFull() const { return nCount == nSize; }
    // The image the next push overwrites; NULL until the ring is full.
    IplImage* GetOldest() const;
    int Count() const { return nCount; }

    // The destination (of the ring's format) set to the sum of the stored images, added newest
    // first; 8-bit sums saturate, so the sum of 0/255 masks is their union.
    void SumInto(IplImage* destination);
    // The sum of the stored images, image k ANDed with weights[k] (clamped to 0..255) before it
    // is added. Image 0 is the newest, then the oldest, the second oldest, and on to the second
    // newest: a weight vector lines up with frames in the order the ring overwrites them. Weights
    // beyond the span count 0.
    void MaskedSumInto(IplImage* destination, std::span<const int> weights);
    // The same with weight k taken from element (0, k) of a row vector (`row`) or (k, 0) of a
    // column vector; an invalid (or missing) matrix gives the plain sum.
    void MaskedSumInto(IplImage* destination, IDTMatrix* weights, BOOL row);

private:
    // The slot of the stored image k in the weighted order above.
    IplImage* WeightedOrder(int k) const;

    int nCount = 0;
    int nPos = 0;
    int nSize;
    std::vector<IplImage*> ppItems;
    IplImage* m_spare;
};

// The float sum of the last N images, kept at the cost of one subtraction and one addition per
// image, and their mean once N have come.
class CImageWindowSum {
public:
    // The ring's depth must be float (IPL_DEPTH_32F): the sum is a float image.
    CImageWindowSum(int size, int width, int height, int depth, int channels, bool bottomLeft);
    ~CImageWindowSum();
    CImageWindowSum(const CImageWindowSum&) = delete;
    CImageWindowSum& operator=(const CImageWindowSum&) = delete;

    // Takes the source into the window, dropping the oldest image once the window is full.
    void Add(IplImage* source);
    // The window's mean into the destination (its depth, rounded and saturated) once the window
    // is full; until then the destination keeps its pixels.
    void AverageInto(IplImage* destination);

private:
    CImageRing m_ring;
    IplImage* pSum;
    int nSize;
};

// The mean of every image since the last reset, in float; integer pixel values map linearly onto
// the float range [fMin, fMax] (0 and 255: an 8-bit value keeps its number).
class CImageRunningAvg {
public:
    CImageRunningAvg(int width, int height, int channels, int origin, float minValue,
                     float maxValue);
    ~CImageRunningAvg();
    CImageRunningAvg(const CImageRunningAvg&) = delete;
    CImageRunningAvg& operator=(const CImageRunningAvg&) = delete;

    // Adds the source where the mask (NULL: everywhere) is not zero; the first image after a
    // reset replaces the mean.
    void Add(IplImage* source, IplImage* mask);
    // The mean, mapped back onto the destination's integer range.
    void GetOutput(IplImage* destination);
    void Reset();

private:
    IplImage* pAcc;
    IplImage* pTmp;
    double dCount = 0.0;
    float fMin;
    float fMax;
};
