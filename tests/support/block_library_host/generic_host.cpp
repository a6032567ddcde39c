#include "generic_host.h"

#include <set>
#include <utility>

#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace gentest {

namespace {

constexpr DWORD_PTR kManagerCookie = 0x4D41;
constexpr DWORD_PTR kSchedulerCookie = 0x5343;

// A shared reference of its own to the object p holds.
std::shared_ptr<IZontaraDatatype> Shared(const Ptr<IZontaraDatatype>& p) {
    if (!p)
        return nullptr;
    p->AddRef();
    return std::shared_ptr<IZontaraDatatype>(p.get(), [](IZontaraDatatype* o) { o->Release(); });
}

}  // namespace

// ---- Manager -----------------------------------------------------------------------------------

std::vector<std::string> GenericManager::Calls() const {
    // Messages are read apart; the getters say nothing about what the block did.
    static const std::set<std::string> unlisted = {"Message", "GetLabel", "GetParentHWND",
                                                   "GetBlockActivation", "IsParamEnabled"};
    std::vector<std::string> calls;
    for (const blockhost::HostCall& call : record.Entries()) {
        if (unlisted.count(call.name) != 0)
            continue;
        std::vector<std::string> args = call.args;
        if (call.name == "EnableParam" || call.name == "SetBlockActivation")
            // Characters, not one-character literals: GCC 12 at -O3 takes the literal's copy for
            // an overlapping one (a false -Wrestrict).
            args.back() = args.back() == "0" ? '0' : '1';
        calls.push_back(args.empty() ? call.name : call.name + " " + blockhost::Join(args, " "));
    }
    return calls;
}

// ---- Scheduler ---------------------------------------------------------------------------------

HRESULT GenericScheduler::GetInputInitData(DWORD_PTR, int ID, void** ppInitData) {
    std::lock_guard lock(m_lock);
    *ppInitData = nullptr;
    auto it = m_inputs.find(ID);
    if (it == m_inputs.end() || !it->second.object)
        return E_FAIL;
    return it->second.object->GetInitData(ppInitData);
}

HRESULT GenericScheduler::GetInputInitDataSize(DWORD_PTR, int ID, DWORD* dwInitDataSize) {
    std::lock_guard lock(m_lock);
    *dwInitDataSize = 0;
    auto it = m_inputs.find(ID);
    if (it == m_inputs.end() || !it->second.object)
        return E_FAIL;
    return it->second.object->GetInitDataSize(dwInitDataSize);
}

HRESULT GenericScheduler::GetInputCLSID(DWORD_PTR, int ID, CLSID* pclsid) {
    std::lock_guard lock(m_lock);
    auto it = m_inputs.find(ID);
    *pclsid = it != m_inputs.end() ? it->second.clsid : CLSID_NULL;
    return it != m_inputs.end() ? S_OK : E_FAIL;
}

HRESULT GenericScheduler::SetOutputCLSID(DWORD_PTR, int ID, CLSID clsid) {
    std::lock_guard lock(m_lock);
    Pin& pin = m_outputs[ID];
    pin.clsid = clsid;
    pin.classSet = true;
    return S_OK;
}

HRESULT GenericScheduler::SetOutputInitData(DWORD_PTR, int ID, void* pInitData) {
    std::lock_guard lock(m_lock);
    return MakeOutput(ID, pInitData) != nullptr ? S_OK : E_FAIL;
}

HRESULT GenericScheduler::LockInput(DWORD_PTR, int ID, void** ppDatatype) {
    std::lock_guard lock(m_lock);
    ++m_openLocks;
    *ppDatatype = nullptr;
    ZTR_BLOCK_INFO* info = Info();
    auto it = m_inputs.find(ID);
    if (info == nullptr || ID < 0 || ID >= info->iNumInputs || it == m_inputs.end())
        return E_FAIL;
    *ppDatatype = AsDeclared(it->second.object.get(), info->pInput[ID].iidDataType);
    return *ppDatatype != nullptr ? S_OK : E_FAIL;
}

HRESULT GenericScheduler::UnlockInput(DWORD_PTR, int) {
    std::lock_guard lock(m_lock);
    --m_openLocks;
    return S_OK;
}

HRESULT GenericScheduler::LockOutput(DWORD_PTR, int ID, void** ppDatatype) {
    std::lock_guard lock(m_lock);
    ++m_openLocks;
    *ppDatatype = nullptr;
    ZTR_BLOCK_INFO* info = Info();
    if (info == nullptr || ID < 0 || ID >= info->iNumOutputs)
        return E_FAIL;
    const ZTR_OUTPUT_INFO& declared = info->pOutput[ID];
    IZontaraDatatype* object = nullptr;
    if (declared.iInPlaceNdx >= 0) {
        object = Input(declared.iInPlaceNdx);
    } else {
        object = m_outputs[ID].object ? m_outputs[ID].object.get() : MakeOutput(ID, nullptr);
    }
    Pin& pin = m_outputs[ID];
    pin.counter = 0;
    pin.timeStamp = 0;
    *ppDatatype = AsDeclared(object, declared.iidDataType);
    return *ppDatatype != nullptr ? S_OK : E_FAIL;
}

HRESULT GenericScheduler::UnlockOutput(DWORD_PTR, int ID) {
    std::lock_guard lock(m_lock);
    --m_openLocks;
    ZTR_BLOCK_INFO* info = Info();
    IZontaraDatatype* object = nullptr;
    if (info != nullptr && ID >= 0 && ID < info->iNumOutputs && info->pOutput[ID].iInPlaceNdx >= 0)
        object = Input(info->pOutput[ID].iInPlaceNdx);
    else
        object = Output(ID);
    if (object == nullptr)
        return E_FAIL;
    Pin& pin = m_outputs[ID];
    pin.published.push_back({dttest::SerializedForm(object), pin.counter, pin.timeStamp});
    return S_OK;
}

HRESULT GenericScheduler::SetOutputTimeStamp(DWORD_PTR, int ID, DWORD dwTimeStamp) {
    std::lock_guard lock(m_lock);
    m_outputs[ID].timeStamp = dwTimeStamp;
    return S_OK;
}

HRESULT GenericScheduler::SetOutputCounter(DWORD_PTR, int ID, DWORD dwCounter) {
    std::lock_guard lock(m_lock);
    m_outputs[ID].counter = dwCounter;
    return S_OK;
}

IZontaraDatatype* GenericScheduler::SetInput(int ID, REFCLSID clsid, const Bytes& initData) {
    std::lock_guard lock(m_lock);
    Pin& pin = m_inputs[ID];
    pin = Pin{};
    pin.object = Shared(CreateDatatype(clsid, initData));
    pin.clsid = clsid;
    pin.classSet = true;
    return pin.object.get();
}

IZontaraDatatype* GenericScheduler::Input(int ID) {
    std::lock_guard lock(m_lock);
    auto it = m_inputs.find(ID);
    return it != m_inputs.end() ? it->second.object.get() : nullptr;
}

void GenericScheduler::SetInputStamp(int ID, DWORD counter, DWORD timeStamp) {
    std::lock_guard lock(m_lock);
    m_inputs[ID].counter = counter;
    m_inputs[ID].timeStamp = timeStamp;
}

IZontaraDatatype* GenericScheduler::Output(int ID) {
    std::lock_guard lock(m_lock);
    auto it = m_outputs.find(ID);
    return it != m_outputs.end() ? it->second.object.get() : nullptr;
}

CLSID GenericScheduler::OutputClass(int ID) {
    std::lock_guard lock(m_lock);
    auto it = m_outputs.find(ID);
    return it != m_outputs.end() ? it->second.clsid : CLSID_NULL;
}

Bytes GenericScheduler::OutputInitData(int ID) {
    std::lock_guard lock(m_lock);
    IZontaraDatatype* object = Output(ID);
    return object != nullptr ? dttest::InitDataOf(object) : Bytes{};
}

std::vector<Publication> GenericScheduler::Published(int ID) {
    std::lock_guard lock(m_lock);
    return m_outputs[ID].published;
}

void GenericScheduler::ResetOutputs() {
    std::lock_guard lock(m_lock);
    m_outputs.clear();
}

int GenericScheduler::OpenLocks() {
    std::lock_guard lock(m_lock);
    return m_openLocks;
}

HRESULT GenericScheduler::ResultFor(const blockhost::HostCall& call) {
    static const std::set<std::string> unsupported = {
        "SetMultimediaTimer", "ChangeMultimediaTimer", "KillMultimediaTimer",
        "SetInputCallback",   "SetSampledParamInfo",   "GetSampledParamValue"};
    return unsupported.count(call.name) != 0 ? E_NOTIMPL : S_OK;
}

DWORD GenericScheduler::InputTimeStamp(int ID) {
    std::lock_guard lock(m_lock);
    return m_inputs[ID].timeStamp;
}

DWORD GenericScheduler::InputCounter(int ID) {
    std::lock_guard lock(m_lock);
    return m_inputs[ID].counter;
}

ZTR_BLOCK_INFO* GenericScheduler::Info() {
    ZTR_BLOCK_INFO* info = nullptr;
    if (m_block == nullptr || FAILED(m_block->GetBlockInfo(&info)))
        return nullptr;
    return info;
}

IZontaraDatatype* GenericScheduler::MakeOutput(int ID, void* pInitData) {
    ZTR_BLOCK_INFO* info = Info();
    if (info == nullptr || ID < 0 || ID >= info->iNumOutputs)
        return nullptr;
    Pin& pin = m_outputs[ID];
    if (!pin.classSet) {
        const ZTR_OUTPUT_INFO& declared = info->pOutput[ID];
        pin.clsid = declared.clsidDataType;
        if (pin.clsid == CLSID_NULL && declared.iAnyNdx >= 0 && m_inputs.count(declared.iAnyNdx))
            pin.clsid = m_inputs[declared.iAnyNdx].clsid;
        pin.classSet = true;
    }
    if (pin.clsid == CLSID_NULL)
        return nullptr;
    pin.object = Shared(dttest::Create<IZontaraDatatype>(pin.clsid, IID_IZontaraDatatype));
    if (!pin.object)
        return nullptr;
    EXPECT_EQ(pin.object->Init(pInitData), S_OK);
    return pin.object.get();
}

void* GenericScheduler::AsDeclared(IZontaraDatatype* object, REFIID iid) {
    if (object == nullptr)
        return nullptr;
    void* typed = nullptr;
    if (FAILED(object->QueryInterface(iid, &typed)))
        return nullptr;
    // The pin keeps the object alive; the block borrows the interface until its unlock.
    static_cast<IUnknown*>(typed)->Release();
    return typed;
}

// ---- Host --------------------------------------------------------------------------------------

GenericHost::GenericHost(REFCLSID clsid) : GenericHost(CreateBlock(clsid)) {}

GenericHost::GenericHost(Ptr<IZontaraBlockEx> block) : m_block(std::move(block)) {
    scheduler.SetBlock(m_block.get());
}

GenericHost::~GenericHost() {
    Disconnect();
}

ZTR_BLOCK_INFO* GenericHost::Info() {
    ZTR_BLOCK_INFO* info = nullptr;
    EXPECT_EQ(m_block->GetBlockInfo(&info), S_OK);
    return info;
}

void GenericHost::ConnectManager() {
    ASSERT_EQ(m_block->ConnectToManager(static_cast<IZontaraManager*>(&manager), kManagerCookie),
              S_OK);
    m_managerConnected = true;
    // The connection resends the block's icon; tests look at what follows.
    manager.ClearCalls();
}

void GenericHost::ConnectScheduler() {
    ASSERT_EQ(
        m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kSchedulerCookie),
        S_OK);
    m_schedulerConnected = true;
}

void GenericHost::Connect() {
    ConnectManager();
    ConnectScheduler();
}

void GenericHost::Disconnect() {
    if (!m_block)
        return;
    if (m_schedulerConnected)
        m_block->DisconnectFromScheduler();
    if (m_managerConnected)
        m_block->DisconnectFromManager();
    m_schedulerConnected = m_managerConnected = false;
}

HRESULT GenericHost::SetInt(int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return m_block->SetParam(ID, &v);
}

HRESULT GenericHost::SetDouble(int ID, double value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = value;
    return m_block->SetParam(ID, &v);
}

HRESULT GenericHost::SetText(int ID, const std::string& text) {
    std::string copy = text;
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_STRING_CAST;
    v.value.pch = copy.data();
    return m_block->SetParam(ID, &v);
}

HRESULT GenericHost::Command(int ID) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_NO_CAST;
    return m_block->SetParam(ID, &v);
}

int GenericHost::GetInt(int ID) {
    ZTR_PARAM_VALUE v{};
    v.value.i = -12345;
    EXPECT_EQ(m_block->GetParam(ID, &v), S_OK) << "parameter " << ID;
    return v.value.i;
}

std::string GenericHost::GetText(int ID) {
    ZTR_PARAM_VALUE v{};
    EXPECT_EQ(m_block->GetParam(ID, &v), S_OK) << "parameter " << ID;
    return v.value.pch != nullptr ? v.value.pch : "";
}

// ---- Values ------------------------------------------------------------------------------------

std::string StringValue(IZontaraDatatype* string) {
    if (string == nullptr)
        return {};
    Ptr<IDTString> typed = dttest::Query<IDTString>(string, IID_IDTString);
    const unsigned char* text = typed ? typed->GetValue() : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void SetStringValue(IZontaraDatatype* string, const std::string& text) {
    Ptr<IDTString> typed = dttest::Query<IDTString>(string, IID_IDTString);
    std::string copy = text;
    typed->SetValue(reinterpret_cast<unsigned char*>(copy.data()));
}

std::string TextOf(const Publication& publication) {
    return std::string(publication.serialized.begin(), publication.serialized.end());
}

Bytes ListInitData(const std::vector<std::pair<CLSID, Bytes>>& items) {
    Bytes bytes;
    dttest::AppendU32(bytes, static_cast<DWORD>(items.size()));
    for (const auto& item : items)
        dttest::AppendGuid(bytes, item.first);
    for (const auto& item : items) {
        dttest::AppendU32(bytes, static_cast<DWORD>(item.second.size()));
        bytes.insert(bytes.end(), item.second.begin(), item.second.end());
    }
    return bytes;
}

Bytes ScalarInitData(bool isFloat) {
    Bytes bytes;
    dttest::AppendI32(bytes, isFloat ? 1 : 0);
    return bytes;
}

}  // namespace gentest
