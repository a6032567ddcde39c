// MouseInfo and MouseInfoSync: the cursor position with the screen and virtual-screen geometry as
// a 6 x 2 integer matrix; MouseInput and MouseInputSync: the cursor position as two integer
// scalars. The plain variants poll every "Period" ms; the Sync variants run once per value on
// "Sync in" (and keep the Period, which their private data stores).
#include <cstring>

#include "io_block.h"
#include "pointer_reader.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/block.h"

namespace {

constexpr int kPeriod = 0;
constexpr DWORD kPeriodFlags = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG;
constexpr DWORD kSyncFlags = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

// What the two classes share: the variant from the class id, the Period and its private data,
// and the X11 connection from Init to Done.
class CMouseBlock : public CZtrBlock {
public:
    CMouseBlock(const CLSID* pCLSID, const CLSID& syncClsid, DWORD icon, const char* unit,
                const char* name)
        : CZtrBlock(pCLSID), m_sync(pCLSID != nullptr && *pCLSID == syncClsid), m_name(name) {
        SetBlockDescription("");
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetMaxNumInstances(0);
        SetNumIcons(1);
        SetIconResourceID(0, icon);
        SetAboutDialogResourceID(kIOAboutDialog);
        if (m_sync) {
            SetPassive();
            SetInputInfo(0, "Sync in", CLSID_NULL, IID_IZontaraDatatype, kSyncFlags);
        } else {
            SetActivePolling();
            SetParamInfo(kPeriod, "Period", unit, ZTRP_INTEGER_PARAM, kPeriodFlags);
            SetIntegerMin(kPeriod, 1);
        }
    }
    ~CMouseBlock() override { ReleaseReader(); }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kPeriod || pValue == nullptr || pValue->value.i < 1) {
            return E_FAIL;
        }
        m_period = pValue->value.i;
        if (!m_sync && IsConnectedToScheduler()) {
            SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID != kPeriod || pValue == nullptr) {
            return E_FAIL;
        }
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = m_period;
        return S_OK;
    }

    STDMETHOD(Done)() override {
        ReleaseReader();
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr) {
            return E_POINTER;
        }
        *pdwSize = 4;
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        if (pData == nullptr) {
            return E_POINTER;
        }
        ztr::le::StoreI32(static_cast<BYTE*>(pData), m_period);
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (dwSize != 4 || pData == nullptr) {
            return E_FAIL;
        }
        m_period = ztr::le::LoadI32(static_cast<const BYTE*>(pData));
        return S_OK;
    }

protected:
    // The X11 connection and, for the polling variants, the polling time.
    HRESULT StartSampling() {
        std::string why;
        if (!m_reading && !ztr::io::AcquirePointerReader(&why)) {
            PrintError("%s::Init -- The mouse cannot be read: %s.\n", m_name, why.c_str());
            return E_FAIL;
        }
        m_reading = true;
        if (!m_sync) {
            SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }

private:
    void ReleaseReader() {
        if (m_reading) {
            ztr::io::ReleasePointerReader();
            m_reading = false;
        }
    }

    bool m_sync;
    const char* m_name;
    int m_period = 100;
    bool m_reading = false;
};

class CMouseInfo : public CMouseBlock {
public:
    explicit CMouseInfo(const CLSID* pCLSID)
        : CMouseBlock(pCLSID, CLSID_IOMouseInfoSync, kMouseInfoIcon, "ms", "CMouseInfo") {
        SetOutputInfo(0, "Out", CLSID_DTMatrix, IID_IDTMatrix, -1, -1);
    }

    STDMETHOD(Init)() override {
        ZTR_MATRIX_INIT_DATA format{0, 6, 2};
        SetOutputInitData(0, &format);
        return StartSampling();
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        auto* out = static_cast<IDTMatrix*>(LockOutput(0));
        if (out == nullptr) {
            return E_FAIL;
        }
        ztr::io::PointerSample s;
        ztr::io::ReadPointer(&s);
        out->SetIntValue(0, 0, s.x);
        out->SetIntValue(0, 1, s.y);
        out->SetIntValue(1, 0, s.screenWidth);
        out->SetIntValue(1, 1, s.screenHeight);
        out->SetIntValue(2, 0, s.x - s.virtualLeft);
        out->SetIntValue(2, 1, s.y - s.virtualTop);
        out->SetIntValue(3, 0, s.virtualWidth);
        out->SetIntValue(3, 1, s.virtualHeight);
        out->SetIntValue(4, 0, s.virtualLeft);
        out->SetIntValue(4, 1, s.virtualTop);
        out->SetIntValue(5, 0, s.monitors);
        UnlockOutput(0);
        return S_OK;
    }
};

class CMouseInput : public CMouseBlock {
public:
    explicit CMouseInput(const CLSID* pCLSID)
        : CMouseBlock(pCLSID, CLSID_IOMouseInputSync, kMouseInputIcon, nullptr, "CMouseInput") {
        SetOutputInfo(0, "X", CLSID_DTScalar, IID_IDTScalar, -1, -1);
        SetOutputInfo(1, "Y", CLSID_DTScalar, IID_IDTScalar, -1, -1);
    }

    STDMETHOD(Init)() override {
        ZTR_SCALAR_INIT_DATA format{0};
        SetOutputInitData(0, &format);
        SetOutputInitData(1, &format);
        return StartSampling();
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        auto* x = static_cast<IDTScalar*>(LockOutput(0));
        auto* y = static_cast<IDTScalar*>(LockOutput(1));
        if (x == nullptr || y == nullptr) {
            if (x != nullptr) {
                UnlockOutput(0);
            }
            if (y != nullptr) {
                UnlockOutput(1);
            }
            return E_FAIL;
        }
        ztr::io::PointerSample s;
        ztr::io::ReadPointer(&s);
        x->SetIntValue(s.x);
        y->SetIntValue(s.y);
        UnlockOutput(0);
        UnlockOutput(1);
        return S_OK;
    }
};

}  // namespace

ZTR_COMPONENT(IOMouseInfo, CMouseInfo,
              {&CLSID_IOMouseInfo, "MouseInfo", kIOCompany, kIOVersion, "Input.Mouse", true});
ZTR_COMPONENT(IOMouseInfoSync, CMouseInfo,
              {&CLSID_IOMouseInfoSync, "MouseInfoSync", kIOCompany, kIOVersion, "Input.Mouse",
               true});
ZTR_COMPONENT(IOMouseInput, CMouseInput,
              {&CLSID_IOMouseInput, "MouseInput", kIOCompany, kIOVersion, "Input.Mouse", true});
ZTR_COMPONENT(IOMouseInputSync, CMouseInput,
              {&CLSID_IOMouseInputSync, "MouseInputSync", kIOCompany, kIOVersion, "Input.Mouse",
               true});
