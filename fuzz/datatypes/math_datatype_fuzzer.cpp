// Arbitrary bytes into the init data and serialised forms of the scalar, the matrix and the
// matrix entry.
//
// The first byte chooses the datatype (scalar, matrix, matrix entry). The second is the length L
// of the init data that follows; the rest is a serialised form (and, for the scalar, also a
// parameter text; for the matrix, also an element's row and column).
// Whatever is accepted must come back as it went in (init data, serialised form); whatever is
// refused must leave the object as it was; and no object may outlive the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "datatype_fuzz_support.h"
#include "dt_matrix.h"
#include "dt_matrix_entry.h"
#include "dt_scalar.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sized_init.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "MathDatatypeFuzzer";

namespace {

using namespace dtfuzz;

// Shapes with more elements than this are accepted by the matrix (up to the 4 GiB a serialised
// size can count) but would only spend the fuzzer's memory: such init data is not fed.
constexpr unsigned long long kMaxFedMatrixBytes = 1 << 20;

template <class T>
IZontaraDatatype* Make(const CLSID* clsid) {
    IUnknown* unknown = nullptr;
    Check(T::CreateInstance(&unknown, clsid) == S_OK);
    IZontaraDatatype* datatype = nullptr;
    Check(unknown->QueryInterface(IID_IZontaraDatatype, reinterpret_cast<void**>(&datatype)) ==
          S_OK);
    return datatype;
}

template <class I>
I* As(IZontaraDatatype* datatype, REFIID iid) {
    I* typed = nullptr;
    Check(datatype->QueryInterface(iid, reinterpret_cast<void**>(&typed)) == S_OK);
    return typed;
}

std::string Info(IZontaraDatatype* datatype) {
    unsigned char* text = nullptr;
    Check(datatype->GetInfoStr(&text) == S_OK && text != nullptr);
    return reinterpret_cast<const char*>(text);
}

// Looks at the record at the start, which is what the bare Init reads.
bool TooLargeToFeed(const Bytes& initData) {
    if (initData.size() < 12)
        return false;
    const LONG rows = ztr::le::LoadI32(initData.data() + 4);
    const LONG cols = ztr::le::LoadI32(initData.data() + 8);
    if (rows < 0 || cols < 0)
        return false;
    const unsigned long long bytes = static_cast<unsigned long long>(rows) *
                                     static_cast<unsigned long long>(cols) *
                                     (ztr::le::LoadI32(initData.data()) != 0 ? 8 : 4);
    return bytes > kMaxFedMatrixBytes && bytes <= 0xFFFFFFFFULL;
}

// Init with the given init data, sized and (when the record is all there) bare: accepted, the
// object hands the same record back; refused, nothing changes.
void FeedInitData(IZontaraDatatype* datatype, const Bytes& initData) {
    DWORD recordSize = 0;
    Check(datatype->GetInitDataSize(&recordSize) == S_OK);
    IZtrDatatypeSizedInit* sized = As<IZtrDatatypeSizedInit>(datatype, IID_IZtrDatatypeSizedInit);
    const Bytes initBefore = InitData(datatype);
    const Bytes formBefore = Form(datatype);
    const std::string infoBefore = Info(datatype);
    // A copy of exactly the given size, so that a read past it is caught.
    Bytes copy(initData);
    const HRESULT hr = sized->InitSized(static_cast<DWORD>(copy.size()), copy.data());
    sized->Release();
    if (SUCCEEDED(hr)) {
        if (!copy.empty())
            Check(InitData(datatype) == copy);
    } else {
        Check(InitData(datatype) == initBefore && Form(datatype) == formBefore &&
              Info(datatype) == infoBefore);
    }
    if (copy.size() >= recordSize) {
        Bytes record(copy.begin(), copy.begin() + recordSize);
        if (SUCCEEDED(datatype->Init(record.data())))
            Check(InitData(datatype) == record);
    }
}

// Accepted, a serialised form comes back unchanged; refused, nothing changes.
void FeedForm(IZontaraDatatype* datatype, const BYTE* data, std::size_t size) {
    const Bytes before = Form(datatype);
    Bytes stream(data, data + size);
    const HRESULT hr = datatype->Unserialize(static_cast<DWORD>(size), stream.data());
    const Bytes after = Form(datatype);
    Check(SUCCEEDED(hr) ? after == stream : after == before);
}

// A second object of the same class, built from the same init data, copies the first exactly.
template <class T>
void CheckCopy(IZontaraDatatype* datatype, const CLSID* clsid, bool initialised) {
    IZontaraDatatype* copy = Make<T>(clsid);
    const Bytes initData = InitData(datatype);
    Bytes record(initData);
    if (initialised && SUCCEEDED(copy->Init(record.data()))) {
        if (SUCCEEDED(copy->CopyFrom(datatype))) {
            Bytes copied = Form(copy);
            Bytes original = Form(datatype);
            if constexpr (std::is_same_v<T, CDTMatrixEntry>) {
                // An integer entry copies its int: the value's last four bytes carry no meaning.
                IDTMatrixEntry* entry = As<IDTMatrixEntry>(datatype, IID_IDTMatrixEntry);
                if (!entry->IsFloatEntry()) {
                    copied.resize(12);
                    original.resize(12);
                }
                entry->Release();
            }
            Check(copied == original);
        }
    }
    copy->Release();
}

void ExerciseScalar(IZontaraDatatype* datatype, const BYTE* rest, std::size_t size) {
    IDTScalar* scalar = As<IDTScalar>(datatype, IID_IDTScalar);
    ZTR_PARAM_VALUE value{};
    for (ZTR_PARAM_CAST cast : {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_STRING_CAST})
        Check(scalar->ConvertTo(cast, &value) == S_OK);
    std::string text(reinterpret_cast<const char*>(rest), size);
    value.castType = ZTRP_STRING_CAST;
    value.value.pch = text.data();
    Check(scalar->ConvertFrom(&value) == S_OK);
    Check(scalar->ConvertTo(ZTRP_INTEGER_CAST, &value) == S_OK);
    Check(scalar->ConvertFrom(&value) == S_OK);
    Check(scalar->ConvertTo(ZTRP_DOUBLE_CAST, &value) == S_OK);
    Check(scalar->ConvertFrom(&value) == S_OK);
    scalar->Release();
}

void ExerciseMatrix(IZontaraDatatype* datatype, const BYTE* rest, std::size_t size) {
    if (size < 8)
        return;
    IDTMatrix* matrix = As<IDTMatrix>(datatype, IID_IDTMatrix);
    const int row = ztr::le::LoadI32(rest);
    const int col = ztr::le::LoadI32(rest + 4);
    const Bytes before = Form(datatype);
    int integer = 0;
    double real = 0;
    if (SUCCEEDED(matrix->GetIntValue(row, col, &integer)))
        Check(matrix->SetIntValue(row, col, integer) == S_OK);
    if (SUCCEEDED(matrix->GetDoubleValue(row, col, &real)))
        Check(matrix->SetDoubleValue(row, col, real) == S_OK);
    VARIANT element;
    IDTMatrixDisp* twin = As<IDTMatrixDisp>(datatype, IID_IDTMatrixDisp);
    twin->get_value(row, col, &element);
    twin->Release();
    Check(Form(datatype) == before);
    matrix->Release();
}

void ExerciseEntry(IZontaraDatatype* datatype) {
    IDTMatrixEntry* entry = As<IDTMatrixEntry>(datatype, IID_IDTMatrixEntry);
    entry->SetEntryRow(entry->GetEntryRow());
    entry->SetEntryCol(entry->GetEntryCol());
    if (entry->IsFloatEntry())
        entry->SetDoubleEntryValue(entry->GetDoubleEntryValue());
    else
        entry->SetIntEntryValue(entry->GetIntEntryValue());
    entry->Release();
}

template <class T>
void Fuzz(const CLSID* clsid, const Bytes& initData, const BYTE* rest, std::size_t size) {
    IZontaraDatatype* datatype = Make<T>(clsid);
    // The uninitialised object first, then the fed init data.
    FeedForm(datatype, rest, size);
    FeedInitData(datatype, initData);
    const bool initialised = Info(datatype) != "Uninitialized";
    FeedForm(datatype, rest, size);
    CheckCopy<T>(datatype, clsid, initialised);
    if constexpr (std::is_same_v<T, CDTScalar>)
        ExerciseScalar(datatype, rest, size);
    else if constexpr (std::is_same_v<T, CDTMatrix>)
        ExerciseMatrix(datatype, rest, size);
    else
        ExerciseEntry(datatype);
    datatype->Done();
    FeedForm(datatype, rest, size);
    datatype->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 0xFFFF)
        return 0;
    const std::size_t initSize = data[1];
    if (initSize > size - 2)
        return 0;
    const Bytes initData(data + 2, data + 2 + initSize);
    const BYTE* rest = data + 2 + initSize;
    const std::size_t restSize = size - 2 - initSize;
    switch (data[0] % 3) {
        case 0:
            Fuzz<CDTScalar>(&CLSID_DTScalar, initData, rest, restSize);
            break;
        case 1:
            if (!TooLargeToFeed(initData))
                Fuzz<CDTMatrix>(&CLSID_DTMatrix, initData, rest, restSize);
            break;
        default:
            Fuzz<CDTMatrixEntry>(&CLSID_DTMatrixEntry, initData, rest, restSize);
            break;
    }
    Check(g_cComponents == 0);
    return 0;
}
