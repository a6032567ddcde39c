#include "scalar_host.h"

#include <gtest/gtest.h>

#include "dt_scalar.h"

namespace mathtest {

ScalarScheduler::ScalarScheduler() : RecordingScheduler(2) {}

ScalarScheduler::~ScalarScheduler() {
    for (auto& [id, scalar] : m_inputs)
        scalar->Release();
    for (auto& [id, scalar] : m_outputs)
        scalar->Release();
}

IDTScalar* ScalarScheduler::Make(bool isReal) {
    IUnknown* made = nullptr;
    CDTScalar::CreateInstance(&made, &CLSID_DTScalar);
    auto* scalar = static_cast<IDTScalar*>(made);
    scalar->AddRef();
    ZTR_SCALAR_INIT_DATA kind{isReal ? 1 : 0};
    scalar->Init(&kind);
    return scalar;
}

IDTScalar* ScalarScheduler::Input(int ID, bool isReal) {
    auto found = m_inputs.find(ID);
    if (found == m_inputs.end() || m_inputKinds[ID].bIsFloat != (isReal ? 1 : 0)) {
        if (found != m_inputs.end())
            found->second->Release();
        m_inputs[ID] = Make(isReal);
        m_inputKinds[ID] = {isReal ? 1 : 0};
    }
    return m_inputs[ID];
}

void ScalarScheduler::SetInt(int ID, int value, bool valid) {
    IDTScalar* scalar = Input(ID, false);
    scalar->SetIntValue(value);
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

void ScalarScheduler::SetReal(int ID, double value, bool valid) {
    IDTScalar* scalar = Input(ID, true);
    scalar->SetDoubleValue(value);
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

void* ScalarScheduler::InputObject(int ID) {
    auto found = m_inputs.find(ID);
    return found != m_inputs.end() ? found->second : nullptr;
}

void* ScalarScheduler::OutputObject(int ID) {
    if (auto in = m_inPlace.find(ID); in != m_inPlace.end())
        return InputObject(in->second);
    auto found = m_outputs.find(ID);
    if (found == m_outputs.end())
        return nullptr;
    return found->second;
}

STDMETHODIMP ScalarScheduler::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    auto found = m_inputKinds.find(ID);
    *ppInitData = found != m_inputKinds.end() ? &found->second : nullptr;
    return Note("GetInputInitData", dwCookie, {std::to_string(ID)});
}

STDMETHODIMP ScalarScheduler::SetOutputInitData(DWORD_PTR dwCookie, int ID, void* pInitData) {
    const auto* kind = static_cast<const ZTR_SCALAR_INIT_DATA*>(pInitData);
    if (auto found = m_outputs.find(ID); found != m_outputs.end())
        found->second->Release();
    m_outputs[ID] = Make(kind != nullptr && kind->bIsFloat != 0);
    return Note("SetOutputInitData", dwCookie,
                {std::to_string(ID), kind != nullptr && kind->bIsFloat ? "real" : "integer"});
}

STDMETHODIMP ScalarScheduler::UnlockOutput(DWORD_PTR dwCookie, int ID) {
    if (auto* scalar = static_cast<IDTScalar*>(OutputObject(ID))) {
        Published p{};
        LONG valid = FALSE;
        LONG isReal = FALSE;
        scalar->GetValidFlag(&valid);
        scalar->GetFloatFlag(&isReal);
        p.valid = valid != FALSE;
        p.isReal = isReal != FALSE;
        if (p.isReal)
            scalar->GetDoubleValue(&p.real);
        else
            scalar->GetIntValue(&p.integer);
        m_published[ID].push_back(p);
    }
    return RecordingScheduler::UnlockOutput(dwCookie, ID);
}

std::vector<Published> ScalarScheduler::Publications(int ID) const {
    auto found = m_published.find(ID);
    return found != m_published.end() ? found->second : std::vector<Published>{};
}

Published ScalarScheduler::Last(int ID) const {
    const auto all = Publications(ID);
    EXPECT_FALSE(all.empty()) << "nothing published on output " << ID;
    return all.empty() ? Published{} : all.back();
}

BlockUnderTest::BlockUnderTest(IZontaraBlock* made) : block(made) {
    block->AddRef();
    block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1);
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
}

BlockUnderTest::~BlockUnderTest() {
    block->DisconnectFromScheduler();
    block->DisconnectFromManager();
    block->Release();
}

HRESULT BlockUnderTest::SetInt(int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return block->SetParam(ID, &v);
}

HRESULT BlockUnderTest::SetDouble(int ID, double value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = value;
    return block->SetParam(ID, &v);
}

HRESULT BlockUnderTest::SetText(int ID, const char* text) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_STRING_CAST;
    v.value.pch = const_cast<char*>(text);
    return block->SetParam(ID, &v);
}

HRESULT BlockUnderTest::Ready() {
    const HRESULT hr = block->Init();
    return FAILED(hr) ? hr : block->Check();
}

}  // namespace mathtest
