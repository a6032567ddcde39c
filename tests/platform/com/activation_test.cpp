// Creating objects of in-process servers: registration with ztr-regsvr, creation by CLSID and by
// ProgID, unloading, and the Windows result of every failure.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <string>
#include <thread>

#include "com_test_support.h"
#include "platform/catreg.h"
#include "platform/com.h"
#include "test_server.h"

namespace {

using comtest::ComScope;
using comtest::DefaultText;
using comtest::IsLoaded;
using comtest::KeyExists;
using comtest::SetDefaultText;

std::string ServerPath() {
    char resolved[PATH_MAX];
    return realpath(ZTR_TEST_SERVER_PATH, resolved) != nullptr ? resolved : ZTR_TEST_SERVER_PATH;
}

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + ztr::GuidToString(clsid);
}

int AnswerOf(REFCLSID clsid, HRESULT* result) {
    ITestThing* thing = nullptr;
    *result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing,
                               reinterpret_cast<void**>(&thing));
    if (FAILED(*result))
        return -1;
    int answer = thing->Answer();
    thing->Release();
    return answer;
}

bool ClassIsInCategory(REFCLSID clsid, REFCATID catid) {
    ICatInformation* information = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatInformation, reinterpret_cast<void**>(&information))))
        return false;
    IEnumCLSID* classes = nullptr;
    bool found = false;
    if (SUCCEEDED(information->EnumClassesOfCategories(1, &catid, static_cast<ULONG>(-1), nullptr,
                                                       &classes))) {
        CLSID next;
        while (classes->Next(1, &next, nullptr) == S_OK)
            found = found || IsEqualCLSID(next, clsid);
        classes->Release();
    }
    information->Release();
    return found;
}

class ComActivation : public ::testing::Test {
protected:
    ComScope com_;
};

TEST_F(ComActivation, RegisteredServerIsCreatedFoundUnloadedAndUnregistered) {
    const std::string path = ServerPath();
    comtest::ToolRun run = comtest::RunRegsvr({ZTR_TEST_SERVER_PATH});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "DllRegisterServer in " + path + " succeeded.\n");
    EXPECT_EQ(run.err, "");

    const std::string classKey = ClassKey(CLSID_TestThing);
    EXPECT_EQ(DefaultText(classKey + "\\InprocServer32"), path);
    EXPECT_EQ(DefaultText(classKey + "\\ProgID"), kTestThingProgId);
    EXPECT_TRUE(
        KeyExists(classKey + "\\Implemented Categories\\" + ztr::GuidToString(CATID_TestThings)));

    // By class id, then by ProgID.
    HRESULT result = E_FAIL;
    EXPECT_EQ(AnswerOf(CLSID_TestThing, &result), kServerAnswer);
    EXPECT_EQ(result, S_OK);
    CLSID fromProgId{};
    ASSERT_EQ(CLSIDFromProgID(kTestThingProgId, &fromProgId), S_OK);
    EXPECT_EQ(fromProgId, CLSID_TestThing);
    ASSERT_EQ(CLSIDFromProgID(kTestThingVersionIndependentProgId, &fromProgId), S_OK);
    EXPECT_EQ(fromProgId, CLSID_TestThing);
    LPSTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_TestThing, &progId), S_OK);
    EXPECT_STREQ(progId, kTestThingProgId);
    CoTaskMemFree(progId);

    EXPECT_TRUE(ClassIsInCategory(CLSID_TestThing, CATID_TestThings));

    // Unloaded only once its last object is gone.
    ITestThing* thing = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_ALL, IID_ITestThing,
                               reinterpret_cast<void**>(&thing)),
              S_OK);
    CoFreeUnusedLibraries();
    ASSERT_TRUE(IsLoaded(path.c_str()));
    EXPECT_EQ(thing->Answer(), kServerAnswer);
    thing->Release();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(path.c_str()));
    // ... and loaded again on demand.
    EXPECT_EQ(AnswerOf(CLSID_TestThing, &result), kServerAnswer);
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(path.c_str()));

    run = comtest::RunRegsvr({"-u", ZTR_TEST_SERVER_PATH});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "DllUnregisterServer in " + path + " succeeded.\n");
    EXPECT_FALSE(KeyExists(classKey));
    EXPECT_FALSE(KeyExists(kTestThingProgId));
    EXPECT_EQ(AnswerOf(CLSID_TestThing, &result), -1);
    EXPECT_EQ(result, REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(kTestThingProgId, &fromProgId), CO_E_CLASSSTRING);
    EXPECT_EQ(ProgIDFromCLSID(CLSID_TestThing, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(progId, nullptr);
    EXPECT_FALSE(ClassIsInCategory(CLSID_TestThing, CATID_TestThings));
    // The category itself stays registered.
    EXPECT_TRUE(KeyExists("Component Categories\\" + ztr::GuidToString(CATID_TestThings)));
}

TEST_F(ComActivation, SilentRegistrationPrintsNothing) {
    comtest::ToolRun run = comtest::RunRegsvr({"-s", ZTR_TEST_SERVER_PATH});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    run = comtest::RunRegsvr({"-u", "-s", ZTR_TEST_SERVER_PATH});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(KeyExists(ClassKey(CLSID_TestThing)));
}

struct FailureCase {
    const char* name;
    CLSID clsid;
    const char* inprocServer;  // nullptr: no InprocServer32 entry
    DWORD context;
    HRESULT expected;
};

TEST_F(ComActivation, FailuresGiveTheWindowsResults) {
    const std::string notALibrary = comtest::ScratchPath("not-a-library.so");
    std::ofstream(notALibrary) << "plain text, no ELF header\n";
    const std::string missing = comtest::ScratchPath("no-such-dir") + "/missing.so";
    const CLSID localOnly = ztr::NewGuid();
    ASSERT_TRUE(SetDefaultText(ClassKey(localOnly) + "\\LocalServer32", "/usr/bin/true"));

    const FailureCase cases[] = {
        {"class not registered", ztr::NewGuid(), nullptr, CLSCTX_INPROC_SERVER,
         REGDB_E_CLASSNOTREG},
        {"library file missing", ztr::NewGuid(), missing.c_str(), CLSCTX_INPROC_SERVER,
         CO_E_DLLNOTFOUND},
        {"file is no library", ztr::NewGuid(), notALibrary.c_str(), CLSCTX_INPROC_SERVER,
         CO_E_DLLNOTFOUND},
        {"DllGetClassObject missing", ztr::NewGuid(), ZTR_HALF_SERVER_PATH, CLSCTX_INPROC_SERVER,
         CO_E_ERRORINDLL},
        {"class not in the library", ztr::NewGuid(), ZTR_TEST_SERVER_PATH, CLSCTX_ALL,
         CLASS_E_CLASSNOTAVAILABLE},
        {"only a local server, asked in-process", localOnly, nullptr, CLSCTX_INPROC_SERVER,
         REGDB_E_CLASSNOTREG},
        {"only a local server, asked out-of-process", localOnly, nullptr, CLSCTX_LOCAL_SERVER,
         CO_E_SERVER_EXEC_FAILURE},
        {"no context at all", ztr::NewGuid(), nullptr, 0, E_INVALIDARG},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inprocServer != nullptr) {
            ASSERT_TRUE(SetDefaultText(ClassKey(c.clsid) + "\\InprocServer32", c.inprocServer));
        }
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, IID_IUnknown, &object), c.expected);
        EXPECT_EQ(object, nullptr);
        object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoGetClassObject(c.clsid, c.context, nullptr, IID_IClassFactory, &object),
                  c.expected);
        EXPECT_EQ(object, nullptr);
    }
    for (const FailureCase& c : cases)
        RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey(c.clsid).c_str());
    // A library without the entry point is not kept loaded.
    EXPECT_FALSE(IsLoaded(ZTR_HALF_SERVER_PATH));
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(ZTR_TEST_SERVER_PATH));
}

// An outer object that is never called: the factory must refuse before using it.
struct UnusedOuter final : IUnknown {
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

TEST_F(ComActivation, AggregationIsRefusedWithTheFactorysResult) {
    ASSERT_TRUE(
        SetDefaultText(ClassKey(CLSID_TestThing) + "\\InprocServer32", ZTR_TEST_SERVER_PATH));
    UnusedOuter outer;
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestThing, &outer, CLSCTX_INPROC_SERVER, IID_ITestThing, &object),
        CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing, nullptr),
        E_POINTER);
    EXPECT_EQ(CoGetClassObject(CLSID_TestThing, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               nullptr),
              E_INVALIDARG);
    RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey(CLSID_TestThing).c_str());
    CoFreeUnusedLibraries();
}

TEST_F(ComActivation, ServerMayCreateObjectsThroughComFromDllGetClassObject) {
    ASSERT_TRUE(
        SetDefaultText(ClassKey(CLSID_TestThing) + "\\InprocServer32", ZTR_TEST_SERVER_PATH));
    ASSERT_TRUE(
        SetDefaultText(ClassKey(CLSID_TestNested) + "\\InprocServer32", ZTR_TEST_SERVER_PATH));
    HRESULT result = E_FAIL;
    EXPECT_EQ(AnswerOf(CLSID_TestNested, &result), kServerAnswer);
    EXPECT_EQ(result, S_OK);
    RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey(CLSID_TestThing).c_str());
    RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey(CLSID_TestNested).c_str());
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(ZTR_TEST_SERVER_PATH));
}

// A class object of the process: makes things that answer 7, and counts its own references.
constexpr int kLocalAnswer = 7;

using LocalThing = CountedThing<kLocalAnswer>;

class LocalFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* thing = new LocalThing;
        thing->AddRef();
        HRESULT result = thing->QueryInterface(riid, ppv);
        thing->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    std::atomic<ULONG> references{0};
};

TEST_F(ComActivation, ClassObjectOfTheProcessIsFoundBeforeTheRegistry) {
    ASSERT_TRUE(
        SetDefaultText(ClassKey(CLSID_TestThing) + "\\InprocServer32", ZTR_TEST_SERVER_PATH));
    LocalFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_TestThing, &factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(factory.references, 1u);
    HRESULT result = E_FAIL;
    EXPECT_EQ(AnswerOf(CLSID_TestThing, &result), kLocalAnswer);
    EXPECT_FALSE(IsLoaded(ZTR_TEST_SERVER_PATH));

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.references, 0u);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    EXPECT_EQ(AnswerOf(CLSID_TestThing, &result), kServerAnswer);
    RegDeleteTree(HKEY_CLASSES_ROOT, ClassKey(CLSID_TestThing).c_str());
    CoFreeUnusedLibraries();
}

TEST_F(ComActivation, RegistrationFlagsDecideWhoSeesAClassObject) {
    struct Case {
        const char* name;
        DWORD context;
        DWORD flags;
        bool servesInproc;
        bool servesLocal;
    };
    const Case cases[] = {
        {"in-process", CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, true, false},
        {"local, multiple use", CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, true, true},
        {"local, multiple separate", CLSCTX_LOCAL_SERVER, REGCLS_MULTI_SEPARATE, false, true},
        {"local, single use", CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CLSID clsid = ztr::NewGuid();
        LocalFactory factory;
        DWORD cookie = 0;
        ASSERT_EQ(CoRegisterClassObject(clsid, &factory, c.context, c.flags, &cookie), S_OK);
        HRESULT result = E_FAIL;
        ITestThing* thing = nullptr;
        result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing,
                                  reinterpret_cast<void**>(&thing));
        EXPECT_EQ(result, c.servesInproc ? S_OK : REGDB_E_CLASSNOTREG);
        if (thing != nullptr)
            thing->Release();
        thing = nullptr;
        result = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITestThing,
                                  reinterpret_cast<void**>(&thing));
        EXPECT_EQ(result, c.servesLocal ? S_OK : REGDB_E_CLASSNOTREG);
        if (thing != nullptr)
            thing->Release();
        EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    }

    // A suspended registration is hidden until the class objects are resumed.
    const CLSID clsid = ztr::NewGuid();
    LocalFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(clsid, &factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &cookie),
              S_OK);
    HRESULT result = E_FAIL;
    EXPECT_EQ(AnswerOf(clsid, &result), -1);
    EXPECT_EQ(result, REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoResumeClassObjects(), S_OK);
    EXPECT_EQ(AnswerOf(clsid, &result), kLocalAnswer);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
}

TEST(ComApartment, InitialisationIsCountedPerThreadAndSharedByTheProcess) {
    // Nothing initialised anywhere in the process yet.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICatInformation, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    LocalFactory factory;
    DWORD cookie = 1;
    EXPECT_EQ(CoRegisterClassObject(CLSID_TestThing, &factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(cookie, 0u);

    EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);

    // Another thread uses the process's apartment without joining it, and its first join is
    // S_OK again.
    HRESULT fromOtherThread = E_FAIL;
    HRESULT otherThreadJoin = E_FAIL;
    std::thread other([&] {
        IUnknown* manager = nullptr;
        fromOtherThread =
            CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IUnknown, reinterpret_cast<void**>(&manager));
        if (manager != nullptr)
            manager->Release();
        otherThreadJoin = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoUninitialize();
    });
    other.join();
    EXPECT_EQ(fromOtherThread, S_OK);
    EXPECT_EQ(otherThreadJoin, S_OK);

    ASSERT_EQ(CoRegisterClassObject(CLSID_TestThing, &factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_EQ(factory.references, 1u);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(factory.references, 1u);  // still one initialisation left
    CoUninitialize();
    // Leaving the apartment for good revokes the process's class objects.
    EXPECT_EQ(factory.references, 0u);
    CoUninitialize();  // unbalanced: ignored
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICatInformation, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_NOTINITIALIZED);

    ComScope again;
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
}

}  // namespace
