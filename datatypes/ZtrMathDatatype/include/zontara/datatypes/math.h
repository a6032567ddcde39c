// The math datatypes: scalar, matrix and matrix entry. Their class ids, typed interfaces, dispatch
// twins and init-data records, as block libraries use them (they never link the datatype library
// itself).
//
// Whether a value is integer or real is fixed by the init data; the typed accessors never convert
// between the two, so a user asks the float flag first.
//
// Init data (little-endian, packed; `long` and `int` are 32 bits):
//   scalar        4 bytes   bIsFloat (nonzero: real)
//   matrix       12 bytes   bIsFloat, nRow, nCol
//   matrix entry  4 bytes   bIsFloat
// Serialised forms (little-endian):
//   scalar        8 bytes   the value: a double, or an int32 in the first four bytes (the other
//                           four carry no meaning)
//   matrix        nRow x nCol elements, row after row: doubles (8 bytes) or int32s (4 bytes)
//   matrix entry 16 bytes   row (int32), column (int32), the value as the scalar's
#pragma once

#include <cstddef>

#include "platform/automation.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/datatype_disp.h"

// ---- Classes -----------------------------------------------------------------------------------

// {4A20BCDD-5F3D-432C-A855-8D49B0A9CE59}
inline constexpr CLSID CLSID_DTMatrix = {
    0x4A20BCDD, 0x5F3D, 0x432C, {0xA8, 0x55, 0x8D, 0x49, 0xB0, 0xA9, 0xCE, 0x59}};
// {5F0F111C-0260-4BBB-9F00-C51268B5B6EA}
inline constexpr CLSID CLSID_DTMatrixEntry = {
    0x5F0F111C, 0x0260, 0x4BBB, {0x9F, 0x00, 0xC5, 0x12, 0x68, 0xB5, 0xB6, 0xEA}};
// {44AFB1CB-88EF-4AD7-894E-DC44F59F33E2}
inline constexpr CLSID CLSID_DTScalar = {
    0x44AFB1CB, 0x88EF, 0x4AD7, {0x89, 0x4E, 0xDC, 0x44, 0xF5, 0x9F, 0x33, 0xE2}};

// ---- Interface ids -----------------------------------------------------------------------------

// {596B53B5-B760-421B-9422-08D78B338F6D}
inline constexpr IID IID_IDTMatrix = {
    0x596B53B5, 0xB760, 0x421B, {0x94, 0x22, 0x08, 0xD7, 0x8B, 0x33, 0x8F, 0x6D}};
// {06F6798C-8A06-4B48-8429-7AAF770A6F07}
inline constexpr IID IID_IDTMatrixDisp = {
    0x06F6798C, 0x8A06, 0x4B48, {0x84, 0x29, 0x7A, 0xAF, 0x77, 0x0A, 0x6F, 0x07}};
// {2ABB3F65-85D2-462B-95CE-EAB6221CCC94}
inline constexpr IID IID_IDTMatrixEntry = {
    0x2ABB3F65, 0x85D2, 0x462B, {0x95, 0xCE, 0xEA, 0xB6, 0x22, 0x1C, 0xCC, 0x94}};
// {DEE0EC69-7DE1-4CC6-B189-312119C56414}
inline constexpr IID IID_IDTScalar = {
    0xDEE0EC69, 0x7DE1, 0x4CC6, {0xB1, 0x89, 0x31, 0x21, 0x19, 0xC5, 0x64, 0x14}};
// {8E3191EE-D9B2-415B-AA17-2B41BE108659}
inline constexpr IID IID_IDTScalarDisp = {
    0x8E3191EE, 0xD9B2, 0x415B, {0xAA, 0x17, 0x2B, 0x41, 0xBE, 0x10, 0x86, 0x59}};

// ---- Records -----------------------------------------------------------------------------------

// A value as the objects hold it: `d` for a real value, `i` for an integer one.
union ZTR_SCALAR_UNION {
    int i;
    double d;
};

struct ZTR_SCALAR_INIT_DATA {
    LONG bIsFloat;  // nonzero: real
};

struct ZTR_MATRIX_INIT_DATA {
    LONG bIsFloat;  // nonzero: real elements
    int nRow;
    int nCol;
};

struct ZTR_MATRIXENTRY_INIT_DATA {
    LONG bIsFloat;  // nonzero: real
};

static_assert(sizeof(ZTR_SCALAR_UNION) == 8);
static_assert(sizeof(ZTR_SCALAR_INIT_DATA) == 4);
static_assert(sizeof(ZTR_MATRIX_INIT_DATA) == 12 && offsetof(ZTR_MATRIX_INIT_DATA, nRow) == 4 &&
              offsetof(ZTR_MATRIX_INIT_DATA, nCol) == 8);
static_assert(sizeof(ZTR_MATRIXENTRY_INIT_DATA) == 4);

// ---- Scalar ------------------------------------------------------------------------------------

// One integer or real number with a validity flag. The getters hand out the stored bits as they
// are (GetDoubleValue of an integer scalar does not convert). A NULL result pointer gives
// E_POINTER; every other call S_OK.
struct IDTScalar : IZontaraDatatype {
    // Both setters also make the value valid.
    STDMETHOD(SetIntValue)(int iVal) PURE;
    STDMETHOD(SetDoubleValue)(double dVal) PURE;
    STDMETHOD(SetValidFlag)(LONG bValid) PURE;
    STDMETHOD(GetIntValue)(int* piVal) PURE;
    STDMETHOD(GetDoubleValue)(double* pdVal) PURE;
    STDMETHOD(GetValidFlag)(LONG* pbValid) PURE;
    STDMETHOD(GetFloatFlag)(LONG* pbFP) PURE;
};

struct IDTScalarDisp : IZontaraDatatypeDisp {
    // Property "value": a VT_R8 variant of the value (an integer converted to double).
    STDMETHOD(get_value)(VARIANT* pVal) PURE;
    // Property "Valid": the validity flag.
    STDMETHOD(get_Valid)(LONG* pbValid) PURE;
};

// ---- Matrix ------------------------------------------------------------------------------------

// A rows x columns array of integers or reals with a validity flag, held row after row: element
// (row, col) is at index col + row x nCol. The int forms serve integer matrices, the double forms
// real ones.
//
// Element access is bounded: a row or column outside the matrix gives E_INVALIDARG, a form that
// does not match the element type, or a matrix without elements (before Init, after Done),
// E_FAIL; a NULL pointer E_POINTER. Nothing is read or written then.
struct IDTMatrix : IZontaraDatatype {
    STDMETHOD(SetValidFlag)(LONG bValid) PURE;
    STDMETHOD(GetValidFlag)(LONG* pbValid) PURE;
    STDMETHOD(GetFloatFlag)(LONG* pbFP) PURE;
    // Write or read one element; the validity flag is not touched.
    STDMETHOD(SetIntValue)(int row, int col, int iVal) PURE;
    STDMETHOD(SetDoubleValue)(int row, int col, double dVal) PURE;
    STDMETHOD(GetIntValue)(int row, int col, int* iVal) PURE;
    STDMETHOD(GetDoubleValue)(int row, int col, double* dVal) PURE;
    // The element buffer itself, borrowed until the next Init, Done or the last release; both
    // hand out the same pointer (NULL while the matrix has no buffer).
    STDMETHOD(GetIntMatrix)(int** ppData) PURE;
    STDMETHOD(GetDoubleMatrix)(double** ppData) PURE;
    // Copy a whole buffer of GetSerializedSize bytes from pData; the matrix becomes valid.
    STDMETHOD(SetIntMatrix)(int* pData) PURE;
    STDMETHOD(SetDoubleMatrix)(double* pData) PURE;
};

struct IDTMatrixDisp : IZontaraDatatypeDisp {
    // Property "value": a VT_R8 variant of element (row, col) (integers converted); E_FAIL
    // outside the matrix.
    STDMETHOD(get_value)(LONG row, LONG col, VARIANT* pVal) PURE;
    // Properties "Valid", "Rows" and "Cols".
    STDMETHOD(get_Valid)(LONG* pbValid) PURE;
    STDMETHOD(get_Rows)(LONG* pRows) PURE;
    STDMETHOD(get_Cols)(LONG* pCols) PURE;
};

// ---- Matrix entry ------------------------------------------------------------------------------

// One element of a matrix with its row and column. No dispatch twin; the operations return plain
// values.
struct IDTMatrixEntry : IZontaraDatatype {
    STDMETHOD_(void, SetEntryRow)(int iRow) PURE;
    STDMETHOD_(void, SetEntryCol)(int iCol) PURE;
    STDMETHOD_(void, SetDoubleEntryValue)(double dEntry) PURE;
    // Writes the first four bytes of the value; the other four stay.
    STDMETHOD_(void, SetIntEntryValue)(int iEntry) PURE;
    // The low byte of the init data's bIsFloat.
    STDMETHOD_(char, IsFloatEntry)() PURE;
    STDMETHOD_(int, GetEntryRow)() PURE;
    STDMETHOD_(int, GetEntryCol)() PURE;
    STDMETHOD_(double, GetDoubleEntryValue)() PURE;
    STDMETHOD_(int, GetIntEntryValue)() PURE;
};
