#include "math_test_support.h"

namespace mathtest {

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new RegisteredLibraries({ZTR_MATH_DATATYPE_PATH}));

}  // namespace

Ptr<IDTScalar> MakeScalar(bool real) {
    Ptr<IDTScalar> scalar = Create<IDTScalar>(CLSID_DTScalar, IID_IDTScalar);
    Bytes initData = Record({real ? 1 : 0});
    EXPECT_EQ(scalar->Init(initData.data()), S_OK);
    return scalar;
}

Ptr<IDTMatrix> MakeMatrix(bool real, int rows, int cols) {
    Ptr<IDTMatrix> matrix = Create<IDTMatrix>(CLSID_DTMatrix, IID_IDTMatrix);
    Bytes initData = Record({real ? 1 : 0, rows, cols});
    EXPECT_EQ(matrix->Init(initData.data()), S_OK);
    return matrix;
}

Ptr<IDTMatrixEntry> MakeEntry(bool real) {
    Ptr<IDTMatrixEntry> entry = Create<IDTMatrixEntry>(CLSID_DTMatrixEntry, IID_IDTMatrixEntry);
    Bytes initData = Record({real ? 1 : 0});
    EXPECT_EQ(entry->Init(initData.data()), S_OK);
    return entry;
}

Bytes Record(std::initializer_list<LONG> fields) {
    Bytes bytes;
    for (LONG field : fields)
        AppendI32(bytes, field);
    return bytes;
}

}  // namespace mathtest
