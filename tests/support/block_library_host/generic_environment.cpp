#include "generic_environment.h"

#include <dlfcn.h>

#include <utility>

#include "platform/unknown.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/plugin_exports.h"

namespace gentest {

namespace {

std::string& BlockLibraryPath() {
    static std::string path;
    return path;
}

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

}  // namespace

::testing::Environment* MakeEnvironment(std::vector<std::string> registered,
                                        std::string blockLibrary) {
    BlockLibraryPath() = std::move(blockLibrary);
    return new dttest::RegisteredLibraries(std::move(registered));
}

void* LibraryHandle() {
    static void* handle = dlopen(BlockLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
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
