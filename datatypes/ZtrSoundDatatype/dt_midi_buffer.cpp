#include "dt_midi_buffer.h"

#include <new>
#include <span>

#include "sound_texts.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using Twin = ztr::DispTable<CDTMIDIBuffer>;

// Command is a record, which late-bound calls cannot carry here: it keeps its slot in the dual
// interface only.
std::span<const Twin::Member> TwinMembers() {
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTMIDIBuffer::get_NumCommands>("NumCommands", ztr::datatype::kDispIdFirstTyped),
    };
    return kMembers;
}

constexpr std::size_t kCountSize = 4;
constexpr std::size_t kCommandSize = 8;

void EncodeCommand(BYTE* p, const ZTR_MIDICOMMAND& command) {
    p[0] = static_cast<BYTE>(command.StatusByte);
    p[1] = static_cast<BYTE>(command.Byte1);
    p[2] = static_cast<BYTE>(command.Byte2);
    p[3] = 0;
    ztr::le::StoreU32(p + 4, command.TimeStamp);
}

ZTR_MIDICOMMAND DecodeCommand(const BYTE* p) {
    ZTR_MIDICOMMAND command{};
    command.StatusByte = static_cast<char>(p[0]);
    command.Byte1 = static_cast<char>(p[1]);
    command.Byte2 = static_cast<char>(p[2]);
    command.TimeStamp = ztr::le::LoadU32(p + 4);
    return command;
}

LONG Widened(char byte) {
    return static_cast<signed char>(byte);
}

}  // namespace

CDTMIDIBuffer::CDTMIDIBuffer(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTMIDIBuffer, IID_IDTMIDIBufferDisp),
      m_csInfoStr(kUninitializedText) {}

void CDTMIDIBuffer::TakeIncoming(DWORD n) {
    m_vCommands.swap(m_vIncoming);
    m_dwNumCommands = n;
}

STDMETHODIMP CDTMIDIBuffer::Init(void*) {
    m_dwNumCommands = 0;
    m_csInfoStr = kInitializedText;
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::Done() {
    Clear();
    std::vector<ZTR_MIDICOMMAND>().swap(m_vCommands);
    std::vector<ZTR_MIDICOMMAND>().swap(m_vIncoming);
    m_csInfoStr = kUninitializedText;
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDTMIDIBuffer* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTMIDIBuffer, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    DWORD n = 0;
    HRESULT hr = S_OK;
    if (FAILED(source->GetNumCommands(&n)) || n > kMaxCommands)
        hr = E_FAIL;
    if (SUCCEEDED(hr)) {
        try {
            m_vIncoming.assign(n, ZTR_MIDICOMMAND{});
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        }
    }
    for (DWORD i = 0; SUCCEEDED(hr) && i < n; ++i) {
        if (FAILED(source->GetCommand(i, &m_vIncoming[i])))
            hr = E_FAIL;
    }
    source->Release();
    if (SUCCEEDED(hr))
        TakeIncoming(n);
    return hr;
}

STDMETHODIMP CDTMIDIBuffer::Serialize(void* pStream) {
    if (pStream == nullptr)
        return E_POINTER;
    BYTE* out = static_cast<BYTE*>(pStream);
    ztr::le::StoreU32(out, m_dwNumCommands);
    out += kCountSize;
    for (DWORD i = 0; i < m_dwNumCommands; ++i, out += kCommandSize)
        EncodeCommand(out, m_vCommands[i]);
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::Unserialize(DWORD dwSize, void* pStream) {
    if (dwSize < kCountSize)
        return E_FAIL;
    if (pStream == nullptr)
        return E_POINTER;
    const BYTE* in = static_cast<const BYTE*>(pStream);
    const DWORD n = ztr::le::LoadU32(in);
    if (dwSize != kCountSize + static_cast<QWORD>(n) * kCommandSize)
        return E_FAIL;
    try {
        m_vIncoming.resize(n);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    in += kCountSize;
    for (DWORD i = 0; i < n; ++i, in += kCommandSize)
        m_vIncoming[i] = DecodeCommand(in);
    TakeIncoming(n);
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTMIDIBuffer::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = static_cast<DWORD>(kCountSize + kCommandSize * m_dwNumCommands);
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::GetNumCommands(DWORD* pdwNumCommands) {
    if (pdwNumCommands == nullptr)
        return E_POINTER;
    *pdwNumCommands = m_dwNumCommands;
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::AddCommand(char StatusByte, char Byte1, char Byte2, DWORD TimeStamp) {
    if (m_dwNumCommands >= kMaxCommands)
        return E_FAIL;
    try {
        m_vCommands.resize(static_cast<std::size_t>(m_dwNumCommands) + 1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    ZTR_MIDICOMMAND& command = m_vCommands[m_dwNumCommands];
    command = ZTR_MIDICOMMAND{};
    command.StatusByte = StatusByte;
    command.Byte1 = Byte1;
    command.Byte2 = Byte2;
    command.TimeStamp = TimeStamp;
    ++m_dwNumCommands;
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::GetCommand(DWORD dwCommandNum, ZTR_MIDICOMMAND* psZtrMidiCommand) {
    if (psZtrMidiCommand == nullptr)
        return E_POINTER;
    if (dwCommandNum >= m_dwNumCommands)
        return E_INVALIDARG;
    *psZtrMidiCommand = m_vCommands[dwCommandNum];
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::Clear() {
    m_dwNumCommands = 0;
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::get_NumCommands(LONG* plNumCommands) {
    if (plNumCommands == nullptr)
        return E_POINTER;
    *plNumCommands = static_cast<LONG>(m_dwNumCommands);
    return S_OK;
}

STDMETHODIMP CDTMIDIBuffer::get_Command(LONG lCommandNum, ZTR_MIDICOMMAND_DISP* psZtrMidiCommand) {
    if (psZtrMidiCommand == nullptr)
        return E_POINTER;
    if (lCommandNum < 0 || static_cast<DWORD>(lCommandNum) >= m_dwNumCommands)
        return E_ACCESSDENIED;
    const ZTR_MIDICOMMAND& command = m_vCommands[static_cast<DWORD>(lCommandNum)];
    psZtrMidiCommand->StatusByte = Widened(command.StatusByte);
    psZtrMidiCommand->Byte1 = Widened(command.Byte1);
    psZtrMidiCommand->Byte2 = Widened(command.Byte2);
    psZtrMidiCommand->TimeStamp = static_cast<LONG>(command.TimeStamp);
    return S_OK;
}

HRESULT CDTMIDIBuffer::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTMIDIBuffer::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                                  VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
