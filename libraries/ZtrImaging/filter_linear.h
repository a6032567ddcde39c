// LinearFilterBlur (a box blur of input 0's own image, in place) and LinearFilterFixed (one of the
// image library's fixed 3 x 3 and 5 x 5 kernels, into an image of its own).
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "neighbourhood_params.h"

namespace ztr::imaging {

// An integer whose record carries a minimum and a maximum that the host does not hold it to
// (no bound flags): the editor shows them, the value is stored as given.
template <class Block>
constexpr ZtrParamDecl<Block> WithRecordedRange(ZtrParamDecl<Block> param, double min, double max) {
    param.min = min;
    param.max = max;
    return param;
}

}  // namespace ztr::imaging

class CLinearFilterBlur : public ztr::oldsdk::IPLBlock<CLinearFilterBlur>,
                          public ztr::imaging::CNeighbourhoodParams<CLinearFilterBlur> {
    friend class ztr::imaging::CNeighbourhoodParams<CLinearFilterBlur>;

public:
    enum Icon { kEnabledIcon, kDisabledIcon };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CLinearFilterBlur>;
        return ZtrDeclare<CLinearFilterBlur>(
            {.clsid = &CLSID_LinearFilterBlur,
             .version = "2.2",
             .libraries = "Imaging.Filters",
             .icons = ZtrIcons<22034, 22089>,
             .description = "Blurs the input image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CLinearFilterBlur, 3>{
                {WithRecordedRange(P(0, "Number of columns", ZTRP_INTEGER_PARAM,
                                     ZtrAccessors<&CLinearFilterBlur::GetColumns,
                                                  &CLinearFilterBlur::SetColumns>{},
                                     kDesignRun),
                                   1, 17),
                 P(1, "Number of rows", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CLinearFilterBlur::GetRows, &CLinearFilterBlur::SetRows>{},
                   kDesignRun)
                     .Min(1)
                     .Max(17),
                 P(2, "Enabled", ZTRP_BOOLEAN_PARAM,
                   ZtrAccessors<&CLinearFilterBlur::GetEnabled, &CLinearFilterBlur::SetEnabled>{},
                   kDesignRun)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("LinearFilterBlur", "Lab_Kelvora_Qarn.Quorrin.LinearFilterBlur")

    bool GetEnabled() const { return m_enabled.load(); }
    // Shows the enabled or the disabled face.
    void SetEnabled(bool value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    ztr::imaging::CNeighbourhood m_neighbourhood;
    std::atomic<bool> m_enabled{true};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CFormatWatch m_formatWatch;
};

class CLinearFilterFixed : public ztr::oldsdk::IPLBlock<CLinearFilterFixed> {
public:
    static constexpr int kFilterCount = 12;  // "Nop" and the eleven kernels

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CLinearFilterFixed>(
            {.clsid = &CLSID_LinearFilterFixed,
             .version = "2.2",
             .libraries = "Imaging.Filters",
             // One face a filter type, in the combo's order.
             .icons = ZtrIcons<22033, 22047, 22048, 22049, 22050, 22051, 22052, 22053, 22054, 22055,
                               22056, 22057>,
             .description = "Performs a linear filtering on the input image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CLinearFilterFixed, 1>{
                {ZtrParamDecl<CLinearFilterFixed>(
                     0, "Filter type", ZTRP_COMBO_PARAM,
                     ZtrAccessors<&CLinearFilterFixed::GetFilterType,
                                  &CLinearFilterFixed::SetFilterType>{},
                     kDesignRun)
                     .Options(ZtrLabels<"Nop", "Filter Prewitt 3x3 Vert", "Filter Prewitt 3x3 Horz",
                                        "Filter Sobel 3x3 Vert", "Filter Sobel 3x3 Horz",
                                        "Filter Laplacian 3x3", "Filter Laplacian 5x5",
                                        "Filter Gaussian 3x3", "Filter Gaussian 5x5",
                                        "Filter Highpass 3x3", "Filter Highpass 5x5",
                                        "Filter Sharpen 3x3">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("LinearFilterFixed", "Lab_Kelvora_Qarn.Quorrin.LinearFilterFixed")

    int GetFilterType() const { return m_filterType.load(); }
    // Also picks the library's kernel (the combo index less one) and shows its face.
    HRESULT SetFilterType(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    // The combo index; the library's kernel code is the index less one (see KernelOf), so the
    // two can never disagree while Execute reads them.
    std::atomic<int> m_filterType{0};

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
