// Decimate, Resize and Zoom: the input image rescaled by two factors into an image of its own,
// whose size Init fixes from the factors (a design-time choice); the interpolation may change
// while the patch runs. Decimate divides the size by its factors, Resize and Zoom multiply it.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"

namespace ztr::imaging {

// What the three share; Block names its image operation, whether it divides the size and how
// many interpolations it offers.
template <class Block>
class CRescaleBlock : public ztr::oldsdk::IPLBlock<Block> {
public:
    int GetInterpolation() const { return m_interpolation.load(); }
    HRESULT SetInterpolation(int value) {
        if (value < 0 || value >= Block::kInterpolations)
            return E_FAIL;
        m_interpolation.store(value);
        return S_OK;
    }

    STDMETHOD(Init)() override;
    // These three install no error handling at start: their error checks report what the image
    // layer records on the scheduler thread all the same.
    STDMETHOD(Start)() override { return S_OK; }
    HRESULT OnExecute() override;

protected:
    // The three parameters: the factors (at least `least`, design time) and the interpolation.
    static constexpr ZtrParams<Block, 3> Params(double least, ZtrList<const char*> interpolations) {
        return {{ZtrParamDecl<Block>(0, "X Scale factor", ZTRP_DOUBLE_PARAM, &Block::m_xFactor,
                                     ZTRP_DESIGNTIME_FLAG)
                     .Min(least),
                 ZtrParamDecl<Block>(1, "Y Scale factor", ZTRP_DOUBLE_PARAM, &Block::m_yFactor,
                                     ZTRP_DESIGNTIME_FLAG)
                     .Min(least),
                 ZtrParamDecl<Block>(
                     2, "Type of interpolation", ZTRP_COMBO_PARAM,
                     ZtrAccessors<&Block::GetInterpolation, &Block::SetInterpolation>{}, kDesignRun)
                     .Options(interpolations)}};
    }

    // Design-time: Init reads them under the parameter lock.
    double m_xFactor = 1.0;
    double m_yFactor = 1.0;

private:
    std::atomic<int> m_interpolation{0};
    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    CImageOutputRecord m_output;
    CFormatWatch m_formatWatch;
};

// The destination's side for a source side and a factor, truncated toward zero: divided for a
// decimation, multiplied otherwise. 0 or less makes no image.
int RescaledSide(int side, double factor, bool divide);

inline constexpr ZtrList<const char*> kThreeInterpolations =
    ZtrLabels<"Nearest neighbor", "Linear", "Cubic">;

}  // namespace ztr::imaging

class CDecimate : public ztr::imaging::CRescaleBlock<CDecimate> {
public:
    static constexpr int kInterpolations = 4;
    static constexpr bool kDivides = true;
    static constexpr auto Rescale = &iplDecimate;

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CDecimate>(
            {.clsid = &CLSID_Decimate,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22096>,
             .description = "Decimate the Input Image"},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            Params(1.0, ZtrLabels<"Nearest neighbor", "Linear", "Cubic", "Super sample">));
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Decimate", "Lab_Kelvora_Qarn.Quorrin.Decimate")
};

class CResize : public ztr::imaging::CRescaleBlock<CResize> {
public:
    static constexpr int kInterpolations = 3;
    static constexpr bool kDivides = false;
    static constexpr auto Rescale = &iplResize;

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CResize>({.clsid = &CLSID_Resize,
                                    .version = "2.2",
                                    .libraries = "Imaging.Operations",
                                    .icons = ZtrIcons<22094>,
                                    .description = "Resize the Input Image"},
                                   ZtrInputs<1>{{ImageInput("srcImage")}},
                                   ZtrOutputs<1>{{ImageOutput("dstImage")}},
                                   Params(0.001, kThreeInterpolations));
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Resize", "Lab_Kelvora_Qarn.Quorrin.Resize")
};

class CZoom : public ztr::imaging::CRescaleBlock<CZoom> {
public:
    static constexpr int kInterpolations = 3;
    static constexpr bool kDivides = false;
    static constexpr auto Rescale = &iplZoom;

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CZoom>({.clsid = &CLSID_Zoom,
                                  .version = "2.2",
                                  .libraries = "Imaging.Operations",
                                  .icons = ZtrIcons<22095>,
                                  .description = "Zoom the Input Image"},
                                 ZtrInputs<1>{{ImageInput("srcImage")}},
                                 ZtrOutputs<1>{{ImageOutput("dstImage")}},
                                 Params(1.0, kThreeInterpolations));
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Zoom", "Lab_Kelvora_Qarn.Quorrin.Zoom")
};

namespace ztr::imaging {

template <class Block>
STDMETHODIMP CRescaleBlock<Block>::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    double xFactor;
    double yFactor;
    {
        ztr::sdk::CParamLockGuard guard(this->ParamLock());
        xFactor = m_xFactor;
        yFactor = m_yFactor;
    }
    const int width = RescaledSide(m_inputFormat.iWidth, xFactor, Block::kDivides);
    const int height = RescaledSide(m_inputFormat.iHeight, yFactor, Block::kDivides);
    if (width <= 0 || height <= 0) {
        this->Message("Invalid Factor\n", ZTRM_ERROR_LEVEL);
        return E_FAIL;
    }
    m_output.format = m_inputFormat;
    m_output.format.iWidth = width;
    m_output.format.iHeight = height;
    // An image the host cannot make (too large for its memory) stops the patch here.
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    return S_OK;
}

template <class Block>
HRESULT CRescaleBlock<Block>::OnExecute() {
    CIplErrorCheck check(this);
    const int interpolation = m_interpolation.load();
    CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    Block::Rescale(src, dst, m_output.format.iWidth, m_inputFormat.iWidth, m_output.format.iHeight,
                   m_inputFormat.iHeight, interpolation);
    return S_OK;
}

}  // namespace ztr::imaging
