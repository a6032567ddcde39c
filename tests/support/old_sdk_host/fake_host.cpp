#include "fake_host.h"

#include <cstring>

#include "zontara/contract_ids.h"

namespace oldsdktest {

// ---- FakeNumber -------------------------------------------------------------------------------

FakeNumber::FakeNumber() : FakeComObject(IID_IZontaraDatatype) {}

STDMETHODIMP FakeNumber::Init(void*) {
    return S_OK;
}
STDMETHODIMP FakeNumber::Done() {
    return S_OK;
}
STDMETHODIMP FakeNumber::CopyFrom(IZontaraDatatype*) {
    return E_NOTIMPL;
}

STDMETHODIMP FakeNumber::ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) {
    const bool isInteger = value.castType == ZTRP_INTEGER_CAST;
    switch (eParamCast) {
        case ZTRP_INTEGER_CAST:
            pValue->castType = ZTRP_INTEGER_CAST;
            pValue->value.i = isInteger ? value.value.i : static_cast<int>(value.value.d);
            return S_OK;
        case ZTRP_DOUBLE_CAST:
            pValue->castType = ZTRP_DOUBLE_CAST;
            pValue->value.d = isInteger ? value.value.i : value.value.d;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP FakeNumber::ConvertFrom(ZTR_PARAM_VALUE* pValue) {
    if (pValue->castType != ZTRP_INTEGER_CAST && pValue->castType != ZTRP_DOUBLE_CAST)
        return E_FAIL;
    value = *pValue;
    return S_OK;
}

STDMETHODIMP FakeNumber::Serialize(void*) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::Unserialize(DWORD, void*) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetInfoStr(unsigned char**) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetInitData(void**) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetInitDataSize(DWORD*) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetSerializedSize(DWORD*) {
    return E_NOTIMPL;
}

// ---- Host -------------------------------------------------------------------------------------

namespace {

// The arguments a call shows where it does not show them all.
const std::map<std::string, std::vector<size_t>>& ShownArgs() {
    static const std::map<std::string, std::vector<size_t>> shown = {
        {"SetMultimediaTimer", {}}, {"ChangeMultimediaTimer", {}}, {"KillMultimediaTimer", {}},
        {"SetOutputIID", {0}},      {"SetOutputCounter", {0}},     {"InvokeSchedulerCallback", {}},
    };
    return shown;
}

Call Entry(const blockhost::HostCall& call) {
    std::string args;
    if (call.name == "Message") {
        args = call.args.at(1) + ":" + call.args.at(0);
    } else if (auto found = ShownArgs().find(call.name); found != ShownArgs().end()) {
        args = blockhost::Join(blockhost::Pick(call.args, found->second), ",");
    } else {
        args = blockhost::Join(call.args, ",");
    }
    return {call.name, call.cookie, std::move(args)};
}

}  // namespace

FakeManager::FakeManager() {
    answersEx = false;
    label = "Counter #1";
    parent = reinterpret_cast<HWND>(static_cast<DWORD_PTR>(0x5150));
}

HRESULT FakeManager::Record(blockhost::HostCall call) {
    const HRESULT answer = ResultFor(call);
    calls.push_back(Entry(call));
    return answer;
}

FakeScheduler::FakeScheduler() {
    answersEx = false;
    timeStamp = 4711;
    counter = 17;
    inputClass = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
    initDataSize = 12;
}

void* FakeScheduler::InputObject(int ID) {
    auto found = inputs.find(ID);
    return found != inputs.end() ? static_cast<IZontaraDatatype*>(found->second) : nullptr;
}

void* FakeScheduler::OutputObject(int ID) {
    auto found = outputs.find(ID);
    return found != outputs.end() ? static_cast<IZontaraDatatype*>(found->second) : nullptr;
}

HRESULT FakeScheduler::Record(blockhost::HostCall call) {
    const HRESULT answer = ResultFor(call);
    calls.push_back(Entry(call));
    return answer;
}

}  // namespace oldsdktest
