// A host for the math blocks: the recording manager, and a scheduler whose pins are real scalar
// and matrix objects. An input is set by the test; an output is made when the block declares its
// init data (an in-place output is the input's own object); every UnlockOutput of a scalar is kept
// as a publication.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "block_test_host.h"
#include "zontara/block.h"
#include "zontara/datatypes/math.h"

namespace mathtest {

// One published scalar.
struct Published {
    bool valid;
    bool isReal;
    int integer;
    double real;
};

class ScalarScheduler : public blockhost::RecordingScheduler {
public:
    ScalarScheduler();
    ~ScalarScheduler() override;

    // Input ID becomes a scalar of the kind with the value (valid unless told otherwise).
    void SetInt(int ID, int value, bool valid = true);
    void SetReal(int ID, double value, bool valid = true);
    // Input ID becomes a rows x cols matrix of the kind, elements row by row.
    void SetMatrix(int ID, bool isReal, int rows, int cols, const std::vector<double>& elements,
                   bool valid = true);
    // Output ID is a matrix (made from the init data the block declares).
    void MatrixAt(int output) { m_matrixOutputs[output] = true; }
    // The output's matrix, elements row by row as doubles (integers converted); empty when there
    // is none.
    std::vector<double> MatrixElements(int ID);
    IDTMatrix* OutputMatrix(int ID) { return static_cast<IDTMatrix*>(OutputObject(ID)); }
    // Output ID is input `input`'s own object (an in-place output).
    void MakeInPlace(int output, int input) { m_inPlace[output] = input; }

    std::vector<Published> Publications(int ID = 0) const;
    void ClearPublications() { m_published.clear(); }
    // The last publication; the test fails when there is none.
    Published Last(int ID = 0) const;

    STDMETHOD(GetInputInitData)(DWORD_PTR dwCookie, int ID, void** ppInitData) override;
    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) override;
    STDMETHOD(UnlockOutput)(DWORD_PTR dwCookie, int ID) override;

protected:
    void* InputObject(int ID) override;
    void* OutputObject(int ID) override;

private:
    IDTScalar* Input(int ID, bool isReal);
    void Replace(std::map<int, IZontaraDatatype*>& pins, int ID, IZontaraDatatype* object);

    std::map<int, IZontaraDatatype*> m_inputs;
    std::map<int, IZontaraDatatype*> m_outputs;
    std::map<int, int> m_inPlace;
    std::map<int, bool> m_matrixOutputs;
    // The init data of each input as its object hands it out.
    std::map<int, std::vector<BYTE>> m_inputInit;
    std::map<int, std::vector<Published>> m_published;
};

// A block connected to a recording manager and a scalar scheduler.
struct BlockUnderTest {
    explicit BlockUnderTest(IZontaraBlock* block);
    ~BlockUnderTest();
    // Sets a parameter by its declared kind.
    HRESULT SetInt(int ID, int value);
    HRESULT SetDouble(int ID, double value);
    HRESULT SetText(int ID, const char* text);
    // Init then Check, as the engine readies a patch.
    HRESULT Ready();
    HRESULT Execute() { return block->Execute(0, 0); }
    std::vector<std::string> Calls() const;

    IZontaraBlock* block;
    blockhost::RecordingManager manager{1};
    ScalarScheduler scheduler;
};

}  // namespace mathtest
