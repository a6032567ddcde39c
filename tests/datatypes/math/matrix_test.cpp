// The matrix: its records, element access, copying, the dispatch twin and what it refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "math_test_support.h"

namespace {

using namespace mathtest;

DWORD SizeOf(IZontaraDatatype* datatype) {
    DWORD size = 0xDEAD;
    EXPECT_EQ(datatype->GetSerializedSize(&size), S_OK);
    return size;
}

LONG ValidOf(IDTMatrix* matrix) {
    LONG valid = -1;
    EXPECT_EQ(matrix->GetValidFlag(&valid), S_OK);
    return valid;
}

// A 2 x 3 real matrix holding 1.5, 2.5 ... 6.5 row after row.
Ptr<IDTMatrix> CountingRealMatrix() {
    Ptr<IDTMatrix> matrix = MakeMatrix(true, 2, 3);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(matrix->SetDoubleValue(row, col, 1.5 + col + row * 3), S_OK);
    }
    return matrix;
}

Bytes CountingRealForm() {
    Bytes form;
    for (int i = 0; i < 6; ++i)
        AppendF64(form, 1.5 + i);
    return form;
}

TEST(Matrix, TwoByThreeRealMatrixRecords) {
    Ptr<IDTMatrix> matrix = CountingRealMatrix();
    EXPECT_EQ(InfoOf(matrix.get()), "(3,2) Real Matrix");
    EXPECT_EQ(InitDataOf(matrix.get()), (Bytes{0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0}));
    EXPECT_EQ(SizeOf(matrix.get()), 48u);
    const Bytes form = SerializedForm(matrix.get());
    EXPECT_EQ(form, CountingRealForm());
    // Element (1, 2) is the sixth double: 6.5 = 0x401A000000000000.
    EXPECT_EQ(Bytes(form.begin() + 40, form.end()), (Bytes{0, 0, 0, 0, 0, 0, 0x1A, 0x40}));
    double* elements = nullptr;
    ASSERT_EQ(matrix->GetDoubleMatrix(&elements), S_OK);
    EXPECT_EQ(elements[5], 6.5);
    int* same = nullptr;
    ASSERT_EQ(matrix->GetIntMatrix(&same), S_OK);
    EXPECT_EQ(static_cast<void*>(same), static_cast<void*>(elements));
}

TEST(Matrix, IntegerMatrixRecords) {
    Ptr<IDTMatrix> matrix = MakeMatrix(false, 3, 2);
    EXPECT_EQ(InfoOf(matrix.get()), "(2,3) Integer Matrix");
    EXPECT_EQ(SizeOf(matrix.get()), 24u);
    ASSERT_EQ(matrix->SetIntValue(0, 1, 258), S_OK);
    ASSERT_EQ(matrix->SetIntValue(2, 0, -1), S_OK);
    Bytes expected(24, 0);
    expected[4] = 0x02;
    expected[5] = 0x01;
    for (int i = 16; i < 20; ++i)
        expected[i] = 0xFF;
    EXPECT_EQ(SerializedForm(matrix.get()), expected);
    int value = 0;
    ASSERT_EQ(matrix->GetIntValue(2, 0, &value), S_OK);
    EXPECT_EQ(value, -1);
}

TEST(Matrix, NullInitDataMakesOneByOneIntegerZero) {
    Ptr<IDTMatrix> matrix = Create<IDTMatrix>(CLSID_DTMatrix, IID_IDTMatrix);
    EXPECT_EQ(InfoOf(matrix.get()), "Uninitialized");
    EXPECT_EQ(SizeOf(matrix.get()), 0u);
    EXPECT_EQ(ValidOf(matrix.get()), FALSE);
    ASSERT_EQ(matrix->Init(nullptr), S_OK);
    EXPECT_EQ(InfoOf(matrix.get()), "(1,1) Integer Matrix");
    EXPECT_EQ(InitDataOf(matrix.get()), Record({0, 1, 1}));
    EXPECT_EQ(SerializedForm(matrix.get()), Bytes(4, 0));
    EXPECT_EQ(ValidOf(matrix.get()), TRUE);
}

TEST(Matrix, DoneFreesTheElements) {
    Ptr<IDTMatrix> matrix = CountingRealMatrix();
    ASSERT_EQ(matrix->Done(), S_OK);
    EXPECT_EQ(InfoOf(matrix.get()), "Uninitialized");
    EXPECT_EQ(ValidOf(matrix.get()), FALSE);
    // Nothing is left to serialise or to reach; the init data stays.
    EXPECT_EQ(SizeOf(matrix.get()), 0u);
    EXPECT_EQ(SerializedForm(matrix.get()), Bytes());
    EXPECT_EQ(InitDataOf(matrix.get()), Record({1, 2, 3}));
    double value = 0;
    EXPECT_EQ(matrix->GetDoubleValue(0, 0, &value), E_FAIL);
    EXPECT_EQ(matrix->SetDoubleValue(0, 0, 1.0), E_FAIL);
    double* elements = reinterpret_cast<double*>(1);
    EXPECT_EQ(matrix->GetDoubleMatrix(&elements), S_OK);
    EXPECT_EQ(elements, nullptr);
    double whole[6] = {};
    EXPECT_EQ(matrix->SetDoubleMatrix(whole), E_FAIL);
    VARIANT result;
    EXPECT_EQ(GetProperty(matrix.get(), "value", {0, 0}, &result), E_FAIL);
    // And it can be initialised again.
    ASSERT_EQ(matrix->Init(Record({1, 2, 3}).data()), S_OK);
    EXPECT_EQ(SerializedForm(matrix.get()), Bytes(48, 0));
}

// Anything that would reach outside the element buffer is refused and touches nothing.
TEST(Matrix, ElementAccessIsBounded) {
    Ptr<IDTMatrix> matrix = CountingRealMatrix();
    struct Case {
        int row, col;
        HRESULT expected;
    };
    const Case cases[] = {{-1, 0, E_INVALIDARG}, {0, -1, E_INVALIDARG}, {2, 0, E_INVALIDARG},
                          {0, 3, E_INVALIDARG},  {1, 3, E_INVALIDARG},  {1, 2, S_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        double value = -1;
        EXPECT_EQ(matrix->GetDoubleValue(c.row, c.col, &value), c.expected);
        EXPECT_EQ(value, c.expected == S_OK ? 6.5 : -1);
        EXPECT_EQ(matrix->SetDoubleValue(c.row, c.col, 6.5), c.expected);
    }
    // The int forms serve integer matrices only.
    int value = -1;
    EXPECT_EQ(matrix->GetIntValue(0, 0, &value), E_FAIL);
    EXPECT_EQ(matrix->SetIntValue(0, 0, 9), E_FAIL);
    Ptr<IDTMatrix> integer = MakeMatrix(false, 1, 1);
    double real = -1;
    EXPECT_EQ(integer->GetDoubleValue(0, 0, &real), E_FAIL);
    EXPECT_EQ(integer->SetDoubleValue(0, 0, 1.0), E_FAIL);
    EXPECT_EQ(integer->GetIntValue(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(matrix.get()), CountingRealForm());
    EXPECT_EQ(SerializedForm(integer.get()), Bytes(4, 0));
}

TEST(Matrix, WholeBufferSettersCopyItAndMakeTheMatrixValid) {
    Ptr<IDTMatrix> matrix = MakeMatrix(true, 2, 3);
    matrix->SetValidFlag(FALSE);
    const double values[6] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5};
    ASSERT_EQ(matrix->SetDoubleMatrix(const_cast<double*>(values)), S_OK);
    EXPECT_EQ(ValidOf(matrix.get()), TRUE);
    EXPECT_EQ(SerializedForm(matrix.get()), CountingRealForm());
    EXPECT_EQ(matrix->SetIntMatrix(nullptr), E_POINTER);

    Ptr<IDTMatrix> integer = MakeMatrix(false, 1, 3);
    const int ints[3] = {1, 2, 3};
    ASSERT_EQ(integer->SetIntMatrix(const_cast<int*>(ints)), S_OK);
    EXPECT_EQ(SerializedForm(integer.get()), Record({1, 2, 3}));
}

TEST(Matrix, InitRefusesImpossibleShapesAndChangesNothing) {
    const Bytes refused[] = {
        Record({1, -1, 3}),
        Record({0, 3, -2}),
        Record({0, INT_MIN, INT_MIN}),
        // More bytes than a serialised size can count.
        Record({1, 0x7FFFFFFF, 0x7FFFFFFF}),
        Record({0, 65536, 65536}),
    };
    Ptr<IDTMatrix> matrix = CountingRealMatrix();
    for (const Bytes& initData : refused) {
        Bytes copy(initData);
        EXPECT_EQ(matrix->Init(copy.data()), E_FAIL);
        EXPECT_EQ(InfoOf(matrix.get()), "(3,2) Real Matrix");
        EXPECT_EQ(InitDataOf(matrix.get()), Record({1, 2, 3}));
        EXPECT_EQ(SerializedForm(matrix.get()), CountingRealForm());
    }
    // Sized, a record of any length but twelve bytes is refused.
    for (const Bytes& wrong : {Bytes(11, 1), Bytes(13, 1)})
        EXPECT_EQ(InitSized(matrix.get(), wrong), E_FAIL);
    EXPECT_EQ(SerializedForm(matrix.get()), CountingRealForm());

    // An empty matrix is a shape like any other.
    ASSERT_EQ(matrix->Init(Record({1, 0, 4}).data()), S_OK);
    EXPECT_EQ(InfoOf(matrix.get()), "(4,0) Real Matrix");
    EXPECT_EQ(SizeOf(matrix.get()), 0u);
}

TEST(Matrix, UnserializeTakesExactlyTheSerialisedSize) {
    Ptr<IDTMatrix> matrix = CountingRealMatrix();
    Bytes stream(49, 0x11);
    for (DWORD size : {0u, 8u, 47u, 49u}) {
        EXPECT_EQ(matrix->Unserialize(size, stream.data()), E_FAIL) << size;
        EXPECT_EQ(SerializedForm(matrix.get()), CountingRealForm());
    }
    Ptr<IDTMatrix> target = MakeMatrix(true, 2, 3);
    target->SetValidFlag(FALSE);
    Bytes form = CountingRealForm();
    ASSERT_EQ(target->Unserialize(48, form.data()), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), form);
    EXPECT_EQ(ValidOf(target.get()), FALSE);
    // An empty matrix takes an empty stream.
    Ptr<IDTMatrix> empty = MakeMatrix(false, 0, 0);
    EXPECT_EQ(empty->Unserialize(0, nullptr), S_OK);
}

TEST(Matrix, CopyFromTakesTheElementsOfAnEqualMatrix) {
    Ptr<IDTMatrix> source = CountingRealMatrix();
    source->SetValidFlag(FALSE);
    Ptr<IDTMatrix> target = MakeMatrix(true, 2, 3);
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), CountingRealForm());
    // The validity flag is not copied.
    EXPECT_EQ(ValidOf(target.get()), TRUE);
    EXPECT_EQ(target->CopyFrom(target.get()), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), CountingRealForm());
}

TEST(Matrix, CopyFromRefusesAnotherShapeOrType) {
    Ptr<IDTMatrix> target = CountingRealMatrix();
    Ptr<IDTMatrix> transposed = MakeMatrix(true, 3, 2);
    Ptr<IDTMatrix> integer = MakeMatrix(false, 2, 3);
    // Twelve ints fill as many bytes as six doubles, and are still refused.
    Ptr<IDTMatrix> sameBytes = MakeMatrix(false, 2, 6);
    Ptr<IDTMatrix> larger = MakeMatrix(true, 4, 3);
    Ptr<IDTMatrix> doneSource = MakeMatrix(true, 2, 3);
    doneSource->Done();
    Ptr<IDTScalar> scalar = MakeScalar(true);
    for (IZontaraDatatype* source :
         std::initializer_list<IZontaraDatatype*>{transposed.get(), integer.get(), sameBytes.get(),
                                                  larger.get(), doneSource.get(), scalar.get()}) {
        EXPECT_EQ(target->CopyFrom(source), E_FAIL) << InfoOf(source);
        EXPECT_EQ(SerializedForm(target.get()), CountingRealForm());
    }
    EXPECT_EQ(target->CopyFrom(nullptr), E_POINTER);
    // A matrix without elements takes nothing either.
    Ptr<IDTMatrix> done = MakeMatrix(true, 2, 3);
    done->Done();
    EXPECT_EQ(done->CopyFrom(target.get()), E_FAIL);
    EXPECT_EQ(SizeOf(done.get()), 0u);
}

TEST(Matrix, HasNoCasts) {
    Ptr<IDTMatrix> matrix = MakeMatrix(true, 1, 1);
    ZTR_PARAM_VALUE value{};
    for (ZTR_PARAM_CAST cast : {ZTRP_INTEGER_CAST, ZTRP_DOUBLE_CAST, ZTRP_STRING_CAST}) {
        EXPECT_EQ(matrix->ConvertTo(cast, &value), E_FAIL);
        EXPECT_EQ(matrix->ConvertTo(cast, nullptr), E_FAIL);
        value.castType = cast;
        EXPECT_EQ(matrix->ConvertFrom(&value), E_FAIL);
    }
}

TEST(Matrix, DispatchTwin) {
    Ptr<IDTMatrix> integer = MakeMatrix(false, 2, 3);
    integer->SetIntValue(1, 2, -7);
    VARIANT result;
    ASSERT_EQ(GetProperty(integer.get(), "value", {1, 2}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, -7.0);
    for (std::vector<LONG> outside : {std::vector<LONG>{2, 0}, {0, 3}, {-1, 0}, {0, -1}})
        EXPECT_EQ(GetProperty(integer.get(), "value", outside, &result), E_FAIL);
    ASSERT_EQ(GetProperty(integer.get(), "Rows", {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 2);
    ASSERT_EQ(GetProperty(integer.get(), "Cols", {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 3);
    integer->SetValidFlag(FALSE);
    ASSERT_EQ(GetProperty(integer.get(), "Valid", {}, &result), S_OK);
    EXPECT_EQ(result.lVal, FALSE);
    ASSERT_EQ(GetProperty(integer.get(), "InfoStr", {}, &result), S_OK);
    EXPECT_EQ(ztr::Utf8FromBstr(result.bstrVal), "(3,2) Integer Matrix");
    VariantClear(&result);

    Ptr<IDTMatrixDisp> twin = Query<IDTMatrixDisp>(integer.get(), IID_IDTMatrixDisp);
    EXPECT_EQ(twin->get_Rows(nullptr), E_POINTER);
    EXPECT_EQ(twin->get_Cols(nullptr), E_POINTER);
    EXPECT_EQ(twin->get_value(0, 0, nullptr), E_POINTER);
}

TEST(Matrix, CopyToMakesAnEqualMatrix) {
    Ptr<IDTMatrix> matrix = CountingRealMatrix();
    Ptr<IDTMatrixDisp> twin = Query<IDTMatrixDisp>(matrix.get(), IID_IDTMatrixDisp);
    Ptr<IZontaraDatatypeDisp> copyTwin;
    ASSERT_EQ(twin->CopyTo(static_cast<IZontaraDatatypeDisp**>(copyTwin.out())), S_OK);
    Ptr<IDTMatrix> copy = Query<IDTMatrix>(copyTwin.get(), IID_IDTMatrix);
    EXPECT_EQ(InfoOf(copy.get()), "(3,2) Real Matrix");
    EXPECT_EQ(SerializedForm(copy.get()), CountingRealForm());
}

}  // namespace
