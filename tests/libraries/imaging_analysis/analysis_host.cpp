#include "analysis_host.h"

#include <gtest/gtest.h>

#include "dt_matrix.h"
#include "dt_scalar.h"

namespace analysistest {

namespace {

template <class Interface>
Interface* Make(HRESULT (*create)(IUnknown**, const CLSID*), const CLSID& clsid, REFIID iid) {
    IUnknown* made = nullptr;
    if (FAILED(create(&made, &clsid)) || made == nullptr)
        return nullptr;
    Interface* object = nullptr;
    made->QueryInterface(iid, reinterpret_cast<void**>(&object));
    return object;
}

IDTMatrix* MakeMatrix(const ZTR_MATRIX_INIT_DATA& shape) {
    IDTMatrix* matrix = Make<IDTMatrix>(&CDTMatrix::CreateInstance, CLSID_DTMatrix, IID_IDTMatrix);
    if (matrix != nullptr) {
        ZTR_MATRIX_INIT_DATA copy = shape;
        matrix->Init(&copy);
    }
    return matrix;
}

}  // namespace

AnalysisScheduler::~AnalysisScheduler() {
    for (auto& [id, matrix] : m_matrixInputs)
        matrix->Release();
    for (auto& [id, object] : m_numberOutputs)
        object->Release();
}

IDTMatrix* AnalysisScheduler::SetMatrixInput(int ID, const ZTR_MATRIX_INIT_DATA& shape) {
    if (auto found = m_matrixInputs.find(ID); found != m_matrixInputs.end()) {
        found->second->Release();
        m_matrixInputs.erase(found);
    }
    IDTMatrix* matrix = MakeMatrix(shape);
    m_matrixInputs[ID] = matrix;
    m_inputShapes[ID] = shape;
    matrix->SetValidFlag(TRUE);
    return matrix;
}

void AnalysisScheduler::SetMatrixValues(int ID, const std::vector<double>& values, bool valid) {
    IDTMatrix* matrix = m_matrixInputs.at(ID);
    const ZTR_MATRIX_INIT_DATA& shape = m_inputShapes.at(ID);
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const int row = i / shape.nCol;
        const int col = i % shape.nCol;
        if (shape.bIsFloat)
            matrix->SetDoubleValue(row, col, values[static_cast<std::size_t>(i)]);
        else
            matrix->SetIntValue(row, col, static_cast<int>(values[static_cast<std::size_t>(i)]));
    }
    matrix->SetValidFlag(valid ? TRUE : FALSE);
}

IDTMatrix* AnalysisScheduler::MatrixOutput(int ID) {
    auto found = m_numberOutputs.find(ID);
    return found != m_numberOutputs.end() ? static_cast<IDTMatrix*>(found->second) : nullptr;
}

IDTScalar* AnalysisScheduler::ScalarOutput(int ID) {
    auto found = m_numberOutputs.find(ID);
    return found != m_numberOutputs.end() ? static_cast<IDTScalar*>(found->second) : nullptr;
}

ZTR_MATRIX_INIT_DATA AnalysisScheduler::DeclaredShape(int ID) const {
    auto found = m_outputShapes.find(ID);
    return found != m_outputShapes.end() ? found->second : ZTR_MATRIX_INIT_DATA{};
}

STDMETHODIMP AnalysisScheduler::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    if (auto found = m_inputShapes.find(ID); found != m_inputShapes.end()) {
        *ppInitData = &found->second;
        return Note("GetInputInitData", dwCookie, {std::to_string(ID)});
    }
    return ImageScheduler::GetInputInitData(dwCookie, ID, ppInitData);
}

STDMETHODIMP AnalysisScheduler::SetOutputInitData(DWORD_PTR dwCookie, int ID, void* pInitData) {
    auto kind = m_kinds.find(ID);
    if (kind == m_kinds.end())
        return ImageScheduler::SetOutputInitData(dwCookie, ID, pInitData);
    const HRESULT hr = Note("SetOutputInitData", dwCookie, {std::to_string(ID)});
    if (FAILED(hr) || pInitData == nullptr)
        return E_FAIL;
    if (auto found = m_numberOutputs.find(ID); found != m_numberOutputs.end()) {
        found->second->Release();
        m_numberOutputs.erase(found);
    }
    if (kind->second == Kind::Matrix) {
        const auto shape = *static_cast<const ZTR_MATRIX_INIT_DATA*>(pInitData);
        m_outputShapes[ID] = shape;
        m_numberOutputs[ID] = MakeMatrix(shape);
    } else {
        IDTScalar* scalar =
            Make<IDTScalar>(&CDTScalar::CreateInstance, CLSID_DTScalar, IID_IDTScalar);
        scalar->Init(pInitData);
        m_numberOutputs[ID] = scalar;
    }
    return S_OK;
}

void* AnalysisScheduler::InputObject(int ID) {
    if (auto found = m_matrixInputs.find(ID); found != m_matrixInputs.end())
        return static_cast<IZontaraDatatype*>(found->second);
    return ImageScheduler::InputObject(ID);
}

void* AnalysisScheduler::OutputObject(int ID) {
    if (auto found = m_numberOutputs.find(ID); found != m_numberOutputs.end())
        return found->second;
    return ImageScheduler::OutputObject(ID);
}

std::vector<int> AnalysisHost::TakeParamNotices() {
    std::vector<int> ids;
    for (const auto& call : manager.record.Take()) {
        if (call.name == "NotifyParamChange")
            ids.push_back(std::stoi(call.args.at(0)));
    }
    return ids;
}

std::vector<int> AnalysisHost::IntMatrix(int ID) {
    std::vector<int> values;
    IDTMatrix* matrix = scheduler.MatrixOutput(ID);
    if (matrix == nullptr)
        return values;
    const ZTR_MATRIX_INIT_DATA shape = scheduler.DeclaredShape(ID);
    for (int r = 0; r < shape.nRow; ++r) {
        for (int c = 0; c < shape.nCol; ++c) {
            int v = 0;
            matrix->GetIntValue(r, c, &v);
            values.push_back(v);
        }
    }
    return values;
}

bool AnalysisHost::MatrixValid(int ID) {
    LONG valid = FALSE;
    IDTMatrix* matrix = scheduler.MatrixOutput(ID);
    if (matrix != nullptr)
        matrix->GetValidFlag(&valid);
    return valid != FALSE;
}

}  // namespace analysistest
