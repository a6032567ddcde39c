// CDT1DFftBuffer: the one-dimensional FFT buffer, per audio channel the complex spectrum of one
// analysis frame. The bins of all channels lie in one block, channel after channel, so that a
// channel count with no bins costs nothing and one allocation serves the whole spectrum.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "zontara/datatypes/simple_datatype.h"
#include "zontara/datatypes/sound_analysis.h"

class CDT1DFftBuffer final : public CZtrSimpleDatatype<IDT1DFftBuffer> {
public:
    explicit CDT1DFftBuffer(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDT1DFftBuffer>(ppNewComponent, pCLSID);
    }

    // Takes the 20-byte record and allocates every channel's bins, all zero. E_FAIL, leaving the
    // object as it was, for NULL, for a record whose serialised form would not fit in 32 bits and
    // when the bins cannot be allocated.
    STDMETHODIMP Init(void* pInitData) override;
    // Frees the bins and clears the init data: the object is as constructed.
    STDMETHODIMP Done() override;
    // Copies the bins of another FFT buffer of the same channel count and FFT size; anything else
    // fails with E_FAIL and leaves the bins as they were.
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // Only a stream of this buffer's serialised size is taken (E_FAIL otherwise, nothing read).
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP GetFftBuffer(DWORD dwNumChannel, _SCplx** ppdFftBuffer) override;
    STDMETHODIMP GetNumChannels(DWORD* pdwNumChannels) override;
    STDMETHODIMP GetSamplingFrequency(DWORD* pdwSamplingFrequency) override;
    STDMETHODIMP GetFftSize(DWORD* pdwFftSize) override;
    STDMETHODIMP GetAudioBufferSize(DWORD* pdwAudioBufferSize) override;
    STDMETHODIMP GetFftOrder(DWORD* pdwFftOrder) override;

private:
    std::size_t BinCount() const;
    void SetInfo(const char* text);

    // Long enough for the initialised text with every number at its largest.
    std::array<char, 128> m_csInfoStr{};
    ZTR_1DFFTBUFFER_INIT_DATA initData{};
    // dwNumChannels x dwFftSize bins, channel after channel; NULL when not initialised.
    std::unique_ptr<_SCplx[]> m_pFftBins;
};
