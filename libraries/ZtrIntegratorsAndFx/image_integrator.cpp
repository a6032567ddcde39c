// ImageIntegrator: the mean of the last "HowMany" images, written once that many have come; the
// output keeps its pixels until then.
#include <memory>

#include "fx_block.h"
#include "media/ipl_blocks/image_accumulators.h"

namespace ztr::fx {
namespace {

enum { kHowMany, kOutputDepth };
enum { kDepth8U, kDepth16S };

class CImageIntegrator : public CZtrDeclaredBlock<CImageIntegrator> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CImageIntegrator>(
            FxMeta({.clsid = &CLSID_FxImageIntegrator,
                    .name = "ImageIntegrator",
                    .company = "Qarn_Kelvora",
                    .version = "1.0",
                    .libraries = "Imaging.Operations",
                    .icons = ZtrIcons<22011>,
                    .description = "An image integrator"}),
            ZtrInputs<1>{{ImageInput("InputImage")}}, ZtrOutputs<1>{{ImageOutput("OutputImage")}},
            ZtrParams<CImageIntegrator, 2>{
                {ZtrParamDecl<CImageIntegrator>(kHowMany, "HowMany", ZTRP_INTEGER_PARAM,
                                                &CImageIntegrator::m_howMany, ZTRP_DESIGNTIME_FLAG)
                     .Min(0)
                     .Unit("MU"),
                 ZtrParamDecl<CImageIntegrator>(kOutputDepth, "Output image depth",
                                                ZTRP_COMBO_PARAM, &CImageIntegrator::m_outputDepth,
                                                ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"8U", "16S">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError(
                "Image Integrator::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        int howMany = 0;
        int outputDepth = 0;
        {
            CZtrSingleLock guard(&ParamLock());
            howMany = m_howMany;
            outputDepth = m_outputDepth;
        }
        // A window of no image has no mean, and a ring of no slot has no oldest image to drop.
        if (howMany < 1) {
            PrintError("Image Integrator::Init -- HowMany must be at least 1.\n");
            return E_FAIL;
        }
        m_window =
            std::make_unique<CImageWindowSum>(howMany, format.iWidth, format.iHeight, IPL_DEPTH_32F,
                                              format.iNumberOfChannels, format.bFlipped != 0);
        PrintMessage("Inited integrator\n");
        format.iDepth = outputDepth == kDepth16S ? IPL_DEPTH_16S : IPL_DEPTH_8U;
        DeclareImageOutput(this, 0, format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CFxPassImages<1> pass(this);
        if (!pass.Held()) {
            PrintError("CTestImgBLock::Execute -- Error ");
            return E_FAIL;
        }
        if (m_window == nullptr) {
            return E_FAIL;
        }
        m_window->Add(pass.In(0));
        m_window->AverageInto(pass.Out());
        return S_OK;
    }

    // The window is the size of the images; it goes with the patch rather than waiting for the
    // next Init.
    STDMETHOD(Done)() override {
        m_window.reset();
        return S_OK;
    }

private:
    int m_howMany = 10;
    int m_outputDepth = kDepth8U;
    std::unique_ptr<CImageWindowSum> m_window;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxImageIntegrator, ztr::fx::CImageIntegrator);
