#include "dt_midi_message.h"

#include "sound_texts.h"

namespace {

constexpr DWORD kSerializedSize = 3;

}  // namespace

CDTMIDIMessage::CDTMIDIMessage(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTMIDIMessage, IID_IDTMIDIMessageDisp),
      m_csInfoStr(kUninitializedText),
      m_midiMessage{} {}

STDMETHODIMP CDTMIDIMessage::Init(void*) {
    m_csInfoStr = kInitializedText;
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::Done() {
    m_csInfoStr = kUninitializedText;
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDTMIDIMessage* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTMIDIMessage, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    ZTR_MIDIMESSAGE message{};
    const HRESULT hr = source->GetMessage(&message);
    source->Release();
    if (FAILED(hr))
        return hr;
    m_midiMessage = message;
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::Serialize(void* pStream) {
    if (pStream == nullptr)
        return E_POINTER;
    BYTE* out = static_cast<BYTE*>(pStream);
    out[0] = static_cast<BYTE>(m_midiMessage.StatusByte);
    out[1] = static_cast<BYTE>(m_midiMessage.Byte1);
    out[2] = static_cast<BYTE>(m_midiMessage.Byte2);
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::Unserialize(DWORD dwSize, void* pStream) {
    if (dwSize != kSerializedSize)
        return E_FAIL;
    if (pStream == nullptr)
        return E_POINTER;
    const BYTE* in = static_cast<const BYTE*>(pStream);
    m_midiMessage.StatusByte = static_cast<char>(in[0]);
    m_midiMessage.Byte1 = static_cast<char>(in[1]);
    m_midiMessage.Byte2 = static_cast<char>(in[2]);
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTMIDIMessage::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kSerializedSize;
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::SetMessage(ZTR_MIDIMESSAGE midiMessage) {
    m_midiMessage = midiMessage;
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::GetMessage(ZTR_MIDIMESSAGE* pMidiMessage) {
    if (pMidiMessage == nullptr)
        return E_POINTER;
    *pMidiMessage = m_midiMessage;
    return S_OK;
}

STDMETHODIMP CDTMIDIMessage::get_Message(ZTR_MIDIMESSAGE_DISP* pMidiMessage) {
    if (pMidiMessage == nullptr)
        return E_POINTER;
    pMidiMessage->StatusByte = static_cast<signed char>(m_midiMessage.StatusByte);
    pMidiMessage->Byte1 = static_cast<signed char>(m_midiMessage.Byte1);
    pMidiMessage->Byte2 = static_cast<signed char>(m_midiMessage.Byte2);
    return S_OK;
}
