// Private copies of input values. Blocks that keep a value beyond the pass in which it arrived
// (queues, delays, buffers) hold objects of the input's own datatype class, initialised with the
// input's init data and filled with CopyFrom; the engine owns only the objects of the pins.
#pragma once

#include <deque>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/sdk/block.h"

// The class and a copy of the init data of one input, taken in Init, from which the copies are
// made.
class CValueCopyMaker {
public:
    // Records the class of input ID and copies its init data (when it has any). Returns the
    // class query's error code.
    HRESULT Take(CZtrBlock* pBlock, int ID);
    void Clear();

    bool HasClass() const { return !IsEqualCLSID(m_clsid, CLSID_NULL); }
    const CLSID& GetClass() const { return m_clsid; }
    // NULL when the input had no init data.
    void* GetInitData() { return m_initData.empty() ? nullptr : m_initData.data(); }
    DWORD GetInitDataSize() const { return static_cast<DWORD>(m_initData.size()); }

    // A new object of the recorded class, initialised with the recorded init data; NULL when it
    // cannot be created or initialised.
    IZontaraDatatype* Create();

private:
    CLSID m_clsid = CLSID_NULL;
    std::vector<unsigned char> m_initData;
};

// Done and Release of a private copy; nothing for NULL.
void ReleaseValueCopy(IZontaraDatatype* pCopy);

// A first-in first-out list of owned copies.
class CValueCopyQueue {
public:
    CValueCopyQueue() = default;
    CValueCopyQueue(const CValueCopyQueue&) = delete;
    CValueCopyQueue& operator=(const CValueCopyQueue&) = delete;
    ~CValueCopyQueue() { Clear(); }

    bool Empty() const { return m_copies.empty(); }
    size_t Size() const { return m_copies.size(); }
    IZontaraDatatype* Front() const { return m_copies.front(); }
    IZontaraDatatype* Back() const { return m_copies.back(); }
    void Push(IZontaraDatatype* pCopy) { m_copies.push_back(pCopy); }
    // Takes the oldest copy out of the list, leaving it to the caller.
    IZontaraDatatype* TakeFront() {
        IZontaraDatatype* pCopy = m_copies.front();
        m_copies.pop_front();
        return pCopy;
    }
    // Releases the oldest copy.
    void DropFront() { ReleaseValueCopy(TakeFront()); }
    void Clear() {
        while (!m_copies.empty()) {
            DropFront();
        }
    }

private:
    std::deque<IZontaraDatatype*> m_copies;
};
