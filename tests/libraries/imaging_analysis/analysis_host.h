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
struct AnalysisHost : imagingtest::BasicBlockUnderTest<AnalysisScheduler> {
    using BasicBlockUnderTest::BasicBlockUnderTest;

    // The ids of NotifyParamChange since the last call of this or TakeIcons (the record is
    // emptied).
    std::vector<int> TakeParamNotices();

    // Elements of a matrix output, row by row, as integers.
    std::vector<int> IntMatrix(int ID);
    bool MatrixValid(int ID);
};

}  // namespace analysistest
