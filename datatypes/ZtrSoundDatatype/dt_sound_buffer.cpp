#include "dt_sound_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>

#include "float_codec.h"
#include "pcm_conversion.h"
#include "sound_texts.h"
#include "zontara/datatypes/le_codec.h"

// GetInitData hands out the record in memory, and recordings store those bytes as they are: the
// record's in-memory form must be its little-endian stored form.
static_assert(std::endian::native == std::endian::little);

namespace {

using Twin = ztr::DispTable<CDTSoundBuffer>;

std::span<const Twin::Member> TwinMembers() {
    constexpr DISPID first = ztr::datatype::kDispIdFirstTyped;
    static constexpr Twin::Member kMembers[] = {
        Twin::Get<&CDTSoundBuffer::get_NumChannels>("NumChannels", first),
        Twin::Get<&CDTSoundBuffer::get_NumSamples>("NumSamples", first + 1),
        Twin::Get<&CDTSoundBuffer::get_SamplingFrequency>("SamplingFrequency", first + 2),
        Twin::Get<&CDTSoundBuffer::get_Sample>("Sample", first + 3),
    };
    return kMembers;
}

constexpr DWORD kInitDataSize = 12;
// Larger channels cannot be allocated (and their sample indexes would not fit a long).
constexpr DWORD kMaxSamplesLimit = 0x7FFFFFFF;
// The serialised form's trailing bytes, which carry nothing.
constexpr std::size_t kTrailerSize = 4;

ZTR_SOUNDBUFFER_INIT_DATA DecodeInitData(const void* pInitData) {
    const BYTE* p = static_cast<const BYTE*>(pInitData);
    return {ztr::le::LoadU32(p), ztr::le::LoadU32(p + 4), ztr::le::LoadU32(p + 8)};
}

// channels x samples x 4 + 4, or 0 when that does not fit a DWORD.
QWORD SerializedSizeOf(DWORD channels, DWORD samples) {
    const QWORD size = static_cast<QWORD>(channels) * samples * sizeof(float) + kTrailerSize;
    return size <= 0xFFFFFFFFu ? size : 0;
}

}  // namespace

CDTSoundBuffer::CDTSoundBuffer(const CLSID* pCLSID)
    : CZtrDatatype(pCLSID, IID_IDTSoundBuffer, IID_IDTSoundBufferDisp),
      m_csInfoStr(kUninitializedText),
      initData{} {}

STDMETHODIMP CDTSoundBuffer::Init(void* pInitData) {
    if (pInitData == nullptr)
        return E_FAIL;
    const ZTR_SOUNDBUFFER_INIT_DATA shape = DecodeInitData(pInitData);
    if (shape.dwMaxNumSamples >= kMaxSamplesLimit ||
        SerializedSizeOf(shape.dwNumChannels, shape.dwMaxNumSamples) == 0) {
        return E_FAIL;
    }
    const std::size_t count = static_cast<std::size_t>(shape.dwNumChannels) * shape.dwMaxNumSamples;
    std::unique_ptr<float[]> samples(new (std::nothrow) float[count]());
    if (!samples)
        return E_FAIL;
    char info[96];
    std::snprintf(info, sizeof info, kSoundBufferInitializedFormat, shape.dwMaxNumSamples,
                  shape.dwNumChannels, shape.dwSamplingFrequency);
    try {
        m_csInfoStr = info;
    } catch (const std::bad_alloc&) {
        return E_FAIL;
    }
    initData = shape;
    m_pSamples = std::move(samples);
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::Done() {
    m_pSamples.reset();
    initData = {};
    m_csInfoStr = kUninitializedText;
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::CopyFrom(IZontaraDatatype* pDatatype) {
    if (pDatatype == nullptr)
        return E_POINTER;
    IDTSoundBuffer* source = nullptr;
    if (FAILED(pDatatype->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&source))))
        return E_FAIL;
    DWORD channels = 0;
    DWORD samples = 0;
    HRESULT hr = S_OK;
    if (FAILED(source->GetNumChannels(&channels)) || FAILED(source->GetMaxNumSamples(&samples)) ||
        channels != initData.dwNumChannels || samples != initData.dwMaxNumSamples) {
        hr = E_FAIL;
    }
    // Every channel is fetched before any is copied, so that a source that fails one leaves
    // this buffer as it was.
    const std::size_t bytes = static_cast<std::size_t>(samples) * sizeof(float);
    for (DWORD c = 0; SUCCEEDED(hr) && bytes > 0 && c < channels; ++c) {
        float* buffer = nullptr;
        if (FAILED(source->GetBuffer(c, &buffer)) || buffer == nullptr)
            hr = E_FAIL;
    }
    for (DWORD c = 0; SUCCEEDED(hr) && bytes > 0 && c < channels; ++c) {
        float* buffer = nullptr;
        source->GetBuffer(c, &buffer);
        float* target = ChannelData(c);
        if (buffer != target)
            std::memcpy(target, buffer, bytes);
    }
    source->Release();
    return hr;
}

STDMETHODIMP CDTSoundBuffer::Serialize(void* pStream) {
    if (pStream == nullptr)
        return E_POINTER;
    BYTE* out = static_cast<BYTE*>(pStream);
    const std::size_t count = SampleCount();
    ztr::sound::EncodeFloats(out, m_pSamples.get(), count);
    std::memset(out + count * sizeof(float), 0, kTrailerSize);
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::Unserialize(DWORD dwSize, void* pStream) {
    if (dwSize != SerializedSizeOf(initData.dwNumChannels, initData.dwMaxNumSamples))
        return E_FAIL;
    if (pStream == nullptr)
        return E_POINTER;
    ztr::sound::DecodeFloats(m_pSamples.get(), static_cast<const BYTE*>(pStream), SampleCount());
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetInfoStr(unsigned char** ppchInfo) {
    return ztr::datatype::HandOutText(m_csInfoStr, ppchInfo);
}

STDMETHODIMP CDTSoundBuffer::GetInitData(void** ppInitData) {
    if (ppInitData == nullptr)
        return E_POINTER;
    *ppInitData = &initData;
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetInitDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize = kInitDataSize;
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetSerializedSize(DWORD* pdwSize) {
    if (pdwSize == nullptr)
        return E_POINTER;
    *pdwSize =
        static_cast<DWORD>(SerializedSizeOf(initData.dwNumChannels, initData.dwMaxNumSamples));
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetBuffer(DWORD dwNumChannel, float** ppdBuffer) {
    if (ppdBuffer == nullptr)
        return E_POINTER;
    if (dwNumChannel >= initData.dwNumChannels) {
        *ppdBuffer = nullptr;
        return E_INVALIDARG;
    }
    *ppdBuffer = ChannelData(dwNumChannel);
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetNumChannels(DWORD* pdwNumChannels) {
    if (pdwNumChannels == nullptr)
        return E_POINTER;
    *pdwNumChannels = initData.dwNumChannels;
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetMaxNumSamples(DWORD* pdwMaxNumSamples) {
    if (pdwMaxNumSamples == nullptr)
        return E_POINTER;
    *pdwMaxNumSamples = initData.dwMaxNumSamples;
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetSamplingFrequency(DWORD* pdwSamplingFrequency) {
    if (pdwSamplingFrequency == nullptr)
        return E_POINTER;
    *pdwSamplingFrequency = initData.dwSamplingFrequency;
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::SetSample(DWORD dwChannel, DWORD dwSamplesIdx, float dSample) {
    if (dwChannel >= initData.dwNumChannels || dwSamplesIdx >= initData.dwMaxNumSamples)
        return E_INVALIDARG;
    ChannelData(dwChannel)[dwSamplesIdx] = dSample;
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::GetSample(DWORD dwChannel, DWORD dwSamplesIdx, float* pdSample) {
    if (pdSample == nullptr)
        return E_POINTER;
    if (dwChannel >= initData.dwNumChannels || dwSamplesIdx >= initData.dwMaxNumSamples)
        return E_INVALIDARG;
    *pdSample = ChannelData(dwChannel)[dwSamplesIdx];
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::ConvertToPCM(DWORD dwSourceChannel, DWORD dwDestPCMChannel,
                                          void* pWaveFormatEx, void* pBuffer) {
    if (pWaveFormatEx == nullptr || pBuffer == nullptr)
        return E_POINTER;
    const ztr::sound::PcmFormat format = ztr::sound::ReadPcmFormat(pWaveFormatEx);
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return E_FAIL;
    if (dwSourceChannel >= initData.dwNumChannels || dwDestPCMChannel >= format.channels)
        return E_INVALIDARG;
    const WORD pcmChannel = static_cast<WORD>(dwDestPCMChannel);
    BYTE* pcm = static_cast<BYTE*>(pBuffer);
    if (format.bitsPerSample == 16) {
        ztr::sound::FloatsToPcm16(ChannelData(dwSourceChannel), initData.dwMaxNumSamples, pcm,
                                  format.channels, pcmChannel);
    } else {
        ztr::sound::FloatsToPcm8(ChannelData(dwSourceChannel), initData.dwMaxNumSamples, pcm,
                                 format.channels, pcmChannel);
    }
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::ConvertFromPCM(DWORD dwSourcePCMChannel, DWORD dwDestChannel,
                                            void* pWaveFormatEx, void* pBuffer) {
    if (pWaveFormatEx == nullptr || pBuffer == nullptr)
        return E_POINTER;
    const ztr::sound::PcmFormat format = ztr::sound::ReadPcmFormat(pWaveFormatEx);
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return E_FAIL;
    if (dwDestChannel >= initData.dwNumChannels || dwSourcePCMChannel >= format.channels)
        return E_INVALIDARG;
    const WORD pcmChannel = static_cast<WORD>(dwSourcePCMChannel);
    const BYTE* pcm = static_cast<const BYTE*>(pBuffer);
    if (format.bitsPerSample == 16) {
        ztr::sound::Pcm16ToFloats(pcm, format.channels, pcmChannel, initData.dwMaxNumSamples,
                                  ChannelData(dwDestChannel));
    } else {
        ztr::sound::Pcm8ToFloats(pcm, format.channels, pcmChannel, initData.dwMaxNumSamples,
                                 ChannelData(dwDestChannel));
    }
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::SetInterval(DWORD dwFirstSampleIdx, DWORD dwEndSampleIdx, float dVal) {
    if (dwFirstSampleIdx >= dwEndSampleIdx)
        return S_OK;
    if (dwEndSampleIdx > initData.dwMaxNumSamples)
        return E_INVALIDARG;
    for (DWORD c = 0; c < initData.dwNumChannels; ++c) {
        float* channel = ChannelData(c);
        std::fill(channel + dwFirstSampleIdx, channel + dwEndSampleIdx, dVal);
    }
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::CopyIntervalFrom(DWORD dwDestFirstSampleIdx,
                                              DWORD dwSourceFirstSampleIdx,
                                              DWORD dwSourceEndSampleIdx,
                                              IDTSoundBuffer* pDTSourceBuffer) {
    if (dwSourceFirstSampleIdx >= dwSourceEndSampleIdx)
        return S_OK;
    if (pDTSourceBuffer == nullptr)
        return E_POINTER;
    const DWORD n =
        std::min(dwSourceEndSampleIdx - dwSourceFirstSampleIdx, initData.dwMaxNumSamples);
    DWORD sourceChannels = 0;
    DWORD sourceSamples = 0;
    if (FAILED(pDTSourceBuffer->GetNumChannels(&sourceChannels)) ||
        FAILED(pDTSourceBuffer->GetMaxNumSamples(&sourceSamples)) ||
        sourceChannels < initData.dwNumChannels) {
        return E_FAIL;
    }
    if (static_cast<QWORD>(dwSourceFirstSampleIdx) + n > sourceSamples ||
        static_cast<QWORD>(dwDestFirstSampleIdx) + n > initData.dwMaxNumSamples) {
        return E_INVALIDARG;
    }
    for (DWORD c = 0; n > 0 && c < initData.dwNumChannels; ++c) {
        float* buffer = nullptr;
        if (FAILED(pDTSourceBuffer->GetBuffer(c, &buffer)) || buffer == nullptr)
            return E_FAIL;
    }
    for (DWORD c = 0; n > 0 && c < initData.dwNumChannels; ++c) {
        float* buffer = nullptr;
        pDTSourceBuffer->GetBuffer(c, &buffer);
        // The source may be this buffer, its interval overlapping the destination.
        std::memmove(ChannelData(c) + dwDestFirstSampleIdx, buffer + dwSourceFirstSampleIdx,
                     static_cast<std::size_t>(n) * sizeof(float));
    }
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::get_NumChannels(LONG* pChannels) {
    if (pChannels == nullptr)
        return E_POINTER;
    *pChannels = static_cast<LONG>(initData.dwNumChannels);
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::get_NumSamples(LONG* pSamples) {
    if (pSamples == nullptr)
        return E_POINTER;
    *pSamples = static_cast<LONG>(initData.dwMaxNumSamples);
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::get_SamplingFrequency(LONG* pSamplFreq) {
    if (pSamplFreq == nullptr)
        return E_POINTER;
    *pSamplFreq = static_cast<LONG>(initData.dwSamplingFrequency);
    return S_OK;
}

STDMETHODIMP CDTSoundBuffer::get_Sample(LONG SamplesIdx, LONG Channel, FLOAT* pSample) {
    if (pSample == nullptr)
        return E_POINTER;
    return GetSample(static_cast<DWORD>(Channel), static_cast<DWORD>(SamplesIdx), pSample);
}

HRESULT CDTSoundBuffer::TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) {
    return Twin::GetIDsOfNames(TwinMembers(), IID_NULL, rgszNames, cNames, rgDispId);
}

HRESULT CDTSoundBuffer::TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    return Twin::Invoke(TwinMembers(), *this, dispIdMember, IID_NULL, wFlags, pDispParams,
                        pVarResult, pExcepInfo, puArgErr);
}
