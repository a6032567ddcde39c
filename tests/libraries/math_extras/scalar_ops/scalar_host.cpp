#include "scalar_host.h"

#include <cmath>

namespace scalartest {

namespace {

mathtest::Ptr<IDTScalar> AsScalar(IZontaraDatatype* object) {
    return dttest::Query<IDTScalar>(object, IID_IDTScalar);
}

void Store(IZontaraDatatype* object, double value, bool valid) {
    mathtest::Ptr<IDTScalar> scalar = AsScalar(object);
    ASSERT_TRUE(scalar);
    LONG real = FALSE;
    scalar->GetFloatFlag(&real);
    if (real) {
        scalar->SetDoubleValue(value);
    } else {
        scalar->SetIntValue(static_cast<int>(value));
    }
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

}  // namespace

bool operator==(const Scalar& a, const Scalar& b) {
    return a.real == b.real && a.valid == b.valid &&
           (a.value == b.value || (std::isnan(a.value) && std::isnan(b.value)));
}

void PrintTo(const Scalar& scalar, std::ostream* os) {
    *os << (scalar.real ? "real " : "int ") << scalar.value
        << (scalar.valid ? " valid" : " invalid");
}

void ScalarHost::FeedScalar(int ID, const Scalar& value) {
    IZontaraDatatype* input =
        scheduler.SetInput(ID, CLSID_DTScalar, gentest::ScalarInitData(value.real));
    ASSERT_NE(input, nullptr);
    Store(input, value.value, value.valid);
}

void ScalarHost::Refeed(int ID, double value, bool valid) {
    Store(scheduler.Input(ID), value, valid);
}

HRESULT ScalarHost::LockScalars(const std::vector<Scalar>& inputs) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        FeedScalar(static_cast<int>(i), inputs[i]);
    }
    const HRESULT init = Init();
    return FAILED(init) ? init : Check();
}

HRESULT ScalarHost::Run(double value, bool valid) {
    Refeed(0, value, valid);
    return Execute();
}

Scalar ScalarHost::Out(int ID) {
    IZontaraDatatype* object = scheduler.Output(ID);
    const int inPlace = Info()->pOutput[ID].iInPlaceNdx;
    if (object == nullptr && inPlace >= 0) {
        object = scheduler.Input(inPlace);
    }
    mathtest::Ptr<IDTScalar> scalar = AsScalar(object);
    if (!scalar) {
        ADD_FAILURE() << "no scalar output " << ID;
        return {};
    }
    Scalar value;
    LONG real = FALSE;
    LONG valid = FALSE;
    scalar->GetFloatFlag(&real);
    scalar->GetValidFlag(&valid);
    value.real = real != 0;
    value.valid = valid != 0;
    if (value.real) {
        scalar->GetDoubleValue(&value.value);
    } else {
        int integer = 0;
        scalar->GetIntValue(&integer);
        value.value = integer;
    }
    return value;
}

std::size_t ScalarHost::PublishedCount(int ID) {
    return scheduler.Published(ID).size();
}

}  // namespace scalartest
