// SimpleSumWReset: the saturating sum of the last "howmany" single-channel images, newest first;
// for 0/255 masks their union over the window. "reset" empties the window.
#include <memory>

#include "fx_block.h"
#include "media/ipl_blocks/image_accumulators.h"

namespace ztr::fx {
namespace {

enum { kHowMany, kReset };

class CSimpleSum : public CZtrDeclaredBlock<CSimpleSum> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CSimpleSum>(
            FxMeta({.clsid = &CLSID_FxSimpleSumWReset,
                    .name = "SimpleSumWReset",
                    .company = "Kelvora",
                    .version = "1.0",
                    .libraries = "Imaging.Operations",
                    .icons = ZtrIcons<22007>,
                    .description = "Simple Sum of Images with reset"}),
            ZtrInputs<1>{{ImageInput("bwimage")}}, ZtrOutputs<1>{{ImageOutput("outimage")}},
            ZtrParams<CSimpleSum, 2>{
                {ZtrParamDecl<CSimpleSum>(kHowMany, "howmany", ZTRP_INTEGER_PARAM,
                                          &CSimpleSum::m_howMany, ZTRP_DESIGNTIME_FLAG)
                     .Min(2),
                 ZtrParamDecl<CSimpleSum>(kReset, "reset", kExportedDesignRun).Unit("MU")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kReset) {
            CZtrSingleLock guard(&m_ringLock);
            if (m_ring != nullptr) {
                m_ring->Reset();
            }
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError("CSimpleSum::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (format.iNumberOfChannels != 1) {
            PrintError("CSimpleSum::Init -- Just single channel images allowed.\n");
            return E_FAIL;
        }
        int howMany = 2;
        {
            CZtrSingleLock guard(&ParamLock());
            howMany = m_howMany;
        }
        if (howMany < 1) {
            PrintError("CSimpleSum::Init -- howmany must be at least 1.\n");
            return E_FAIL;
        }
        DeclareImageOutput(this, 0, format);
        CZtrSingleLock guard(&m_ringLock);
        m_ring = std::make_unique<CImageRing>(howMany, format.iWidth, format.iHeight, format.iDepth,
                                              1, format.bFlipped != 0);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CFxPassImages<1> pass(this);
        if (!pass.Held()) {
            PrintError("CSimpleSum::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        CZtrSingleLock guard(&m_ringLock);
        if (m_ring == nullptr) {
            return E_FAIL;
        }
        m_ring->Push(pass.In(0));
        m_ring->SumInto(pass.Out());
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CZtrSingleLock guard(&m_ringLock);
        m_ring.reset();
        return S_OK;
    }

private:
    int m_howMany = 2;
    CZtrCriticalSection m_ringLock;
    std::unique_ptr<CImageRing> m_ring;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxSimpleSumWReset, ztr::fx::CSimpleSum);
