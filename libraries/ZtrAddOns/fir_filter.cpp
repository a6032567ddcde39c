#include "fir_filter.h"

#include <algorithm>
#include <cstdio>

#include "spl/errors.h"
#include "zontara/sdk/pin_locks.h"

ZTR_DECLARED_COMPONENT(AddOnsFIRFilter, CFIRFilter);

namespace {

// A refusal the user sees in the message bar, or on standard error while the block is not
// connected yet (a patch being loaded).
void Warn(CZtrBlock* block, const char* text) {
    if (block->IsConnectedToManager()) {
        block->PrintWarning("%s", text);
    } else {
        std::fputs(text, stderr);
    }
}

}  // namespace

CFIRFilter::~CFIRFilter() {
    ReleaseFilter();
}

NSPWindowType CFIRFilter::WindowOf(int index) {
    switch (index) {
        case 1:
            return NSP_WinRect;
        case 2:
            return NSP_WinBartlett;
        case 3:
            return NSP_WinHamming;
        case 4:
            return NSP_WinHann;
        default:
            return NSP_WinBlackmanOpt;
    }
}

void CFIRFilter::ReleaseFilter() {
    if (m_ready) {
        nspFirFree(&m_state);
        m_ready = false;
    }
}

bool CFIRFilter::CheckFrequencies(double low, double high) {
    if (m_type == kBandPass && high < low) {
        Warn(this,
             "CFIRFilter::CheckFrequencies -- It must be Low frequency < High frequency: the old "
             "values will be maintained.\n");
        return false;
    }
    return true;
}

void CFIRFilter::SetFrequency(int ID, double value) {
    const bool low = ID == kLowFrequency;
    if (!CheckFrequencies(low ? value : m_low, low ? m_high : value)) {
        // The editor shows the value kept.
        if (IsConnectedToManager()) {
            NotifyParamChange(ID);
        }
        return;
    }
    (low ? m_low : m_high) = value;
    CreateFilter();
}

HRESULT CFIRFilter::OnParamChanged(int ID) {
    switch (ID) {
        case kNumTaps:
        case kWindow:
        case kNormalize:
            CreateFilter();
            break;
        case kType:
            CreateFilter();
            SetIcon(m_type);
            break;
        default:
            break;
    }
    return S_OK;
}

void CFIRFilter::ShowTypeParams(bool bandPass) {
    SetParamLabel(kLowFrequency, bandPass ? "Low frequency" : "Cut-off frequency");
    SetParamLabel(kHighFrequency, bandPass ? "High frequency" : "Unused");
    const DWORD flags = GetParamFlags(kHighFrequency);
    SetParamFlags(kHighFrequency,
                  bandPass ? flags & ~DWORD{ZTRP_DISABLED_FLAG} : flags | ZTRP_DISABLED_FLAG);
    if (IsConnectedToManager()) {
        EnableParam(kLowFrequency, TRUE);
        EnableParam(kHighFrequency, bandPass ? TRUE : FALSE);
        NotifyParamChange(kLowFrequency);
        NotifyParamChange(kHighFrequency);
    }
}

bool CFIRFilter::CreateFilter() {
    const bool connected = IsConnectedToScheduler();
    if (connected) {
        ReleaseFilter();
    }
    if (m_type < kLowPass || m_type > kBandPass) {
        return false;
    }
    if (m_type == kBandPass && m_high < m_low) {
        Warn(this,
             "CFIRFilter::CreateFilter -- It must be Low frequency < High frequency: the filter "
             "cannot be created.\n");
        ShowTypeParams(true);
        return false;
    }
    bool designed = true;
    if (connected) {
        m_taps.assign(static_cast<std::size_t>(std::max(m_numTaps, 0)), 0.0);
        // A design the signal layer refuses (a frequency at 0.5, an empty band) leaves the filter
        // not ready rather than running taps of zeros as if they were a filter.
        const int mode = nspGetErrMode();
        nspSetErrMode(NSP_ErrModeSilent);
        nspSetErrStatus(NSP_StsOk);
        const NSPWindowType window = WindowOf(m_window);
        const int normalize = m_normalize ? 1 : 0;
        if (m_type == kLowPass) {
            nspdFirLowpass(m_low, m_taps.data(), m_numTaps, window, normalize);
        } else if (m_type == kHighPass) {
            nspdFirHighpass(m_low, m_taps.data(), m_numTaps, window, normalize);
        } else {
            nspdFirBandpass(m_low, m_high, m_taps.data(), m_numTaps, window, normalize);
        }
        designed = nspGetErrStatus() == NSP_StsOk;
        nspSetErrStatus(NSP_StsOk);
        nspSetErrMode(mode);
    }
    ShowTypeParams(m_type == kBandPass);
    if (!connected) {
        return true;
    }
    if (!designed) {
        Warn(this,
             "CFIRFilter::CreateFilter -- The frequencies give no filter of this type: the filter "
             "cannot be created.\n");
        return false;
    }
    nspdFirInit(m_taps.data(), m_numTaps, nullptr, &m_state);
    m_ready = true;
    m_count = 0;
    return true;
}

STDMETHODIMP CFIRFilter::Init() {
    bool real = false;
    if (!ReadScalarType(this, 0, &real)) {
        PrintError("CFIRFilter::Init -- An error occurred while getting the init data.");
        return E_FAIL;
    }
    m_real = real;
    DeclareScalarOutput(this, 0, true);
    m_taps.assign(static_cast<std::size_t>(std::max(m_numTaps, 0)), 0.0);
    CreateFilter();
    return S_OK;
}

STDMETHODIMP CFIRFilter::Execute(DWORD, DWORD) {
    if (m_count < m_numTaps) {
        ++m_count;
    }
    const CZtrPinLocks<IDTScalar, IDTScalar> pins(this);
    if (!pins.Held()) {
        PrintError("CFIRFilter::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    IDTScalar* input = pins.Input();
    IDTScalar* output = pins.Out();
    if (!IsValid(input)) {
        output->SetValidFlag(FALSE);
        m_count = 0;
        return S_OK;
    }
    const double x = m_real ? DoubleOf(input) : static_cast<double>(IntOf(input));
    const double y = m_ready ? nspdFir(&m_state, x) : 0.0;
    if (m_ready && m_count >= m_numTaps) {
        output->SetValidFlag(TRUE);
        output->SetDoubleValue(y);
    } else {
        output->SetValidFlag(FALSE);
    }
    return S_OK;
}

STDMETHODIMP CFIRFilter::Done() {
    m_taps.clear();
    ReleaseFilter();
    return S_OK;
}
