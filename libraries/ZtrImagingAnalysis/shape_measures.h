// The shape measures of a one-channel picture's non-zero region: BoundingRect (a 2 × 2 integer
// rectangle, valid when any pixel is set), Area (the pixel count), Baricenter (the centre of
// gravity), Moment (one moment chosen by its type and orders) and Moments (every moment up to
// order 3, four kinds, in a 10 × 4 table).
#pragma once

#include <atomic>

#include "analysis_block.h"

// Init's test of BoundingRect and Area: one channel of 8 or 1 bit.
bool IsBinaryPictureFormat(const ZTR_IMAGE_INIT_DATA& format);

class CBoundingRect : public ztr::oldsdk::IPLBlock<CBoundingRect> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        return ZtrDeclare<CBoundingRect>(
            {.clsid = &CLSID_BoundingRect,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22143>,
             .description = "Find the bounding rect of the input image"},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{MatrixOutput("dstMatrix")}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("BoundingRect", "Kelvora.OpenCv.BoundingRect")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
};

class CGetArea : public ztr::oldsdk::IPLBlock<CGetArea> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        return ZtrDeclare<CGetArea>(
            {.clsid = &CLSID_GetArea,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22144>,
             .description = "Output the number of non-zero pixels of the input image."},
            ZtrInputs<1>{{ImageInput("Input_Image")}},
            ZtrOutputs<1>{{ScalarOutput("Output_Area")}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("Area", "Kelvora.IPLcalc.Area")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
};

class CGetBaricenter : public ztr::oldsdk::IPLBlock<CGetBaricenter> {
public:
    static constexpr auto Declare() {
        using namespace ztr::analysis;
        return ZtrDeclare<CGetBaricenter>(
            {.clsid = &CLSID_GetBar,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22145>,
             .description = "Extract the coordinates of baricenter from the input Image. The "
                            "output vector is in the format [cogX, cogY]."},
            ZtrInputs<1>{{ImageInput("Input_Image")}},
            ZtrOutputs<1>{{MatrixOutput("Output_Coord")}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("Baricenter", "Kelvora.IPLcalc.Baricenter")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
};

class CMoment : public ztr::oldsdk::IPLBlock<CMoment> {
public:
    enum Type { kNone, kNormalizedSpatial, kNormalizedCentral, kSpatial, kCentral };
    static constexpr int kTypes = 5;

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        using P = ZtrParamDecl<CMoment>;
        return ZtrDeclare<CMoment>(
            {.clsid = &CLSID_Moment,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22146>,
             .description = "Calculate the central or spatial moment for the input image."},
            ZtrInputs<1>{{GenericImageInput("INPUT")}}, ZtrOutputs<1>{{ScalarOutput("OUTPUT")}},
            ZtrParams<CMoment, 3>{
                {P(0, "Type of moment", ZTRP_COMBO_PARAM, &CMoment::m_type, kDesignRun)
                     .Options(ZtrLabels<"None", "Normalized spatial", "Normalized central",
                                        "Spatial", "Central">)
                     .OnlyOptions(),
                 P(1, "mOrd", ZTRP_INTEGER_PARAM, ZtrAccessors<&CMoment::MOrd, &CMoment::SetMOrd>{},
                   kDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG)
                     .Min(0)
                     .Max(3),
                 P(2, "nOrd", ZTRP_INTEGER_PARAM, ZtrAccessors<&CMoment::NOrd, &CMoment::SetNOrd>{},
                   kDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG)
                     .Min(0)
                     .Max(3)}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("Moment", "Lab_Kelvora_Qarn.IPLcalc.Moment")

    int MOrd() const { return m_mOrd.load(); }
    int NOrd() const { return m_nOrd.load(); }
    // Each keeps mOrd + nOrd <= 3 by lowering the other order, and tells the host.
    HRESULT SetMOrd(int order);
    HRESULT SetNOrd(int order);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    std::atomic<int> m_type{kNone};
    std::atomic<int> m_mOrd{0};
    std::atomic<int> m_nOrd{0};
};

class CMoments : public ztr::oldsdk::IPLBlock<CMoments> {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 4;

    static constexpr auto Declare() {
        using namespace ztr::analysis;
        return ZtrDeclare<CMoments>(
            {.clsid = &CLSID_Moments,
             .version = "2.2",
             .libraries = "Imaging.FeatureCalc",
             .icons = ZtrIcons<22147>,
             .description = "Calculate central and spatial moments for the input image."},
            ZtrInputs<1>{{GenericImageInput("INPUT")}}, ZtrOutputs<1>{{MatrixOutput("OUTPUT")}});
    }
    ZTR_ANALYSIS_COMPONENT_TEXTS("Moments", "Lab_Kelvora_Qarn.IPLcalc.Moments")

    // The order pairs (m, n) of the table's rows.
    static constexpr int kOrders[kRows][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0},
                                              {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}};

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    IplMomentState m_state{};
};
