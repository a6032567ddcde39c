#include "dt_1d_fft_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "zontara/datatypes/le_codec.h"

// GetInitData hands out the record itself, and whoever stores init data (a recording, a stream)
// copies those bytes: they are the little-endian form only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr const char kUninitializedText[] = "Uninitialized";

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kBinSize = 8;

// The serialised size of a buffer of this shape, when it fits in 32 bits.
bool SerializedSizeOf(DWORD numChannels, DWORD fftSize, DWORD* size) {
    const std::uint64_t bins = std::uint64_t{numChannels} * fftSize;
    if (bins > (std::uint64_t{0xFFFFFFFF} - kHeaderSize) / kBinSize)
        return false;
    *size = static_cast<DWORD>(bins * kBinSize + kHeaderSize);
    return true;
}

ZTR_1DFFTBUFFER_INIT_DATA DecodeInitData(const BYTE* p) {
    ZTR_1DFFTBUFFER_INIT_DATA record;
    record.dwNumChannels = ztr::le::LoadU32(p);
    record.dwSamplingFrequency = ztr::le::LoadU32(p + 4);
    record.dwHopSize = ztr::le::LoadU32(p + 8);
    record.dwFftSize = ztr::le::LoadU32(p + 12);
    record.dwAudioBufferSize = ztr::le::LoadU32(p + 16);
    return record;
}

HRESULT HandOutDword(DWORD value, DWORD* pdwValue) {
    if (pdwValue == nullptr)
        return E_POINTER;
    *pdwValue = value;
    return S_OK;
}

}  // namespace

CDT1DFftBuffer::CDT1DFftBuffer(const CLSID* pCLSID)
    : CZtrSimpleDatatype(pCLSID, IID_IDT1DFftBuffer) {
    SetInfo(kUninitializedText);
}

std::size_t CDT1DFftBuffer::BinCount() const {
    return std::size_t{initData.dwNumChannels} * initData.dwFftSize;
}

void CDT1DFftBuffer::SetInfo(const char* text) {
    std::snprintf(m_csInfoStr.data(), m_csInfoStr.size(), "%s", text);
}

STDMETHODIMP CDT1DFftBuffer::Init(void* pInitData) {
    if (pInitData == nullptr)
        return E_FAIL;
    const ZTR_1DFFTBUFFER_INIT_DATA record = DecodeInitData(static_cast<const BYTE*>(pInitData));
    DWORD serializedSize = 0;
    if (!SerializedSizeOf(record.dwNumChannels, record.dwFftSize, &serializedSize))
        return E_FAIL;
    // Value-initialised: every re and im 0. The old bins stay until the new ones exist.
    std::unique_ptr<_SCplx[]> bins(
        new (std::nothrow) _SCplx[std::size_t{record.dwNumChannels} * record.dwFftSize]());
    if (!bins)
        return E_FAIL;
    m_pFftBins = std::move(bins);
    initData = record;
    std::snprintf(m_csInfoStr.data(), m_csInfoStr.size(),
                  "Initialized: %u Audio buffer size; %u FFT size; %u channels; %u Hz",
                  initData.dwAudioBufferSize, initData.dwFftSize, initData.dwNumChannels,
                  initData.dwSamplingFrequency);
    return S_OK;
}

STDMETHODIMP CDT1DFftBuffer::Done() {
    m_pFftBins.reset();
    initData = {};
    SetInfo(kUninitializedText);
    return S_OK;
}

STDMETHODIMP CDT1DFftBuffer::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDT1DFftBuffer* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDT1DFftBuffer, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    HRESULT hr = S_OK;
    DWORD numChannels = 0;
    DWORD fftSize = 0;
    if (source == static_cast<IDT1DFftBuffer*>(this)) {
        // Copying onto itself changes nothing.
    } else if (FAILED(source->GetNumChannels(&numChannels)) ||
               FAILED(source->GetFftSize(&fftSize)) || numChannels != initData.dwNumChannels ||
               fftSize != initData.dwFftSize) {
        hr = E_FAIL;
    } else if (fftSize > 0) {
        // Every channel is fetched before any is copied, so that a failing source leaves all of
        // this buffer as it was.
        std::vector<const _SCplx*> channels;
        try {
            channels.resize(numChannels);
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        }
        for (DWORD c = 0; SUCCEEDED(hr) && c < numChannels; ++c) {
            _SCplx* bins = nullptr;
            if (FAILED(source->GetFftBuffer(c, &bins)) || bins == nullptr)
                hr = E_FAIL;
            channels[c] = bins;
        }
        for (DWORD c = 0; SUCCEEDED(hr) && c < numChannels; ++c)
            std::copy_n(channels[c], fftSize, m_pFftBins.get() + std::size_t{c} * fftSize);
    }
    source->Release();
    return hr;
}

STDMETHODIMP CDT1DFftBuffer::Serialize(void* pStream) {
    if (pStream == nullptr)
        return E_POINTER;
    BYTE* out = static_cast<BYTE*>(pStream);
    ztr::le::StoreU32(out, 0);
    out += kHeaderSize;
    const std::size_t count = BinCount();
    for (std::size_t i = 0; i < count; ++i, out += kBinSize) {
        ztr::le::StoreF32(out, m_pFftBins[i].re);
        ztr::le::StoreF32(out + 4, m_pFftBins[i].im);
    }
    return S_OK;
}

STDMETHODIMP CDT1DFftBuffer::Unserialize(DWORD dwSize, void* pStream) {
    DWORD expected = 0;
    GetSerializedSize(&expected);
    if (dwSize != expected)
        return E_FAIL;
    if (pStream == nullptr)
        return E_POINTER;
    const BYTE* in = static_cast<const BYTE*>(pStream) + kHeaderSize;
    const std::size_t count = BinCount();
    for (std::size_t i = 0; i < count; ++i, in += kBinSize) {
        m_pFftBins[i].re = ztr::le::LoadF32(in);
        m_pFftBins[i].im = ztr::le::LoadF32(in + 4);
    }
    return S_OK;
}

STDMETHODIMP CDT1DFftBuffer::GetInfoStr(unsigned char** ppchInfo) {
    if (ppchInfo == nullptr)
        return E_POINTER;
    *ppchInfo = reinterpret_cast<unsigned char*>(m_csInfoStr.data());
    return S_OK;
}

STDMETHODIMP CDT1DFftBuffer::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr)
        return E_POINTER;
    *ppInitData = &initData;
    return S_OK;
}

STDMETHODIMP CDT1DFftBuffer::GetInitDataSize(DWORD* pdwSize) {
    return HandOutDword(sizeof initData, pdwSize);
}

STDMETHODIMP CDT1DFftBuffer::GetSerializedSize(DWORD* pdwSize) {
    // Init admitted only shapes whose size fits.
    return HandOutDword(static_cast<DWORD>(BinCount() * kBinSize + kHeaderSize), pdwSize);
}

STDMETHODIMP CDT1DFftBuffer::GetFftBuffer(DWORD dwNumChannel, _SCplx** ppdFftBuffer) {
    if (ppdFftBuffer == nullptr)
        return E_POINTER;
    if (dwNumChannel >= initData.dwNumChannels) {
        *ppdFftBuffer = nullptr;
        return E_INVALIDARG;
    }
    *ppdFftBuffer = m_pFftBins.get() + std::size_t{dwNumChannel} * initData.dwFftSize;
    return S_OK;
}

STDMETHODIMP CDT1DFftBuffer::GetNumChannels(DWORD* pdwNumChannels) {
    return HandOutDword(initData.dwNumChannels, pdwNumChannels);
}

STDMETHODIMP CDT1DFftBuffer::GetSamplingFrequency(DWORD* pdwSamplingFrequency) {
    return HandOutDword(initData.dwSamplingFrequency, pdwSamplingFrequency);
}

STDMETHODIMP CDT1DFftBuffer::GetFftSize(DWORD* pdwFftSize) {
    return HandOutDword(initData.dwFftSize, pdwFftSize);
}

STDMETHODIMP CDT1DFftBuffer::GetAudioBufferSize(DWORD* pdwAudioBufferSize) {
    return HandOutDword(initData.dwAudioBufferSize, pdwAudioBufferSize);
}

STDMETHODIMP CDT1DFftBuffer::GetFftOrder(DWORD* pdwFftOrder) {
    const DWORD size = initData.dwFftSize;
    const bool power = size >= 2 && std::has_single_bit(size);
    return HandOutDword(power ? static_cast<DWORD>(std::countr_zero(size)) : 0, pdwFftOrder);
}
