// The component table of a library built on the older SDK generation: one static array of records
// written into the library's main source, every text a literal, and right behind it the number of
// entries. Nothing of it is computed when the library loads, and every entry is registered and
// unregistered (there is no register flag), save the pending lines (ZTR_OLD_PENDING_COMPONENT).
//
//     const ZTR_COMPONENT_ENTRY g_ComponentTable[] = {
//         {&CLSID_BinaryOp, CBinaryOp::CreateInstance, "ZontaraBlock BinaryOp",
//          "Vendor.ZtrMath.BinaryOp.1", "Vendor.ZtrMath.BinaryOp", FALSE, "2.2",
//          "Math.Scalar;Scalar.Math"},
//         ...
//     };
//     const int g_nComponents = sizeof(g_ComponentTable) / sizeof(g_ComponentTable[0]);
//
// The texts are written by hand, so two entries may carry the same ProgID: the later one's
// registration wins, and unregistering either removes the shared keys.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"

// Makes a new object of the component's class (reference count 0) in *ppNewComponent and returns
// S_OK, or a failure code when the object cannot be allocated. It receives no class id.
using ZtrOldCreatorFn = HRESULT (*)(IUnknown** ppNewComponent);

struct ZTR_COMPONENT_ENTRY {
    const CLSID* pCLSID;
    ZtrOldCreatorFn pfnCreateInstance;
    // "ZontaraBlock " and the block's name.
    const char* szRegistryName;
    // Vendor, library name and block name joined by dots, then ".1".
    const char* szProgID;
    // The ProgID without ".1": a registry key of its own, whose CurVer names the ProgID.
    const char* szVerIndProgID;
    // Only the low byte is read; FALSE for every block.
    BOOL bIsDatatype;
    const char* szVersion;
    // The library-viewer paths: paths separated by ';', library names in a path by '.'.
    const char* szLibraries;
};

// Defined by the library (see above). The SDK's exports read them; nothing else does.
extern const ZTR_COMPONENT_ENTRY g_ComponentTable[];
extern const int g_nComponents;

// Whether an entry is a datatype: only the low byte of its flag counts.
inline bool ZtrOldIsDatatype(BOOL bIsDatatype) {
    return LOBYTE(bIsDatatype) != 0;
}

// The creator of a table line whose block is not written yet: no object, and the class factory
// answers that the class is not available.
inline HRESULT ZtrOldCreatePendingComponent(IUnknown** ppNewComponent) {
    *ppNewComponent = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

// The entry of a component whose block is not written yet. The line keeps its place in the table
// (its component index and its identity) so that the lines after it never move, but
// self-registration skips it and the class factory makes nothing for it, so the host never offers
// a block that does not work. The block, once written, replaces the line by its own entry.
#define ZTR_OLD_PENDING_COMPONENT(clsid, registryName, progId, verIndProgId, version, libraries)  \
    ZTR_COMPONENT_ENTRY {                                                                         \
        clsid, &ZtrOldCreatePendingComponent, registryName, progId, verIndProgId, FALSE, version, \
            libraries                                                                             \
    }

inline bool ZtrOldIsPending(const ZTR_COMPONENT_ENTRY& entry) {
    return entry.pfnCreateInstance == &ZtrOldCreatePendingComponent;
}
