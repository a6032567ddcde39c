// MonadicUserFunct: a function applied to every element of the image, in place: the square root,
// as a float for floating-point images and truncated toward zero for integer images.
#pragma once

#include <atomic>

#include "image_pass.h"
#include "imaging_block.h"
#include "operation_param.h"

class CMonadicUserFunct : public ztr::oldsdk::IPLBlock<CMonadicUserFunct> {
public:
    enum Operation { kNone, kSqrt };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CMonadicUserFunct>(
            {.clsid = &CLSID_MonadicUserFunct,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22110, 22111>,
             .description = "Performs a monadic arithmetic operation on a single input image."},
            ZtrInputs<1>{{ImageInput("srcImage")}}, ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CMonadicUserFunct, 1>{
                {ZtrParamDecl<CMonadicUserFunct>(0, "operation type", ZTRP_COMBO_PARAM,
                                                 ZtrAccessors<&CMonadicUserFunct::GetOperation,
                                                              &CMonadicUserFunct::SetOperation>{},
                                                 kDesignRun)
                     .Options(ZtrLabels<"No operation", "Sqrt">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("MonadicUserFunct", "Lab_Kelvora_Qarn.Quorrin.MonadicUserFunct")

    int GetOperation() const { return m_operation.load(); }
    HRESULT SetOperation(int value);

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

    // The element functions: a negative integer (whose root is not a number) gives 0.
    static float SqrtFloat(float value);
    static int SqrtInteger(int value);

private:
    std::atomic<int> m_operation{kNone};
    bool m_isFloat = false;
    bool m_knowsFormat = false;
    ZTR_IMAGE_INIT_DATA m_inputFormat{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
