#include "zontara/core/block_info_copy.h"

#include <cstring>

namespace {

// A count that a malformed record gives as negative, or without its array, is taken as none.
int CountOf(int nCount, const void* pArray) {
    return nCount > 0 && pArray != nullptr ? nCount : 0;
}

}  // namespace

CBlockInfoCopy::CBlockInfoCopy() : m_info{} {}

CBlockInfoCopy::CBlockInfoCopy(const ZTR_BLOCK_INFO& source) : m_info(source) {
    m_info.iNumInputs = CountOf(source.iNumInputs, source.pInput);
    m_info.iNumOutputs = CountOf(source.iNumOutputs, source.pOutput);
    m_info.iNumParams = CountOf(source.iNumParams, source.pParam);

    m_inputs.assign(source.pInput, source.pInput + m_info.iNumInputs);
    m_outputs.assign(source.pOutput, source.pOutput + m_info.iNumOutputs);
    CopyFixedTexts(source.pchInfo);
    m_params.resize(m_info.iNumParams);
    m_paramTexts.resize(m_info.iNumParams);
    for (int ID = 0; ID < m_info.iNumParams; ++ID)
        CopyParam(ID, source.pParam[ID]);

    m_info.pInput = m_inputs.empty() ? nullptr : m_inputs.data();
    m_info.pOutput = m_outputs.empty() ? nullptr : m_outputs.data();
    m_info.pParam = m_params.empty() ? nullptr : m_params.data();
}

void CBlockInfoCopy::CopyFixedTexts(const char* pszInfo) {
    std::size_t nBytes = 0;
    const auto measure = [&nBytes](const char* psz) {
        if (psz != nullptr)
            nBytes += std::strlen(psz) + 1;
    };
    for (const ZTR_INPUT_INFO& input : m_inputs)
        measure(input.pchName);
    for (const ZTR_OUTPUT_INFO& output : m_outputs)
        measure(output.pchName);
    measure(pszInfo);
    if (nBytes == 0) {
        m_info.pchInfo = nullptr;
        return;
    }
    m_fixedTexts.reset(new char[nBytes]);
    char* pNext = m_fixedTexts.get();
    // A text the block gave as NULL stays NULL.
    const auto copy = [&pNext](const char* psz) -> char* {
        if (psz == nullptr)
            return nullptr;
        const std::size_t nLength = std::strlen(psz) + 1;
        char* pCopy = static_cast<char*>(std::memcpy(pNext, psz, nLength));
        pNext += nLength;
        return pCopy;
    };
    for (ZTR_INPUT_INFO& input : m_inputs)
        input.pchName = copy(input.pchName);
    for (ZTR_OUTPUT_INFO& output : m_outputs)
        output.pchName = copy(output.pchName);
    m_info.pchInfo = copy(pszInfo);
}

CBlockInfoCopy::~CBlockInfoCopy() = default;

const ZTR_PARAM_INFO* CBlockInfoCopy::GetParam(int ID) const {
    return ID >= 0 && ID < m_info.iNumParams ? &m_params[ID] : nullptr;
}

ZTR_OUTPUT_INFO* CBlockInfoCopy::GetOutput(int nIndex) {
    return nIndex >= 0 && nIndex < m_info.iNumOutputs ? &m_outputs[nIndex] : nullptr;
}

const ZTR_INPUT_INFO* CBlockInfoCopy::GetInput(int nIndex) const {
    return nIndex >= 0 && nIndex < m_info.iNumInputs ? &m_inputs[nIndex] : nullptr;
}

void CBlockInfoCopy::UpdateParam(int ID, const ZTR_PARAM_INFO& source) {
    if (ID >= 0 && ID < m_info.iNumParams)
        CopyParam(ID, source);
}

void CBlockInfoCopy::CopyParam(int ID, const ZTR_PARAM_INFO& source) {
    const int nOptions =
        source.type == ZTRP_COMBO_PARAM ? CountOf(source.iNumOptions, source.pOptions) : 0;
    std::size_t nBytes = sizeof(char*) * static_cast<std::size_t>(nOptions);
    const auto measure = [&nBytes](const char* psz) {
        if (psz != nullptr)
            nBytes += std::strlen(psz) + 1;
    };
    measure(source.pchName);
    measure(source.pchUnit);
    for (int i = 0; i < nOptions; ++i)
        measure(source.pOptions[i]);

    // The new texts are made before the old ones go, so a source that is this very record still
    // reads live texts. new[] gives memory aligned for the pointer table at its start.
    Text texts(nBytes > 0 ? new char[nBytes] : nullptr);
    char** pOptions = reinterpret_cast<char**>(texts.get());
    char* pNext = texts.get() + sizeof(char*) * static_cast<std::size_t>(nOptions);
    // A text the block gave as NULL stays NULL.
    const auto copy = [&pNext](const char* psz) -> char* {
        if (psz == nullptr)
            return nullptr;
        const std::size_t nLength = std::strlen(psz) + 1;
        char* pCopy = static_cast<char*>(std::memcpy(pNext, psz, nLength));
        pNext += nLength;
        return pCopy;
    };
    ZTR_PARAM_INFO record = source;
    record.pchName = copy(source.pchName);
    record.pchUnit = copy(source.pchUnit);
    for (int i = 0; i < nOptions; ++i)
        pOptions[i] = copy(source.pOptions[i]);
    record.iNumOptions = nOptions;
    record.pOptions = nOptions > 0 ? pOptions : nullptr;
    m_params[ID] = record;
    m_paramTexts[ID] = std::move(texts);
}
