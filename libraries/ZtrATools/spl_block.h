// SPLBlock: the base of the blocks whose signal operations report their errors by status rather
// than by result. A block runs a stretch of such operations inside a CSPLErrorGuard; an operation
// that fails records its status and text (RaiseSPLError), and the guard reports it once at its
// end through OnSPLError, which prints the text at error level.
#pragma once

#include "zontara/sdk/block.h"

class SPLBlock : public CZtrBlock {
public:
    // The statuses the signal operations record.
    static constexpr int kStatusOk = 0;
    static constexpr int kStatusNoMemory = -9;

    using CZtrBlock::CZtrBlock;

    // Reports an error of the signal operations: "<text>\n" at error level.
    virtual void OnSPLError(int status, const char* text);

    // Called by a failing operation: the first status since the guard began is the one reported.
    void RaiseSPLError(int status, const char* text);

private:
    friend class CSPLErrorGuard;

    int m_status = kStatusOk;
    const char* m_text = "";
};

class CSPLErrorGuard {
public:
    explicit CSPLErrorGuard(SPLBlock* block);
    ~CSPLErrorGuard();
    CSPLErrorGuard(const CSPLErrorGuard&) = delete;
    CSPLErrorGuard& operator=(const CSPLErrorGuard&) = delete;

private:
    SPLBlock* m_block;
};
