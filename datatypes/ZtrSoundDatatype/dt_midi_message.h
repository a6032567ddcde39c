// CDTMIDIMessage: one three-byte MIDI message. No init data.
#pragma once

#include <string>

#include "platform/automation.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/sound.h"

class CDTMIDIMessage final : public CZtrDatatype<IDTMIDIMessage, IDTMIDIMessageDisp> {
public:
    explicit CDTMIDIMessage(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTMIDIMessage>(ppNewComponent, pCLSID);
    }

    // Init and Done change the info text only; the message stays.
    STDMETHODIMP Init(void* pInitData) override;
    STDMETHODIMP Done() override;
    // From another MIDI message (E_FAIL for any other datatype).
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // dwSize must be exactly 3 (E_FAIL otherwise, nothing changes).
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP SetMessage(ZTR_MIDIMESSAGE midiMessage) override;
    STDMETHODIMP GetMessage(ZTR_MIDIMESSAGE* pMidiMessage) override;

    STDMETHODIMP get_Message(ZTR_MIDIMESSAGE_DISP* pMidiMessage) override;

private:
    std::string m_csInfoStr;
    ZTR_MIDIMESSAGE m_midiMessage;
};
