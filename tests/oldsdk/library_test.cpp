// The sample library on the older generation, as the system meets it: registered by ztr-regsvr
// into this test's registry, described by its exports, created through COM and driven by a small
// host.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_host.h"
#include "platform/com.h"
#include "platform/module.h"
#include "registry_dump.h"
#include "sample/sample_ids.h"
#include "zontara/block.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/server_state.h"

namespace {

using oldsdktest::DumpTree;
using oldsdktest::FakeManager;
using oldsdktest::FakeNumber;
using oldsdktest::FakeScheduler;
using oldsdktest::KeyExists;
using oldsdktest::ReadValue;

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

std::string ClassKey(const CLSID& clsid) {
    return "CLSID\\" + ztr::GuidToString(clsid);
}

int RunRegsvr(const std::string& arguments) {
    const std::string command = std::string(ZTR_REGSVR_PATH) + " -s " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The sample library's exports, found as a component tool finds them.
class SampleExports {
public:
    SampleExports() : module_(LoadLibrary(Resolved(ZTR_OLD_SAMPLE_PATH).c_str())) {}
    ~SampleExports() {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    SampleExports(const SampleExports&) = delete;
    SampleExports& operator=(const SampleExports&) = delete;

    template <typename Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(GetProcAddress(module_, name));
    }
    HMODULE Module() const { return module_; }

private:
    HMODULE module_;
};

using TextFn = const char* (*)(int);

class OldSampleLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    static void TearDownTestSuite() { CoUninitialize(); }

    // Every key the class owns: its class key and its two ProgID keys.
    static std::vector<std::vector<std::string>> ComponentKeys(const CLSID& clsid,
                                                               const char* verIndProgID,
                                                               const char* progID) {
        return {DumpTree(ClassKey(clsid)), DumpTree(verIndProgID), DumpTree(progID)};
    }

    static bool AnyKeyOfTheLibrary() {
        for (const char* key :
             {kCounterProgID, kCounterVerIndProgID, kGainProgID, kGainVerIndProgID}) {
            if (KeyExists(key))
                return true;
        }
        return KeyExists(ClassKey(CLSID_OldSampleCounter)) ||
               KeyExists(ClassKey(CLSID_OldSampleGain));
    }
};

TEST_F(OldSampleLibrary, RegistersInTheCurrentGenerationsFormatAndUnregistersCleanly) {
    const std::string path = Resolved(ZTR_OLD_SAMPLE_PATH);
    ASSERT_EQ(RunRegsvr(path), 0);

    const std::string counter = ClassKey(CLSID_OldSampleCounter);
    EXPECT_EQ(ReadValue(counter), "ZontaraBlock Counter");
    EXPECT_EQ(ReadValue(counter + "\\InprocServer32"), path);
    EXPECT_EQ(ReadValue(counter + "\\InprocServer32", "ThreadingModel"), "Free");
    EXPECT_EQ(ReadValue(counter + "\\TypeLib"), ztr::GuidToString(LIBID_OldSample));
    EXPECT_EQ(ReadValue(counter + "\\ProgID"), kCounterProgID);
    EXPECT_EQ(ReadValue(counter + "\\VersionIndependentProgID"), kCounterVerIndProgID);
    EXPECT_EQ(ReadValue(std::string(kCounterVerIndProgID) + "\\CurVer"), kCounterProgID);
    EXPECT_EQ(ReadValue(std::string(kCounterVerIndProgID) + "\\CLSID"),
              ztr::GuidToString(CLSID_OldSampleCounter));
    EXPECT_EQ(ReadValue(counter + "\\Version"), "2.2");
    EXPECT_FALSE(KeyExists(counter + "\\linkColorRef"));
    EXPECT_TRUE(
        KeyExists(counter + "\\Implemented Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks)));
    EXPECT_EQ(ReadValue(ClassKey(CLSID_OldSampleGain) + "\\ProgID"), kGainProgID);
    const auto oldKeys =
        ComponentKeys(CLSID_OldSampleCounter, kCounterVerIndProgID, kCounterProgID);

    ASSERT_EQ(RunRegsvr("-u " + path), 0);
    EXPECT_FALSE(AnyKeyOfTheLibrary());
    EXPECT_EQ(ReadValue("Interface\\" + ztr::GuidToString(IID_IZontaraBlock)), "IZontaraBlock");
    EXPECT_EQ(ReadValue("Component Categories\\" + ztr::GuidToString(CATID_ZontaraBlocks), "409"),
              "Zontara Blocks");

    // The current generation's writer, given the same component and a type library, writes the
    // very same keys and values.
    SampleExports exports;
    ASSERT_NE(exports.Module(), nullptr);
    g_LibID = LIBID_OldSample;
    ASSERT_EQ(ZtrRegisterComponentKeys(exports.Module(), &CLSID_OldSampleCounter,
                                       exports.Get<TextFn>("GetRegistryName")(0),
                                       exports.Get<TextFn>("GetVerIndProgID")(0),
                                       exports.Get<TextFn>("GetProgID")(0), ZTR_THREADING_MODEL,
                                       false, exports.Get<TextFn>("GetVer")(0),
                                       exports.Get<TextFn>("GetZtrLibrary")(0), 0),
              S_OK);
    g_LibID = GUID_NULL;
    EXPECT_EQ(ComponentKeys(CLSID_OldSampleCounter, kCounterVerIndProgID, kCounterProgID), oldKeys);
    ZtrUnregisterComponentKeys(&CLSID_OldSampleCounter, kCounterVerIndProgID, kCounterProgID);
}

TEST_F(OldSampleLibrary, ALibraryWhosePathCannotBeReadRegistersNoComponent) {
    // A path longer than registration accepts: its type library cannot be registered.
    std::filesystem::path folder = std::getenv("ZONTARA_REGISTRY");
    for (int i = 0; i < 3; ++i)
        folder /= std::string(200, static_cast<char>('a' + i));
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / "OldSampleLong.so";
    std::filesystem::copy_file(ZTR_OLD_SAMPLE_PATH, copy,
                               std::filesystem::copy_options::overwrite_existing);

    EXPECT_EQ(RunRegsvr(copy.string()), 5);  // the entry point failed
    EXPECT_FALSE(AnyKeyOfTheLibrary());
}

TEST_F(OldSampleLibrary, ExportsDescribeTheTableAndRefuseOtherIndexes) {
    SampleExports exports;
    ASSERT_NE(exports.Module(), nullptr);
    auto count = exports.Get<int (*)()>("GetNumOfComponents");
    auto clsidOf = exports.Get<const CLSID* (*)(int)>("GetCLSID");
    auto isDatatype = exports.Get<BOOL (*)(int)>("IsDatatype");
    auto registerOne = exports.Get<BOOL (*)(int)>("RegisterComponent");
    auto unregisterOne = exports.Get<BOOL (*)(int)>("UnregisterComponent");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(clsidOf, nullptr);
    ASSERT_NE(isDatatype, nullptr);
    ASSERT_NE(registerOne, nullptr);
    ASSERT_NE(unregisterOne, nullptr);
    EXPECT_EQ(exports.Get<const char* (*)()>("GetSDKVersion"), nullptr);

    EXPECT_EQ(count(), 2);
    EXPECT_EQ(*clsidOf(0), CLSID_OldSampleCounter);
    EXPECT_EQ(*clsidOf(1), CLSID_OldSampleGain);
    EXPECT_EQ(isDatatype(1), FALSE);
    EXPECT_STREQ(exports.Get<TextFn>("GetRegistryName")(1), "ZontaraBlock Gain");
    EXPECT_STREQ(exports.Get<TextFn>("GetProgID")(1), kGainProgID);
    EXPECT_STREQ(exports.Get<TextFn>("GetVerIndProgID")(1), kGainVerIndProgID);
    EXPECT_STREQ(exports.Get<TextFn>("GetVer")(1), "2.2");
    EXPECT_STREQ(exports.Get<TextFn>("GetZtrLibrary")(1), "Sample.Math");
    for (int outside : {-1, 2, 1000}) {
        EXPECT_EQ(clsidOf(outside), nullptr);
        EXPECT_EQ(isDatatype(outside), FALSE);
        for (const char* getter :
             {"GetRegistryName", "GetProgID", "GetVerIndProgID", "GetVer", "GetZtrLibrary"}) {
            EXPECT_EQ(exports.Get<TextFn>(getter)(outside), nullptr) << getter;
        }
        EXPECT_EQ(registerOne(outside), FALSE);
        EXPECT_EQ(unregisterOne(outside), 0);
    }
    EXPECT_FALSE(AnyKeyOfTheLibrary());

    EXPECT_EQ(registerOne(1), TRUE);
    EXPECT_TRUE(KeyExists(ClassKey(CLSID_OldSampleGain)));
    EXPECT_FALSE(KeyExists(ClassKey(CLSID_OldSampleCounter)));
    EXPECT_EQ(unregisterOne(1), 0);
    EXPECT_FALSE(AnyKeyOfTheLibrary());
}

TEST_F(OldSampleLibrary, ClassObjectsCreateBlocksAndRefuseWhatTheyDoNotServe) {
    SampleExports exports;
    auto getClassObject = exports.Get<PFN_DllGetClassObject>("DllGetClassObject");
    auto canUnloadNow = exports.Get<PFN_DllCanUnloadNow>("DllCanUnloadNow");
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);

    void* object = &object;
    EXPECT_EQ(getClassObject(LIBID_OldSample, IID_IClassFactory, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(getClassObject(CLSID_OldSampleGain, IID_IZontaraBlock, &object), E_NOINTERFACE);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(
        getClassObject(CLSID_OldSampleGain, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        S_OK);
    FakeManager outer;  // any object stands for an outer one
    IUnknown* block = nullptr;
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IZontaraBlock, reinterpret_cast<void**>(&block)),
              CLASS_E_NOAGGREGATION);
    // The extended interface is not served: the new block is refused and destroyed again.
    EXPECT_EQ(
        factory->CreateInstance(nullptr, IID_IZontaraBlockEx, reinterpret_cast<void**>(&block)),
        E_NOINTERFACE);
    EXPECT_EQ(block, nullptr);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&block)),
              S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(block->Release(), 0u);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(factory->Release(), 0u);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

// ---- Driving the blocks through a host --------------------------------------------------------

template <typename T>
ZTR_PARAM_VALUE Value(T v) {
    ZTR_PARAM_VALUE value{};
    if constexpr (std::is_same_v<T, int>) {
        value.castType = ZTRP_INTEGER_CAST;
        value.value.i = v;
    } else {
        value.castType = ZTRP_DOUBLE_CAST;
        value.value.d = v;
    }
    return value;
}

IZontaraBlock* Create(const CLSID& clsid) {
    IZontaraBlock* block = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZontaraBlock,
                               reinterpret_cast<void**>(&block)),
              S_OK);
    return block;
}

// The life-cycle calls the engine makes while a patch runs, in its order: connect,
// Init, Check, Start, passes, Stop, Done, disconnect.
void RunLifeCycle(IZontaraBlock* block, FakeManager* manager, FakeScheduler* scheduler,
                  DWORD executionFlags, int passes) {
    ASSERT_EQ(block->ConnectToManager(manager, 0x1001), S_OK);
    ASSERT_EQ(block->ConnectToScheduler(scheduler, 0x2002), S_OK);
    EXPECT_EQ(block->Init(), S_OK);
    EXPECT_EQ(block->Check(), S_OK);
    EXPECT_EQ(block->Start(), S_OK);
    for (int i = 0; i < passes; ++i)
        EXPECT_EQ(block->Execute(executionFlags, 0), S_OK);
    EXPECT_EQ(block->Stop(), S_OK);
    EXPECT_EQ(block->Done(), S_OK);
    EXPECT_EQ(block->DisconnectFromScheduler(), S_OK);
    EXPECT_EQ(block->DisconnectFromManager(), S_OK);
    EXPECT_EQ(manager->refs, 0);
    EXPECT_EQ(scheduler->refs, 0);
}

TEST_F(OldSampleLibrary, TheEngineCreatesTheRegisteredBlocksAndDrivesThem) {
    const std::string path = Resolved(ZTR_OLD_SAMPLE_PATH);
    ASSERT_EQ(RunRegsvr(path), 0);

    // The active counter.
    IZontaraBlock* counter = Create(CLSID_OldSampleCounter);
    ASSERT_NE(counter, nullptr);
    void* extended = &extended;
    EXPECT_EQ(counter->QueryInterface(IID_IZontaraBlockEx, &extended), E_NOINTERFACE);
    EXPECT_EQ(extended, nullptr);

    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(counter->GetBlockInfo(&info), S_OK);
    EXPECT_EQ(info->dwVersion, 1u);
    EXPECT_EQ(info->hModule, GetModuleHandle(path.c_str()));
    EXPECT_EQ(info->dwExecutionFlags, 3u);
    EXPECT_EQ(info->dwSchedulerFlags, 1u);
    EXPECT_EQ(info->dwGuiFlags, 2u);
    ASSERT_EQ(info->iNumParams, 1);
    EXPECT_STREQ(info->pParam[0].pchName, "Step");
    ASSERT_EQ(info->iNumOutputs, 1);
    EXPECT_EQ(ztr::GuidToString(info->pOutput[0].clsidDataType), kSampleNumberClassText);
    EXPECT_EQ(info->pOutput[0].iidDataType, IID_IZontaraDatatype);

    ZTR_PARAM_VALUE read{};
    ASSERT_EQ(counter->GetParam(0, &read), S_OK);
    EXPECT_EQ(read.value.i, 1);
    ZTR_PARAM_VALUE step = Value(5);
    EXPECT_EQ(counter->SetParam(0, &step), S_OK);
    ASSERT_EQ(counter->GetParam(0, &read), S_OK);
    EXPECT_EQ(read.castType, ZTRP_INTEGER_CAST);
    EXPECT_EQ(read.value.i, 5);
    EXPECT_EQ(counter->SetParam(1, &step), E_FAIL);
    EXPECT_EQ(counter->GetParam(1, &read), E_FAIL);

    DWORD size = 0;
    ASSERT_EQ(counter->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 4u);
    BYTE start[4] = {10, 0, 0, 0};
    EXPECT_EQ(counter->LoadPrivateData(4, start), S_OK);
    BYTE saved[4] = {};
    EXPECT_EQ(counter->SavePrivateData(saved), S_OK);
    EXPECT_EQ(std::vector<BYTE>(saved, saved + 4), std::vector<BYTE>(start, start + 4));

    FakeManager manager;
    FakeScheduler counterScheduler;
    FakeNumber count;
    counterScheduler.outputs[0] = &count;
    RunLifeCycle(counter, &manager, &counterScheduler, info->dwExecutionFlags, 2);
    EXPECT_EQ(count.value.castType, ZTRP_INTEGER_CAST);
    EXPECT_EQ(count.value.value.i, 20);
    ASSERT_EQ(manager.calls.size(), 1u);
    EXPECT_EQ(manager.calls[0].cookie, 0x1001u);
    EXPECT_EQ(manager.calls[0].args, "1:Counter starts at 10");
    ASSERT_FALSE(counterScheduler.calls.empty());
    EXPECT_EQ(counterScheduler.calls[0].name, "SetPollingTime");
    EXPECT_EQ(counterScheduler.calls[0].cookie, 0x2002u);

    // The passive gain, fed by the counter's output.
    IZontaraBlock* gain = Create(CLSID_OldSampleGain);
    ASSERT_NE(gain, nullptr);
    ASSERT_EQ(gain->GetBlockInfo(&info), S_OK);
    EXPECT_EQ(info->dwExecutionFlags, 4u);
    EXPECT_EQ(info->dwSchedulerFlags, 2u);
    EXPECT_EQ(info->dwGuiFlags, 2u);
    ASSERT_EQ(info->iNumInputs, 1);
    EXPECT_EQ(info->pInput[0].dwFlags, 3u);
    EXPECT_EQ(info->pInput[0].clsidDataType, CLSID_ZtrAnyDatatype);
    EXPECT_EQ(info->pOutput[0].iAnyNdx, 0);
    ZTR_PARAM_VALUE factor = Value(2.5);
    EXPECT_EQ(gain->SetParam(0, &factor), S_OK);

    FakeScheduler gainScheduler;
    FakeNumber product;
    gainScheduler.inputs[0] = &count;
    gainScheduler.outputs[0] = &product;
    RunLifeCycle(gain, &manager, &gainScheduler, info->dwExecutionFlags, 1);
    EXPECT_EQ(product.value.castType, ZTRP_DOUBLE_CAST);
    EXPECT_DOUBLE_EQ(product.value.value.d, 50.0);
    std::vector<std::string> pinCalls;
    for (const auto& call : gainScheduler.calls)
        pinCalls.push_back(call.name + "(" + call.args + ")");
    EXPECT_EQ(pinCalls, (std::vector<std::string>{"LockInput(0)", "UnlockInput(0)", "LockOutput(0)",
                                                  "UnlockOutput(0)"}));

    EXPECT_EQ(counter->Release(), 0u);
    EXPECT_EQ(gain->Release(), 0u);
    ASSERT_EQ(RunRegsvr("-u " + path), 0);
}

}  // namespace
