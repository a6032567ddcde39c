#include "zontara/core/param_value.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "platform/archive.h"

IMPLEMENT_SERIAL(CParamValue, CObject, 2)

namespace {

// The version word written in front of every value; any version is read alike.
constexpr DWORD kArchiveVersion = 1;

}  // namespace

CParamValue::CParamValue() = default;

CParamValue::CParamValue(int nValue) : m_eType(ZTRP_INTEGER_CAST), m_nValue(nValue) {}

CParamValue::CParamValue(double dValue) : m_eType(ZTRP_DOUBLE_CAST), m_dValue(dValue) {}

CParamValue::CParamValue(std::string strValue)
    : m_eType(ZTRP_STRING_CAST), m_strValue(std::move(strValue)) {}

CParamValue::CParamValue(const CParamValue& other) : CObject() {
    *this = other;
}

CParamValue& CParamValue::operator=(const CParamValue& other) {
    m_eType = other.m_eType;
    switch (m_eType) {
        case ZTRP_INTEGER_CAST:
            m_nValue = other.m_nValue;
            break;
        case ZTRP_DOUBLE_CAST:
            m_dValue = other.m_dValue;
            break;
        case ZTRP_STRING_CAST:
            m_strValue = other.m_strValue;
            break;
        default:
            break;
    }
    return *this;
}

void CParamValue::SetInt(int nValue) {
    m_eType = ZTRP_INTEGER_CAST;
    m_nValue = nValue;
}

void CParamValue::SetDouble(double dValue) {
    m_eType = ZTRP_DOUBLE_CAST;
    m_dValue = dValue;
}

void CParamValue::SetString(std::string strValue) {
    m_eType = ZTRP_STRING_CAST;
    m_strValue = std::move(strValue);
}

void CParamValue::AssignFrom(const ZTR_PARAM_VALUE& value) {
    m_eType = value.castType;
    switch (m_eType) {
        case ZTRP_INTEGER_CAST:
            m_nValue = value.value.i;
            break;
        case ZTRP_DOUBLE_CAST:
            m_dValue = value.value.d;
            break;
        case ZTRP_STRING_CAST:
            m_strValue = value.value.pch != nullptr ? value.value.pch : "";
            break;
        default:
            break;
    }
}

void CParamValue::AssignTo(ZTR_PARAM_VALUE& value) const {
    // No stale bytes reach the block through the members it was not meant to read.
    std::memset(&value.value, 0, sizeof(value.value));
    value.castType = m_eType;
    switch (m_eType) {
        case ZTRP_INTEGER_CAST:
            value.value.i = m_nValue;
            break;
        case ZTRP_DOUBLE_CAST:
            value.value.d = m_dValue;
            break;
        case ZTRP_STRING_CAST:
            // The contract's pointer is not const; blocks only read through it.
            value.value.pch = const_cast<char*>(m_strValue.c_str());
            break;
        default:
            break;
    }
    value.dwTimeStamp = 0;
    value.dwReserved = 0;
}

std::string CParamValue::ToString() const {
    // std::to_chars formats as printf does in the C locale ("%g" is the general format with
    // precision 6), independent of the locale the process runs under.
    char buffer[64];
    std::to_chars_result result{buffer, std::errc{}};
    switch (m_eType) {
        case ZTRP_INTEGER_CAST:
            result = std::to_chars(buffer, buffer + sizeof(buffer), m_nValue);
            break;
        case ZTRP_DOUBLE_CAST:
            result = std::to_chars(buffer, buffer + sizeof(buffer), m_dValue,
                                   std::chars_format::general, 6);
            break;
        case ZTRP_STRING_CAST:
            return m_strValue;
        default:
            return std::string();
    }
    return std::string(buffer, result.ptr);
}

void CParamValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kArchiveVersion << static_cast<DWORD>(m_eType);
        switch (m_eType) {
            case ZTRP_INTEGER_CAST:
                ar << static_cast<LONG>(m_nValue);
                break;
            case ZTRP_DOUBLE_CAST:
                ar << m_dValue;
                break;
            case ZTRP_STRING_CAST:
                ar << m_strValue;
                break;
            default:
                break;
        }
        return;
    }

    DWORD dwVersion = 0;
    DWORD dwType = 0;
    ar >> dwVersion >> dwType;
    const auto eType = static_cast<ZTR_PARAM_CAST>(static_cast<int>(dwType));
    // Read the value before changing anything, so that a truncated record leaves this object as
    // it was.
    switch (eType) {
        case ZTRP_INTEGER_CAST: {
            LONG nValue = 0;
            ar >> nValue;
            m_nValue = nValue;
            break;
        }
        case ZTRP_DOUBLE_CAST: {
            double dValue = 0.0;
            ar >> dValue;
            m_dValue = dValue;
            break;
        }
        case ZTRP_STRING_CAST: {
            std::string strValue;
            ar >> strValue;
            m_strValue = std::move(strValue);
            break;
        }
        default:
            break;
    }
    m_eType = eType;
}
