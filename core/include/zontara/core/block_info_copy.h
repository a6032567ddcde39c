// The host's own copy of a block's information record: the record's fields with arrays of input,
// output and parameter records and every text duplicated, so that it stays valid whatever the
// block does to its own. The icon resource array is the block's (not copied).
#pragma once

#include <memory>
#include <vector>

#include "zontara/block_info.h"

class CBlockInfoCopy {
public:
    // An empty record (no pins, no parameters).
    CBlockInfoCopy();
    explicit CBlockInfoCopy(const ZTR_BLOCK_INFO& source);
    CBlockInfoCopy(const CBlockInfoCopy&) = delete;
    CBlockInfoCopy& operator=(const CBlockInfoCopy&) = delete;
    ~CBlockInfoCopy();

    const ZTR_BLOCK_INFO& Get() const { return m_info; }

    // The record of a declared parameter, or NULL outside 0 .. iNumParams - 1.
    const ZTR_PARAM_INFO* GetParam(int ID) const;
    // The record of an output, or NULL; writable so that the output's class and interface can be
    // set at run time.
    ZTR_OUTPUT_INFO* GetOutput(int nIndex);
    const ZTR_INPUT_INFO* GetInput(int nIndex) const;

    // The declared parameter's record takes the source's fields and copies of its texts (options
    // only for a combo parameter); the old texts are freed. Nothing outside 0 .. iNumParams - 1.
    void UpdateParam(int ID, const ZTR_PARAM_INFO& source);

private:
    using Text = std::unique_ptr<char[]>;

    // A parameter's texts in one allocation: the table of option pointers first (a combo's
    // options are many short texts, each of which would cost a heap chunk of its own), then the
    // name, the unit and the options, one after the other. Replaced whole when the block gives
    // the parameter's record again.
    void CopyParam(int ID, const ZTR_PARAM_INFO& source);
    // The pins' names and the description, one after the other in m_fixedTexts: they never
    // change for the copy's life, so one allocation serves them all.
    void CopyFixedTexts(const char* pszInfo);

    ZTR_BLOCK_INFO m_info;
    std::vector<ZTR_INPUT_INFO> m_inputs;
    std::vector<ZTR_OUTPUT_INFO> m_outputs;
    std::vector<ZTR_PARAM_INFO> m_params;
    std::vector<Text> m_paramTexts;
    Text m_fixedTexts;
};
