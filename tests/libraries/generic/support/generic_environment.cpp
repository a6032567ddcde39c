#include "generic_environment.h"

#include <dlfcn.h>

#include "platform/unknown.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/plugin_exports.h"

// Another block library's tests build this file with their own libraries to register and load.
#ifndef ZTR_TEST_REGISTERED_PATHS
#define ZTR_TEST_REGISTERED_PATHS \
    ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH
#endif
#ifndef ZTR_TEST_BLOCK_LIBRARY_PATH
#define ZTR_TEST_BLOCK_LIBRARY_PATH ZTR_GENERIC_LIBRARY_PATH
#endif

namespace gentest {

namespace {

class Environment : public dttest::RegisteredLibraries {
public:
    Environment() : RegisteredLibraries({ZTR_TEST_REGISTERED_PATHS}) {}
};

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

}  // namespace

::testing::Environment* MakeEnvironment() {
    return new Environment();
}

void* LibraryHandle() {
    static void* handle = dlopen(ZTR_TEST_BLOCK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

Ptr<IZontaraBlockEx> CreateBlock(REFCLSID clsid) {
    Ptr<IZontaraBlockEx> block;
    void* library = LibraryHandle();
    EXPECT_NE(library, nullptr) << dlerror();
    if (library == nullptr)
        return block;
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    EXPECT_NE(getClassObject, nullptr);
    if (getClassObject == nullptr)
        return block;
    Ptr<IClassFactory> factory;
    EXPECT_EQ(getClassObject(clsid, IID_IClassFactory, factory.out()), S_OK);
    if (!factory)
        return block;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IZontaraBlockEx, block.out()), S_OK);
    return block;
}

Ptr<IZontaraDatatype> CreateDatatype(REFCLSID clsid, const Bytes& initData) {
    Ptr<IZontaraDatatype> object = dttest::Create<IZontaraDatatype>(clsid, IID_IZontaraDatatype);
    if (object) {
        Bytes copy = initData;
        EXPECT_EQ(object->Init(copy.empty() ? nullptr : copy.data()), S_OK);
    }
    return object;
}

}  // namespace gentest
