// What the blocks of the library share: their user interface and the locks of their matrix and
// scalar pins. The pins themselves are the math datatype's (zontara/datatypes/math_pins.h).
#pragma once

#include <optional>
#include <type_traits>

#include "zontara/contract_ids.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"

// Parameter flags the blocks combine most.
inline constexpr DWORD kMathDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr DWORD kMathExportedDesignRun = ZTRP_EXPORTED_FLAG | kMathDesignRun;
// The library's about dialog, which every block names.
inline constexpr UINT kMathAboutDialog = 22000;

// The description the matrix and the scalar BinaryOpLogical share.
inline constexpr const char* kBinaryOpLogicalDescription =
    "Performs a binary logical operation on the input matrices.\nThe resulting "
    "matrix is of the same type as the input matrices (that must have the same "
    "charactoristics, i.e., the same dimensions and the same type of entries).\nA "
    "condition is checked for each entry of the inputs. The corresponding output "
    "entry is zero if the condition is false, otherwise its value is different "
    "from zero.\nThe type of condition checked is specified by means of the "
    "'Condition' combo parameter.\nIf, for instance, the choosen condition is "
    "'==', then the output entries are different from zero where the "
    "corresponding entries of the input matrices are equal (==).";

// A declaration's metadata with the library's user interface: the about dialog and nothing more.
constexpr ZtrBlockMeta MathMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kMathAboutDialog;
    return meta;
}

// A block whose "Operation" combo (parameter 0) picks the face it shows, one icon per item, and
// whose refusals come at the level its kind asks for.
template <class Block>
class CMathOperationBlock : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == 0) {
            this->SetIcon(m_operation);
        }
        return S_OK;
    }

protected:
    // An error, or a severe one.
    void Report(bool severe, const char* text) {
        if (severe) {
            this->PrintSevereError("%s", text);
        } else {
            this->PrintError("%s", text);
        }
    }

    int m_operation = 0;
};

// Input 0 as a matrix and output 0 as Output, locked for one Execute.
template <class Output = IDTMatrix>
using CMatrixPinLocks = CZtrPinLocks<IDTMatrix, Output>;
// Input 0 and output 0 as scalars.
using CScalarPinLocks = CZtrPinLocks<IDTScalar, IDTScalar>;

// The pass of a block whose output 0 is its own copy of input 0: locks input 0 (and input 1 when
// `binary`) and output 0 as Datatype; when every input is valid, marks the output valid and
// answers apply(output, input 1 or NULL), which may give the pass's result (an HRESULT) or
// nothing (S_OK). An invalid input leaves the output as the host handed it. The inputs are given
// back first, input 0 first, then the output. E_FAIL when a pin cannot be locked.
template <class Datatype, class Apply>
HRESULT RunInPlacePass(CZtrBlock* block, bool binary, Apply apply) {
    // Declared in the reverse order of their release.
    CZtrOutputLock outputLock(block);
    std::optional<CZtrInputLock> secondLock;
    CZtrInputLock firstLock(block);
    Datatype* first = firstLock.Lock<Datatype>(0);
    Datatype* second = nullptr;
    if (binary) {
        second = secondLock.emplace(block).template Lock<Datatype>(1);
    }
    Datatype* output = outputLock.Lock<Datatype>(0);
    if (first == nullptr || output == nullptr || (binary && second == nullptr)) {
        return E_FAIL;
    }
    if (!IsValid(first) || (binary && !IsValid(second))) {
        return S_OK;
    }
    output->SetValidFlag(TRUE);
    if constexpr (std::is_void_v<decltype(apply(output, second))>) {
        apply(output, second);
        return S_OK;
    } else {
        return apply(output, second);
    }
}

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
