// A host for the analysis blocks: the image host's pins plus matrix and scalar pins. A matrix
// input is set by the test (its shape, then its elements); an output the test names as a matrix
// or a scalar is made when the block declares its init data; the others are images.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image_host.h"
#include "zontara/datatypes/math.h"

namespace analysistest {

class AnalysisScheduler : public imagingtest::ImageScheduler {
public:
    ~AnalysisScheduler() override;

    // Input ID becomes a matrix of the shape, valid, its elements zero.
    IDTMatrix* SetMatrixInput(int ID, const ZTR_MATRIX_INIT_DATA& shape);
    // Sets the elements row by row (integer or real as the shape says).
    void SetMatrixValues(int ID, const std::vector<double>& values, bool valid = true);
    // Output ID is a matrix or a scalar once the block declares it.
    void ExpectMatrixOutput(int ID) { m_kinds[ID] = Kind::Matrix; }
    void ExpectScalarOutput(int ID) { m_kinds[ID] = Kind::Scalar; }
    IDTMatrix* MatrixOutput(int ID);
    IDTScalar* ScalarOutput(int ID);
    // The shape the block declared for a matrix output.
    ZTR_MATRIX_INIT_DATA DeclaredShape(int ID) const;

    STDMETHOD(GetInputInitData)(DWORD_PTR dwCookie, int ID, void** ppInitData) override;
    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) override;

protected:
    void* InputObject(int ID) override;
    void* OutputObject(int ID) override;

private:
    enum class Kind { Matrix, Scalar };

    std::map<int, IDTMatrix*> m_matrixInputs;
    std::map<int, ZTR_MATRIX_INIT_DATA> m_inputShapes;
    std::map<int, Kind> m_kinds;
    std::map<int, IZontaraDatatype*> m_numberOutputs;
    std::map<int, ZTR_MATRIX_INIT_DATA> m_outputShapes;
};

// A block connected to a recording manager and the analysis scheduler.
struct AnalysisHost {
    explicit AnalysisHost(IZontaraBlock* block);
    ~AnalysisHost();
    AnalysisHost(const AnalysisHost&) = delete;
    AnalysisHost& operator=(const AnalysisHost&) = delete;

    HRESULT SetInt(int ID, int value);
    HRESULT SetDouble(int ID, double value);
    int GetInt(int ID);
    // Init, Check and Start, as the engine readies a patch.
    HRESULT Ready();
    HRESULT Execute() { return block->Execute(0, 0); }
    std::vector<std::string> TakeErrors();
    std::vector<blockhost::HostMessage> TakeMessages();
    // The icon indices SetIcon was called with, and the ids of NotifyParamChange, since the last
    // call of either (the record is emptied).
    std::vector<int> TakeIcons();
    std::vector<int> TakeParamNotices();

    // Elements of a matrix output, row by row, as integers.
    std::vector<int> IntMatrix(int ID);
    bool MatrixValid(int ID);

    IZontaraBlock* block;
    blockhost::RecordingManager manager{1};
    AnalysisScheduler scheduler;
};

}  // namespace analysistest
