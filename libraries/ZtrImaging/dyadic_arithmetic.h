// DyadicArithmeticOp: one arithmetic operation of two images, in place on the first. The absolute
// difference keeps two working images of the inputs' format from its first execution until the
// operation changes or the patch is released.
#pragma once

#include <atomic>
#include <optional>

#include "image_pass.h"
#include "imaging_block.h"
#include "operation_param.h"

class CDyadicArithmeticOp : public ztr::oldsdk::IPLBlock<CDyadicArithmeticOp> {
public:
    enum Operation {
        kNone,
        kAdd,
        kSubtract,
        kSubtractInverse,
        kSubtractAbsolute,
        kMultiply,
        kMultiplyScale
    };

    static constexpr auto Declare() {
        using namespace ztr::imaging;
        return ZtrDeclare<CDyadicArithmeticOp>(
            {.clsid = &CLSID_DyadicArithmeticOp,
             .version = "2.2",
             .libraries = "Imaging.Operations",
             // One face an operation, in the combo's order.
             .icons = ZtrIcons<22021, 22019, 22020, 22015, 22124, 22016, 22017>,
             .description = "Performs a dyadic arithmetic operation on the two input images."},
            ZtrInputs<2>{
                {ImageInput("srcImage A"), ImageInput("srcImage B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ImageInPlaceOutput("dstImage")}},
            ZtrParams<CDyadicArithmeticOp, 1>{
                {ZtrParamDecl<CDyadicArithmeticOp>(
                     0, "operation type", ZTRP_COMBO_PARAM,
                     ZtrAccessors<&CDyadicArithmeticOp::GetOperation,
                                  &CDyadicArithmeticOp::SetOperation>{},
                     kDesignRun)
                     .Options(ZtrLabels<"No operation", "Add", "Subtract", "Subtract inverse",
                                        "Subtract absolute", "Multiply", "Multiply scale">)}});
    }
    ZTR_IMAGING_COMPONENT_TEXTS("DyadicArithmeticOp", "Lab_Kelvora_Qarn.Quorrin.DyadicArithmeticOp")

    ~CDyadicArithmeticOp() override;

    int GetOperation() const { return m_operation.load(); }
    // "Multiply scale" is refused once a Check has seen an input that it cannot work on.
    HRESULT SetOperation(int value);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    HRESULT OnExecute() override;
    STDMETHOD(Done)() override;

private:
    // Whether an input of the depth can be multiplied with scaling.
    static bool ScalesDepth(int depth);
    // |A - B| into dst; false (and the message sent) when the working images cannot be made.
    bool SubtractAbsolute(IplImage* a, IplImage* b, IplImage* dst);
    void ReleaseWorkingImages();

    std::atomic<int> m_operation{kNone};
    IplImage* m_difference = nullptr;         // A - B
    IplImage* m_inverseDifference = nullptr;  // B - A
    // Input 0's depth as the last Check read it; none before the first Check.
    std::atomic<int> m_checkedDepth{0};
    std::atomic<bool> m_depthChecked{false};
    bool m_checked = false;
    ZTR_IMAGE_INIT_DATA m_formatA{};
    ZTR_IMAGE_INIT_DATA m_formatB{};
    ztr::imaging::CFormatWatch m_formatWatch;
};
