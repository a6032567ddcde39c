// Nonlinear Filter: the median, minimum, maximum or colour median of a rectangular neighbourhood,
// into an image of its own. The colour median keeps each pixel one of its neighbours' colours and
// needs a BGR or RGB image; on any other the block filters with the median and says so.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "neighbourhood_params.h"

class CNonlinearFilter : public ztr::oldsdk::IPLBlock<CNonlinearFilter>,
                         public ztr::imaging::CNeighbourhoodParams<CNonlinearFilter> {
    friend class ztr::imaging::CNeighbourhoodParams<CNonlinearFilter>;

public:
    enum FilterType { kNop, kMedian, kMin, kMax, kColorMedian, kFilterCount };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        using P = ZtrParamDecl<CNonlinearFilter>;
        return ZtrDeclare<CNonlinearFilter>(
            {.clsid = &CLSID_NonlinearFilter,
             .version = "2.2",
             .libraries = "Imaging.Filters",
             // "Nop", median (also the colour median's face), min, max.
             .icons = ZtrIcons<22009, 22010, 22011, 22012>,
             .description = "Performs a nonlinear filtering on the input image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageOutput("dstImage")}},
            ZtrParams<CNonlinearFilter, 3>{
                {P(0, "Filter type", ZTRP_COMBO_PARAM,
                   ZtrAccessors<&CNonlinearFilter::GetFilterType,
                                &CNonlinearFilter::SetFilterType>{},
                   kDesignRun)
                     .Options(ZtrLabels<"Nop", "Filter median", "Filter min", "Filter max",
                                        "Filter color median">),
                 P(1, "Number of columns", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CNonlinearFilter::GetColumns, &CNonlinearFilter::SetColumns>{},
                   kDesignRun)
                     .Min(1)
                     .Max(17),
                 P(2, "Number of rows", ZTRP_INTEGER_PARAM,
                   ZtrAccessors<&CNonlinearFilter::GetRows, &CNonlinearFilter::SetRows>{},
                   kDesignRun)
                     .Min(1)
                     .Max(17)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Nonlinear Filter", "Lab_Kelvora_Qarn.Quorrin.NonlinearFilter")

    int GetFilterType() const { return m_filterType.load(); }
    // The colour median on a connected input that is not BGR or RGB: a warning, the median
    // stored instead and E_FAIL.
    HRESULT SetFilterType(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_filterType{kNop};
    ztr::imaging::CNeighbourhood m_neighbourhood;
    // Set by Init: the input is a 3-channel BGR or RGB image.
    bool m_isColour = false;

    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
