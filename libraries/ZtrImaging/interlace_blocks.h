// Deinterlacer and Interlacer: a frame split into its two fields and two fields joined into a
// frame, whole rows at a time, each the other's inverse. Rows count from 0 in memory order; the
// "Odd lines" are rows 1, 3, 5, ..., the even lines rows 0, 2, 4, .... A frame of odd height has
// one even row more: its last row travels as the extra last row of the "Odd lines" field (which is
// the longer field on both blocks), so that a split frame joins again row for row.
#pragma once

#include "image_pass.h"
#include "imaging_block.h"

class CDeinterlacer : public ztr::oldsdk::IPLBlock<CDeinterlacer> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CDeinterlacer>(
            {.clsid = &CLSID_Deinterlacer,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22107>,
             .description = "Deinterlacer."},
            ZtrInputs<1>{{ImageInput("srcImage")}},
            ZtrOutputs<2>{{ImageOutput("Odd lines"), ImageOutput("Event lines")}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Deinterlacer", "Lab_Kelvora_Qarn.Quorrin.Deinterlacer")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CImageOutputRecord m_odd;
    ztr::imaging::CImageOutputRecord m_even;
    ztr::imaging::CFormatWatch m_formatWatch;
};

class CInterlacer : public ztr::oldsdk::IPLBlock<CInterlacer> {
public:
    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CInterlacer>(
            {.clsid = &CLSID_Interlacer,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             .icons = ZtrIcons<22108>,
             .description = "Interlacer."},
            ZtrInputs<2>{{ImageInput("Odd lines"), ImageInput("Even lines")}},
            ZtrOutputs<1>{{ImageOutput("Destination image")}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("Interlacer", "Lab_Kelvora_Qarn.Quorrin.Interlacer")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    ZTR_IMAGE_INIT_DATA m_odd{};
    ZTR_IMAGE_INIT_DATA m_even{};
    ztr::imaging::CImageOutputRecord m_output;
    ztr::imaging::CFormatWatch m_formatWatch;
};
