// Arbitrary bytes into the init data and serialised forms of the bang, the string and the list.
//
// The first byte chooses what is fed:
//   0  the bang: the rest as init data (sized) and as a serialised form;
//   1  the string: the rest as init data (sized) and as a serialised form;
//   2  the list: the rest as init data (sized);
//   3  the list: a 2-byte length L, then L bytes of init data, then a serialised form.
// Whatever is accepted must come back as it went in (init data, serialised form), and whatever is
// refused must leave the object as it was. The datatypes are registered as class objects of this
// process, so that the list makes its items (of any of the three) through COM as it does in the
// library.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "datatype_fuzz_support.h"
#include "dt_bang.h"
#include "dt_list.h"
#include "dt_string.h"
#include "platform/com.h"
#include "platform/module.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sized_init.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "GenericDatatypeFuzzer";

namespace {

using namespace dtfuzz;

void RegisterClass(REFCLSID clsid, ZtrCreatorFn creator, const CLSID* pclsid) {
    auto* factory = new CZtrClassFactory(creator, pclsid);
    DWORD cookie = 0;
    Check(CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                &cookie) == S_OK);
    factory->Release();
}

template <class T>
IZontaraDatatype* Make(const CLSID* clsid) {
    IUnknown* unknown = nullptr;
    Check(T::CreateInstance(&unknown, clsid) == S_OK);
    IZontaraDatatype* datatype = nullptr;
    Check(unknown->QueryInterface(IID_IZontaraDatatype, reinterpret_cast<void**>(&datatype)) ==
          S_OK);
    return datatype;
}

// Feeds a serialised form: accepted, it must come back unchanged; refused, nothing may change.
void FeedForm(IZontaraDatatype* datatype, const BYTE* data, std::size_t size) {
    const Bytes before = Form(datatype);
    // A copy of exactly the given size, so that a read past it is caught.
    Bytes stream(data, data + size);
    const HRESULT hr = datatype->Unserialize(static_cast<DWORD>(size), stream.data());
    const Bytes after = Form(datatype);
    if (SUCCEEDED(hr))
        Check(after == stream || (after.empty() && size == 0));
    else
        Check(after == before);
}

void FuzzRecordless(IZontaraDatatype* datatype, const BYTE* data, std::size_t size) {
    const HRESULT hr = InitSized(datatype, data, size);
    Check(SUCCEEDED(hr) == (size == 0));
    FeedForm(datatype, data, size);
    IZontaraDatatype* copy = nullptr;
    Check(datatype->QueryInterface(IID_IZontaraDatatype, reinterpret_cast<void**>(&copy)) == S_OK);
    Check(copy->CopyFrom(datatype) == S_OK);
    copy->Release();
    datatype->Done();
}

void ExerciseList(IZontaraDatatype* list) {
    IDTList* typed = nullptr;
    Check(list->QueryInterface(IID_IDTList, reinterpret_cast<void**>(&typed)) == S_OK);
    const DWORD count = typed->GetNumItems();
    for (DWORD i = 0; i <= count; ++i) {
        typed->GetCounter(i);
        typed->SetValueAndMetadata(i, typed->GetValue(i), i, i);
    }
    // A copy built from the same init data takes the value; its form is the same.
    IZontaraDatatypeDisp* twin = nullptr;
    Check(list->QueryInterface(IID_IZontaraDatatypeDisp, reinterpret_cast<void**>(&twin)) == S_OK);
    IZontaraDatatypeDisp* copyTwin = nullptr;
    Check(twin->CopyTo(&copyTwin) == S_OK);
    IZontaraDatatype* copy = nullptr;
    Check(copyTwin->QueryInterface(IID_IZontaraDatatype, reinterpret_cast<void**>(&copy)) == S_OK);
    Check(Form(copy) == Form(list));
    copy->Release();
    copyTwin->Release();
    twin->Release();
    typed->Release();
}

void FuzzListInit(const BYTE* data, std::size_t size) {
    IZontaraDatatype* list = Make<CDTList>(&CLSID_DTList);
    if (SUCCEEDED(InitSized(list, data, size))) {
        Check(InitData(list) == Bytes(data, data + size));
        ExerciseList(list);
        const Bytes form = Form(list);
        FeedForm(list, form.data(), form.size());
    } else {
        Check(InitData(list).empty());
    }
    list->Done();
    list->Release();
}

void FuzzListForm(const BYTE* data, std::size_t size) {
    if (size < 2)
        return;
    const std::size_t initSize = ztr::le::LoadU16(data);
    if (initSize > size - 2)
        return;
    const Bytes initData(data + 2, data + 2 + initSize);
    IZontaraDatatype* list = Make<CDTList>(&CLSID_DTList);
    if (SUCCEEDED(InitSized(list, initData.data(), initData.size())))
        FeedForm(list, data + 2 + initSize, size - 2 - initSize);
    list->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZtrInitSDK(ZTR_THIS_MODULE());
    Check(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    RegisterClass(CLSID_DTBang, CDTBang::CreateInstance, &CLSID_DTBang);
    RegisterClass(CLSID_DTList, CDTList::CreateInstance, &CLSID_DTList);
    RegisterClass(CLSID_DTString, CDTString::CreateInstance, &CLSID_DTString);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 0xFFFF)
        return 0;
    const BYTE* rest = data + 1;
    const std::size_t restSize = size - 1;
    switch (data[0] % 4) {
        case 0: {
            IZontaraDatatype* bang = Make<CDTBang>(&CLSID_DTBang);
            FuzzRecordless(bang, rest, restSize);
            bang->Release();
            break;
        }
        case 1: {
            IZontaraDatatype* string = Make<CDTString>(&CLSID_DTString);
            FuzzRecordless(string, rest, restSize);
            string->Release();
            break;
        }
        case 2:
            FuzzListInit(rest, restSize);
            break;
        default:
            FuzzListForm(rest, restSize);
            break;
    }
    return 0;
}
