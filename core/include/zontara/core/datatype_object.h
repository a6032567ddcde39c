// The engine's holder of one COM datatype object: the object's IZontaraDatatype, the interfaces
// asked of it so far (each asked once and kept) and whether it was initialised. Made and counted by
// the datatype type of the catalog (CDatatypeType::CreateDatatypeObject and ReleaseDatatypeObject).
#pragma once

#include <utility>
#include <vector>

#include "platform/guid.h"
#include "zontara/datatype.h"

class CDatatypeType;

class CDatatypeObject {
public:
    explicit CDatatypeObject(CDatatypeType* pType) : m_pType(pType) {}
    // Releases what Release has not.
    ~CDatatypeObject();
    CDatatypeObject(const CDatatypeObject&) = delete;
    CDatatypeObject& operator=(const CDatatypeObject&) = delete;

    // Creates the component of the type's class in-process, for IZontaraDatatype.
    BOOL Create();
    // The object's answer for the interface, asked once and then kept; NULL when it has none.
    void* GetInterface(REFIID riid);
    // Releases the kept interfaces, calls Done when initialised, releases the component. TRUE.
    BOOL Release();

    CDatatypeType* GetType() const { return m_pType; }
    IZontaraDatatype* GetDatatype() const { return m_pDatatype; }
    BOOL IsInitialized() const { return m_bInitialized != 0; }
    // Set by whoever calls the object's Init, so that Release calls Done.
    void SetInitialized(BOOL bInitialized) { m_bInitialized = bInitialized ? 1 : 0; }

private:
    CDatatypeType* m_pType;
    IZontaraDatatype* m_pDatatype = nullptr;
    // Few per object (mostly one), so a short list costs less than a tree of nodes.
    std::vector<std::pair<IID, IUnknown*>> m_interfaces;
    BYTE m_bInitialized = 0;
};
