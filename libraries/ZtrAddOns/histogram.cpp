// ComputeHistogram: the grey-level histogram of a one-channel image, one bin per level of its
// depth, as a real matrix; over one frame, or summed over the frames of a run, or normalised.
#include <cfloat>
#include <cmath>
#include <vector>

#include "addons_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "media/ipl_shapes.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::addons {
namespace {

// The most bins a histogram takes: 16-bit images. Deeper images (and the signed depths, whose
// codes are negative) give no usable bin count.
constexpr double kMostBins = 65536.0;

class CComputeHistogram : public CZtrDeclaredBlock<CComputeHistogram, IPLBlock> {
public:
    static constexpr auto Declare() {
        using Self = CComputeHistogram;
        return ZtrDeclare<Self>(
            ImagingMeta(
                {.clsid = &CLSID_AddOnsComputeHistogram,
                 .name = "ComputeHistogram",
                 .company = kVendorSpaced,
                 .version = "1.0",
                 .libraries = "Imaging.BlobAnalysis",
                 .icons = ZtrIcons<22014>,
                 .description = "This block computes the histogram of a single channel image."}),
            ZtrInputs<1>{{ImageInput("Input image")}}, ZtrOutputs<1>{{MatrixOutput("Histogram")}},
            ZtrParams<Self, 4>{{
                {0, "Do not clear", ZTRP_BOOLEAN_PARAM, &Self::m_doNotClear, kDesignRun},
                {1, "Normalize", ZTRP_BOOLEAN_PARAM, &Self::m_normalize, kDesignRun},
                {2, "Normalization factor", ZTRP_DOUBLE_PARAM, &Self::m_factor, kDesignRun},
                {3, "Row vector", ZTRP_BOOLEAN_PARAM, &Self::m_rowVector, ZTRP_DESIGNTIME_FLAG},
            }});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // Summing frames and normalising exclude each other: summing switches normalising off.
    HRESULT OnParamChanged(int ID) {
        if (ID != 0) {
            return S_OK;
        }
        bool doNotClear;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            doNotClear = m_doNotClear;
            if (doNotClear) {
                m_normalize = false;
            }
        }
        if (doNotClear) {
            NotifyParamChange(1);
        }
        EnableParam(1, doNotClear ? FALSE : TRUE);
        EnableParam(2, doNotClear ? FALSE : TRUE);
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        m_counts.clear();
        m_bins = 1;
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError(
                "CComputeHistogram::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (format.iNumberOfChannels != 1) {
            PrintError(
                "CComputeHistogram::Init - This block works just on single channel images\n");
            return E_FAIL;
        }
        const double bins = std::pow(2.0, static_cast<double>(format.iDepth));
        if (!(bins >= 1.0 && bins <= kMostBins)) {
            PrintError("CComputeHistogram::Init -- Error in creating the histogram structure.\n");
            return E_FAIL;
        }
        m_bins = static_cast<int>(bins);
        bool rowVector;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            rowVector = m_rowVector;
        }
        m_rowLayout = rowVector;
        DeclareMatrixOutput(this, 0, true, rowVector ? 1 : m_bins, rowVector ? m_bins : 1);
        m_counts.assign(static_cast<std::size_t>(m_bins), 0.0);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        bool doNotClear, normalize;
        double factor;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            doNotClear = m_doNotClear;
            normalize = m_normalize;
            factor = m_factor;
        }
        CZtrInputLock in(this);
        CZtrOutputLock out(this);
        auto* image = in.Lock<IDTImage>(0);
        auto* histogram = out.Lock<IDTMatrix>(0);
        if (image == nullptr || histogram == nullptr) {
            PrintError("CComputeHistogram::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        IplImage* ipl = IplOf(image);
        if (ipl == nullptr) {
            PrintMessage("CComputeHistogram::Execute -- Error in getting the input ipl image.\n");
            return E_FAIL;
        }
        histogram->SetValidFlag(FALSE);
        if (m_counts.empty()) {
            return S_OK;
        }
        iplGrayHistogram(ipl, m_bins, m_counts.data(), doNotClear);
        if (normalize) {
            Normalize(factor);
        }
        histogram->SetValidFlag(TRUE);
        for (int i = 0; i < m_bins; ++i) {
            const double count = m_counts[static_cast<std::size_t>(i)];
            if (m_rowLayout) {
                histogram->SetDoubleValue(0, i, count);
            } else {
                histogram->SetDoubleValue(i, 0, count);
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_counts.clear();
        m_counts.shrink_to_fit();
        return S_OK;
    }

private:
    // The bins scaled to sum to the factor; an empty histogram is scaled as if it summed to 1.
    void Normalize(double factor) {
        double sum = 0.0;
        for (double count : m_counts) {
            sum += count;
        }
        if (std::fabs(sum) < DBL_EPSILON) {
            sum = 1.0;
        }
        for (double& count : m_counts) {
            count *= factor / sum;
        }
    }

    bool m_doNotClear = false;
    bool m_normalize = false;
    double m_factor = 1.0;
    bool m_rowVector = false;
    // From Init to Done: the bins (empty outside a run) and the layout the output was declared in.
    std::vector<double> m_counts;
    int m_bins = 1;
    bool m_rowLayout = false;
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsComputeHistogram, ztr::addons::CComputeHistogram);
