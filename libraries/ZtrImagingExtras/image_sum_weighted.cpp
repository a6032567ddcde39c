// WeightedSum and WeightedSumOfDifferences: the sum of the last N frames (or frame-to-frame
// differences) of a single-channel integer stream, frame k masked with weight k (a bitwise AND,
// the weight held to 0..255) before it is added. N is the length of the integer weight vector
// on input 1, a row or a column; weight 0 goes with the newest frame, weight 1 with the oldest,
// and on to weight N - 1 with the second newest. Without a valid vector the sum is the plain one.
#include <memory>

#include "image_sum_frames.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

// The texts of one of the two blocks.
struct WeightedTexts {
    const char* initData;
    const char* channels;
    const char* floatImage;
    const char* vectorInitData;
    const char* vectorType;
    const char* vectorShape;
    const char* tooShort;  // NULL: any length
    const char* locking;
};

constexpr WeightedTexts kWeightedSumTexts{
    "CWeightedSum::Init -- An error occurred while getting the init data.\n",
    "CWeightedSum::Init -- Just single channel images allowed.\n",
    "CWeightedSum::Init -- Floating point images cannot be masked by the weights.\n",
    "CWeightedSum::Check -- An error occurred while getting the init data.\n",
    "CWeightedSum::Check -- The input vector must be a vector of integers.\n",
    "CWeightedSum::Check -- The input must be a vector, not a matrix.\n",
    "CWeightedSum::Check -- The input vector must have at least two items.\n",
    "CWeightedSum::Execute -- An error occurred in the locking phase.\n"};

constexpr WeightedTexts kWeightedSumOfDifferencesTexts{
    "CWeightedSumOfDifferences::Init -- An error occurred while getting the init data.\n",
    "CWeightedSumOfDifferences::Init -- Just single channel images allowed.\n",
    "CWeightedSumOfDifferences::Init -- Floating point images cannot be masked by the "
    "weights.\n",
    "CWeightedSumOfDifferences::Check -- An error occurred while getting the init data.\n",
    "CWeightedSumOfDifferences::Check -- The input vector must be a vector of integers.\n",
    "CWeightedSumOfDifferences::Check -- The input must be a vector, not a matrix.\n",
    nullptr,
    "CWeightedSumOfDifferences::Execute -- An error occurred in the locking phase.\n"};

// The weighted sum of either kind: Differences says whether frames or their differences go in.
template <class Block, bool Differences>
class CWeightedSumBase : public CZtrDeclaredBlock<Block, IPLBlock> {
public:
    using CZtrDeclaredBlock<Block, IPLBlock>::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        const WeightedTexts& texts = Block::kTexts;
        if (!AcceptSingleChannelInput(this, &m_format, texts.initData, texts.channels)) {
            return E_FAIL;
        }
        // The bitwise mask is defined on integer pixels only.
        if (m_format.iDepth == IPL_DEPTH_32F) {
            this->PrintError("%s", texts.floatImage);
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Check)() override {
        const WeightedTexts& texts = Block::kTexts;
        ZTR_MATRIX_INIT_DATA weights{};
        if (!ReadMatrixFormat(this, 1, &weights)) {
            this->PrintError("%s", texts.vectorInitData);
            return E_FAIL;
        }
        if (weights.bIsFloat != 0) {
            this->PrintError("%s", texts.vectorType);
            return E_FAIL;
        }
        int count = 0;
        if (weights.nRow == 1) {
            m_row = TRUE;
            count = weights.nCol;
        } else if (weights.nCol == 1) {
            m_row = FALSE;
            count = weights.nRow;
        } else {
            this->PrintError("%s", texts.vectorShape);
            return E_FAIL;
        }
        if (count < 1 || (texts.tooShort != nullptr && count < 2)) {
            this->PrintError("%s", texts.tooShort != nullptr ? texts.tooShort : texts.vectorShape);
            return E_FAIL;
        }
        CIplErrorCheck check(this);
        m_ring = MakeRing(count, m_format);
        if constexpr (Differences) {
            m_frames = std::make_unique<CFrameDifferences>(m_format);
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        CZtrInputLock imageLock(this);
        CZtrOutputLock outputLock(this);
        CZtrInputLock weightLock(this);
        IplImage* source = IplOf(imageLock.template Lock<IDTImage>(0));
        IplImage* destination = IplOf(outputLock.template Lock<IDTImage>(0));
        IDTMatrix* weights = weightLock.template Lock<IDTMatrix>(1);
        if (source == nullptr || destination == nullptr || m_ring == nullptr ||
            (Differences && (m_frames == nullptr || !m_frames->Made()))) {
            this->PrintError("%s", Block::kTexts.locking);
            return E_FAIL;
        }
        if constexpr (Differences) {
            if (IplImage* difference = m_frames->Next(source)) {
                m_ring->Push(difference);
                m_ring->MaskedSumInto(destination, weights, m_row);
            }
            m_frames->Keep(source);
        } else {
            m_ring->Push(source);
            m_ring->MaskedSumInto(destination, weights, m_row);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_ring.reset();
        m_frames.reset();
        return S_OK;
    }

private:
    ZTR_IMAGE_INIT_DATA m_format{};
    BOOL m_row = TRUE;
    std::unique_ptr<CImageRing> m_ring;
    std::unique_ptr<CFrameDifferences> m_frames;
};

class CWeightedSum : public CWeightedSumBase<CWeightedSum, false> {
public:
    static constexpr const WeightedTexts& kTexts = kWeightedSumTexts;
    static constexpr auto Declare() {
        return ZtrDeclare<CWeightedSum>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasWeightedSum,
                        .name = "WeightedSum",
                        .company = "QARN_KELVORA",
                        .version = "1.0",
                        .libraries = "Imaging.Operations",
                        .icons = ZtrIcons<28020>,
                        .description = "Weighted sum of images "}),
            ZtrInputs<2>{{ImageInput("bwimage"), MatrixInput("weights", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageOutput("outimage")}});
    }
    using CWeightedSumBase::CWeightedSumBase;
};

class CWeightedSumOfDifferences : public CWeightedSumBase<CWeightedSumOfDifferences, true> {
public:
    static constexpr const WeightedTexts& kTexts = kWeightedSumOfDifferencesTexts;
    static constexpr auto Declare() {
        return ZtrDeclare<CWeightedSumOfDifferences>(
            ExtrasMeta(
                {.clsid = &CLSID_ImagingExtrasWeightedSumOfDifferences,
                 .name = "WeightedSumOfDifferences",
                 .company = "Kelvora - Qarn - University of Velmora",
                 .version = "1.0",
                 .libraries = "Unsupported.Imaging.Operations",
                 .icons = ZtrIcons<22011>,
                 .description = "This block calculates a weighted sum of n image differences"}),
            ZtrInputs<2>{
                {ImageInput("BW input image"), MatrixInput("Weights", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageOutput("Output image")}});
    }
    using CWeightedSumBase::CWeightedSumBase;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasWeightedSum, ztr::extras::CWeightedSum);
ZTR_EXTRAS_COMPONENT(ImagingExtrasWeightedSumOfDifferences, ztr::extras::CWeightedSumOfDifferences);
