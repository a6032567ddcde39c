// InfiniteIntegrator: the running mean of every image since the last reset, kept in float and
// mapped back onto the 0-255 range.
#include <memory>

#include "fx_block.h"
#include "media/ipl_blocks/image_accumulators.h"

namespace ztr::fx {
namespace {

class cvAcc : public CZtrDeclaredBlock<cvAcc> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<cvAcc>(
            FxMeta({.clsid = &CLSID_FxInfiniteIntegrator,
                    .name = "InfiniteIntegrator",
                    .company = "Qarn_Kelvora",
                    .version = "1.0",
                    .libraries = "Imaging.Operations",
                    .icons = ZtrIcons<22005>,
                    .description = "Implements an Infinite ImageIntegrator"}),
            ZtrInputs<1>{{ImageInput("InputImage")}}, ZtrOutputs<1>{{ImageOutput("OutputImage")}},
            ZtrParams<cvAcc, 1>{{ZtrParamDecl<cvAcc>(0, "reset", kExportedDesignRun).Unit("MU")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int /*ID*/) {
        // The reset comes on the thread that delivers the parameter, the scheduler's while the
        // patch runs; the lock keeps it from meeting a pass that runs elsewhere.
        CZtrSingleLock guard(&m_averageLock);
        if (m_average != nullptr) {
            m_average->Reset();
            PrintMessage("reset\n");
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError("cvAcc::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        {
            CZtrSingleLock guard(&m_averageLock);
            m_average = std::make_unique<CImageRunningAvg>(
                format.iWidth, format.iHeight, format.iNumberOfChannels,
                format.bFlipped != 0 ? IPL_ORIGIN_BL : IPL_ORIGIN_TL, 0.0F, 255.0F);
        }
        DeclareImageOutput(this, 0, format);
        PrintMessage("Hi everybody, I'm in the init phase\n");
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CFxPassImages<1> pass(this);
        if (!pass.Held()) {
            PrintError("CTestImgBLock::Execute -- Error ");
            return E_FAIL;
        }
        CZtrSingleLock guard(&m_averageLock);
        if (m_average == nullptr) {
            return E_FAIL;
        }
        m_average->Add(pass.In(0), nullptr);
        m_average->GetOutput(pass.Out());
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CZtrSingleLock guard(&m_averageLock);
        m_average.reset();
        return S_OK;
    }

private:
    CZtrCriticalSection m_averageLock;
    std::unique_ptr<CImageRunningAvg> m_average;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxInfiniteIntegrator, ztr::fx::cvAcc);
