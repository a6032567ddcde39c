// Passive blocks that hold or copy values: CSnapshot ("Snapshot") outputs the value captured at
// its last "Load", CCopier ("Copier") copies its input, CQueue ("Queue") delays values by a
// number of passes and CVector ("Vector") keeps an indexed store with separate read and write
// positions.
#pragma once

#include <atomic>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"
#include "zontara/sdk/block.h"

class CSnapshot : public CZtrBlock {
public:
    explicit CSnapshot(const CLSID* pCLSID);
    ~CSnapshot() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    IZontaraDatatype* m_pBuffer = nullptr;
    std::atomic<bool> m_bLoadRequest{false};
};

class CCopier : public CZtrBlock {
public:
    explicit CCopier(const CLSID* pCLSID);

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
};

class CQueue : public CZtrBlock {
public:
    explicit CQueue(const CLSID* pCLSID);
    ~CQueue() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    void Trim();

    int m_iLength = 0;
    CValueCopyMaker m_maker;
    CValueCopyQueue m_held;  // oldest first
    IZontaraDatatype* m_pSpare = nullptr;
};

class CVector : public CZtrBlock {
public:
    explicit CVector(const CLSID* pCLSID);
    ~CVector() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    // Creates the slots up to "Length" and empties those beyond; false when a new slot could not
    // be initialised (it stays empty).
    bool SizeSlots();
    void ReleaseSlots();
    // The slot at a position, or NULL for an empty slot or a position outside the vector.
    IZontaraDatatype* Slot(int position) const;
    void Read();
    void Write();

    int m_iLength = 1;
    int m_iMode = 0;  // 0 "Read & write", 1 "Read only", 2 "Write only"
    int m_iReadPosition = 0;
    int m_iWritePosition = 0;
    int m_iReadWriteMode = 0;  // 0 "Read first", 1 "Write first"
    CValueCopyMaker m_maker;
    std::vector<IZontaraDatatype*> m_slots;
};
