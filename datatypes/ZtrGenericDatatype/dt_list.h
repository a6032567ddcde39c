// CDTList: a fixed sequence of datatype objects of any datatype library, each with a counter and
// a time stamp. Init creates the items through COM from the class ids and init data the list's
// init data holds (layout in zontara/datatypes/generic.h); the list owns one reference to each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/generic.h"

class CDTList final : public CZtrDatatype<IDTList, IDTListDisp> {
public:
    explicit CDTList(const CLSID* pCLSID);
    ~CDTList() override;

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTList>(ppNewComponent, pCLSID);
    }

    // Builds the items the init data describes and replaces the list's content with them. Init
    // data that is missing or malformed, or an item that cannot be created or initialised, fails
    // the call with E_FAIL and leaves the list as it was.
    STDMETHODIMP Init(void* pInitData) override;
    STDMETHODIMP Done() override;
    // From another list built from the same init data: each item copies the source's item.
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // A stream whose count, size table and length do not match this list fails with E_FAIL and
    // changes nothing; so does one that an item refuses (the items before it get their values
    // back).
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    // The init data's length is its own: dwSize must be exactly that length.
    STDMETHODIMP InitSized(DWORD dwSize, void* pInitData) override;

    STDMETHODIMP_(DWORD) GetNumItems() override;
    STDMETHODIMP_(IZontaraDatatype*) GetValue(DWORD dwItemIndex) override;
    STDMETHODIMP_(DWORD) GetTimestamp(DWORD dwItemIndex) override;
    STDMETHODIMP_(DWORD) GetCounter(DWORD dwItemIndex) override;
    STDMETHODIMP_(void) SetValue(DWORD dwItemIndex, IZontaraDatatype* pDatatype) override;
    STDMETHODIMP_(void)
    SetValueAndMetadata(DWORD dwItemIndex, IZontaraDatatype* pDatatype, DWORD dwCounter,
                        DWORD dwTimeStamp) override;

    STDMETHODIMP get_value(LONG ItemIndex, IZontaraDatatypeDisp** pValue) override;
    STDMETHODIMP get_Timestamp(LONG ItemIndex, LONG* Timestamp) override;
    STDMETHODIMP get_Counter(LONG ItemIndex, LONG* Counter) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    // Init from init data lying within `bound` bytes (exact: filling them).
    HRESULT InitFrom(const BYTE* pInitData, std::size_t bound, bool exact);
    void ReleaseItems();
    bool ValidIndex(LONG index) const;
    // The serialised values of the first `count` items, for giving them back after an item
    // refused its part of a stream.
    bool SaveValues(std::size_t count, std::vector<DWORD>* sizes);
    void RestoreValues(std::size_t count, const std::vector<DWORD>& sizes);

    std::string m_csInfoStr;
    std::vector<IZontaraDatatype*> m_vItems;
    std::vector<DWORD> m_vCounters;
    std::vector<DWORD> m_vTimeStamps;
    // A copy of the init data last given to a successful Init (empty before).
    std::vector<BYTE> m_vInitData;
    // Scratch space of Unserialize, kept to spare an allocation per call.
    std::vector<BYTE> m_vSaved;
};
