#include "math_host.h"

#include <dlfcn.h>

#include <cmath>

#include "zontara/contract_ids.h"

namespace mathtest {

namespace {

class Environment : public dttest::RegisteredLibraries {
public:
    Environment()
        : RegisteredLibraries(
              {ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_MATH_EXTRAS_LIBRARY_PATH}) {}
};

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

Ptr<IZontaraBlockEx> CreateBlock(REFCLSID clsid) {
    Ptr<IZontaraBlockEx> block;
    EXPECT_EQ(TryCreateBlock(clsid, &block), S_OK);
    return block;
}

Ptr<IDTMatrix> AsMatrix(IZontaraDatatype* object) {
    return dttest::Query<IDTMatrix>(object, IID_IDTMatrix);
}

}  // namespace

::testing::Environment* MakeEnvironment() {
    return new Environment();
}

void* LibraryHandle() {
    static void* handle = dlopen(ZTR_MATH_EXTRAS_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

HRESULT TryCreateBlock(REFCLSID clsid, Ptr<IZontaraBlockEx>* block) {
    void* library = LibraryHandle();
    if (library == nullptr) {
        ADD_FAILURE() << dlerror();
        return E_FAIL;
    }
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    Ptr<IClassFactory> factory;
    const HRESULT got = getClassObject(clsid, IID_IClassFactory, factory.out());
    if (FAILED(got)) {
        return got;
    }
    return factory->CreateInstance(nullptr, IID_IZontaraBlockEx, block->out());
}

bool operator==(const Matrix& a, const Matrix& b) {
    if (a.real != b.real || a.rows != b.rows || a.columns != b.columns || a.valid != b.valid ||
        a.entries.size() != b.entries.size())
        return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        const double x = a.entries[i];
        const double y = b.entries[i];
        if (!(x == y || (std::isnan(x) && std::isnan(y))))
            return false;
    }
    return true;
}

void PrintTo(const Matrix& value, std::ostream* os) {
    *os << (value.real ? "real " : "int ") << value.rows << "x" << value.columns
        << (value.valid ? " valid {" : " invalid {");
    for (double x : value.entries)
        *os << " " << x;
    *os << " }";
}

Matrix Invalid(Matrix value) {
    value.valid = false;
    return value;
}

Matrix Real(int rows, int columns, std::vector<double> entries) {
    return {true, rows, columns, std::move(entries), true};
}

Matrix Int(int rows, int columns, std::vector<double> entries) {
    return {false, rows, columns, std::move(entries), true};
}

Bytes MatrixInitData(bool real, int rows, int columns) {
    Bytes bytes;
    dttest::AppendI32(bytes, real ? 1 : 0);
    dttest::AppendI32(bytes, rows);
    dttest::AppendI32(bytes, columns);
    return bytes;
}

Matrix ValueOf(IZontaraDatatype* object) {
    Matrix value;
    Ptr<IDTMatrix> matrix = AsMatrix(object);
    if (!matrix) {
        ADD_FAILURE() << "not a matrix";
        return value;
    }
    const Bytes init = dttest::InitDataOf(object);
    const auto* format = reinterpret_cast<const ZTR_MATRIX_INIT_DATA*>(init.data());
    value.real = format->bIsFloat != 0;
    value.rows = format->nRow;
    value.columns = format->nCol;
    LONG valid = FALSE;
    matrix->GetValidFlag(&valid);
    value.valid = valid != 0;
    const int count = value.rows * value.columns;
    if (value.real) {
        double* entries = nullptr;
        matrix->GetDoubleMatrix(&entries);
        value.entries.assign(entries, entries + count);
    } else {
        int* entries = nullptr;
        matrix->GetIntMatrix(&entries);
        value.entries.assign(entries, entries + count);
    }
    return value;
}

void Store(IZontaraDatatype* object, const Matrix& value) {
    Ptr<IDTMatrix> matrix = AsMatrix(object);
    ASSERT_TRUE(matrix);
    if (value.real) {
        double* entries = nullptr;
        matrix->GetDoubleMatrix(&entries);
        for (std::size_t i = 0; i < value.entries.size(); ++i)
            entries[i] = value.entries[i];
    } else {
        int* entries = nullptr;
        matrix->GetIntMatrix(&entries);
        for (std::size_t i = 0; i < value.entries.size(); ++i)
            entries[i] = static_cast<int>(value.entries[i]);
    }
    matrix->SetValidFlag(value.valid ? TRUE : FALSE);
}

void StoreScalar(IZontaraDatatype* object, double value, bool valid) {
    Ptr<IDTScalar> scalar = dttest::Query<IDTScalar>(object, IID_IDTScalar);
    ASSERT_TRUE(scalar);
    LONG real = FALSE;
    scalar->GetFloatFlag(&real);
    if (real)
        scalar->SetDoubleValue(value);
    else
        scalar->SetIntValue(static_cast<int>(value));
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

MathHost::MathHost(REFCLSID clsid) : GenericHost(CreateBlock(clsid)) {}

void MathHost::Feed(int ID, const Matrix& value) {
    IZontaraDatatype* input = scheduler.SetInput(
        ID, CLSID_DTMatrix, MatrixInitData(value.real, value.rows, value.columns));
    ASSERT_NE(input, nullptr);
    Store(input, value);
}

void MathHost::Refeed(int ID, const Matrix& value) {
    Store(scheduler.Input(ID), value);
}

void MathHost::FeedScalar(int ID, bool real, double value, bool valid) {
    IZontaraDatatype* input = scheduler.SetInput(ID, CLSID_DTScalar, gentest::ScalarInitData(real));
    ASSERT_NE(input, nullptr);
    StoreScalar(input, value, valid);
}

Matrix MathHost::Output(int ID) {
    IZontaraDatatype* output = scheduler.Output(ID);
    // An in-place output is its input's object.
    const int inPlace = Info()->pOutput[ID].iInPlaceNdx;
    if (output == nullptr && inPlace >= 0)
        output = scheduler.Input(inPlace);
    if (output == nullptr) {
        ADD_FAILURE() << "no output " << ID;
        return {};
    }
    return ValueOf(output);
}

double MathHost::ScalarOutput(int ID) {
    Ptr<IDTScalar> scalar = dttest::Query<IDTScalar>(scheduler.Output(ID), IID_IDTScalar);
    double value = 0.0;
    LONG real = FALSE;
    scalar->GetFloatFlag(&real);
    if (real) {
        scalar->GetDoubleValue(&value);
    } else {
        int integer = 0;
        scalar->GetIntValue(&integer);
        value = integer;
    }
    return value;
}

bool MathHost::ScalarValid(int ID) {
    Ptr<IDTScalar> scalar = dttest::Query<IDTScalar>(scheduler.Output(ID), IID_IDTScalar);
    LONG valid = FALSE;
    scalar->GetValidFlag(&valid);
    return valid != 0;
}

HRESULT MathHost::Lock(const std::vector<Matrix>& inputs) {
    for (std::size_t i = 0; i < inputs.size(); ++i)
        Feed(static_cast<int>(i), inputs[i]);
    const HRESULT init = Init();
    return FAILED(init) ? init : Check();
}

std::vector<std::string> MathHost::TakeTexts(ZTR_ERROR_LEVEL level) {
    std::vector<std::string> texts = manager.Texts(level);
    manager.ClearMessages();
    return texts;
}

}  // namespace mathtest
