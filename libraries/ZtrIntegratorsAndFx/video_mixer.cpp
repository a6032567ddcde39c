// VideoMixer: the cross-fade of two images of one format; "Mix" 1 shows image 1, 0 image 2.
#include "fx_block.h"
#include "media/ipl_image_utilities.h"

namespace ztr::fx {
namespace {

class CVideoMixer : public CZtrDeclaredBlock<CVideoMixer> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CVideoMixer>(
            FxMeta({.clsid = &CLSID_FxVideoMixer,
                    .name = "VideoMixer",
                    .company = "QARN_KELVORA",
                    .version = "1.0",
                    .libraries = "Imaging.Operations",
                    .icons = ZtrIcons<22012>,
                    .description = "A video Mixer"}),
            ZtrInputs<2>{{ImageInput("inputImage1"), ImageInput("inputImage2")}},
            ZtrOutputs<1>{{ImageOutput("OutputImage")}},
            ZtrParams<CVideoMixer, 1>{
                {ZtrParamDecl<CVideoMixer>(0, "Mix", ZTRP_DOUBLE_PARAM, &CVideoMixer::m_mix,
                                           kExportedDesignRun)
                     .Min(0.0)
                     .Max(1.0)
                     .Unit("MU")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CVideoMixer() override { FreeWork(); }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA first{};
        ZTR_IMAGE_INIT_DATA second{};
        if (!ReadImageFormat(this, 0, &first) || !ReadImageFormat(this, 1, &second)) {
            PrintError("CVideoMixer::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (first.iWidth != second.iWidth || first.iHeight != second.iHeight ||
            first.iDepth != second.iDepth || first.iNumberOfChannels != second.iNumberOfChannels ||
            (first.bFlipped != 0) != (second.bFlipped != 0)) {
            PrintError("CVideoMixer::Init -- The two images must be of the same size and depth!");
            return E_FAIL;
        }
        DeclareImageOutput(this, 0, first);
        FreeWork();
        m_work = CreateIplImage(first.iWidth, first.iHeight, first.iDepth, first.iNumberOfChannels,
                                first.bFlipped != 0 ? IPL_ORIGIN_BL : IPL_ORIGIN_TL);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CFxPassImages<2> pass(this);
        if (!pass.Held()) {
            PrintError("CVideoMixer::Execute -- Error ");
            return E_FAIL;
        }
        if (m_work == nullptr) {
            return E_FAIL;
        }
        double mix = 0.5;
        {
            CZtrSingleLock guard(&ParamLock());
            mix = m_mix;
        }
        // Whole steps of 1/255: 0.5 gives 127 to each image.
        const int first = static_cast<int>(mix * 255.0);
        const int second = static_cast<int>((1.0 - mix) * 255.0);
        iplMultiplySScale(pass.In(0), m_work, first);
        iplMultiplySScale(pass.In(1), pass.Out(), second);
        iplAdd(pass.Out(), m_work, pass.Out());
        return S_OK;
    }

    STDMETHOD(Done)() override {
        FreeWork();
        return S_OK;
    }

private:
    void FreeWork() {
        if (m_work != nullptr) {
            iplDeallocate(m_work, IPL_IMAGE_ALL);
            m_work = nullptr;
        }
    }

    double m_mix = 0.5;
    IplImage* m_work = nullptr;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxVideoMixer, ztr::fx::CVideoMixer);
