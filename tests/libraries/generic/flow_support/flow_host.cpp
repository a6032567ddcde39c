#include "flow_host.h"

#include <gtest/gtest.h>

#include "platform/sync.h"

namespace gentest {

namespace {

constexpr DWORD_PTR kManagerCookie = 0x464D;
constexpr DWORD_PTR kSchedulerCookie = 0x4653;

}  // namespace

HRESULT FlowScheduler::SetInputCallback(DWORD_PTR, int ID, ZTR_InputCallback pNotifyFn,
                                        DWORD_PTR dwUserData) {
    std::lock_guard lock(m_flowLock);
    m_callbacks[ID] = {pNotifyFn, dwUserData};
    return S_OK;
}

std::recursive_mutex& FlowScheduler::PinLock(int ID) {
    std::lock_guard lock(m_flowLock);
    auto& pin = m_pinLocks[ID];
    if (!pin) {
        pin = std::make_unique<std::recursive_mutex>();
    }
    return *pin;
}

HRESULT FlowScheduler::LockInput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    PinLock(ID).lock();
    return GenericScheduler::LockInput(dwCookie, ID, ppDatatype);
}

HRESULT FlowScheduler::UnlockInput(DWORD_PTR dwCookie, int ID) {
    HRESULT hr = GenericScheduler::UnlockInput(dwCookie, ID);
    PinLock(ID).unlock();
    return hr;
}

void FlowScheduler::Deliver(int ID, const std::function<void(IZontaraDatatype*)>& fill) {
    {
        std::lock_guard pin(PinLock(ID));
        fill(Input(ID));
    }
    std::pair<ZTR_InputCallback, DWORD_PTR> callback{nullptr, 0};
    {
        std::lock_guard lock(m_flowLock);
        auto it = m_callbacks.find(ID);
        if (it != m_callbacks.end()) {
            callback = it->second;
        }
    }
    if (callback.first != nullptr) {
        callback.first(ID, callback.second);
    }
}

void FlowScheduler::DeliverText(int ID, const std::string& text) {
    Deliver(ID, [&](IZontaraDatatype* object) { SetStringValue(object, text); });
}

bool FlowScheduler::HasCallback(int ID) {
    std::lock_guard lock(m_flowLock);
    return m_callbacks.count(ID) != 0;
}

bool FlowScheduler::TakeWake() {
    HANDLE event = WakeEvent();
    return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

FlowHost::FlowHost(REFCLSID clsid) : m_block(CreateBlock(clsid)) {
    scheduler.SetBlock(m_block.get());
}

FlowHost::~FlowHost() {
    if (m_block && m_connected) {
        m_block->DisconnectFromScheduler();
        m_block->DisconnectFromManager();
    }
}

ZTR_BLOCK_INFO* FlowHost::Info() {
    ZTR_BLOCK_INFO* info = nullptr;
    EXPECT_EQ(m_block->GetBlockInfo(&info), S_OK);
    return info;
}

void FlowHost::Connect() {
    ASSERT_EQ(m_block->ConnectToManager(static_cast<IZontaraManager*>(&manager), kManagerCookie),
              S_OK);
    ASSERT_EQ(
        m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kSchedulerCookie),
        S_OK);
    m_connected = true;
}

HRESULT FlowHost::SetInt(int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return m_block->SetParam(ID, &v);
}

HRESULT FlowHost::Command(int ID) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_NO_CAST;
    return m_block->SetParam(ID, &v);
}

int FlowHost::GetInt(int ID) {
    ZTR_PARAM_VALUE v{};
    v.value.i = -12345;
    EXPECT_EQ(m_block->GetParam(ID, &v), S_OK) << "parameter " << ID;
    return v.value.i;
}

int FlowHost::RunWoken() {
    int passes = 0;
    while (scheduler.TakeWake()) {
        EXPECT_EQ(Execute(), S_OK);
        ++passes;
    }
    return passes;
}

std::vector<std::string> FlowHost::Texts(int ID) {
    std::vector<std::string> texts;
    for (const Publication& publication : scheduler.Published(ID)) {
        texts.push_back(TextOf(publication));
    }
    return texts;
}

std::vector<std::string> InputLabels(ZTR_BLOCK_INFO* info) {
    std::vector<std::string> labels;
    for (int i = 0; i < info->iNumInputs; ++i) {
        labels.emplace_back(info->pInput[i].pchName != nullptr ? info->pInput[i].pchName : "");
    }
    return labels;
}

std::vector<std::string> OutputLabels(ZTR_BLOCK_INFO* info) {
    std::vector<std::string> labels;
    for (int i = 0; i < info->iNumOutputs; ++i) {
        labels.emplace_back(info->pOutput[i].pchName != nullptr ? info->pOutput[i].pchName : "");
    }
    return labels;
}

}  // namespace gentest
