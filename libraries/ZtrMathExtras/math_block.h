// What the blocks of the library share: their user interface, the matrix and scalar pins they
// declare, and the icons a declaration has no room for.
#pragma once

#include <climits>
#include <initializer_list>
#include <type_traits>

#include "zontara/contract_ids.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"

// Parameter flags the blocks combine most.
inline constexpr DWORD kMathDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kMathExportedDesignRun = ZTRP_EXPORTED_FLAG | kMathDesignRun;
// An input that must be fed for the block to initialise and to run.
inline constexpr DWORD kMathRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;
// The library's about dialog, which every block names.
inline constexpr UINT kMathAboutDialog = 22000;

// A declaration's metadata with the library's user interface: the about dialog and nothing more.
constexpr ZtrBlockMeta MathMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kMathAboutDialog;
    return meta;
}

// Pins of the math datatypes.
constexpr ZtrInputDecl MatrixInput(const char* name, DWORD flags = kMathRequired) {
    return {name, CLSID_DTMatrix, IID_IDTMatrix, flags};
}
constexpr ZtrOutputDecl MatrixOutput(const char* name) {
    return {name, CLSID_DTMatrix, IID_IDTMatrix};
}
// An output that is the block's own copy of input 0, rewritten where it stands.
constexpr ZtrOutputDecl MatrixInPlaceOutput(const char* name, REFIID iid = IID_IDTMatrix) {
    return {name, GUID_NULL, iid, 0};
}
constexpr ZtrOutputDecl ScalarOutput(const char* name) {
    return {name, CLSID_DTScalar, IID_IDTScalar};
}

// Blocks whose face follows a combo of more items than a declaration names: the whole icon list,
// one per item in combo order.
inline void DeclareMathIcons(CZtrBlock* block, std::initializer_list<DWORD> icons) {
    int index = 0;
    for (DWORD icon : icons) {
        block->SetIconResourceID(index++, icon);
    }
}

// Whether a matrix or scalar holds a valid value.
template <class Datatype>
bool IsValid(Datatype* value) {
    LONG valid = FALSE;
    value->GetValidFlag(&valid);
    return valid != 0;
}

// Input 0 as a matrix and output 0 as Output, locked for one Execute.
template <class Output = IDTMatrix>
using CMatrixPinLocks = CZtrPinLocks<IDTMatrix, Output>;

// Inputs 0 and 1 and output 0 as matrices, locked for one Execute in that order.
class CMatrixPairLocks {
public:
    explicit CMatrixPairLocks(CZtrBlock* block)
        : m_firstLock(block),
          m_secondLock(block),
          m_outputLock(block),
          m_first(m_firstLock.Lock<IDTMatrix>(0)),
          m_second(m_secondLock.Lock<IDTMatrix>(1)),
          m_output(m_outputLock.Lock<IDTMatrix>(0)) {}
    bool Held() const { return m_first != nullptr && m_second != nullptr && m_output != nullptr; }
    IDTMatrix* First() const { return m_first; }
    IDTMatrix* Second() const { return m_second; }
    IDTMatrix* Out() const { return m_output; }

private:
    CZtrInputLock m_firstLock;
    CZtrInputLock m_secondLock;
    CZtrOutputLock m_outputLock;
    IDTMatrix* const m_first;
    IDTMatrix* const m_second;
    IDTMatrix* const m_output;
};

// The matrix format the producer of an input gives it, or false when the engine has none.
inline bool ReadMatrixFormat(CZtrBlock* block, int input, ZTR_MATRIX_INIT_DATA* format) {
    const auto* init = static_cast<const ZTR_MATRIX_INIT_DATA*>(block->GetInputInitData(input));
    if (init == nullptr) {
        return false;
    }
    *format = *init;
    return true;
}

// The entry array of a matrix in the entry type T (int or double); NULL without one.
template <class T>
T* MatrixEntries(IDTMatrix* matrix) {
    T* entries = nullptr;
    if (matrix == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, double>) {
        matrix->GetDoubleMatrix(&entries);
    } else {
        matrix->GetIntMatrix(&entries);
    }
    return entries;
}

// rows x columns of a format; a format without entries, or with more than an int counts (which no
// matrix object can hold), has none.
inline int EntryCount(const ZTR_MATRIX_INIT_DATA& format) {
    if (format.nRow <= 0 || format.nCol <= 0) {
        return 0;
    }
    const long long count = static_cast<long long>(format.nRow) * format.nCol;
    return count > INT_MAX ? 0 : static_cast<int>(count);
}
