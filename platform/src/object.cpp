// CObject and CRuntimeClass, and the table of serial classes that resolves class names on loading.
#include "platform/object.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Registration runs during static initialisation of whichever library implements a class, in no
// particular order, and possibly while another thread loads an archive (a plug-in opened late):
// the table is created on first use and never destroyed, so that no registration or removal can
// reach it before it exists or after it is gone.
struct SerialClassTable {
    std::mutex mutex;
    std::vector<const CRuntimeClass*> classes;
};

SerialClassTable& Table() {
    static SerialClassTable* table = new SerialClassTable;
    return *table;
}

}  // namespace

constinit const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)),
                                                       kNotSerializableSchema, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

bool CObject::IsSerializable() const {
    return GetRuntimeClass()->IsSerializable();
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        if (c == pBaseClass) {
            return true;
        }
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) {
    SerialClassTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (const CRuntimeClass* c : table.classes) {
        if (className == c->m_lpszClassName) {
            return c;
        }
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(std::string_view className) {
    const CRuntimeClass* c = FromName(className);
    return c != nullptr ? c->CreateObject() : nullptr;
}

namespace ztr {

SerialClassRegistration::SerialClassRegistration(const CRuntimeClass* pClass) : m_pClass(pClass) {
    SerialClassTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.classes.push_back(pClass);
}

SerialClassRegistration::~SerialClassRegistration() {
    SerialClassTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = std::find(table.classes.begin(), table.classes.end(), m_pClass);
    if (it != table.classes.end()) {
        table.classes.erase(it);
    }
}

}  // namespace ztr
