// CArchive: the class library's binary archive, byte for byte, so that files written by the
// Windows program load here and a store after a load gives back the same bytes.
//
// Everything is little-endian; signed integers are their two's complement at the stated width.
// Primitives: BYTE, char (1 byte), WORD, short (2), DWORD, LONG/int (4), float (4), double (8),
// std::string (length prefix, then the bytes, no terminator). Strings hold 8-bit text in the
// program's code page, which is UTF-8 here; a UTF-16 string in a file (a Unicode build of the
// class library writes them) is converted to UTF-8 on loading. Flags are stored as 32-bit BOOL:
// a C++ bool, long or size_t has no overload (its width would be a guess), cast it explicitly.
//
// Objects stored by reference (operator<< of a CObject*, WriteObject/ReadObject) use the class
// library's tags: WORD 0 for null; WORD index for an object already in the archive (WORD 0x7FFF
// then DWORD index from 0x7FFF on); WORD 0xFFFF, WORD schema, WORD name length and the class name
// for the first object of a class; WORD 0x8000|class index for the next ones (WORD 0x7FFF then
// DWORD 0x80000000|index from 0x7FFF on). Classes and objects share one index sequence starting
// at 1; an object takes its index before its record, so a cycle comes back as a reference.
//
// Ownership while loading. ReadObject creates objects but keeps none. Whoever keeps one as its
// own (a class whose destructor will delete it, or the caller of an outermost read) says so with
// ClaimObject, which refuses a second owner, an object whose own record is still being read (it
// would own itself or an object that contains it) and an object this archive did not create.
// An outermost ReadObject (one not made from inside another object's Serialize) fails when an
// object it created, other than the one it returns, is left without an owner. When an outermost
// ReadObject fails for any reason, the archive deletes the objects created during it that have
// no owner, newest first; owned ones go with their owners. So a destructor must cope with a
// partly loaded object and delete only what it claimed, without reaching other objects through
// pointers it does not own (they may be gone already). Claim, then keep: claim before putting a
// pointer where the destructor will delete it.
#pragma once

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/archive_error.h"
#include "platform/archive_file.h"
#include "platform/guid.h"
#include "platform/object.h"
#include "platform/types.h"

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    // Nested object records a load follows before it fails with tooDeep, so that a crafted file
    // cannot take the memory of its nesting without end. A patch nests two levels per block of a
    // chain written through its links: 40,000 for a chain of 20,000 blocks. Records are stored and
    // loaded on stacks of their own as they nest deeper (platform/stack_room.h): no depth runs
    // short of the calling thread's stack.
    static constexpr UINT kMaxLoadDepth = 1u << 17;
    // Classes and objects one archive can index.
    static constexpr DWORD kMaxMapCount = 0x3FFFFFFE;

    // The archive reads or writes the file from its current position; it does not own it.
    CArchive(CFile* pFile, UINT nMode);
    // A storing archive writes what it still buffers; call Close to learn of a write failure.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_bLoading; }
    bool IsStoring() const { return !m_bLoading; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: hands the buffered bytes to the file.
    void Flush();
    // Storing: flushes. Either way the archive is finished afterwards.
    void Close();
    // Finishes the archive without writing what is buffered.
    void Abort();

    // Raw bytes; a load throws endOfFile rather than return fewer.
    void Write(const void* pBuf, size_t nCount);
    void Read(void* pBuf, size_t nCount);

    // Element counts: WORD n below 0xFFFF, else WORD 0xFFFF and DWORD n. ReadCount rejects a
    // count larger than the bytes left (every element takes at least one byte).
    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();
    // Throws endOfFile when nCount elements of at least nBytesEach bytes cannot fit in what is left
    // of the stream; call it before allocating for a count read from the archive.
    void CheckCount(ULONGLONG nCount, ULONGLONG nBytesEach);

    void WriteObject(const CObject* pOb);
    // Reads a reference; with pClassRefRequested, an object of another class (or of a class not
    // derived from it) fails the load with badClass.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // Takes ownership of an object this archive loaded (see above); nullptr is ignored.
    void ClaimObject(CObject* pOb);
    // The schema number of the class whose record is being loaded; (UINT)-1 outside one.
    UINT GetObjectSchema() const { return m_nObjectSchema; }

    CArchive& operator<<(BYTE by) { return PutLE<BYTE>(by); }
    CArchive& operator<<(char ch) { return PutLE<BYTE>(static_cast<BYTE>(ch)); }
    CArchive& operator<<(WORD w) { return PutLE<WORD>(w); }
    CArchive& operator<<(short sh) { return PutLE<WORD>(static_cast<WORD>(sh)); }
    CArchive& operator<<(DWORD dw) { return PutLE<DWORD>(dw); }
    CArchive& operator<<(LONG l) { return PutLE<DWORD>(static_cast<DWORD>(l)); }
    CArchive& operator<<(float f) { return PutLE<DWORD>(std::bit_cast<DWORD>(f)); }
    CArchive& operator<<(double d) { return PutLE<QWORD>(std::bit_cast<QWORD>(d)); }
    CArchive& operator<<(const std::string& str);
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(long long) = delete;
    CArchive& operator<<(unsigned long long) = delete;

    CArchive& operator>>(BYTE& by) { return GetLE<BYTE>(by); }
    CArchive& operator>>(char& ch) { return GetAs<BYTE>(ch); }
    CArchive& operator>>(WORD& w) { return GetLE<WORD>(w); }
    CArchive& operator>>(short& sh) { return GetAs<WORD>(sh); }
    CArchive& operator>>(DWORD& dw) { return GetLE<DWORD>(dw); }
    CArchive& operator>>(LONG& l) { return GetAs<DWORD>(l); }
    CArchive& operator>>(float& f) {
        DWORD raw;
        GetLE<DWORD>(raw);
        f = std::bit_cast<float>(raw);
        return *this;
    }
    CArchive& operator>>(double& d) {
        QWORD raw;
        GetLE<QWORD>(raw);
        d = std::bit_cast<double>(raw);
        return *this;
    }
    CArchive& operator>>(std::string& str);
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;
    CArchive& operator>>(long long&) = delete;
    CArchive& operator>>(unsigned long long&) = delete;

private:
    enum class EntryState : BYTE { klass, loading, loose, owned };
    struct LoadEntry {
        CObject* pObject;  // null for a class entry and for the null reference at index 0
        const CRuntimeClass* pClass;
        UINT nSchema;
        EntryState state;
    };

    template <typename U>
    CArchive& PutLE(U value) {
        BYTE bytes[sizeof(U)];
        for (size_t i = 0; i < sizeof(U); ++i) {
            bytes[i] = static_cast<BYTE>(value >> (8 * i));
        }
        if (static_cast<size_t>(m_pWriteEnd - m_pWriteCur) >= sizeof(U)) {
            std::memcpy(m_pWriteCur, bytes, sizeof(U));
            m_pWriteCur += sizeof(U);
        } else {
            Write(bytes, sizeof(U));
        }
        return *this;
    }

    template <typename U>
    CArchive& GetLE(U& value) {
        BYTE bytes[sizeof(U)];
        if (static_cast<size_t>(m_pReadEnd - m_pReadCur) >= sizeof(U)) {
            std::memcpy(bytes, m_pReadCur, sizeof(U));
            m_pReadCur += sizeof(U);
        } else {
            Read(bytes, sizeof(U));
        }
        U v = 0;
        for (size_t i = 0; i < sizeof(U); ++i) {
            v = static_cast<U>(v | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
        }
        value = v;
        return *this;
    }

    template <typename U, typename T>
    CArchive& GetAs(T& value) {
        U raw;
        GetLE<U>(raw);
        value = static_cast<T>(raw);
        return *this;
    }

    [[noreturn]] void Fail(int cause, const std::string& message) const;
    void RequireLoading() const;
    void RequireStoring() const;
    ULONGLONG GetPosition() const;
    ULONGLONG BytesLeft() const;
    void FillReadBuffer(size_t nNeeded);
    DWORD TakeMapIndex(const char* what);

    void WriteReferenceTag(DWORD index, DWORD bigFlag);
    ULONGLONG ReadStringLength(bool* pWide);
    void WriteClass(const CRuntimeClass* pClass);
    CObject* ReadOutermostObject(const CRuntimeClass* pClassRefRequested);
    CObject* ReadObjectAtDepth(const CRuntimeClass* pClassRefRequested);
    DWORD ReadNewClass();
    CObject* ResolveObjectReference(DWORD index, const CRuntimeClass* pClassRefRequested) const;
    DWORD CreateLoadedObject(DWORD classIndex, const CRuntimeClass* pClassRefRequested);
    void DiscardLoadSince(size_t mark) noexcept;
    void RequireOwnedSince(size_t mark, const CObject* pReturned);

    CFile* m_pFile;
    bool m_bLoading;
    bool m_bClosed = false;

    std::vector<BYTE> m_buffer;
    // Loading: unread bytes. Storing: free space. The pair of the other direction stays empty, so
    // that its fast path always falls through to the checks.
    BYTE* m_pReadCur = nullptr;
    BYTE* m_pReadEnd = nullptr;
    BYTE* m_pWriteCur = nullptr;
    BYTE* m_pWriteEnd = nullptr;
    ULONGLONG m_nFileDone = 0;  // bytes moved between the file and the buffer so far
    ULONGLONG m_nFileLeft = 0;  // loading: bytes of the file not yet in the buffer

    DWORD m_nMapCount = 1;  // the next index of the shared class and object sequence
    std::unordered_map<const CObject*, DWORD> m_storedObjects;
    std::unordered_map<const CRuntimeClass*, DWORD> m_storedClasses;
    std::vector<LoadEntry> m_loadArray;  // by index; index 0 is the null reference
    std::unordered_map<const CObject*, DWORD> m_loadedObjects;
    UINT m_nDepth = 0;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
};

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);

// Windows records that patch files store field by field.
CArchive& operator<<(CArchive& ar, const POINT& pt);
CArchive& operator>>(CArchive& ar, POINT& pt);
CArchive& operator<<(CArchive& ar, const RECT& rc);
CArchive& operator>>(CArchive& ar, RECT& rc);
// DWORD Data1, WORD Data2, WORD Data3, the eight bytes of Data4.
CArchive& operator<<(CArchive& ar, const GUID& guid);
CArchive& operator>>(CArchive& ar, GUID& guid);

namespace ztr {

// A count, then the elements as raw POINTs (x, y) or RECTs (left, top, right, bottom) of 32-bit
// integers, or raw 32-bit integers: the class library's arrays and lists of these types. Stores
// or loads by the archive's direction; loading replaces the contents.
void SerializePointArray(CArchive& ar, std::vector<POINT>& points);
void SerializeRectArray(CArchive& ar, std::vector<RECT>& rects);
void SerializeIntList(CArchive& ar, std::vector<LONG>& values);

}  // namespace ztr
