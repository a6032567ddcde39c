// CDTMIDIBuffer: a growable sequence of time-stamped MIDI commands. No init data.
//
// The array may hold more records than the command count (Clear keeps them); only the first
// m_dwNumCommands are the buffer's value. The serialised form's size must fit its DWORD, which
// bounds the count at kMaxCommands.
#pragma once

#include <string>
#include <vector>

#include "platform/automation.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/sound.h"

class CDTMIDIBuffer final : public CZtrDatatype<IDTMIDIBuffer, IDTMIDIBufferDisp> {
public:
    // The most commands whose serialised form (4 + 8 n bytes) fits a DWORD.
    static constexpr DWORD kMaxCommands = (0xFFFFFFFFu - 4) / 8;

    explicit CDTMIDIBuffer(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTMIDIBuffer>(ppNewComponent, pCLSID);
    }

    // The init data is ignored; the count becomes 0.
    STDMETHODIMP Init(void* pInitData) override;
    // Empties the buffer and frees its records.
    STDMETHODIMP Done() override;
    // The source's commands, fetched with its GetCommand; a source that fails one leaves this
    // buffer as it was (E_FAIL).
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // dwSize must be exactly 4 + 8 n for the count n at the start of the stream (E_FAIL
    // otherwise, nothing changes).
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP GetNumCommands(DWORD* pdwNumCommands) override;
    STDMETHODIMP AddCommand(char StatusByte, char Byte1, char Byte2, DWORD TimeStamp) override;
    STDMETHODIMP GetCommand(DWORD dwCommandNum, ZTR_MIDICOMMAND* psZtrMidiCommand) override;
    STDMETHODIMP Clear() override;

    STDMETHODIMP get_NumCommands(LONG* plNumCommands) override;
    STDMETHODIMP get_Command(LONG lCommandNum, ZTR_MIDICOMMAND_DISP* psZtrMidiCommand) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    // The count becomes n and the array exactly the n records of m_vIncoming (which takes the
    // old array, keeping its capacity for the next copy).
    void TakeIncoming(DWORD n);

    std::string m_csInfoStr;
    DWORD m_dwNumCommands = 0;
    std::vector<ZTR_MIDICOMMAND> m_vCommands;
    // Where CopyFrom and Unserialize build the new value before it replaces the old one.
    std::vector<ZTR_MIDICOMMAND> m_vIncoming;
};
