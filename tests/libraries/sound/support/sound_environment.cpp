// The sound test programs' set-up: the datatype libraries the sound blocks use and the sound
// library registered into the test's own registry, and the library's class factory at hand.
#include <dlfcn.h>

#include "generic_environment.h"
#include "platform/unknown.h"
#include "zontara/contract_ids.h"

namespace gentest {

namespace {

class Environment : public dttest::RegisteredLibraries {
public:
    Environment()
        : RegisteredLibraries({ZTR_SOUND_DATATYPE_PATH, ZTR_CLOCK_DATATYPE_PATH,
                               ZTR_GENERIC_DATATYPE_PATH, ZTR_SOUND_LIBRARY_PATH}) {}
};

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

}  // namespace

::testing::Environment* MakeEnvironment() {
    return new Environment();
}

void* LibraryHandle() {
    static void* handle = dlopen(ZTR_SOUND_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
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
