#include "media/ipl_blocks/image_accumulators.h"

#include <algorithm>

#include "media/ipl_accumulate.h"
#include "media/ipl_image_utilities.h"
#include "zontara/datatypes/math.h"

namespace {

IplImage* MakeImage(int width, int height, int depth, int channels, bool bottomLeft) {
    IplImage* image = CreateIplImage(width, height, depth, channels, IPL_ORIGIN_TL);
    if (image != nullptr && bottomLeft) {
        image->origin = IPL_ORIGIN_BL;
    }
    return image;
}

void Free(IplImage* image) {
    if (image != nullptr) {
        iplDeallocate(image, IPL_IMAGE_ALL);
    }
}

}  // namespace

// ---- CImageRing ---------------------------------------------------------------------------------

CImageRing::CImageRing(int size, int width, int height, int depth, int channels, bool bottomLeft)
    : nSize(size), m_spare(MakeImage(width, height, depth, channels, bottomLeft)) {
    ppItems.reserve(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k) {
        ppItems.push_back(MakeImage(width, height, depth, channels, bottomLeft));
    }
    // Slots a weighted sum reaches before the ring is full read as black, never as old memory.
    Reset();
}

CImageRing::~CImageRing() {
    for (IplImage* item : ppItems) {
        Free(item);
    }
    Free(m_spare);
}

void CImageRing::Reset() {
    nCount = 0;
    nPos = 0;
    for (IplImage* item : ppItems) {
        iplSet(item, 0);
    }
}

void CImageRing::Push(IplImage* source) {
    iplCopy(source, ppItems[static_cast<std::size_t>(nPos)]);
    nCount = std::min(nCount + 1, nSize);
    nPos = (nPos + 1) % nSize;
}

IplImage* CImageRing::PushConverted(IplImage* source) {
    IplImage* slot = ppItems[static_cast<std::size_t>(nPos)];
    cvConvertScale(source, slot, 1.0, 0.0);
    nCount = std::min(nCount + 1, nSize);
    nPos = (nPos + 1) % nSize;
    return slot;
}

IplImage* CImageRing::GetOldest() const {
    return IsFull() ? ppItems[static_cast<std::size_t>(nPos)] : nullptr;
}

void CImageRing::SumInto(IplImage* destination) {
    iplSet(destination, 0);
    int slot = nPos;
    for (int k = 0; k < nCount; ++k) {
        slot = (slot == 0 ? nSize : slot) - 1;
        iplAdd(ppItems[static_cast<std::size_t>(slot)], destination, destination);
    }
}

IplImage* CImageRing::WeightedOrder(int k) const {
    // While the ring fills, the stored images are slots 0 .. nCount - 1 and the newest is the
    // last of them; once full, this is (newest + k) modulo N.
    const int newest = (nPos == 0 ? nSize : nPos) - 1;
    return ppItems[static_cast<std::size_t>((newest + k) % nCount)];
}

void CImageRing::MaskedSumInto(IplImage* destination, std::span<const int> weights) {
    iplSet(destination, 0);
    for (int k = 0; k < nCount; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        const int weight = at < weights.size() ? std::clamp(weights[at], 0, 255) : 0;
        iplAndS(WeightedOrder(k), m_spare, static_cast<unsigned int>(weight));
        iplAdd(m_spare, destination, destination);
    }
}

void CImageRing::MaskedSumInto(IplImage* destination, IDTMatrix* weights, BOOL row) {
    LONG valid = FALSE;
    if (weights == nullptr || FAILED(weights->GetValidFlag(&valid)) || !valid) {
        SumInto(destination);
        return;
    }
    std::vector<int> values(static_cast<std::size_t>(nCount), 0);
    for (int k = 0; k < nCount; ++k) {
        int value = 0;
        if (SUCCEEDED(row ? weights->GetIntValue(0, k, &value)
                          : weights->GetIntValue(k, 0, &value))) {
            values[static_cast<std::size_t>(k)] = value;
        }
    }
    MaskedSumInto(destination, values);
}

// ---- CImageWindowSum ----------------------------------------------------------------------------

CImageWindowSum::CImageWindowSum(int size, int width, int height, int depth, int channels,
                                 bool bottomLeft)
    : m_ring(size, width, height, depth, channels, bottomLeft),
      pSum(MakeImage(width, height, IPL_DEPTH_32F, channels, bottomLeft)),
      nSize(size) {
    iplSetFP(pSum, 0.0f);
}

CImageWindowSum::~CImageWindowSum() {
    Free(pSum);
}

void CImageWindowSum::Add(IplImage* source) {
    if (m_ring.IsFull()) {
        iplSubtract(pSum, m_ring.GetOldest(), pSum);
    }
    IplImage* written = m_ring.PushConverted(source);
    iplAdd(pSum, written, pSum);
}

void CImageWindowSum::AverageInto(IplImage* destination) {
    if (m_ring.IsFull()) {
        cvConvertScale(pSum, destination, 1.0 / nSize, 0.0);
    }
}

// ---- CImageRunningAvg ---------------------------------------------------------------------------

CImageRunningAvg::CImageRunningAvg(int width, int height, int channels, int origin, float minValue,
                                   float maxValue)
    : pAcc(CreateIplImage(width, height, IPL_DEPTH_32F, channels, origin)),
      pTmp(CreateIplImage(width, height, IPL_DEPTH_32F, channels, origin)),
      fMin(minValue),
      fMax(maxValue) {
    // The first frame's weight is 1, yet the blend still multiplies the accumulator by 0: a NaN
    // left in fresh memory would survive it and show as a black pixel.
    Reset();
}

CImageRunningAvg::~CImageRunningAvg() {
    Free(pAcc);
    Free(pTmp);
}

void CImageRunningAvg::Add(IplImage* source, IplImage* mask) {
    iplScaleFP(source, pTmp, fMin, fMax);
    dCount += 1.0;
    cvRunningAvg(pTmp, pAcc, 1.0 / dCount, mask);
}

void CImageRunningAvg::GetOutput(IplImage* destination) {
    iplScaleFP(pAcc, destination, fMin, fMax);
}

void CImageRunningAvg::Reset() {
    dCount = 0.0;
    iplSetFP(pAcc, 0.0f);
}
