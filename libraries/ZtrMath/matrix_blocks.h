// The matrix blocks: one entry read into a scalar (GetMatrixEntry) or written (SetMatrixEntry), a
// matrix converted between integer and real elements (MatrixConv), a rectangular part cut out
// (MatrixExtract), and a constant matrix on a timer (MatrixGenerator, kept for old patches).
//
// Rows and columns count from 0; the sizes are the input's, read at Init. While the sizes are
// known an index outside them is refused with a message and the old value stays.
#pragma once

#include "math_ids.h"
#include "scalar_pins.h"

namespace ztr::mathlib {

// The input matrix's init data; all zero when there is none.
ZTR_MATRIX_INIT_DATA InputMatrixShape(CZtrOldSchedulerClient& pins, int ID);

}  // namespace ztr::mathlib

// What GetMatrixEntry and SetMatrixEntry share: the Row and Col parameters checked against the
// input's sizes.
template <class Block>
class CMatrixEntryBlock : public CZtrOldDeclaredBlock<Block> {
public:
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Check)() override;
    STDMETHOD(Done)() override;

protected:
    // Reads the input's sizes; from now on indexes are checked.
    void TakeShape();

    int m_row = 0;
    int m_col = 0;
    ZTR_MATRIX_INIT_DATA m_shape{};
    bool m_shapeKnown = false;
};

class CGetMatrixEntry : public CMatrixEntryBlock<CGetMatrixEntry> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        using P = ZtrParamDecl<CGetMatrixEntry>;
        return ZtrDeclare<CGetMatrixEntry>(
            {.clsid = &CLSID_GetMatrixEntry,
             .version = "2.2",
             .libraries = "Math.Matrix",
             .icons = ZtrIcons<22030>,
             .description = "Extract an entry from the input matrix"},
            ZtrInputs<1>{{MatrixInput("Input_Matrix")}}, ZtrOutputs<1>{{ScalarOutput("Entry")}},
            ZtrParams<CGetMatrixEntry, 2>{
                {P(0, "Row", ZTRP_INTEGER_PARAM, &CGetMatrixEntry::m_row, kDesignRun).Min(0),
                 P(1, "Col", ZTRP_INTEGER_PARAM, &CGetMatrixEntry::m_col, kDesignRun).Min(0)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("GetMatrixEntry", "Kelvora.ScalarMath.GetEntry")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;
};

class CSetMatrixEntry : public CMatrixEntryBlock<CSetMatrixEntry> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        using P = ZtrParamDecl<CSetMatrixEntry>;
        return ZtrDeclare<CSetMatrixEntry>(
            {.clsid = &CLSID_SetMatrixEntry,
             .version = "2.2",
             .libraries = "Math.Matrix",
             .icons = ZtrIcons<22029>,
             .description = "Set an entry in the input matrix"},
            ZtrInputs<1>{{MatrixInput("Input_Matrix")}},
            ZtrOutputs<1>{{MatrixInPlaceOutput("Output_Matrix")}},
            ZtrParams<CSetMatrixEntry, 3>{
                {P(0, "Row", ZTRP_INTEGER_PARAM, &CSetMatrixEntry::m_row, kDesignRun).Min(0),
                 P(1, "Col", ZTRP_INTEGER_PARAM, &CSetMatrixEntry::m_col, kDesignRun).Min(0),
                 P(2, "Entry", ZTRP_DOUBLE_PARAM, &CSetMatrixEntry::m_entry, kExportedDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("SetMatrixEntry", "Kelvora.ScalarMath.SetEntry")

    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    double m_entry = 0.0;
};

class CMatrixConv : public CZtrOldDeclaredBlock<CMatrixConv> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        return ZtrDeclare<CMatrixConv>(
            {.clsid = &CLSID_MatrixConv,
             .version = "2.2",
             .libraries = "Math.Matrix",
             .icons = ZtrIcons<22033, 22034>,
             .description = "Convert a Matrix from Real To Integer anf from Integer to Real"},
            ZtrInputs<1>{{MatrixInput("Input")}}, ZtrOutputs<1>{{MatrixOutput("Output")}},
            ZtrParams<CMatrixConv, 1>{
                {ZtrParamDecl<CMatrixConv>(0, "Type", ZTRP_COMBO_PARAM, &CMatrixConv::m_type,
                                           ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Integer -> Real", "Real -> Integer">)}});
    }
    // The scalar conversion's ProgID: registered after it, this class ends up owning it.
    ZTR_MATH_COMPONENT_TEXTS("MatrixConv", "Kelvora.ScalarMath.DomainConv")

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_type = 0;
    ZTR_MATRIX_INIT_DATA m_shape{};
};

class CMatrixExtract : public CZtrOldDeclaredBlock<CMatrixExtract> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        using P = ZtrParamDecl<CMatrixExtract>;
        return ZtrDeclare<CMatrixExtract>(
            {.clsid = &CLSID_MatrixExtract,
             .version = "2.2",
             .libraries = "Math.Matrix",
             .icons = ZtrIcons<22049>,
             .description = "Extract a SubMatrix from input matrix"},
            ZtrInputs<1>{{MatrixInput("InputMatrix")}},
            ZtrOutputs<1>{{MatrixOutput("OutputMatrix")}},
            ZtrParams<CMatrixExtract, 4>{{P(0, "First_Col", ZTRP_INTEGER_PARAM,
                                            &CMatrixExtract::m_firstCol, ZTRP_DESIGNTIME_FLAG)
                                              .Min(0),
                                          P(1, "First_row", ZTRP_INTEGER_PARAM,
                                            &CMatrixExtract::m_firstRow, ZTRP_DESIGNTIME_FLAG)
                                              .Min(0),
                                          P(2, "Second_Col", ZTRP_INTEGER_PARAM,
                                            &CMatrixExtract::m_secondCol, ZTRP_DESIGNTIME_FLAG)
                                              .Min(0),
                                          P(3, "Second_Row", ZTRP_INTEGER_PARAM,
                                            &CMatrixExtract::m_secondRow, ZTRP_DESIGNTIME_FLAG)
                                              .Min(0)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("MatrixExtract", "Kelvora.ScalarMath.Extract")

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_firstCol = 0;
    int m_firstRow = 0;
    int m_secondCol = 0;
    int m_secondRow = 0;
    ZTR_MATRIX_INIT_DATA m_shape{};
    int m_outRows = 0;
    int m_outCols = 0;
};

class CMatrixGenerator : public CZtrOldDeclaredBlock<CMatrixGenerator> {
public:
    // A patch cannot make the block allocate without bound.
    static constexpr int kMostRowsOrColumns = 4096;

    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        using P = ZtrParamDecl<CMatrixGenerator>;
        return ZtrDeclare<CMatrixGenerator>(
            {.clsid = &CLSID_MatrixGenerator,
             .version = "2.2",
             .libraries = "Unsupported.Math.Matrix.Input",
             .description = "NO LONGER SUPPORTED! Use the Math.Matrix.Input.Constant instead!",
             .execution = ZtrExecution::ActivePolling},
            ZtrInputs<0>{}, ZtrOutputs<1>{{MatrixOutput("MatrixOutput")}},
            ZtrParams<CMatrixGenerator, 6>{
                {P(0, "Row", ZTRP_INTEGER_PARAM, &CMatrixGenerator::m_rows, ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .CountUpTo(kMostRowsOrColumns),
                 P(1, "Col", ZTRP_INTEGER_PARAM, &CMatrixGenerator::m_cols, ZTRP_DESIGNTIME_FLAG)
                     .Min(1)
                     .CountUpTo(kMostRowsOrColumns),
                 P(2, "Type", ZTRP_COMBO_PARAM, &CMatrixGenerator::m_type, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Real", "Integer">),
                 P(3, "Integer_Value", ZTRP_INTEGER_PARAM, &CMatrixGenerator::m_integerValue,
                   kExportedDesignRun),
                 P(4, "Real_Value", ZTRP_DOUBLE_PARAM, &CMatrixGenerator::m_realValue,
                   kExportedDesignRun),
                 P(5, "Period", ZTRP_INTEGER_PARAM, &CMatrixGenerator::m_period,
                   kExportedDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("MatrixGenerator", "Kelvora.Math.Constant")

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    HRESULT OnExecute() override;

private:
    int m_rows = 1;
    int m_cols = 1;
    int m_type = 0;
    int m_integerValue = 0;
    double m_realValue = 0.0;
    int m_period = 100;
};
