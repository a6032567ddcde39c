#include "zontara/core/block_info_copy.h"

#include <cstring>

namespace {

// A count that a malformed record gives as negative, or without its array, is taken as none.
int CountOf(int nCount, const void* pArray) {
    return nCount > 0 && pArray != nullptr ? nCount : 0;
}

// The bytes a text takes in a block of texts, its end included; none for a NULL one.
std::size_t TextBytes(const char* psz) {
    return psz != nullptr ? std::strlen(psz) + 1 : 0;
}

// Copies the text to pNext and moves pNext past it. A text the block gave as NULL stays NULL.
char* CopyText(char*& pNext, const char* psz) {
    if (psz == nullptr)
        return nullptr;
    const std::size_t nLength = std::strlen(psz) + 1;
    char* pCopy = static_cast<char*>(std::memcpy(pNext, psz, nLength));
    pNext += nLength;
    return pCopy;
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
    std::size_t nBytes = TextBytes(pszInfo);
    for (const ZTR_INPUT_INFO& input : m_inputs)
        nBytes += TextBytes(input.pchName);
    for (const ZTR_OUTPUT_INFO& output : m_outputs)
        nBytes += TextBytes(output.pchName);
    if (nBytes == 0) {
        m_info.pchInfo = nullptr;
        return;
    }
    m_fixedTexts.reset(new char[nBytes]);
    char* pNext = m_fixedTexts.get();
    for (ZTR_INPUT_INFO& input : m_inputs)
        input.pchName = CopyText(pNext, input.pchName);
    for (ZTR_OUTPUT_INFO& output : m_outputs)
        output.pchName = CopyText(pNext, output.pchName);
    m_info.pchInfo = CopyText(pNext, pszInfo);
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
    std::size_t nBytes = sizeof(char*) * static_cast<std::size_t>(nOptions) +
                         TextBytes(source.pchName) + TextBytes(source.pchUnit);
    for (int i = 0; i < nOptions; ++i)
        nBytes += TextBytes(source.pOptions[i]);

    // The new texts are made before the old ones go, so a source that is this very record still
    // reads live texts. new[] gives memory aligned for the pointer table at its start.
    Text texts(nBytes > 0 ? new char[nBytes] : nullptr);
    char** pOptions = reinterpret_cast<char**>(texts.get());
    char* pNext = texts.get() + sizeof(char*) * static_cast<std::size_t>(nOptions);
    ZTR_PARAM_INFO record = source;
    record.pchName = CopyText(pNext, source.pchName);
    record.pchUnit = CopyText(pNext, source.pchUnit);
    for (int i = 0; i < nOptions; ++i)
        pOptions[i] = CopyText(pNext, source.pOptions[i]);
    record.iNumOptions = nOptions;
    record.pOptions = nOptions > 0 ? pOptions : nullptr;
    m_params[ID] = record;
    m_paramTexts[ID] = std::move(texts);
}
