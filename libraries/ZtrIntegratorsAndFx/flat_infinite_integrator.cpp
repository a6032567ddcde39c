// FlatInfiniteIntegrator: the bitwise OR of every image since the last reset, kept in an image
// object of the block's own; for 0/255 masks, every pixel that was ever set.
#include "fx_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/sdk/private_datatype.h"

namespace ztr::fx {
namespace {

class CFlatInfiniteIntegrator : public CZtrDeclaredBlock<CFlatInfiniteIntegrator, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CFlatInfiniteIntegrator>(
            FxMeta({.clsid = &CLSID_FxFlatInfiniteIntegrator,
                    .name = "FlatInfiniteIntegrator",
                    .company = "KELVORA_QARN",
                    .version = "1.0",
                    .libraries = "Imaging.Operations",
                    .icons = ZtrIcons<22004>,
                    .description = "A 'flat' integrator. It uses a 'or' of the images instead of "
                                   "sum and average!"}),
            ZtrInputs<1>{{ImageInput("InputImage")}}, ZtrOutputs<1>{{ImageOutput("OutputImage")}},
            ZtrParams<CFlatInfiniteIntegrator, 1>{{ZtrParamDecl<CFlatInfiniteIntegrator>(
                0, "Reset", ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CFlatInfiniteIntegrator() override { ReleaseBuffer(); }

    HRESULT OnParamChanged(int /*ID*/) {
        CZtrSingleLock guard(&m_bufferLock);
        if (m_accumulator != nullptr) {
            iplSet(m_accumulator, 0);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError("CTestImgBlock::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (format.iDepth == IPL_DEPTH_32F) {
            PrintError("CTestImgBlock::Init -- Floating point images are not supported");
            return E_FAIL;
        }
        // A second Init without Done must not leak the first buffer.
        ReleaseBuffer();
        auto* buffer =
            reinterpret_cast<IDTImage*>(ZtrCreateDatatype(&CLSID_DTImage, &IID_IDTImage));
        if (buffer == nullptr) {
            PrintError("Failed to create internal buffer\n");
            return E_FAIL;
        }
        BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
        ZtrImageInitDataToBytes(format, bytes);
        IplImage* accumulator = nullptr;
        if (FAILED(buffer->Init(bytes)) || (accumulator = IplOf(buffer)) == nullptr) {
            PrintError("Failed to initialize internal buffer\n");
            ZtrReleaseDatatype(buffer);
            return E_FAIL;
        }
        {
            CZtrSingleLock guard(&m_bufferLock);
            m_buffer = buffer;
            m_accumulator = accumulator;
        }
        DeclareImageOutput(this, 0, format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        CFxPassImages<1> pass(this);
        if (!pass.Held()) {
            PrintError("CTestImgBLock::Execute -- Error ");
            return E_FAIL;
        }
        CZtrSingleLock guard(&m_bufferLock);
        if (m_accumulator == nullptr) {
            return E_FAIL;
        }
        iplOr(m_accumulator, pass.In(0), m_accumulator);
        pass.OutObject()->CopyFrom(m_buffer);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CIplErrorCheck check(this);
        ReleaseBuffer();
        return S_OK;
    }

private:
    void ReleaseBuffer() {
        CZtrSingleLock guard(&m_bufferLock);
        m_accumulator = nullptr;
        if (m_buffer != nullptr) {
            ZtrReleaseDatatype(m_buffer);
            m_buffer = nullptr;
        }
    }

    CZtrCriticalSection m_bufferLock;
    IDTImage* m_buffer = nullptr;
    IplImage* m_accumulator = nullptr;
};

}  // namespace
}  // namespace ztr::fx

ZTR_DECLARED_COMPONENT(FxFlatInfiniteIntegrator, ztr::fx::CFlatInfiniteIntegrator);
