// DyadicUserFunct: a function of two values applied element by element to two images, in place on
// the first: atan2(a, b), the angle of the vector (b, a) in radians, as a float for floating-point
// images and truncated toward zero for integer images.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "operation_param.h"

class CDyadicUserFunct : public ztr::oldsdk::IPLBlock<CDyadicUserFunct> {
public:
    enum Operation { kNone, kAtan2 };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CDyadicUserFunct>(
            {.clsid = &CLSID_DyadicUserFunct,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22113, 22112>,
             .description = "Performs a dyadic arithmetic operation on the two input images."},
            ZtrInputs<2>{
                {ImageInput("srcImage A"), ImageInput("srcImage B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CDyadicUserFunct, 1>{
                {ZtrParamDecl<CDyadicUserFunct>(0, "operation type", ZTRP_COMBO_PARAM,
                                                ZtrAccessors<&CDyadicUserFunct::GetOperation,
                                                             &CDyadicUserFunct::SetOperation>{},
                                                kDesignRun)
                     .Options(ZtrLabels<"No operation", "Atan2">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("DyadicUserFunct", "Lab_Kelvora_Qarn.Quorrin.DyadicUserFunct")

    int GetOperation() const { return m_operation.load(); }
    HRESULT SetOperation(int value);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;

    static int Atan2Integer(double a, double b);
    static float Atan2Float(double a, double b);

private:
    std::atomic<int> m_operation{kNone};
    bool m_isFloat = false;
    bool m_checked = false;
    ZTR_IMAGE_INIT_DATA m_formatA{};
    ZTR_IMAGE_INIT_DATA m_formatB{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
