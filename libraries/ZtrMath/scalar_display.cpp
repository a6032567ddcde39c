#include "scalar_display.h"

#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstring>

using namespace ztr::mathlib;

namespace {

constexpr int kFixedDecimals = 0;
constexpr int kDecimalDigits = 1;
constexpr int kIntBase = 2;
constexpr int kDisableCommand = 3;
constexpr int kBinary = 2;
constexpr int kHexadecimal = 1;
// Long enough for every integer form and a real with ten decimals below 1e40; longer reals are
// cut.
constexpr std::size_t kTextCapacity = 64;

double InvalidReal() {
    double value;
    const std::uint64_t bits = CScalarDisplay::kInvalidRealBits;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

CScalarDisplay::CScalarDisplay() {
    m_BlockInfo.iOwnerRectWidth = 68;
    m_BlockInfo.iOwnerRectHeight = 15;
    m_dwPrivateDataSize = sizeof m_on;
}

void CScalarDisplay::NameCommand(bool on) {
    ZTR_PARAM_INFO& command = m_BlockInfo.pParam[kDisableCommand];
    std::free(command.pchName);
    command.pchName = ztr::oldsdk::CopyText(on ? "Disable Output" : "Enable Output");
}

HRESULT CScalarDisplay::OnParamChanged(int ID) {
    {
        ztr::sdk::CParamLockGuard guard(m_display);
        switch (ID) {
            case kFixedDecimals:
            case kDecimalDigits: {
                ztr::sdk::CParamLockGuard params(ParamLock());
                m_formatFixed = m_fixedDecimals;
                m_formatDigits = m_decimalDigits;
                break;
            }
            case kIntBase:
                if (m_pScheduler != nullptr) {
                    ztr::sdk::CParamLockGuard params(ParamLock());
                    m_formatBase = m_intBase;
                }
                break;
            case kDisableCommand:
                m_on = m_on != 0 ? 0 : 1;
                NameCommand(m_on != 0);
                break;
            default:
                break;
        }
    }
    // Only a running display has a face to paint again.
    if (m_pScheduler != nullptr)
        UpdatePaint();
    return S_OK;
}

STDMETHODIMP CScalarDisplay::Init() {
    const bool isReal = InputIsReal(*this, 0);
    {
        ztr::sdk::CParamLockGuard guard(m_display);
        m_isReal = isReal;
        m_shownReal = 0.0;
        m_shownInteger = 0;
        ztr::sdk::CParamLockGuard params(ParamLock());
        m_formatBase = m_intBase;
    }
    if (isReal) {
        EnableParam(kIntBase, FALSE);
    } else {
        EnableParam(kDecimalDigits, FALSE);
        EnableParam(kFixedDecimals, FALSE);
    }
    return S_OK;
}

STDMETHODIMP CScalarDisplay::Done() {
    EnableParam(kIntBase, TRUE);
    EnableParam(kDecimalDigits, TRUE);
    EnableParam(kFixedDecimals, TRUE);
    return S_OK;
}

HRESULT CScalarDisplay::OnExecute() {
    {
        ztr::sdk::CParamLockGuard guard(m_display);
        if (m_on == 0)
            return S_OK;
    }
    IDTScalar* input = LockedInput(*this, 0);
    if (input == nullptr)
        return S_OK;
    ztr::sdk::CParamLockGuard guard(m_display);
    const ScalarSample sample = ReadScalar(input, m_isReal);
    if (!sample.valid) {
        m_shownReal = InvalidReal();
        m_shownInteger = kInvalidInteger;
    } else if (m_isReal) {
        m_shownReal = sample.real;
    } else {
        m_shownInteger = sample.integer;
    }
    if (FAILED(UnlockInput(0)))
        return S_OK;
    UpdatePaint();
    return S_OK;
}

std::string CScalarDisplay::DisplayText() {
    ztr::sdk::CParamLockGuard guard(m_display);
    if (m_on == 0)
        return "Disabled";
    char text[kTextCapacity];
    if (!m_isReal) {
        if (m_shownInteger == kInvalidInteger)
            return "Invalid";
        if (m_formatBase == kBinary) {
            const auto bits = static_cast<std::uint32_t>(m_shownInteger);
            std::string binary(32, '0');
            for (int i = 0; i < 32; ++i) {
                if ((bits >> (31 - i)) & 1U)
                    binary[static_cast<std::size_t>(i)] = '1';
            }
            return binary;
        }
        if (m_formatBase == kHexadecimal)
            std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(m_shownInteger));
        else
            std::snprintf(text, sizeof text, "%d", m_shownInteger);
        return text;
    }
    if (m_shownReal == InvalidReal())
        return "Invalid";
    if (m_formatFixed)
        std::snprintf(text, sizeof text, "%.*f", m_formatDigits, m_shownReal);
    else
        std::snprintf(text, sizeof text, "%g", m_shownReal);
    return text;
}

// hDC is the patch view's painter, set up with the block font and colours.
STDMETHODIMP CScalarDisplay::OnPaint(HDC hDC, RECT rect) {
    auto* painter = static_cast<QPainter*>(hDC);
    if (painter == nullptr)
        return E_FAIL;
    const QString text = QString::fromStdString(DisplayText());
    const QFontMetrics metrics = painter->fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const int x = width > 0 ? (rect.left + rect.right - width) / 2 : rect.left;
    painter->drawText(QPoint(x, rect.top + metrics.ascent()), text);
    return S_OK;
}

STDMETHODIMP CScalarDisplay::SavePrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    ztr::sdk::CParamLockGuard guard(m_display);
    std::memcpy(pData, &m_on, sizeof m_on);
    return S_OK;
}

HRESULT CScalarDisplay::OnLoadPrivateData(void* pData) {
    if (pData == nullptr)
        return E_FAIL;
    ztr::sdk::CParamLockGuard guard(m_display);
    std::memcpy(&m_on, pData, sizeof m_on);
    NameCommand(m_on != 0);
    return S_OK;
}
