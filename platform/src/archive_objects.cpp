// CArchive: objects stored by reference, class descriptions, and who owns what a load creates.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>

#include "platform/archive.h"
#include "platform/stack_room.h"

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;

// A class name from the file as it may be shown in a message: printable, not too long.
std::string Printable(std::string_view name) {
    constexpr size_t kShown = 64;
    std::string out;
    for (char c : name.substr(0, kShown)) {
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    if (name.size() > kShown) {
        out += "...";
    }
    return out;
}

std::string ClassName(const CRuntimeClass* pClass) {
    return pClass->m_lpszClassName;
}

}  // namespace

DWORD CArchive::TakeMapIndex(const char* what) {
    if (m_nMapCount >= kMaxMapCount) {
        Fail(CArchiveException::badIndex, std::string("too many ") + what + " for one archive (" +
                                              std::to_string(kMaxMapCount) +
                                              " classes and objects at most)");
    }
    return m_nMapCount++;
}

void CArchive::WriteReferenceTag(DWORD index, DWORD bigFlag) {
    if (index < kBigObjectTag) {
        *this << static_cast<WORD>(bigFlag != 0 ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << (bigFlag | index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClass) {
    if (auto it = m_storedClasses.find(pClass); it != m_storedClasses.end()) {
        WriteReferenceTag(it->second, kBigClassTag);
        return;
    }
    if (!pClass->IsSerializable()) {
        Fail(CArchiveException::badClass,
             "objects of class " + ClassName(pClass) + " cannot be stored (not a serial class)");
    }
    std::string_view name = pClass->m_lpszClassName;
    DWORD index = TakeMapIndex("classes");
    *this << kNewClassTag << static_cast<WORD>(pClass->m_wSchema) << static_cast<WORD>(name.size());
    Write(name.data(), name.size());
    m_storedClasses.emplace(pClass, index);
}

void CArchive::WriteObject(const CObject* pOb) {
    RequireStoring();
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    if (auto it = m_storedObjects.find(pOb); it != m_storedObjects.end()) {
        WriteReferenceTag(it->second, 0);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // The index is taken before the record, so that a reference back to this object from inside
    // its own record is written as a reference.
    m_storedObjects.emplace(pOb, TakeMapIndex("objects"));
    ztr::WithStackRoom([this, pOb] { const_cast<CObject*>(pOb)->Serialize(*this); });
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    RequireLoading();
    return m_nDepth > 0 ? ReadObjectAtDepth(pClassRefRequested)
                        : ReadOutermostObject(pClassRefRequested);
}

CObject* CArchive::ReadOutermostObject(const CRuntimeClass* pClassRefRequested) {
    size_t mark = m_loadArray.size();
    try {
        CObject* pOb = ReadObjectAtDepth(pClassRefRequested);
        RequireOwnedSince(mark, pOb);
        return pOb;
    } catch (...) {
        DiscardLoadSince(mark);
        throw;
    }
}

// Nested records recurse through ReadObjectAtDepth and the classes' Serialize; each record is read
// where the stack has room for it, so the depth is bounded by the limit alone, not by the thread's
// stack.
CObject* CArchive::ReadObjectAtDepth(const CRuntimeClass* pClassRefRequested) {
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag) {
        *this >> obTag;
    } else {
        obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    }

    DWORD classIndex;
    if (tag == kNewClassTag) {
        classIndex = ReadNewClass();
    } else if ((obTag & kBigClassTag) != 0) {
        classIndex = obTag & ~kBigClassTag;
    } else {
        return ResolveObjectReference(obTag, pClassRefRequested);
    }
    DWORD index = CreateLoadedObject(classIndex, pClassRefRequested);
    CObject* pOb = m_loadArray[index].pObject;

    struct NestedRecord {
        CArchive& ar;
        UINT savedSchema;
        NestedRecord(CArchive& a, UINT schema) : ar(a), savedSchema(a.m_nObjectSchema) {
            ++ar.m_nDepth;
            ar.m_nObjectSchema = schema;
        }
        ~NestedRecord() {
            --ar.m_nDepth;
            ar.m_nObjectSchema = savedSchema;
        }
    } nested(*this, m_loadArray[index].nSchema);
    ztr::WithStackRoom([this, pOb] { pOb->Serialize(*this); });
    m_loadArray[index].state = EntryState::loose;
    return pOb;
}

DWORD CArchive::ReadNewClass() {
    WORD schema;
    WORD nameLength;
    *this >> schema >> nameLength;
    CheckCount(nameLength, 1);
    std::string name(nameLength, '\0');
    Read(name.data(), name.size());
    const CRuntimeClass* pClass = CRuntimeClass::FromName(name);
    if (pClass == nullptr) {
        Fail(CArchiveException::badClass, "unknown class \"" + Printable(name) + "\"");
    }
    if (pClass->m_wSchema != schema) {
        Fail(CArchiveException::badSchema,
             "class " + ClassName(pClass) + " is stored with schema " + std::to_string(schema) +
                 "; this program reads schema " + std::to_string(pClass->m_wSchema));
    }
    if (m_loadArray.size() >= kMaxMapCount) {
        TakeMapIndex("classes");  // throws
    }
    m_loadArray.push_back({nullptr, pClass, schema, EntryState::klass});
    return static_cast<DWORD>(m_loadArray.size() - 1);
}

CObject* CArchive::ResolveObjectReference(DWORD index,
                                          const CRuntimeClass* pClassRefRequested) const {
    if (index == 0) {
        return nullptr;
    }
    if (index >= m_loadArray.size() || m_loadArray[index].state == EntryState::klass) {
        Fail(CArchiveException::badIndex,
             "reference to object " + std::to_string(index) + ", which is not defined before");
    }
    CObject* pOb = m_loadArray[index].pObject;
    if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested)) {
        Fail(CArchiveException::badClass,
             "expected an object of class " + ClassName(pClassRefRequested) +
                 ", found one of class " + ClassName(pOb->GetRuntimeClass()));
    }
    return pOb;
}

DWORD CArchive::CreateLoadedObject(DWORD classIndex, const CRuntimeClass* pClassRefRequested) {
    if (classIndex >= m_loadArray.size() || m_loadArray[classIndex].state != EntryState::klass) {
        Fail(CArchiveException::badIndex,
             "reference to class " + std::to_string(classIndex) + ", which is not defined before");
    }
    const CRuntimeClass* pClass = m_loadArray[classIndex].pClass;
    UINT schema = m_loadArray[classIndex].nSchema;
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested)) {
        Fail(CArchiveException::badClass, "expected an object of class " +
                                              ClassName(pClassRefRequested) +
                                              ", found one of class " + ClassName(pClass));
    }
    if (m_nDepth >= kMaxLoadDepth) {
        Fail(CArchiveException::tooDeep,
             "objects are nested more than " + std::to_string(kMaxLoadDepth) + " deep");
    }
    if (m_loadArray.size() >= kMaxMapCount) {
        TakeMapIndex("objects");  // throws
    }
    std::unique_ptr<CObject> created(pClass->CreateObject());
    if (!created) {
        Fail(CArchiveException::badClass, "cannot create an object of class " + ClassName(pClass));
    }
    DWORD index = static_cast<DWORD>(m_loadArray.size());
    m_loadArray.push_back({created.get(), pClass, schema, EntryState::loading});
    // From here on the load map holds the object: a failed outermost read deletes it.
    CObject* pOb = created.release();
    m_loadedObjects.emplace(pOb, index);
    return index;
}

void CArchive::ClaimObject(CObject* pOb) {
    if (pOb == nullptr) {
        return;
    }
    RequireLoading();
    auto it = m_loadedObjects.find(pOb);
    if (it == m_loadedObjects.end()) {
        Fail(CArchiveException::badOwnership,
             "an object of class " + ClassName(pOb->GetRuntimeClass()) +
                 " that this archive did not load cannot be claimed");
    }
    LoadEntry& entry = m_loadArray[it->second];
    if (entry.state == EntryState::loose) {
        entry.state = EntryState::owned;
        return;
    }
    std::string which =
        "object " + std::to_string(it->second) + " (class " + ClassName(entry.pClass) + ")";
    Fail(CArchiveException::badOwnership,
         which + (entry.state == EntryState::owned ? " is given a second owner"
                                                   : " is given to an object it contains"));
}

void CArchive::RequireOwnedSince(size_t mark, const CObject* pReturned) {
    for (size_t i = mark; i < m_loadArray.size(); ++i) {
        const LoadEntry& entry = m_loadArray[i];
        if (entry.pObject != nullptr && entry.pObject != pReturned &&
            entry.state != EntryState::owned) {
            Fail(CArchiveException::badOwnership, "object " + std::to_string(i) + " (class " +
                                                      ClassName(entry.pClass) +
                                                      ") belongs to no other object");
        }
    }
}

void CArchive::DiscardLoadSince(size_t mark) noexcept {
    for (size_t i = m_loadArray.size(); i-- > mark;) {
        LoadEntry& entry = m_loadArray[i];
        if (entry.pObject != nullptr) {
            m_loadedObjects.erase(entry.pObject);
            if (entry.state != EntryState::owned) {
                delete entry.pObject;
            }
        }
    }
    m_loadArray.resize(mark);
}

CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}
