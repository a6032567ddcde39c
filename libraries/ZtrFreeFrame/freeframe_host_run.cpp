// The run of a FreeFrame block: Init checks the input formats and instantiates the plug-in,
// Execute hands it the frames, Done ends the instance; and the source parameters as private data.
#include <cstring>

#include "freeframe_host_block.h"
#include "platform/ipl.h"
#include "platform/sync.h"
#include "zontara/datatypes/le_codec.h"

namespace {

bool SameFormat(const ZTR_IMAGE_INIT_DATA& a, const ZTR_IMAGE_INIT_DATA& b) {
    return a.iWidth == b.iWidth && a.iHeight == b.iHeight && a.iDepth == b.iDepth &&
           a.iNumberOfChannels == b.iNumberOfChannels && a.eColorModel == b.eColorModel &&
           a.bAlphaChannel == b.bAlphaChannel && a.bFlipped == b.bFlipped &&
           a.bPixelOrder == b.bPixelOrder && a.bAlignQuadWord == b.bAlignQuadWord;
}

IplImage* ImageOf(void* pin) {
    void* image = nullptr;
    if (pin == nullptr || static_cast<IDTImage*>(pin)->GetIplImage(&image) != S_OK) {
        return nullptr;
    }
    return static_cast<IplImage*>(image);
}

// The pixel rows of `image` one after the other, as a plug-in reads a frame: the image's own
// memory when its rows are not padded, else `packed` filled from it.
unsigned char* FrameOf(IplImage* image, int rowBytes, std::vector<unsigned char>& packed,
                       bool fill) {
    auto* data = reinterpret_cast<unsigned char*>(image->imageData);
    if (image->widthStep == rowBytes) {
        return data;
    }
    packed.resize(static_cast<std::size_t>(rowBytes) * image->height);
    if (fill) {
        for (int y = 0; y < image->height; ++y) {
            std::memcpy(packed.data() + static_cast<std::size_t>(y) * rowBytes,
                        data + static_cast<std::size_t>(y) * image->widthStep, rowBytes);
        }
    }
    return packed.data();
}

void UnpackFrame(const unsigned char* frame, IplImage* image, int rowBytes) {
    auto* data = reinterpret_cast<unsigned char*>(image->imageData);
    if (frame == data) {
        return;
    }
    for (int y = 0; y < image->height; ++y) {
        std::memcpy(data + static_cast<std::size_t>(y) * image->widthStep,
                    frame + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
}

}  // namespace
HRESULT CFreeFrameHost::CheckInputFormats(ZTR_IMAGE_INIT_DATA* first) {
    const int start = ImageInputsStart();
    const void* data = GetInputInitData(start);
    if (data == nullptr) {
        PrintWarning(
            "CFreeFrameHost::Init -- An error occurred while getting the input init data.\n");
        return E_FAIL;
    }
    *first = ZtrImageInitDataFromBytes(data);
    if (first->bPixelOrder == 0) {
        PrintWarning(
            "CFreeFrameHost::Init -- The input images must be pixel ordered (RGBRGBRGB...).\n");
        return E_FAIL;
    }
    if (first->eColorModel != ZTR_IMAGE_BGR) {
        PrintWarning("CFreeFrameHost::Init -- Only the BGR color model is supported.\n");
        return E_FAIL;
    }
    if (first->iNumberOfChannels == 4 && first->bAlphaChannel != 0) {
        if (!m_rgb32) {
            PrintWarning(
                "CFreeFrameHost::Init -- The input images are RGB32 images, but this FreeFrame "
                "plugin does not support this format.\n");
            return E_FAIL;
        }
        m_video.bitDepth = ff::kDepth32;
    } else if (first->iNumberOfChannels == 3) {
        if (!m_rgb24) {
            PrintWarning(
                "CFreeFrameHost::Init -- The input images are RGB24 images, but this FreeFrame "
                "plugin does not support this format.\n");
            return E_FAIL;
        }
        m_video.bitDepth = ff::kDepth24;
    } else {
        PrintWarning("CFreeFrameHost::Init -- Only RGB24 and RGB32 image formats are supported.\n");
        return E_FAIL;
    }
    if (first->iDepth != IPL_DEPTH_8U) {
        PrintWarning("CFreeFrameHost::Init -- Only 8-bit unsigned images are supported.\n");
        return E_FAIL;
    }
    for (int i = 1; i < m_numImageInputs; ++i) {
        const void* other = GetInputInitData(start + i);
        if (other == nullptr || !SameFormat(*first, ZtrImageInitDataFromBytes(other))) {
            PrintWarning(
                "CFreeFrameHost::Init -- All the input images must have the same format.\n");
            return E_FAIL;
        }
    }
    m_channels = first->iNumberOfChannels;
    m_video.frameWidth = static_cast<std::uint32_t>(first->iWidth);
    m_video.frameHeight = static_cast<std::uint32_t>(first->iHeight);
    m_video.orientation = first->bFlipped != 0 ? ff::kBottomLeft : ff::kTopLeft;
    return S_OK;
}

STDMETHODIMP CFreeFrameHost::Init() {
    if (m_plugin.Entry() == nullptr) {
        PrintWarning("CFreeFrameHost::Init -- FreeFrame plugin is not properly loaded.\n");
        return E_FAIL;
    }
    if (!m_rgb24 && !m_rgb32) {
        PrintWarning(
            "CFreeFrameHost::Init -- This plugin does not support RGB24 and RGB32 image formats: "
            "it cannot be used with Zontara!\n");
        return E_FAIL;
    }
    if (m_effect && m_numImageInputs == 0) {
        PrintWarning(
            "CFreeFrameHost::Init -- This plugin is an effect but does not have any input: it "
            "cannot be used with Zontara!\n");
        return E_FAIL;
    }
    ZTR_IMAGE_INIT_DATA format{};
    if (m_numImageInputs > 0) {
        if (CheckInputFormats(&format) != S_OK) {
            return E_FAIL;
        }
    } else {
        const bool rgb32 = m_source.format == 1;
        m_channels = rgb32 ? 4 : 3;
        m_video = {static_cast<std::uint32_t>(m_source.width),
                   static_cast<std::uint32_t>(m_source.height), rgb32 ? ff::kDepth32 : ff::kDepth24,
                   m_source.origin == 1 ? ff::kBottomLeft : ff::kTopLeft};
        format = {m_source.width,
                  m_source.height,
                  IPL_DEPTH_8U,
                  m_channels,
                  ZTR_IMAGE_BGR,
                  rgb32 ? 1 : 0,
                  m_source.origin == 1 ? 1 : 0,
                  1,
                  0};
    }
    if (!m_inPlace) {
        unsigned char bytes[ZTR_IMAGE_INIT_DATA_SIZE];
        ZtrImageInitDataToBytes(format, bytes);
        SetOutputInitData(0, bytes);
    }
    if (!m_effect && !m_syncIn) {
        if (m_mode == kOnEvent) {
            EnableParam(m_numParams + 3, TRUE);
            if (m_wakeEvent == nullptr) {
                m_wakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
            }
            SetWakeEvent(m_wakeEvent);
        } else {
            SetPollingTime(static_cast<DWORD>(m_period));
            EnableParam(m_numParams + 3, FALSE);
        }
    }
    m_packed.assign(static_cast<std::size_t>(m_numImageInputs) + 1, {});
    const ff::MainResult instance = m_plugin.Call(ff::kInstantiate, &m_video);
    if (ztr::freeframe::PluginLibrary::Failed(instance)) {
        PrintWarning("CFreeFrameHost::Init -- Error in instantiating FreeFrame plugin.\n");
        return E_FAIL;
    }
    m_instance = instance.ivalue;
    m_hasInstance = true;
    for (int k = 0; k < m_numParams; ++k) {
        if (m_types[k] == ff::kParamEvent || m_types[k] == ff::kParamText) {
            continue;
        }
        if (HandParameter(k, "CFreeFrameHost::Init -- Error in setting plugin parameters.\n") !=
            S_OK) {
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT CFreeFrameHost::RunEffect(const std::vector<IplImage*>& inputs, IplImage* output) {
    const int rowBytes = static_cast<int>(m_video.frameWidth) * m_channels;
    // Kept between passes: a pass allocates nothing.
    std::vector<void*>& frames = m_frames;
    frames.clear();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        frames.push_back(FrameOf(inputs[i], rowBytes, m_packed[i], true));
    }
    // In place, the output is the first input's own frame.
    const bool own = inputs.empty() || output != inputs.front();
    unsigned char* out = own ? FrameOf(output, rowBytes, m_packed.back(), inputs.empty())
                             : static_cast<unsigned char*>(frames.front());
    if (m_effect && m_disable) {
        if (own) {
            std::memcpy(out, frames.front(), static_cast<std::size_t>(rowBytes) * output->height);
            UnpackFrame(out, output, rowBytes);
        }
        return S_OK;
    }
    ff::MainResult result{};
    if (m_processCode == ff::kProcessFrameCopy) {
        if (frames.empty()) {
            frames.push_back(out);
        }
        ff::ProcessFrameCopy record{static_cast<std::uint32_t>(frames.size()), frames.data(), out};
        result = m_plugin.Call(ff::kProcessFrameCopy, &record, m_instance);
    } else {
        if (own && !frames.empty()) {
            // An input the block does not own stays as it came: the copy is processed.
            std::memcpy(out, frames.front(), static_cast<std::size_t>(rowBytes) * output->height);
        }
        result = m_plugin.Call(ff::kProcessFrame, own ? out : frames.front(), m_instance);
    }
    if (ztr::freeframe::PluginLibrary::Failed(result)) {
        PrintWarning("CFreeFrameHost::Execute -- FreeFrame error in processing the input image.\n");
        return E_FAIL;
    }
    if (own) {
        UnpackFrame(out, output, rowBytes);
    } else if (!inputs.empty()) {
        UnpackFrame(static_cast<const unsigned char*>(frames.front()), inputs.front(), rowBytes);
    }
    return S_OK;
}

STDMETHODIMP CFreeFrameHost::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (!m_hasInstance) {
        return E_FAIL;
    }
    const int start = ImageInputsStart();
    std::vector<IplImage*> inputs;
    int locked = 0;
    auto unlockInputs = [&] {
        for (int i = 0; i < locked; ++i) {
            UnlockInput(start + i);
        }
    };
    for (int i = 0; i < m_numImageInputs; ++i) {
        void* pin = LockInput(start + i);
        if (pin == nullptr) {
            PrintWarning("CFreeFrameHost::Execute -- An error occurred in the locking phase.\n");
            unlockInputs();
            return E_FAIL;
        }
        ++locked;
        IplImage* image = ImageOf(pin);
        if (image == nullptr || image->imageData == nullptr) {
            PrintWarning("CFreeFrameHost::Execute -- An error occurred in getting an ipl image.\n");
            unlockInputs();
            return E_FAIL;
        }
        inputs.push_back(image);
    }
    void* pin = LockOutput(0);
    IplImage* output = ImageOf(pin);
    if (pin == nullptr || output == nullptr || output->imageData == nullptr) {
        PrintWarning(
            pin == nullptr
                ? "CFreeFrameHost::Execute -- An error occurred in the locking phase.\n"
                : "CFreeFrameHost::Execute -- An error occurred in getting an ipl image.\n");
        if (pin != nullptr) {
            UnlockOutput(0);
        }
        unlockInputs();
        return E_FAIL;
    }
    const HRESULT hr = RunEffect(inputs, output);
    unlockInputs();
    UnlockOutput(0);
    return hr;
}

STDMETHODIMP CFreeFrameHost::Done() {
    HRESULT hr = S_OK;
    if (m_hasInstance) {
        if (ztr::freeframe::PluginLibrary::Failed(
                m_plugin.Call(ff::kDeInstantiate, nullptr, m_instance))) {
            PrintWarning("CFreeFrameHost::Done -- Error in deinstantiating FreeFrame plugin.\n");
            hr = E_FAIL;
        }
        m_hasInstance = false;
        m_instance = 0;
    }
    if (m_wakeEvent != nullptr) {
        SetWakeEvent(nullptr);
        CloseHandle(m_wakeEvent);
        m_wakeEvent = nullptr;
    }
    return hr;
}

STDMETHODIMP CFreeFrameHost::GetPrivateDataSize(DWORD* pdwSize) {
    if (pdwSize == nullptr) {
        return E_POINTER;
    }
    *pdwSize = kPrivateDataSize;
    return S_OK;
}

STDMETHODIMP CFreeFrameHost::SavePrivateData(void* pData) {
    if (pData == nullptr) {
        PrintWarning(
            "CFreeFrameHost::SavePrivateData -- An error occurred while saving private data.\n");
        return S_OK;
    }
    auto* bytes = static_cast<BYTE*>(pData);
    ztr::le::StoreI32(bytes + 0, m_source.width);
    ztr::le::StoreI32(bytes + 4, m_source.height);
    ztr::le::StoreI32(bytes + 8, m_source.origin);
    ztr::le::StoreI32(bytes + 12, m_source.format);
    return S_OK;
}

STDMETHODIMP CFreeFrameHost::LoadPrivateData(DWORD dwSize, void* pData) {
    if (dwSize != kPrivateDataSize || pData == nullptr) {
        PrintWarning(
            "CFreeFrameHost::LoadPrivateData -- An error occurred while loading private data.\n");
        return S_OK;
    }
    const auto* bytes = static_cast<const BYTE*>(pData);
    m_source.width = ztr::le::LoadI32(bytes + 0);
    m_source.height = ztr::le::LoadI32(bytes + 4);
    m_source.origin = ztr::le::LoadI32(bytes + 8);
    m_source.format = ztr::le::LoadI32(bytes + 12);
    return S_OK;
}
