// Scoped holders for the engine's pin locks: each pairs the block's LockInput (LockOutput) with
// the matching unlock when the holder leaves its scope, on every way out.
//
//     CZtrInputLock in(this);
//     IDTScalar* pIn = in.Lock<IDTScalar>(0);
//     CZtrOutputLock out(this);               // unlocked first: publishes the output
//     IDTScalar* pOut = out.Lock<IDTScalar>(0);
//
// The typed Lock names the pin's interface once, so the block never casts what it locks.
//
// Header-inline, so they cost nothing beyond the two calls.
#pragma once

#include "zontara/sdk/assertion.h"
#include "zontara/sdk/block.h"

class CZtrInputLock {
public:
    explicit CZtrInputLock(CZtrBlock* pBlock) : m_pBlock(pBlock) {}
    CZtrInputLock(const CZtrInputLock&) = delete;
    CZtrInputLock& operator=(const CZtrInputLock&) = delete;

    // A holder destroyed without a Lock is a block fault: reported, and nothing is unlocked. A
    // Lock that failed is still unlocked (the engine answers an unlock of a pin it did not lock).
    virtual ~CZtrInputLock() {
        if (ZTR_BLOCK_CHECK(m_ID != -1, "CZtrInputLock destroyed without a locked input.")) {
            m_pBlock->UnlockInput(m_ID);
        }
    }

    // The input's datatype object, or NULL. A holder takes one pin at a time: locking again gives
    // back the pin it holds first, so no lock is left behind.
    void* Lock(int ID) {
        if (m_ID != -1) {
            m_pBlock->UnlockInput(m_ID);
        }
        m_ID = ID;
        return m_pBlock->LockInput(ID);
    }

    // The input's datatype object as its interface (the pin's declared interface), or NULL.
    template <class Interface>
    Interface* Lock(int ID) {
        return static_cast<Interface*>(Lock(ID));
    }

private:
    CZtrBlock* m_pBlock;
    int m_ID = -1;
};

class CZtrOutputLock {
public:
    explicit CZtrOutputLock(CZtrBlock* pBlock) : m_pBlock(pBlock) {}
    CZtrOutputLock(const CZtrOutputLock&) = delete;
    CZtrOutputLock& operator=(const CZtrOutputLock&) = delete;

    // As CZtrInputLock; the unlock publishes the output.
    virtual ~CZtrOutputLock() {
        if (ZTR_BLOCK_CHECK(m_ID != -1, "CZtrOutputLock destroyed without a locked output.")) {
            m_pBlock->UnlockOutput(m_ID);
        }
    }

    void* Lock(int ID) {
        if (m_ID != -1) {
            m_pBlock->UnlockOutput(m_ID);
        }
        m_ID = ID;
        return m_pBlock->LockOutput(ID);
    }

    template <class Interface>
    Interface* Lock(int ID) {
        return static_cast<Interface*>(Lock(ID));
    }

private:
    CZtrBlock* m_pBlock;
    int m_ID = -1;
};

// Input 0 and output 0 as their interfaces, locked for one Execute: the input first, and unlocked
// in the reverse order when the holder goes.
template <class InputInterface, class OutputInterface>
class CZtrPinLocks {
public:
    explicit CZtrPinLocks(CZtrBlock* pBlock)
        : m_inputs(pBlock),
          m_outputs(pBlock),
          m_pInput(m_inputs.Lock<InputInterface>(0)),
          m_pOutput(m_outputs.Lock<OutputInterface>(0)) {}
    bool Held() const { return m_pInput != nullptr && m_pOutput != nullptr; }
    InputInterface* Input() const { return m_pInput; }
    OutputInterface* Out() const { return m_pOutput; }

private:
    CZtrInputLock m_inputs;
    CZtrOutputLock m_outputs;
    InputInterface* const m_pInput;
    OutputInterface* const m_pOutput;
};
