#include "flashbus_blocks.h"

#include "zontara/sdk/component_table.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

using ztr::flashbus::CFlashBusCard;
namespace fb = ztr::capture::flashbus;

constexpr int kMonochrome = 4;
constexpr int kRgb = 2;

bool DeclareImage(CZtrBlock& block, int ID, const ZTR_IMAGE_INIT_DATA& format) {
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    block.SetOutputInitData(ID, bytes);
    return SUCCEEDED(ZtrGetErrorCode());
}

ZTR_IMAGE_INIT_DATA Format(int width, int height, int channels) {
    ZTR_IMAGE_INIT_DATA format{};
    format.iWidth = width;
    format.iHeight = height;
    format.iDepth = IPL_DEPTH_8U;
    format.iNumberOfChannels = channels;
    format.eColorModel = channels == 1 ? ZTR_IMAGE_GRAY : ZTR_IMAGE_BGR;
    format.bPixelOrder = TRUE;
    return format;
}

// Output ID's image for one copy; the lock is given back whatever the copy found.
class CLockedImage {
public:
    CLockedImage(CZtrBlock& block, int ID) : m_block(block), m_ID(ID) {
        auto* image = static_cast<IDTImage*>(static_cast<IZontaraDatatype*>(block.LockOutput(ID)));
        void* ipl = nullptr;
        if (image != nullptr && SUCCEEDED(image->GetIplImage(&ipl))) {
            m_image = static_cast<IplImage*>(ipl);
        }
    }
    ~CLockedImage() { m_block.UnlockOutput(m_ID); }
    IplImage* Image() const { return m_image; }

private:
    CZtrBlock& m_block;
    int m_ID;
    IplImage* m_image = nullptr;
};

}  // namespace

// ---- FlashBusMX332_BW

CFlashBusMX332_BW::CFlashBusMX332_BW(const CLSID* pCLSID)
    : CZtrDeclaredBlock(pCLSID), m_sync(Variant() == 1) {
    SetMaxNumInstances(1);
}

CFlashBusMX332_BW::~CFlashBusMX332_BW() {
    Done();
}

STDMETHODIMP CFlashBusMX332_BW::Init() {
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_on[0] = m_input0;
        m_on[1] = m_input1;
        m_on[2] = m_input2;
        m_firstInput = m_source == 1 ? 3 : 0;
        if (!m_sync) {
            SetPollingTime(ztr::flashbus::PollingPeriodMs(m_fps));
        }
    }
    if (FAILED(m_card.Open(*this))) {
        return E_FAIL;
    }
    fb::Driver& driver = *m_card.Driver();
    if (driver.SetVideoConfig(kMonochrome, 2, 0, 0) == -1) {
        PrintError("FB_SetVideoConfig FAILED!\n");
        return E_FAIL;
    }
    if (FAILED(m_card.ReadFrameSize(*this))) {
        return E_FAIL;
    }
    const int w = m_card.Width();
    const int h = m_card.Height();
    if (driver.VideoOffscreen(w, h, 8, 1) == -1) {
        PrintError("FB_VideoOffscreen FAILED!\n");
        return E_FAIL;
    }
    if (FAILED(m_card.TakeMemory(*this, 3))) {
        return E_FAIL;
    }
    for (int k = 0; k < kInputs; ++k) {
        if (!m_on[k]) {
            DeclareImage(*this, k, Format(10, 10, 1));
            continue;
        }
        DeclareImage(*this, k, Format(w, h, 1));
        if (driver.SetMiscParam(fb::kParamSlot, static_cast<DWORD_PTR>(k)) == -1) {
            PrintError("FB_SetMiscParam FAILED!\n");
            return E_FAIL;
        }
        if (driver.SetVideoConfig(kMonochrome, 2, m_firstInput + k, 0) == -1) {
            PrintError("FB_SetVideoConfig FAILED!\n");
            return E_FAIL;
        }
        const auto offset =
            static_cast<DWORD_PTR>(k) * static_cast<DWORD_PTR>(w) * static_cast<DWORD_PTR>(h);
        if (driver.SetMiscParam(fb::kParamSlotOffset, offset) == -1) {
            PrintError("FB_SetMiscParm FAILED!\n");
            return E_FAIL;
        }
        if (driver.VideoOffscreen(w, h, 8, 1) == -1) {
            PrintError("FB_VideoOffscreen FAILED!\n");
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT CFlashBusMX332_BW::Live(int on) {
    if (m_card.Driver() == nullptr) {
        return E_FAIL;
    }
    for (int k = 0; k < kInputs; ++k) {
        if (!m_on[k]) {
            continue;
        }
        if (m_card.Driver()->SetMiscParam(fb::kParamSlot, static_cast<DWORD_PTR>(k)) == -1) {
            PrintError("FB_SetMiscParam FAILED!\n");
            return E_FAIL;
        }
        if (m_card.Driver()->VideoLive(on, 2) == -1) {
            PrintError("FB_VideoLive FAILED!\n");
            return E_FAIL;
        }
    }
    return S_OK;
}

STDMETHODIMP CFlashBusMX332_BW::Start() {
    return Live(1);
}

STDMETHODIMP CFlashBusMX332_BW::Stop() {
    return Live(0);
}

STDMETHODIMP CFlashBusMX332_BW::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const std::size_t frame =
        static_cast<std::size_t>(m_card.Width()) * static_cast<std::size_t>(m_card.Height());
    for (int k = 0; k < kInputs; ++k) {
        if (!m_on[k]) {
            continue;
        }
        CLockedImage output(*this, k);
        if (output.Image() == nullptr) {
            return E_FAIL;
        }
        m_card.CopyOut(static_cast<std::size_t>(k) * frame, 1, output.Image());
    }
    return S_OK;
}

STDMETHODIMP CFlashBusMX332_BW::Done() {
    m_card.Close();
    return S_OK;
}

HRESULT CFlashBusMX332_BW::OnParamChanged(int ID) {
    if (ID == kFps && !m_sync && IsBlockStarted()) {
        double fps = 25.0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            fps = m_fps;
        }
        SetPollingTime(ztr::flashbus::PollingPeriodMs(fps));
    }
    return S_OK;
}

// ---- FlashBusMX332_RGB

CFlashBusMX332_RGB::CFlashBusMX332_RGB(const CLSID* pCLSID)
    : CZtrDeclaredBlock(pCLSID), m_sync(Variant() == 1) {
    SetMaxNumInstances(1);
}

CFlashBusMX332_RGB::~CFlashBusMX332_RGB() {
    Done();
}

STDMETHODIMP CFlashBusMX332_RGB::Init() {
    int source = 0;
    {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        source = m_source;
        if (!m_sync) {
            SetPollingTime(ztr::flashbus::PollingPeriodMs(m_fps));
        }
    }
    if (FAILED(m_card.Open(*this))) {
        return E_FAIL;
    }
    fb::Driver& driver = *m_card.Driver();
    if (driver.SetVideoConfig(kRgb, 2, source, 0) == -1) {
        PrintError("FB_SetVideoConfig FAILED!\n");
        return E_FAIL;
    }
    if (FAILED(m_card.ReadFrameSize(*this))) {
        return E_FAIL;
    }
    if (driver.VideoOffscreen(m_card.Width(), m_card.Height(), 24, 1) == -1) {
        PrintError("FB_VideoOffscreen FAILED!\n");
        return E_FAIL;
    }
    if (FAILED(m_card.TakeMemory(*this, 1))) {
        return E_FAIL;
    }
    DeclareImage(*this, 0, Format(m_card.Width(), m_card.Height(), 3));
    return S_OK;
}

STDMETHODIMP CFlashBusMX332_RGB::Start() {
    if (m_card.Driver() == nullptr || m_card.Driver()->VideoLive(1, 2) == -1) {
        PrintError("FB_VideoLive FAILED!\n");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CFlashBusMX332_RGB::Stop() {
    if (m_card.Driver() != nullptr) {
        m_card.Driver()->VideoLive(0, 2);
    }
    return S_OK;
}

STDMETHODIMP CFlashBusMX332_RGB::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    CLockedImage output(*this, 0);
    if (output.Image() == nullptr) {
        return E_FAIL;
    }
    m_card.CopyOut(0, 3, output.Image());
    return S_OK;
}

STDMETHODIMP CFlashBusMX332_RGB::Done() {
    m_card.Close();
    return S_OK;
}

HRESULT CFlashBusMX332_RGB::OnParamChanged(int ID) {
    if (ID == kFps && !m_sync && IsBlockStarted()) {
        double fps = 25.0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            fps = m_fps;
        }
        SetPollingTime(ztr::flashbus::PollingPeriodMs(fps));
    }
    return S_OK;
}

ZTR_DECLARED_VARIANT(FlashBusMX332_BW, CFlashBusMX332_BW);
ZTR_DECLARED_VARIANT(FlashBusMX332_BW_Sync, CFlashBusMX332_BW);
ZTR_DECLARED_VARIANT(FlashBusMX332_RGB, CFlashBusMX332_RGB);
ZTR_DECLARED_VARIANT(FlashBusMX332_RGB_Sync, CFlashBusMX332_RGB);
