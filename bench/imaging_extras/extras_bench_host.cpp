#include "extras_bench_host.h"

namespace extrasbench {

BenchScheduler::Pin& BenchScheduler::Make(std::map<int, std::unique_ptr<Pin>>& pins, int ID,
                                          gentest::Bytes init) {
    pins.erase(ID);
    return *pins.emplace(ID, std::make_unique<Pin>(std::move(init))).first->second;
}

STDMETHODIMP BenchScheduler::GetInputInitData(DWORD_PTR, int ID, void** ppInitData) {
    auto pin = m_inputs.find(ID);
    *ppInitData = pin != m_inputs.end() ? pin->second->init.data() : nullptr;
    return *ppInitData != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP BenchScheduler::GetInputCLSID(DWORD_PTR, int ID, CLSID* pclsid) {
    *pclsid = m_inputs.count(ID) != 0 ? CLSID_DTImage : CLSID_NULL;
    return S_OK;
}

STDMETHODIMP BenchScheduler::SetOutputInitData(DWORD_PTR, int ID, void* pInitData) {
    const auto* bytes = static_cast<const BYTE*>(pInitData);
    const Pin& pin = Make(m_outputs, ID, gentest::Bytes(bytes, bytes + ZTR_IMAGE_INIT_DATA_SIZE));
    return pin.object ? S_OK : E_FAIL;
}

STDMETHODIMP BenchScheduler::LockInput(DWORD_PTR, int ID, void** ppDatatype) {
    auto pin = m_inputs.find(ID);
    *ppDatatype =
        pin != m_inputs.end() ? static_cast<IZontaraDatatype*>(pin->second->object.get()) : nullptr;
    return *ppDatatype != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP BenchScheduler::LockOutput(DWORD_PTR, int ID, void** ppDatatype) {
    auto pin = m_outputs.find(ID);
    *ppDatatype = pin != m_outputs.end() ? static_cast<IZontaraDatatype*>(pin->second->object.get())
                                         : nullptr;
    return *ppDatatype != nullptr ? S_OK : E_FAIL;
}

IplImage* BenchScheduler::SetImageInput(int ID, const extrastest::ImageFormat& format) {
    return extrastest::Ipl(Make(m_inputs, ID, extrastest::ImageInit(format)).object.get());
}

IplImage* BenchScheduler::OutputImage(int ID) {
    auto pin = m_outputs.find(ID);
    return pin != m_outputs.end() ? extrastest::Ipl(pin->second->object.get()) : nullptr;
}

BenchHost::BenchHost(REFCLSID clsid) : m_block(gentest::CreateBlock(clsid)) {
    m_block->ConnectToManager(static_cast<IZontaraManager*>(&m_manager), 1);
    m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
}

BenchHost::~BenchHost() {
    m_block->DisconnectFromScheduler();
    m_block->DisconnectFromManager();
}

HRESULT BenchHost::SetInt(int ID, int value) {
    ZTR_PARAM_VALUE param{};
    param.castType = ZTRP_INTEGER_CAST;
    param.value.i = value;
    return m_block->SetParam(ID, &param);
}

HRESULT BenchHost::SetText(int ID, const std::string& text) {
    std::string copy = text;
    ZTR_PARAM_VALUE param{};
    param.castType = ZTRP_STRING_CAST;
    param.value.pch = copy.data();
    return m_block->SetParam(ID, &param);
}

HRESULT BenchHost::Ready() {
    HRESULT hr = m_block->Init();
    if (SUCCEEDED(hr))
        hr = m_block->Check();
    if (SUCCEEDED(hr))
        hr = m_block->Start();
    return hr;
}

}  // namespace extrasbench
