#include "signal_host.h"

namespace signaltest {

namespace {

gentest::Bytes MatrixInitData(bool real, int rows, int columns) {
    gentest::Bytes bytes;
    dttest::AppendI32(bytes, real ? 1 : 0);
    dttest::AppendI32(bytes, rows);
    dttest::AppendI32(bytes, columns);
    return bytes;
}

}  // namespace

SignalHost::SignalHost(REFCLSID clsid) : GenericHost(clsid) {
    Connect();
}

void SignalHost::FeedMatrix(int ID, const Matrix& value) {
    IZontaraDatatype* input = scheduler.SetInput(
        ID, CLSID_DTMatrix, MatrixInitData(value.real, value.rows, value.columns));
    ASSERT_NE(input, nullptr);
    auto matrix = dttest::Query<IDTMatrix>(input, IID_IDTMatrix);
    ASSERT_TRUE(matrix);
    for (std::size_t i = 0; i < value.entries.size(); ++i) {
        const int row = static_cast<int>(i) / value.columns;
        const int column = static_cast<int>(i) % value.columns;
        if (value.real) {
            matrix->SetDoubleValue(row, column, value.entries[i]);
        } else {
            matrix->SetIntValue(row, column, static_cast<int>(value.entries[i]));
        }
    }
    matrix->SetValidFlag(value.valid ? TRUE : FALSE);
}

void SignalHost::FeedScalar(int ID, bool real) {
    ASSERT_NE(scheduler.SetInput(ID, CLSID_DTScalar, gentest::ScalarInitData(real)), nullptr);
}

IDTScalar* SignalHost::Scalar(IZontaraDatatype* object) {
    IDTScalar* scalar = nullptr;
    if (object == nullptr ||
        FAILED(object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&scalar)))) {
        ADD_FAILURE() << "not a scalar";
        return nullptr;
    }
    // The pin keeps the object; the reference taken here is given back at once.
    scalar->Release();
    return scalar;
}

void SignalHost::SetScalar(int ID, double value, bool valid) {
    IDTScalar* scalar = Scalar(scheduler.Input(ID));
    ASSERT_NE(scalar, nullptr);
    LONG real = FALSE;
    scalar->GetFloatFlag(&real);
    if (real) {
        scalar->SetDoubleValue(value);
    } else {
        scalar->SetIntValue(static_cast<int>(value));
    }
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

HRESULT SignalHost::Step(double value, bool valid) {
    SetScalar(0, value, valid);
    return Execute();
}

IZontaraDatatype* SignalHost::OutputObject(int ID) {
    IZontaraDatatype* output = scheduler.Output(ID);
    const int inPlace = Info()->pOutput[ID].iInPlaceNdx;
    if (output == nullptr && inPlace >= 0) {
        output = scheduler.Input(inPlace);
    }
    return output;
}

Matrix SignalHost::MatrixOut(int ID) {
    Matrix value;
    IZontaraDatatype* object = OutputObject(ID);
    auto matrix = dttest::Query<IDTMatrix>(object, IID_IDTMatrix);
    if (!matrix) {
        ADD_FAILURE() << "no matrix on output " << ID;
        return value;
    }
    const gentest::Bytes init = dttest::InitDataOf(object);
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

double SignalHost::ScalarOut(int ID) {
    IDTScalar* scalar = Scalar(OutputObject(ID));
    if (scalar == nullptr) {
        return 0.0;
    }
    LONG real = FALSE;
    scalar->GetFloatFlag(&real);
    if (real) {
        double value = 0.0;
        scalar->GetDoubleValue(&value);
        return value;
    }
    int value = 0;
    scalar->GetIntValue(&value);
    return value;
}

bool SignalHost::ScalarValid(int ID) {
    IDTScalar* scalar = Scalar(OutputObject(ID));
    LONG valid = FALSE;
    if (scalar != nullptr) {
        scalar->GetValidFlag(&valid);
    }
    return valid != 0;
}

bool SignalHost::ScalarReal(int ID) {
    IDTScalar* scalar = Scalar(OutputObject(ID));
    LONG real = FALSE;
    if (scalar != nullptr) {
        scalar->GetFloatFlag(&real);
    }
    return real != 0;
}

std::string SignalHost::ParamName(int ID) {
    const ZTR_BLOCK_INFO* info = Info();
    return ID < info->iNumParams && info->pParam[ID].pchName != nullptr ? info->pParam[ID].pchName
                                                                        : "";
}

DWORD SignalHost::ParamFlags(int ID) {
    return Info()->pParam[ID].dwFlags;
}

std::vector<std::string> SignalHost::TakeTexts(ZTR_ERROR_LEVEL level) {
    std::vector<std::string> texts = manager.Texts(level);
    manager.ClearMessages();
    return texts;
}

std::vector<std::string> SignalHost::TakeCalls() {
    std::vector<std::string> calls = manager.Calls();
    manager.ClearCalls();
    return calls;
}

}  // namespace signaltest
