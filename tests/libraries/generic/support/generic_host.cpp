#include "generic_host.h"

#include <cstring>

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

HRESULT GenericManager::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IZontaraManager) {
        *ppv = static_cast<IZontaraManager*>(this);
    } else if (riid == IID_IZontaraManagerEx) {
        *ppv = static_cast<IZontaraManagerEx*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT GenericManager::Message(DWORD_PTR, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) {
    std::lock_guard lock(m_lock);
    m_messages.push_back({lpMsg != nullptr ? lpMsg : "", eLevel});
    return S_OK;
}

HRESULT GenericManager::SetIcon(DWORD_PTR, int iIconIndex) {
    Record("SetIcon " + std::to_string(iIconIndex));
    return S_OK;
}

HRESULT GenericManager::GetLabel(DWORD_PTR, char* pchLabel, int nMaxCount) {
    if (pchLabel != nullptr && nMaxCount > 0) {
        std::strncpy(pchLabel, label.c_str(), static_cast<std::size_t>(nMaxCount) - 1);
        pchLabel[nMaxCount - 1] = '\0';
    }
    return S_OK;
}

HRESULT GenericManager::GetParentHWND(DWORD_PTR, HWND* phWnd) {
    *phWnd = parent;
    return S_OK;
}

HRESULT GenericManager::UpdatePaint(DWORD_PTR) {
    Record("UpdatePaint");
    return S_OK;
}

HRESULT GenericManager::NotifyParamChange(DWORD_PTR, int ID) {
    Record("NotifyParamChange " + std::to_string(ID));
    return S_OK;
}

HRESULT GenericManager::NotifyPrivateDataChange(DWORD_PTR) {
    Record("NotifyPrivateDataChange");
    return S_OK;
}

HRESULT GenericManager::NotifyBlockInfoChange(DWORD_PTR) {
    Record("NotifyBlockInfoChange");
    return S_OK;
}

HRESULT GenericManager::NotifyCustomDlgChange(DWORD_PTR) {
    Record("NotifyCustomDlgChange");
    return S_OK;
}

HRESULT GenericManager::EnableParam(DWORD_PTR, int ID, BOOL bEnable) {
    Record("EnableParam " + std::to_string(ID) + " " + std::to_string(bEnable ? 1 : 0));
    return S_OK;
}

HRESULT GenericManager::StopPatch(DWORD_PTR) {
    Record("StopPatch");
    return S_OK;
}

HRESULT GenericManager::UnlockPatch(DWORD_PTR) {
    Record("UnlockPatch");
    return S_OK;
}

HRESULT GenericManager::QuitZontara(DWORD_PTR, DWORD dwFlags) {
    Record("QuitZontara " + std::to_string(dwFlags));
    return S_OK;
}

HRESULT GenericManager::SetBlockActivation(DWORD_PTR, BOOL bActive) {
    Record("SetBlockActivation " + std::to_string(bActive ? 1 : 0));
    activation = bActive;
    return S_OK;
}

HRESULT GenericManager::GetBlockActivation(DWORD_PTR, BOOL* pbActive) {
    *pbActive = activation;
    return S_OK;
}

HRESULT GenericManager::IsParamEnabled(DWORD_PTR, int, BOOL* pbEnabled) {
    *pbEnabled = TRUE;
    return S_OK;
}

std::vector<Message> GenericManager::Messages() const {
    std::lock_guard lock(m_lock);
    return m_messages;
}

std::vector<std::string> GenericManager::Texts(ZTR_ERROR_LEVEL level) const {
    std::lock_guard lock(m_lock);
    std::vector<std::string> texts;
    for (const gentest::Message& m : m_messages) {
        if (m.level == level)
            texts.push_back(m.text);
    }
    return texts;
}

void GenericManager::ClearMessages() {
    std::lock_guard lock(m_lock);
    m_messages.clear();
}

std::vector<std::string> GenericManager::Calls() const {
    std::lock_guard lock(m_lock);
    return m_calls;
}

void GenericManager::ClearCalls() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

void GenericManager::Record(std::string call) {
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
}

// ---- Scheduler ---------------------------------------------------------------------------------

HRESULT GenericScheduler::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IZontaraScheduler) {
        *ppv = static_cast<IZontaraScheduler*>(this);
    } else if (riid == IID_IZontaraSchedulerEx) {
        *ppv = static_cast<IZontaraSchedulerEx*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT GenericScheduler::SetWakeEvent(DWORD_PTR, HANDLE hEvent) {
    std::lock_guard lock(m_lock);
    m_wakeEvent = hEvent;
    return S_OK;
}

HRESULT GenericScheduler::SetPollingTime(DWORD_PTR, DWORD dwMsecs) {
    std::lock_guard lock(m_lock);
    m_polling.push_back(dwMsecs);
    return S_OK;
}

HRESULT GenericScheduler::SetMultimediaTimer(DWORD_PTR, UINT, UINT, ZTR_TimerCallback, DWORD_PTR,
                                             UINT, UINT, UINT* puTimerId) {
    *puTimerId = 0;
    return E_NOTIMPL;
}

HRESULT GenericScheduler::ChangeMultimediaTimer(DWORD_PTR, UINT, UINT, UINT) {
    return E_NOTIMPL;
}

HRESULT GenericScheduler::KillMultimediaTimer(DWORD_PTR, UINT) {
    return E_NOTIMPL;
}

HRESULT GenericScheduler::SetInputCallback(DWORD_PTR, int, ZTR_InputCallback, DWORD_PTR) {
    return E_NOTIMPL;
}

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

HRESULT GenericScheduler::SetOutputIID(DWORD_PTR, int, IID) {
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

HRESULT GenericScheduler::GetInputTimeStamp(DWORD_PTR, int ID, DWORD* dwTimeStamp) {
    std::lock_guard lock(m_lock);
    *dwTimeStamp = m_inputs[ID].timeStamp;
    return S_OK;
}

HRESULT GenericScheduler::SetOutputCounter(DWORD_PTR, int ID, DWORD dwCounter) {
    std::lock_guard lock(m_lock);
    m_outputs[ID].counter = dwCounter;
    return S_OK;
}

HRESULT GenericScheduler::GetInputCounter(DWORD_PTR, int ID, DWORD* dwCounter) {
    std::lock_guard lock(m_lock);
    *dwCounter = m_inputs[ID].counter;
    return S_OK;
}

HRESULT GenericScheduler::GetSystemTimeStamp(DWORD_PTR, DWORD* dwTimeStamp) {
    std::lock_guard lock(m_lock);
    *dwTimeStamp = systemTime;
    return S_OK;
}

HRESULT GenericScheduler::InvokeGUICallback(DWORD_PTR, ZTR_GUICallback pCB, DWORD_PTR dwUserData,
                                            DWORD) {
    if (pCB != nullptr)
        pCB(dwUserData);
    return S_OK;
}

HRESULT GenericScheduler::InvokeSchedulerCallback(DWORD_PTR, ZTR_SchedulerCallback pCB,
                                                  DWORD_PTR dwUserData, DWORD) {
    if (pCB != nullptr)
        pCB(dwUserData);
    return S_OK;
}

HRESULT GenericScheduler::Stop(DWORD_PTR) {
    std::lock_guard lock(m_lock);
    ++m_stops;
    return S_OK;
}

HRESULT GenericScheduler::IsBlockStarted(DWORD_PTR, BOOL* pb) {
    *pb = TRUE;
    return S_OK;
}

HRESULT GenericScheduler::SetSampledParamInfo(DWORD_PTR, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) {
    return E_NOTIMPL;
}

HRESULT GenericScheduler::GetSampledParamValue(DWORD_PTR, DWORD, DWORD_PTR* pValue) {
    *pValue = 0;
    return E_NOTIMPL;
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

std::vector<DWORD> GenericScheduler::PollingTimes() {
    std::lock_guard lock(m_lock);
    return m_polling;
}

HANDLE GenericScheduler::WakeEvent() {
    std::lock_guard lock(m_lock);
    return m_wakeEvent;
}

int GenericScheduler::StopCount() {
    std::lock_guard lock(m_lock);
    return m_stops;
}

int GenericScheduler::OpenLocks() {
    std::lock_guard lock(m_lock);
    return m_openLocks;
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

GenericHost::GenericHost(REFCLSID clsid) : m_block(CreateBlock(clsid)) {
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
