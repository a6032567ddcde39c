// A hash map from class id to a pointer, as the catalog keeps its block types and datatypes: 17
// buckets, a class id hashed to the sum (modulo 2^32) of its four little-endian 32-bit words, the
// newest entry first in its bucket. Iteration runs bucket by bucket, so its order is stable for a
// given set of entries. The map does not own what the pointers point at.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

// An iteration position; NULL after the last entry.
struct ZtrPositionTag;
using POSITION = ZtrPositionTag*;

template <class T>
class CClsidMap {
public:
    static constexpr UINT kBuckets = 17;

    CClsidMap() = default;
    CClsidMap(const CClsidMap&) = delete;
    CClsidMap& operator=(const CClsidMap&) = delete;
    ~CClsidMap() { RemoveAll(); }

    static UINT HashKey(REFCLSID clsid) {
        const UINT word1 = static_cast<UINT>(clsid.Data2) | (static_cast<UINT>(clsid.Data3) << 16);
        return clsid.Data1 + word1 + Word(clsid.Data4) + Word(clsid.Data4 + 4);
    }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // NULL when the key is absent.
    T* Lookup(REFCLSID clsid) const {
        for (Assoc* p = m_buckets[HashKey(clsid) % kBuckets]; p != nullptr; p = p->pNext) {
            if (IsEqualCLSID(p->key, clsid))
                return p->pValue;
        }
        return nullptr;
    }

    // Enters the value under the key and returns the value it replaces (NULL when new).
    T* SetAt(REFCLSID clsid, T* pValue) {
        Assoc*& head = m_buckets[HashKey(clsid) % kBuckets];
        for (Assoc* p = head; p != nullptr; p = p->pNext) {
            if (IsEqualCLSID(p->key, clsid)) {
                T* pOld = p->pValue;
                p->pValue = pValue;
                return pOld;
            }
        }
        head = new Assoc{head, clsid, pValue, HashKey(clsid) % kBuckets};
        ++m_nCount;
        return nullptr;
    }

    // The value removed, or NULL when the key was absent.
    T* RemoveKey(REFCLSID clsid) {
        for (Assoc** pp = &m_buckets[HashKey(clsid) % kBuckets]; *pp != nullptr;
             pp = &(*pp)->pNext) {
            if (IsEqualCLSID((*pp)->key, clsid)) {
                Assoc* p = *pp;
                T* pValue = p->pValue;
                *pp = p->pNext;
                delete p;
                --m_nCount;
                return pValue;
            }
        }
        return nullptr;
    }

    void RemoveAll() {
        for (Assoc*& head : m_buckets) {
            while (head != nullptr) {
                Assoc* p = head;
                head = p->pNext;
                delete p;
            }
        }
        m_nCount = 0;
    }

    POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }

    // The entry at pos; pos moves to the next one (NULL after the last).
    void GetNextAssoc(POSITION& pos, CLSID& clsid, T*& pValue) const {
        const Assoc* p = reinterpret_cast<const Assoc*>(pos);
        clsid = p->key;
        pValue = p->pValue;
        pos = ToPosition(p->pNext != nullptr ? p->pNext : FirstFrom(p->nBucket + 1));
    }

    // Calls fn(clsid, value) for every entry in iteration order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const Assoc* head : m_buckets) {
            for (const Assoc* p = head; p != nullptr; p = p->pNext)
                fn(p->key, p->pValue);
        }
    }

private:
    struct Assoc {
        Assoc* pNext;
        CLSID key;
        T* pValue;
        UINT nBucket;
    };

    static UINT Word(const BYTE* b) {
        return static_cast<UINT>(b[0]) | (static_cast<UINT>(b[1]) << 8) |
               (static_cast<UINT>(b[2]) << 16) | (static_cast<UINT>(b[3]) << 24);
    }
    Assoc* FirstFrom(UINT nBucket) const {
        for (; nBucket < kBuckets; ++nBucket) {
            if (m_buckets[nBucket] != nullptr)
                return m_buckets[nBucket];
        }
        return nullptr;
    }
    static POSITION ToPosition(const Assoc* p) {
        return reinterpret_cast<POSITION>(const_cast<Assoc*>(p));
    }

    Assoc* m_buckets[kBuckets] = {};
    int m_nCount = 0;
};
