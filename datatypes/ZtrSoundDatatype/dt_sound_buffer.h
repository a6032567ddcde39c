// CDTSoundBuffer: a block of multichannel audio as 32-bit float samples, shaped by its init data
// (channels, samples per channel, sampling frequency).
//
// The samples of all channels lie in one allocation, channel after channel, so that a channel's
// buffer is the base plus its number times the channel length. The serialised form's size must
// fit its DWORD, which bounds the payload at 4 GiB.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/automation.h"
#include "zontara/datatypes/datatype_base.h"
#include "zontara/datatypes/sound.h"

class CDTSoundBuffer final : public CZtrDatatype<IDTSoundBuffer, IDTSoundBufferDisp> {
public:
    explicit CDTSoundBuffer(const CLSID* pCLSID);

    static HRESULT CreateInstance(IUnknown** ppNewComponent, const CLSID* pCLSID) {
        return CreateObject<CDTSoundBuffer>(ppNewComponent, pCLSID);
    }

    // Allocates the channels the init data describes, all samples 0.0, replacing any payload of
    // an earlier Init. NULL init data, a sample count of 0x7FFFFFFF or more, a shape whose
    // serialised size does not fit a DWORD, or a failed allocation: E_FAIL, the buffer as it was.
    STDMETHODIMP Init(void* pInitData) override;
    STDMETHODIMP Done() override;
    // From a sound buffer of the same channel count and channel length (E_FAIL otherwise,
    // nothing copied).
    STDMETHODIMP CopyFrom(IZontaraDatatype* pDatatype) override;
    STDMETHODIMP Serialize(void* pStream) override;
    // dwSize must be exactly this buffer's serialised size (E_FAIL otherwise, nothing read).
    STDMETHODIMP Unserialize(DWORD dwSize, void* pStream) override;
    STDMETHODIMP GetInfoStr(unsigned char** ppchInfo) override;
    STDMETHODIMP GetInitData(void** ppInitData) override;
    STDMETHODIMP GetInitDataSize(DWORD* pdwSize) override;
    STDMETHODIMP GetSerializedSize(DWORD* pdwSize) override;

    STDMETHODIMP GetBuffer(DWORD dwNumChannel, float** ppdBuffer) override;
    STDMETHODIMP GetNumChannels(DWORD* pdwNumChannels) override;
    STDMETHODIMP GetMaxNumSamples(DWORD* pdwMaxNumSamples) override;
    STDMETHODIMP GetSamplingFrequency(DWORD* pdwSamplingFrequency) override;
    STDMETHODIMP SetSample(DWORD dwChannel, DWORD dwSamplesIdx, float dSample) override;
    STDMETHODIMP GetSample(DWORD dwChannel, DWORD dwSamplesIdx, float* pdSample) override;
    STDMETHODIMP ConvertToPCM(DWORD dwSourceChannel, DWORD dwDestPCMChannel, void* pWaveFormatEx,
                              void* pBuffer) override;
    STDMETHODIMP ConvertFromPCM(DWORD dwSourcePCMChannel, DWORD dwDestChannel, void* pWaveFormatEx,
                                void* pBuffer) override;
    STDMETHODIMP SetInterval(DWORD dwFirstSampleIdx, DWORD dwEndSampleIdx, float dVal) override;
    STDMETHODIMP CopyIntervalFrom(DWORD dwDestFirstSampleIdx, DWORD dwSourceFirstSampleIdx,
                                  DWORD dwSourceEndSampleIdx,
                                  IDTSoundBuffer* pDTSourceBuffer) override;

    STDMETHODIMP get_NumChannels(LONG* pChannels) override;
    STDMETHODIMP get_NumSamples(LONG* pSamples) override;
    STDMETHODIMP get_SamplingFrequency(LONG* pSamplFreq) override;
    STDMETHODIMP get_Sample(LONG SamplesIdx, LONG Channel, FLOAT* pSample) override;

protected:
    HRESULT TwinGetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) override;
    HRESULT TwinInvoke(DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    float* ChannelData(DWORD channel) const {
        return m_pSamples.get() + static_cast<std::size_t>(channel) * initData.dwMaxNumSamples;
    }
    std::size_t SampleCount() const {
        return static_cast<std::size_t>(initData.dwNumChannels) * initData.dwMaxNumSamples;
    }

    std::string m_csInfoStr;
    // All zero before the first successful Init (and after Done).
    ZTR_SOUNDBUFFER_INIT_DATA initData;
    // dwNumChannels x dwMaxNumSamples samples; NULL after construction and Done.
    std::unique_ptr<float[]> m_pSamples;
};
