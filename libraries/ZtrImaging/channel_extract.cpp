#include "channel_extract.h"

#include <algorithm>

HRESULT CImageExtractChannel::SetChannel(int channel) {
    const int channels = m_inputChannels.load();
    if (channels == 0) {
        m_channel.store(channel);
        return S_OK;
    }
    if (channel > channels)
        return E_FAIL;
    m_channel.store(channel);
    SetIcon(IconOf(channel));
    return S_OK;
}

STDMETHODIMP CImageExtractChannel::Init() {
    CIplErrorCheck check(this);
    m_formatWatch.Reset();
    if (!ReadImageFormat(this, 0, &m_inputFormat))
        return E_FAIL;
    const int channels = m_inputFormat.iNumberOfChannels;
    m_output.format = m_inputFormat;
    m_output.format.iNumberOfChannels = 1;
    m_output.format.eColorModel = ZTR_IMAGE_GRAY;
    m_output.format.bAlphaChannel = FALSE;
    if (FAILED(m_output.Declare(*this, 0)))
        return E_FAIL;
    const int channel = std::clamp(m_channel.load(), 1, std::max(channels, 1));
    m_channel.store(channel);
    SetIcon(IconOf(channel));
    m_region.Create(m_inputFormat.iWidth, m_inputFormat.iHeight, channel);
    m_inputChannels.store(channels);
    return S_OK;
}

HRESULT CImageExtractChannel::OnExecute() {
    CIplErrorCheck check(this);
    ztr::imaging::CImagePass pass(*this, m_formatWatch);
    IplImage* src = pass.Input(0, m_inputFormat);
    IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
    if (dst == nullptr)
        return pass.Result();
    IplROI* region = m_region[0];
    if (region == nullptr)
        return S_OK;
    // The region is written on this thread only: the editor's channel reaches it here, once a
    // frame.
    region->coi = m_channel.load();
    CIplRoiGuard inputRegions(src);
    src->roi = region;
    iplCopy(src, dst);
    return S_OK;
}

STDMETHODIMP CImageExtractChannel::Done() {
    m_inputChannels.store(0);
    m_region.Delete();
    return S_OK;
}
