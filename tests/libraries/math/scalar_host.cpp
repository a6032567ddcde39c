#include "scalar_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "dt_matrix.h"
#include "dt_scalar.h"

namespace mathtest {

ScalarScheduler::ScalarScheduler() : RecordingScheduler(2) {}

ScalarScheduler::~ScalarScheduler() {
    for (auto& [id, scalar] : m_inputs)
        scalar->Release();
    for (auto& [id, scalar] : m_outputs)
        scalar->Release();
}

namespace {

IDTScalar* MakeScalar(bool isReal) {
    IUnknown* made = nullptr;
    CDTScalar::CreateInstance(&made, &CLSID_DTScalar);
    auto* scalar = static_cast<IDTScalar*>(made);
    scalar->AddRef();
    ZTR_SCALAR_INIT_DATA kind{isReal ? 1 : 0};
    scalar->Init(&kind);
    return scalar;
}

IDTMatrix* MakeMatrix(const ZTR_MATRIX_INIT_DATA& shape) {
    IUnknown* made = nullptr;
    CDTMatrix::CreateInstance(&made, &CLSID_DTMatrix);
    auto* matrix = static_cast<IDTMatrix*>(made);
    matrix->AddRef();
    ZTR_MATRIX_INIT_DATA copy = shape;
    matrix->Init(&copy);
    return matrix;
}

std::vector<BYTE> InitDataOf(IZontaraDatatype* object) {
    void* data = nullptr;
    DWORD size = 0;
    object->GetInitData(&data);
    object->GetInitDataSize(&size);
    const auto* bytes = static_cast<const BYTE*>(data);
    return bytes != nullptr ? std::vector<BYTE>(bytes, bytes + size) : std::vector<BYTE>{};
}

}  // namespace

void ScalarScheduler::Replace(std::map<int, IZontaraDatatype*>& pins, int ID,
                              IZontaraDatatype* object) {
    if (auto found = pins.find(ID); found != pins.end())
        found->second->Release();
    pins[ID] = object;
}

IDTScalar* ScalarScheduler::Input(int ID, bool isReal) {
    IDTScalar* scalar = MakeScalar(isReal);
    Replace(m_inputs, ID, scalar);
    m_inputInit[ID] = InitDataOf(scalar);
    return scalar;
}

void ScalarScheduler::SetMatrix(int ID, bool isReal, int rows, int cols,
                                const std::vector<double>& elements, bool valid) {
    IDTMatrix* matrix = MakeMatrix({isReal ? 1 : 0, rows, cols});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double value = elements.at(static_cast<std::size_t>(r * cols + c));
            if (isReal)
                matrix->SetDoubleValue(r, c, value);
            else
                matrix->SetIntValue(r, c, static_cast<int>(value));
        }
    }
    matrix->SetValidFlag(valid ? TRUE : FALSE);
    Replace(m_inputs, ID, matrix);
    m_inputInit[ID] = InitDataOf(matrix);
}

std::vector<double> ScalarScheduler::MatrixElements(int ID) {
    std::vector<double> elements;
    IDTMatrix* matrix = OutputMatrix(ID);
    if (matrix == nullptr)
        return elements;
    const auto init = InitDataOf(matrix);
    ZTR_MATRIX_INIT_DATA shape{};
    std::memcpy(&shape, init.data(), std::min(init.size(), sizeof shape));
    for (int r = 0; r < shape.nRow; ++r) {
        for (int c = 0; c < shape.nCol; ++c) {
            if (shape.bIsFloat != 0) {
                double value = 0;
                matrix->GetDoubleValue(r, c, &value);
                elements.push_back(value);
            } else {
                int value = 0;
                matrix->GetIntValue(r, c, &value);
                elements.push_back(value);
            }
        }
    }
    return elements;
}

void ScalarScheduler::SetInt(int ID, int value, bool valid) {
    IDTScalar* scalar = Input(ID, false);
    scalar->SetIntValue(value);
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

void ScalarScheduler::SetReal(int ID, double value, bool valid) {
    IDTScalar* scalar = Input(ID, true);
    scalar->SetDoubleValue(value);
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

void* ScalarScheduler::InputObject(int ID) {
    auto found = m_inputs.find(ID);
    return found != m_inputs.end() ? found->second : nullptr;
}

void* ScalarScheduler::OutputObject(int ID) {
    if (auto in = m_inPlace.find(ID); in != m_inPlace.end())
        return InputObject(in->second);
    auto found = m_outputs.find(ID);
    return found != m_outputs.end() ? found->second : nullptr;
}

STDMETHODIMP ScalarScheduler::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    auto found = m_inputInit.find(ID);
    *ppInitData = found != m_inputInit.end() ? found->second.data() : nullptr;
    return Note("GetInputInitData", dwCookie, {std::to_string(ID)});
}

STDMETHODIMP ScalarScheduler::SetOutputInitData(DWORD_PTR dwCookie, int ID, void* pInitData) {
    if (m_matrixOutputs[ID]) {
        ZTR_MATRIX_INIT_DATA shape{};
        if (pInitData != nullptr)
            std::memcpy(&shape, pInitData, sizeof shape);
        Replace(m_outputs, ID, MakeMatrix(shape));
        return Note(
            "SetOutputInitData", dwCookie,
            {std::to_string(ID), std::to_string(shape.nRow) + "x" + std::to_string(shape.nCol) +
                                     (shape.bIsFloat ? " real" : " integer")});
    }
    const auto* kind = static_cast<const ZTR_SCALAR_INIT_DATA*>(pInitData);
    Replace(m_outputs, ID, MakeScalar(kind != nullptr && kind->bIsFloat != 0));
    return Note("SetOutputInitData", dwCookie,
                {std::to_string(ID), kind != nullptr && kind->bIsFloat ? "real" : "integer"});
}

STDMETHODIMP ScalarScheduler::UnlockOutput(DWORD_PTR dwCookie, int ID) {
    const bool isMatrix =
        m_matrixOutputs[ID] || (m_inPlace.count(ID) != 0 &&
                                m_inputInit[m_inPlace[ID]].size() == sizeof(ZTR_MATRIX_INIT_DATA));
    if (auto* scalar = isMatrix ? nullptr : static_cast<IDTScalar*>(OutputObject(ID))) {
        Published p{};
        LONG valid = FALSE;
        LONG isReal = FALSE;
        scalar->GetValidFlag(&valid);
        scalar->GetFloatFlag(&isReal);
        p.valid = valid != FALSE;
        p.isReal = isReal != FALSE;
        if (p.isReal)
            scalar->GetDoubleValue(&p.real);
        else
            scalar->GetIntValue(&p.integer);
        m_published[ID].push_back(p);
    }
    return RecordingScheduler::UnlockOutput(dwCookie, ID);
}

std::vector<Published> ScalarScheduler::Publications(int ID) const {
    auto found = m_published.find(ID);
    return found != m_published.end() ? found->second : std::vector<Published>{};
}

Published ScalarScheduler::Last(int ID) const {
    const auto all = Publications(ID);
    EXPECT_FALSE(all.empty()) << "nothing published on output " << ID;
    return all.empty() ? Published{} : all.back();
}

BlockUnderTest::BlockUnderTest(IZontaraBlock* made) : block(made) {
    block->AddRef();
    block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1);
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
}

BlockUnderTest::~BlockUnderTest() {
    block->DisconnectFromScheduler();
    block->DisconnectFromManager();
    block->Release();
}

HRESULT BlockUnderTest::SetInt(int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    return block->SetParam(ID, &v);
}

HRESULT BlockUnderTest::SetDouble(int ID, double value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = value;
    return block->SetParam(ID, &v);
}

HRESULT BlockUnderTest::SetText(int ID, const char* text) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_STRING_CAST;
    v.value.pch = const_cast<char*>(text);
    return block->SetParam(ID, &v);
}

HRESULT BlockUnderTest::Ready() {
    const HRESULT hr = block->Init();
    return FAILED(hr) ? hr : block->Check();
}

}  // namespace mathtest
