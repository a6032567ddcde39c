// A library's component table: one ordered line per component.
//
// A block's own file states its component entry once, next to the block:
//
//     ZTR_DECLARED_COMPONENT(GenericMakeList, CMakeList);     // from CMakeList::Declare()
//     ZTR_DECLARED_VARIANT(SoundGeneratorSync, CGenerator);    // the variant of CLSID_<entry>
//     ZTR_COMPONENT(GenericSwitch2To1, CInputSwitchNto1,      // a hand-written block
//                   {&CLSID_GenericSwitch2To1, "2 to 1", "Kelvora", "2.2", "Generic", true});
//
// and the library lists the entries in component-index order, one line each:
//
//     #define MY_COMPONENTS(X) X(GenericAddItem) X(GenericMakeList)
//     ZTR_COMPONENT_TABLE(MY_COMPONENTS)
//
// which expands to today's component records (CFactoryData), so the component index, the class ids
// and the ProgIDs are the ones the records always had: the order of the lines is the component
// index, which patches and the registry depend on; never reorder or remove a line.
#pragma once

#include <cstddef>
#include <new>
#include <tuple>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/block.h"
#include "zontara/sdk/declared_params.h"
#include "zontara/sdk/factory_data.h"

// What one line of the table stands for: the component record's arguments.
struct ZtrComponentMeta {
    const CLSID* clsid;
    const char* name;
    const char* company;
    const char* version;
    const char* libraries;
    bool registered;
};

struct ZtrComponentEntry {
    ZtrComponentMeta meta;
    ZtrCreatorFn creator;
};

// The creator of a block class: a new Block constructed with pCLSID (reference count 0), or E_FAIL
// and no object when it cannot be allocated.
template <class Block>
HRESULT ZtrCreateBlock(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    auto* block = new (std::nothrow) Block(pCLSID);
    *ppNewComponent = block != nullptr ? static_cast<IZontaraBlockEx*>(block) : nullptr;
    return block != nullptr ? S_OK : E_FAIL;
}

// The entry of a declared block (CZtrDeclaredBlock), from the declaration of its variant V.
template <class Block, std::size_t V = 0>
constexpr ZtrComponentEntry ZtrComponentOf() {
    const auto& meta = std::get<V>(ztr::sdk::kVariantsOf<Block>).meta;
    return {{meta.clsid, meta.name, meta.company, meta.version, meta.libraries, meta.registered},
            &ZtrCreateBlock<Block>};
}

#define ZTR_COMPONENT_ENTRY_NAME(entry) ztr_component_##entry

// The creator of a table line whose block is not written yet: no object, and the class factory
// answers that the class is not available.
inline HRESULT ZtrCreatePendingComponent(IUnknown** ppNewComponent, const CLSID* /*pCLSID*/) {
    *ppNewComponent = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Defines the entry `entry` of a block whose class is chosen by the table line but whose variant
// is picked by the class id it is created with.
#define ZTR_COMPONENT(entry, Block, ...)                                                    \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry);                         \
    constinit const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry) = ZtrComponentEntry { \
        ZtrComponentMeta __VA_ARGS__, &ZtrCreateBlock<Block>                                \
    }

// Defines the entry `entry` of a declared block.
#define ZTR_DECLARED_COMPONENT(entry, Block)                        \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry); \
    constinit const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry) = ZtrComponentOf<Block>()

// Defines the entry `entry` of the variant of a declared block whose class id is CLSID_<entry>.
#define ZTR_DECLARED_VARIANT(entry, Block)                                                \
    static_assert(                                                                        \
        ztr::sdk::VariantOfClass<Block>(&CLSID_##entry) < ztr::sdk::kVariantCount<Block>, \
        "no variant of " #Block " is declared with CLSID_" #entry);                       \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry);                       \
    constinit const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry) =                   \
        ZtrComponentOf<Block, ztr::sdk::VariantOfClass<Block>(&CLSID_##entry)>()

// Defines the entry `entry` of a component whose block is not written yet. The line keeps its
// place in the table (its component index and its identity) so that the lines after it never move,
// but self-registration skips it and the class factory makes nothing for it, so the host never
// offers a block that does not work. The block, once written, replaces the line by its own entry.
#define ZTR_PENDING_COMPONENT(entry, clsid, name, company, version, libraries)              \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry);                         \
    constinit const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry) = ZtrComponentEntry { \
        ZtrComponentMeta{clsid, name, company, version, libraries, false},                  \
            &ZtrCreatePendingComponent                                                      \
    }

#define ZTR_COMPONENT_DECLARE_ENTRY(entry) \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry);
#define ZTR_COMPONENT_RECORD(entry)                   \
    {ZTR_COMPONENT_ENTRY_NAME(entry).meta.clsid,      \
     ZTR_COMPONENT_ENTRY_NAME(entry).creator,         \
     ZTR_COMPONENT_ENTRY_NAME(entry).meta.name,       \
     ZTR_COMPONENT_ENTRY_NAME(entry).meta.company,    \
     ZTR_COMPONENT_ENTRY_NAME(entry).meta.version,    \
     ZTR_COMPONENT_ENTRY_NAME(entry).meta.libraries,  \
     ZTR_COMPONENT_ENTRY_NAME(entry).meta.registered, \
     false},

// The library's component records, in the order of `list` (an X-macro of entry names). The entries
// are constant-initialised, so the records, made while the library loads, always see them.
#define ZTR_COMPONENT_TABLE(list)                                            \
    list(ZTR_COMPONENT_DECLARE_ENTRY) namespace {                            \
        CFactoryData ztr_component_records[] = {list(ZTR_COMPONENT_RECORD)}; \
    }
