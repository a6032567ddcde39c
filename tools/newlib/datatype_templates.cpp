#include "templates.h"

namespace ztr::newlib {

const char* const kDatatypeHeaderTemplate =
    R"ztr(// %%NAME%%: a datatype of the $$root$$ library, the class behind IDT%%NAME%% (declared with its
// init data and ids in $$root$$.h). Its operations are in %%NAME%%.cpp.
#ifndef %%NAME%%_DATA_TYPE
#define %%NAME%%_DATA_TYPE

#include <string>

#include "$$root$$.h"
#include "zontara/datatypes/datatype_base.h"

//%%DEFINE%%

class CDT%%NAME%% : public CZtrDatatype<IDT%%NAME%%> {
public:
    // Do not change this section: the library's records create the datatype through it.
    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDT%%NAME%%>(ppNewComponent, pCLSID);
    }

    explicit CDT%%NAME%%(const CLSID* pCLSID);
    ~CDT%%NAME%%() override;

    // The datatype's operations: each link carries one object of the class, and the engine copies
    // a value into each consumer's object through CopyFrom.
    STDMETHOD(Init)(void* pInitData) override;
    STDMETHOD(Done)() override;
    STDMETHOD(CopyFrom)(IZontaraDatatype* pDatatype) override;
    STDMETHOD(ConvertTo)(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(ConvertFrom)(ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Serialize)(void* pStream) override;
    STDMETHOD(Unserialize)(DWORD dwSize, void* pStream) override;
    STDMETHOD(GetInfoStr)(unsigned char** ppchInfo) override;
    STDMETHOD(GetInitData)(void** ppInitData) override;
    STDMETHOD(GetInitDataSize)(DWORD* pdwSize) override;
    STDMETHOD(GetSerializedSize)(DWORD* pdwSize) override;

    // IDT%%NAME%% Methods

private:
    std::string m_csInfoStr;
    ZTR_%%NAMEU%%_INIT_DATA initData{};
};

#endif
)ztr";

const char* const kDatatypeSourceTemplate =
    R"ztr(// %%NAME%%: what the datatype's objects do. The engine calls them from the scheduler threads,
// one object at a time under the link's lock.
#include "%%NAME%%.h"

#include <cstring>

CDT%%NAME%%::CDT%%NAME%%(const CLSID* pCLSID)
    : CZtrDatatype<IDT%%NAME%%>(pCLSID, IID_IDT%%NAME%%, IID_IZontaraDatatypeDisp),
      m_csInfoStr("Uninitialized") {}

CDT%%NAME%%::~CDT%%NAME%%() = default;

STDMETHODIMP CDT%%NAME%%::Init(void* pInitData) {
    // The block that owns the output hands its init data here; every copy of the object is made
    // with the same data (GetInitData).
    if (pInitData != nullptr) {
        std::memcpy(&initData, pInitData, sizeof initData);
    }
    m_csInfoStr = "Initialized";
    return S_OK;
}

STDMETHODIMP CDT%%NAME%%::Done() {
    m_csInfoStr = "Uninitialized";
    return S_OK;
}

STDMETHODIMP CDT%%NAME%%::CopyFrom(IZontaraDatatype* pDatatype) {
    // The base copies through Serialize and Unserialize, and refuses an object of another
    // datatype: keep them in step with the value the datatype carries.
    return CZtrDatatype<IDT%%NAME%%>::CopyFrom(pDatatype);
}

STDMETHODIMP CDT%%NAME%%::GetSerializedSize(DWORD* pdwSize) {
    // TODO: the size of the value's serialised form (0 while the datatype carries no value).
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    *pdwSize = 0;
    return S_OK;
}

STDMETHODIMP CDT%%NAME%%::Serialize(void* /*pStream*/) {
    // TODO: write GetSerializedSize bytes of the value, little-endian.
    return S_OK;
}

STDMETHODIMP CDT%%NAME%%::Unserialize(DWORD dwSize, void* /*pStream*/) {
    // TODO: read a value written by Serialize; refuse any other form.
    return dwSize == 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CDT%%NAME%%::ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) {
    // A null pValue only asks whether the cast is supported.
    switch (eParamCast) {
        case ZTRP_INTEGER_CAST:
            // pValue->value.i = ...; break;
            return E_FAIL;
        case ZTRP_DOUBLE_CAST:
            // pValue->value.d = ...; break;
            return E_FAIL;
        case ZTRP_STRING_CAST:
            // pValue->value.pch = ...; break;
            return E_FAIL;
        default:
            return E_FAIL;
    }
    if (pValue != nullptr) {
        pValue->castType = eParamCast;
    }
    return S_OK;
}

STDMETHODIMP CDT%%NAME%%::ConvertFrom(ZTR_PARAM_VALUE* pValue) {
    if (pValue == nullptr) {
        return E_POINTER;
    }
    switch (pValue->castType) {
        case ZTRP_INTEGER_CAST:
            // ... = pValue->value.i; break;
            return E_FAIL;
        case ZTRP_DOUBLE_CAST:
            // ... = pValue->value.d; break;
            return E_FAIL;
        case ZTRP_STRING_CAST:
            // ... = pValue->value.pch; break;
            return E_FAIL;
        default:
            return E_FAIL;
    }
    return S_OK;
}

// IDT%%NAME%% Methods

// Private functions

STDMETHODIMP CDT%%NAME%%::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDT%%NAME%%::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr) {
        return E_POINTER;
    }
    *ppInitData = &initData;
    return S_OK;
}

STDMETHODIMP CDT%%NAME%%::GetInitDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    *pdwSize = sizeof(initData);
    return S_OK;
}
)ztr";

const char* const kDatatypeSectionTemplate =
    R"ztr(
// The library's datatypes: their init data, their typed interfaces and the ids that blocks,
// patches and the registry know them by; never change an id once it is in use. Each new datatype
// adds its part in front of the three insertion points below.
#include "zontara/datatype.h"

//%%NEW_INITDATA_STRUCT%%

//%%NEW_DATA_TYPE%%

//%%ZONTARA_NEW_COCLASS%%
)ztr";

const char* const kDatatypeInitDataTemplate =
    R"ztr(// The init data of DT%%NAME%%: what the block that owns an output tells its objects.
struct ZTR_%%NAMEU%%_INIT_DATA {
    // Add here possible init data declaration
    int iReserved;
};
)ztr";

const char* const kDatatypeInterfaceTemplate =
    R"ztr(// {%%GUID%%}: the interface IDT%%NAME%%
inline constexpr IID IID_IDT%%NAME%% = {%%GUID_INIT%%};
struct IDT%%NAME%% : IZontaraDatatype {
    // Add here the datatype custom member functions
};
)ztr";

const char* const kDatatypeClassIdTemplate =
    R"ztr(// {%%GUID%%}: the class DT%%NAME%%
inline constexpr CLSID CLSID_DT%%NAME%% = {%%GUID_INIT%%};
)ztr";

const char* const kDatatypeRecordsSectionTemplate =
    R"ztr(
// The library's datatypes, each with its component record and the record of its typed interface,
// in registration order after the blocks: new datatypes go at the end.
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registry_data.h"

//%%DATATYPES%%
)ztr";

const char* const kDatatypeRecordsTemplate =
    R"ztr(#include "%%NAME%%.h"
namespace {
CFactoryData cFactoryInfo%%NAME%%(
    &CLSID_DT%%NAME%%,
    CDT%%NAME%%::CreateInstance,
    "%%NAME%%",
    "%%COMPANY%%",
    "%%VERSION%%",
    "%%LIBRARIES%%",
    true,
    %%DATATYPE%%);
CRegistryData cRegistryInfo%%NAME%%(&CLSID_DT%%NAME%%, &IID_IDT%%NAME%%, "IDT%%NAME%%");
}  // namespace
)ztr";

}  // namespace ztr::newlib
