// SPLBlock: the base of the blocks that run the signal layer (spl). The layer reports a refused
// call through the calling thread's error handler; the base puts each thread the block runs on
// into the silent mode with a handler that keeps the status, and CSPLErrorGuard, around each
// operation of a block, turns a status left behind into one message of the block.
#pragma once

#include "spl/errors.h"
#include "zontara/sdk/block.h"

class SPLBlock : public CZtrBlock {
public:
    explicit SPLBlock(const CLSID* pclsid);
    ~SPLBlock() override;
    SPLBlock(const SPLBlock&) = delete;
    SPLBlock& operator=(const SPLBlock&) = delete;

    // Reports a status the guard found: "<text>\n" at error level (the number is not shown).
    virtual void OnSPLError(int status, const char* text);

    // n when size is 2^n (n from 1 to 31), else 0 (1 included).
    static int GetOrder(int size);

    // The handler the base installs: traces the call in debug builds and keeps the status for
    // the guard.
    static int SPLBlockErrorHandler(int status, const char* funcName, const char* context,
                                    const char* file, int line);

protected:
    // The scheduler thread runs Init to Done: the silent mode and the handler are set there too.
    void OnConnectToScheduler() override;

private:
    static void SetErrorHandler();
};

// Brackets one operation of a block: clears the calling thread's status on entry, and on every way
// out reports a status left behind (to the block, when there is one) and clears it. The
// operation's result is never changed by it.
class CSPLErrorGuard {
public:
    explicit CSPLErrorGuard(SPLBlock* block);
    ~CSPLErrorGuard();
    CSPLErrorGuard(const CSPLErrorGuard&) = delete;
    CSPLErrorGuard& operator=(const CSPLErrorGuard&) = delete;

private:
    SPLBlock* m_block;
};
