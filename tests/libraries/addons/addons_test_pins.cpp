#include "addons_test_pins.h"

#include <gtest/gtest.h>

namespace addonstest {

int Lit(IplImage* image) {
    int lit = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width * image->nChannels; ++x)
            lit += At(image, x, y) != 0 ? 1 : 0;
    return lit;
}

IDTMatrix* FeedRealMatrix(gentest::GenericScheduler& scheduler, int ID, int rows, int columns,
                          const std::vector<double>& elements) {
    auto* matrix = As<IDTMatrix>(
        scheduler.SetInput(ID, CLSID_DTMatrix, MatrixInit(true, rows, columns)), IID_IDTMatrix);
    std::vector<double> copy = elements;
    EXPECT_EQ(matrix->SetDoubleMatrix(copy.data()), S_OK);
    matrix->SetValidFlag(TRUE);
    return matrix;
}

IDTScalar* FeedInt(gentest::GenericScheduler& scheduler, int ID, int value) {
    auto* scalar = As<IDTScalar>(
        scheduler.SetInput(ID, CLSID_DTScalar, gentest::ScalarInitData(false)), IID_IDTScalar);
    scalar->SetIntValue(value);
    scalar->SetValidFlag(TRUE);
    return scalar;
}

IDTScalar* FeedReal(gentest::GenericScheduler& scheduler, int ID, double value) {
    auto* scalar = As<IDTScalar>(
        scheduler.SetInput(ID, CLSID_DTScalar, gentest::ScalarInitData(true)), IID_IDTScalar);
    scalar->SetDoubleValue(value);
    scalar->SetValidFlag(TRUE);
    return scalar;
}

bool Valid(IZontaraDatatype* object) {
    LONG valid = FALSE;
    if (auto* matrix = As<IDTMatrix>(object, IID_IDTMatrix))
        matrix->GetValidFlag(&valid);
    else if (auto* scalar = As<IDTScalar>(object, IID_IDTScalar))
        scalar->GetValidFlag(&valid);
    return valid != 0;
}

int IntValue(IZontaraDatatype* scalar) {
    int value = 0;
    As<IDTScalar>(scalar, IID_IDTScalar)->GetIntValue(&value);
    return value;
}

double DoubleParam(gentest::GenericHost& host, int ID) {
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(ID, &value), S_OK);
    return value.value.d;
}

}  // namespace addonstest
