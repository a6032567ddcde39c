#include "image_host.h"

#include <gtest/gtest.h>

#include "dt_image.h"

namespace imagingtest {

ZTR_IMAGE_INIT_DATA Format(int width, int height, int depth, int channels) {
    ZTR_IMAGE_INIT_DATA format{};
    format.iWidth = width;
    format.iHeight = height;
    format.iDepth = depth;
    format.iNumberOfChannels = channels;
    format.eColorModel = channels == 1   ? ZTR_IMAGE_GRAY
                         : channels == 3 ? ZTR_IMAGE_BGR
                                         : ZTR_IMAGE_UNDEFINED;
    format.bPixelOrder = TRUE;
    return format;
}

namespace {

// A new image object of the format; NULL when the object refuses it.
IDTImage* MakeImage(const ZTR_IMAGE_INIT_DATA& format) {
    IUnknown* made = nullptr;
    if (FAILED(CDTImage::CreateInstance(&made, &CLSID_DTImage)) || made == nullptr)
        return nullptr;
    IDTImage* image = nullptr;
    if (FAILED(made->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image))))
        return nullptr;
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    if (FAILED(image->Init(bytes))) {
        image->Release();
        return nullptr;
    }
    return image;
}

IplImage* IplOf(IDTImage* image) {
    void* ipl = nullptr;
    if (image == nullptr || FAILED(image->GetIplImage(&ipl)))
        return nullptr;
    return static_cast<IplImage*>(ipl);
}

}  // namespace

ImageScheduler::ImageScheduler() : RecordingScheduler(2) {}

ImageScheduler::~ImageScheduler() {
    for (auto& [id, image] : m_inputs)
        image->Release();
    for (auto& [id, image] : m_outputs)
        image->Release();
}

void ImageScheduler::Replace(std::map<int, IDTImage*>& pins, int ID, IDTImage* object) {
    if (auto found = pins.find(ID); found != pins.end()) {
        found->second->Release();
        pins.erase(found);
    }
    if (object != nullptr)
        pins[ID] = object;
}

IplImage* ImageScheduler::SetInput(int ID, const ZTR_IMAGE_INIT_DATA& format) {
    IplImage* image = ReplaceInputImage(ID, format);
    std::vector<BYTE> bytes(ZTR_IMAGE_INIT_DATA_SIZE);
    ZtrImageInitDataToBytes(format, bytes.data());
    m_inputInit[ID] = bytes;
    return image;
}

IplImage* ImageScheduler::ReplaceInputImage(int ID, const ZTR_IMAGE_INIT_DATA& format) {
    IDTImage* image = MakeImage(format);
    Replace(m_inputs, ID, image);
    return IplOf(image);
}

IplImage* ImageScheduler::InputImage(int ID) {
    auto found = m_inputs.find(ID);
    return found != m_inputs.end() ? IplOf(found->second) : nullptr;
}

IplImage* ImageScheduler::OutputImage(int ID) {
    return IplOf(static_cast<IDTImage*>(OutputObject(ID)));
}

bool ImageScheduler::DeclaredFormat(int ID, ZTR_IMAGE_INIT_DATA* format) const {
    auto found = m_declared.find(ID);
    if (found == m_declared.end())
        return false;
    *format = found->second;
    return true;
}

int ImageScheduler::Publications(int ID) const {
    auto found = m_published.find(ID);
    return found != m_published.end() ? found->second : 0;
}

void* ImageScheduler::InputObject(int ID) {
    auto found = m_inputs.find(ID);
    return found != m_inputs.end() ? static_cast<IZontaraDatatype*>(found->second) : nullptr;
}

void* ImageScheduler::OutputObject(int ID) {
    if (auto in = m_inPlace.find(ID); in != m_inPlace.end())
        return InputObject(in->second);
    auto found = m_outputs.find(ID);
    return found != m_outputs.end() ? static_cast<IZontaraDatatype*>(found->second) : nullptr;
}

STDMETHODIMP ImageScheduler::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    auto found = m_inputInit.find(ID);
    const bool known = found != m_inputInit.end();
    *ppInitData = known ? found->second.data() : nullptr;
    const HRESULT hr = Note("GetInputInitData", dwCookie, {std::to_string(ID)});
    return known ? hr : E_FAIL;
}

STDMETHODIMP ImageScheduler::SetOutputInitData(DWORD_PTR dwCookie, int ID, void* pInitData) {
    const HRESULT hr = Note("SetOutputInitData", dwCookie, {std::to_string(ID)});
    if (FAILED(hr))
        return hr;
    if (pInitData == nullptr)
        return E_FAIL;
    const ZTR_IMAGE_INIT_DATA format = ZtrImageInitDataFromBytes(pInitData);
    m_declared[ID] = format;
    IDTImage* image = MakeImage(format);
    Replace(m_outputs, ID, image);
    return image != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP ImageScheduler::LockInput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    if (ID == m_refusedInput) {
        *ppDatatype = nullptr;
        Note("LockInput", dwCookie, {std::to_string(ID)});
        return E_FAIL;
    }
    return RecordingScheduler::LockInput(dwCookie, ID, ppDatatype);
}

STDMETHODIMP ImageScheduler::LockOutput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    if (ID == m_refusedOutput) {
        *ppDatatype = nullptr;
        Note("LockOutput", dwCookie, {std::to_string(ID)});
        return E_FAIL;
    }
    return RecordingScheduler::LockOutput(dwCookie, ID, ppDatatype);
}

STDMETHODIMP ImageScheduler::UnlockOutput(DWORD_PTR dwCookie, int ID) {
    ++m_published[ID];
    return RecordingScheduler::UnlockOutput(dwCookie, ID);
}

HostedBlock::HostedBlock(IZontaraBlock* made) : block(made) {
    block->AddRef();
    block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1);
}

HostedBlock::~HostedBlock() {
    block->DisconnectFromManager();
    block->Release();
}

HRESULT HostedBlock::SetInt(int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return block->SetParam(ID, &v);
}

HRESULT HostedBlock::SetDouble(int ID, double value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = value;
    return block->SetParam(ID, &v);
}

int HostedBlock::GetInt(int ID) {
    ZTR_PARAM_VALUE v{};
    EXPECT_EQ(block->GetParam(ID, &v), S_OK);
    EXPECT_EQ(v.castType, ZTRP_INTEGER_CAST);
    return v.value.i;
}

double HostedBlock::GetDouble(int ID) {
    ZTR_PARAM_VALUE v{};
    EXPECT_EQ(block->GetParam(ID, &v), S_OK);
    EXPECT_EQ(v.castType, ZTRP_DOUBLE_CAST);
    return v.value.d;
}

HRESULT HostedBlock::Ready() {
    HRESULT hr = block->Init();
    if (SUCCEEDED(hr))
        hr = block->Check();
    if (SUCCEEDED(hr))
        hr = block->Start();
    return hr;
}

std::vector<blockhost::HostMessage> HostedBlock::TakeMessages() {
    std::vector<blockhost::HostMessage> messages = manager.Messages();
    manager.ClearMessages();
    return messages;
}

std::vector<std::string> HostedBlock::TakeErrors() {
    std::vector<std::string> errors;
    for (const auto& message : TakeMessages()) {
        if (message.level == ZTRM_ERROR_LEVEL)
            errors.push_back(message.text);
    }
    return errors;
}

std::vector<int> HostedBlock::TakeIcons() {
    std::vector<int> icons;
    for (const auto& call : manager.record.Take()) {
        if (call.name == "SetIcon")
            icons.push_back(std::stoi(call.args.at(0)));
    }
    return icons;
}

}  // namespace imagingtest
