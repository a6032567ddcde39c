// The sample library's blocks as the engine meets them: found through the block category, created
// with CoCreateInstance and driven through the block contract by a small host.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/catreg.h"
#include "platform/com.h"
#include "sample_ids.h"
#include "server_test_support.h"
#include "zontara/contract.h"

namespace {

// A COM object of the host that lives on the test's stack: counted, never deleted.
template <typename Interface>
class HostObject : public Interface {
public:
    explicit HostObject(const IID& iid) : iid_(iid) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown && riid != iid_) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs_); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs_); }
    int References() const { return refs_; }

private:
    IID iid_;
    int refs_ = 0;
};

class HostManager final : public HostObject<IZontaraManager> {
public:
    HostManager() : HostObject(IID_IZontaraManager) {}

    STDMETHOD(Message)(DWORD_PTR cookie, LPSTR text, ZTR_ERROR_LEVEL level) override {
        messages.push_back(std::to_string(cookie) + ":" + std::to_string(level) + ":" + text);
        return S_OK;
    }
    STDMETHOD(SetIcon)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(GetLabel)(DWORD_PTR, char* label, int size) override {
        return size > 0 ? (label[0] = '\0', S_OK) : E_FAIL;
    }
    STDMETHOD(GetParentHWND)(DWORD_PTR, HWND* window) override {
        *window = nullptr;
        return S_OK;
    }
    STDMETHOD(UpdatePaint)(DWORD_PTR) override { return S_OK; }
    STDMETHOD(NotifyParamChange)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(NotifyPrivateDataChange)(DWORD_PTR) override { return S_OK; }
    STDMETHOD(NotifyBlockInfoChange)(DWORD_PTR) override { return S_OK; }
    STDMETHOD(NotifyCustomDlgChange)(DWORD_PTR) override { return S_OK; }
    STDMETHOD(EnableParam)(DWORD_PTR, int, BOOL) override { return S_OK; }
    STDMETHOD(StopPatch)(DWORD_PTR) override { return S_OK; }
    STDMETHOD(UnlockPatch)(DWORD_PTR) override { return S_OK; }
    STDMETHOD(QuitZontara)(DWORD_PTR, DWORD) override { return S_OK; }

    std::vector<std::string> messages;
};

class HostScheduler final : public HostObject<IZontaraScheduler> {
public:
    HostScheduler() : HostObject(IID_IZontaraScheduler) {}

    STDMETHOD(SetWakeEvent)(DWORD_PTR, HANDLE) override { return E_NOTIMPL; }
    STDMETHOD(SetPollingTime)(DWORD_PTR cookie, DWORD msecs) override {
        pollingCookie = cookie;
        pollingTime = msecs;
        return S_OK;
    }
    STDMETHOD(SetMultimediaTimer)
    (DWORD_PTR, UINT, UINT, ZTR_TimerCallback, DWORD_PTR, UINT, UINT, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHOD(ChangeMultimediaTimer)(DWORD_PTR, UINT, UINT, UINT) override { return E_NOTIMPL; }
    STDMETHOD(KillMultimediaTimer)(DWORD_PTR, UINT) override { return E_NOTIMPL; }
    STDMETHOD(SetInputCallback)(DWORD_PTR, int, ZTR_InputCallback, DWORD_PTR) override {
        return E_NOTIMPL;
    }
    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void**) override { return E_NOTIMPL; }
    STDMETHOD(GetInputInitDataSize)(DWORD_PTR, int, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(GetInputCLSID)(DWORD_PTR, int, CLSID*) override { return E_NOTIMPL; }
    STDMETHOD(SetOutputCLSID)(DWORD_PTR, int, CLSID) override { return E_NOTIMPL; }
    STDMETHOD(SetOutputIID)(DWORD_PTR, int, IID) override { return E_NOTIMPL; }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return E_NOTIMPL; }
    STDMETHOD(LockInput)(DWORD_PTR, int, void**) override { return E_NOTIMPL; }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return E_NOTIMPL; }
    STDMETHOD(LockOutput)(DWORD_PTR, int, void**) override { return E_NOTIMPL; }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return E_NOTIMPL; }
    STDMETHOD(SetOutputTimeStamp)(DWORD_PTR, int, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetInputTimeStamp)(DWORD_PTR, int, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(SetOutputCounter)(DWORD_PTR, int, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetInputCounter)(DWORD_PTR, int, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(GetSystemTimeStamp)(DWORD_PTR, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(InvokeGUICallback)(DWORD_PTR, ZTR_GUICallback, DWORD_PTR, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHOD(InvokeSchedulerCallback)
    (DWORD_PTR, ZTR_SchedulerCallback, DWORD_PTR, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Stop)(DWORD_PTR) override { return E_NOTIMPL; }

    DWORD_PTR pollingCookie = 0;
    DWORD pollingTime = 0;
};

class BlockHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(servertest::ClearClassesRoot()) << servertest::kNeedsTestRegistry;
        const std::string path = servertest::RealPath(ZTR_SAMPLE_LIBRARY_PATH);
        servertest::ToolRun run = servertest::RunRegsvr({"-s", path});
        ASSERT_EQ(run.status, 0) << run.output;
    }

    static IZontaraBlock* Create(const CLSID& clsid) {
        IZontaraBlock* block = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZontaraBlock,
                                   reinterpret_cast<void**>(&block)),
                  S_OK);
        return block;
    }

    static ZTR_PARAM_VALUE Value(ZTR_PARAM_CAST cast) {
        ZTR_PARAM_VALUE value{};
        value.castType = cast;
        return value;
    }

    servertest::ComScope com_;
};

TEST_F(BlockHost, TheBlockCategoryListsTheRegisteredBlocks) {
    ICatInformation* categories = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICatInformation, reinterpret_cast<void**>(&categories)),
              S_OK);
    IEnumCLSID* classes = nullptr;
    ASSERT_EQ(categories->EnumClassesOfCategories(1, &CATID_ZontaraBlocks, static_cast<ULONG>(-1),
                                                  nullptr, &classes),
              S_OK);
    std::set<std::string> found;
    CLSID clsid;
    ULONG fetched = 0;
    while (classes->Next(1, &clsid, &fetched) == S_OK)
        found.insert(ztr::GuidToString(clsid));
    classes->Release();
    EXPECT_EQ(found, (std::set<std::string>{ztr::GuidToString(CLSID_SampleCounter),
                                            ztr::GuidToString(CLSID_SampleGain)}));
    ASSERT_EQ(categories->EnumClassesOfCategories(1, &CATID_ZontaraDatatypes,
                                                  static_cast<ULONG>(-1), nullptr, &classes),
              S_OK);
    EXPECT_EQ(classes->Next(1, &clsid, &fetched), S_FALSE);
    classes->Release();
    categories->Release();

    // The ProgID names the same class.
    CLSID fromProgId{};
    EXPECT_EQ(CLSIDFromProgID("ZtrTest.ServerSample.Gain.1", &fromProgId), S_OK);
    EXPECT_EQ(fromProgId, CLSID_SampleGain);
}

TEST_F(BlockHost, ACreatedBlockRunsItsLifeCycleThroughTheHost) {
    IZontaraBlock* block = Create(CLSID_SampleCounter);
    ASSERT_NE(block, nullptr);

    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
    EXPECT_STREQ(info->pchInfo, "Counts its passes");
    EXPECT_EQ(info->dwExecutionFlags, ZTREF_ACTIVE_POLLING);
    EXPECT_EQ(info->dwSchedulerFlags, ZTRSF_ACTIVE);
    ASSERT_EQ(info->iNumParams, 2);
    EXPECT_STREQ(info->pParam[kCounterStep].pchName, "Step");
    EXPECT_EQ(info->pParam[kCounterStep].dMin, 1.0);
    EXPECT_EQ(info->pParam[kCounterStep].dMax, 100.0);
    EXPECT_STREQ(info->pParam[kCounterCount].pchUnit, "passes");
    EXPECT_EQ(info->hModule, dlopen(ZTR_SAMPLE_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD));
    dlclose(info->hModule);

    ZTR_PARAM_VALUE step = Value(ZTRP_INTEGER_CAST);
    step.value.i = 3;
    EXPECT_EQ(block->SetParam(kCounterStep, &step), S_OK);
    EXPECT_EQ(block->SetParam(kCounterCount, &step), E_FAIL);

    HostManager manager;
    HostScheduler scheduler;
    ASSERT_EQ(block->ConnectToManager(&manager, 11), S_OK);
    ASSERT_EQ(block->ConnectToScheduler(&scheduler, 22), S_OK);
    EXPECT_EQ(block->Init(), S_OK);
    EXPECT_EQ(scheduler.pollingCookie, 22u);
    EXPECT_EQ(scheduler.pollingTime, 20u);
    EXPECT_EQ(block->Check(), S_OK);
    EXPECT_EQ(block->Start(), S_OK);
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(block->Execute(info->dwExecutionFlags, 0), S_OK);
    ZTR_PARAM_VALUE count = Value(ZTRP_NO_CAST);
    EXPECT_EQ(block->GetParam(kCounterCount, &count), S_OK);
    EXPECT_EQ(count.castType, ZTRP_INTEGER_CAST);
    EXPECT_EQ(count.value.i, 6);
    EXPECT_EQ(block->Stop(), S_OK);
    EXPECT_EQ(manager.messages, std::vector<std::string>{"11:1:Counted 6"});
    EXPECT_EQ(block->Done(), S_OK);
    block->DisconnectFromScheduler();
    block->DisconnectFromManager();
    EXPECT_EQ(scheduler.References(), 0);
    EXPECT_EQ(manager.References(), 0);

    IZontaraBlockEx* extended = nullptr;
    EXPECT_EQ(block->QueryInterface(IID_IZontaraBlockEx, reinterpret_cast<void**>(&extended)),
              S_OK);
    extended->Release();
    EXPECT_EQ(block->Release(), 0u);
}

TEST_F(BlockHost, AMovedValueComesBackThroughItsParameter) {
    IZontaraBlock* block = Create(CLSID_SampleGain);
    ASSERT_NE(block, nullptr);
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
    EXPECT_EQ(info->dwExecutionFlags, ZTREF_PASSIVE);
    ASSERT_EQ(info->iNumInputs, 1);
    ASSERT_EQ(info->iNumOutputs, 1);
    EXPECT_STREQ(info->pInput[0].pchName, "In");
    EXPECT_EQ(info->pInput[0].iidDataType, IID_IZontaraDatatype);
    EXPECT_EQ(info->pOutput[0].iAnyNdx, 0);
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, -1);
    ASSERT_EQ(info->pParam[kGainMode].iNumOptions, 2);
    EXPECT_STREQ(info->pParam[kGainMode].pOptions[1], "Decibel");

    ZTR_PARAM_VALUE factor = Value(ZTRP_DOUBLE_CAST);
    factor.value.d = 2.5;
    ZTR_PARAM_VALUE mode = Value(ZTRP_INTEGER_CAST);
    mode.value.i = 1;
    EXPECT_EQ(block->SetParam(kGainFactor, &factor), S_OK);
    EXPECT_EQ(block->SetParam(kGainMode, &mode), S_OK);
    EXPECT_EQ(block->SetParam(7, &mode), E_FAIL);
    ZTR_PARAM_VALUE read = Value(ZTRP_NO_CAST);
    EXPECT_EQ(block->GetParam(kGainFactor, &read), S_OK);
    EXPECT_EQ(read.castType, ZTRP_DOUBLE_CAST);
    EXPECT_EQ(read.value.d, 2.5);
    EXPECT_EQ(block->GetParam(kGainMode, &read), S_OK);
    EXPECT_EQ(read.value.i, 1);
    EXPECT_EQ(block->GetParam(-1, &read), E_FAIL);
    EXPECT_EQ(block->Release(), 0u);
}

TEST_F(BlockHost, TheLibraryMayUnloadOnceItsBlocksAreReleased) {
    IZontaraBlock* block = Create(CLSID_SampleGain);
    ASSERT_NE(block, nullptr);
    void* library = dlopen(ZTR_SAMPLE_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    auto canUnloadNow = reinterpret_cast<HRESULT (*)()>(dlsym(library, "DllCanUnloadNow"));
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    block->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
    dlclose(library);
}

}  // namespace
