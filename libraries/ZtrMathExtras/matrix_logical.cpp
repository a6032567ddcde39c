#include "matrix_logical.h"

#include "element_arithmetic.h"
#include "element_logic.h"

ZTR_DECLARED_COMPONENT(MathMatrixBinaryOpLogical, CMatrixBinaryOpLogical);
ZTR_DECLARED_COMPONENT(MathMatrixUnaryOpLogical, CMatrixUnaryOpLogical);
ZTR_DECLARED_COMPONENT(MathMatrixBinaryOpBitwise, CMatrixBinaryOpBitwise);
ZTR_DECLARED_COMPONENT(MathMatrixUnaryOpBitwise, CMatrixUnaryOpBitwise);

using namespace ztr::math;

namespace {

constexpr const char* kNoInitData = "Unable to access input initialization data\n";
constexpr const char* kIntegerOnly = "Can only work on integer matrices\n";
constexpr const char* kSizeMismatch = "Matrix dimensions mismatch\n";

// Writes Compare(a[i], b(i)) over n entries in the entries' own type.
template <class T, class Second>
void CompareEach(int comparison, T* a, int n, Second b) {
    for (int i = 0; i < n; ++i) {
        a[i] = Compare(comparison, a[i], b(i)) ? T(1) : T(0);
    }
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------------

template <class Block>
bool CInPlaceMatrixBlock<Block>::ReadInputFormat(bool severe) {
    if (!ReadMatrixFormat(this, 0, &m_input)) {
        Report(severe, kNoInitData);
        return false;
    }
    m_count = EntryCount(m_input);
    return true;
}

template <class Block>
HRESULT CInPlaceMatrixBlock<Block>::InitIntegerInput() {
    if (!ReadInputFormat(true)) {
        return E_FAIL;
    }
    if (m_input.bIsFloat != 0) {
        Report(true, kIntegerOnly);
        return E_FAIL;
    }
    return S_OK;
}

template <class Block>
HRESULT CInPlaceMatrixBlock<Block>::CheckSecond(bool severe, const char* typeMismatch) {
    // Input B is needed only to run; a patch that leaves it unfed cannot start.
    ZTR_MATRIX_INIT_DATA second{};
    if (!ReadMatrixFormat(this, 1, &second)) {
        Report(severe, kNoInitData);
        return E_FAIL;
    }
    if ((second.bIsFloat != 0) != (m_input.bIsFloat != 0)) {
        Report(severe, typeMismatch);
        return E_FAIL;
    }
    if (second.nRow != m_input.nRow || second.nCol != m_input.nCol) {
        Report(severe, kSizeMismatch);
        return E_FAIL;
    }
    return S_OK;
}

template <class Block>
template <class Apply>
HRESULT CInPlaceMatrixBlock<Block>::RunPass(bool binary, Apply apply) {
    return RunInPlacePass<IDTMatrix>(this, binary, apply);
}

// ---- Logical -----------------------------------------------------------------------------------

STDMETHODIMP CMatrixBinaryOpLogical::Init() {
    return ReadInputFormat(false) ? S_OK : E_FAIL;
}

STDMETHODIMP CMatrixBinaryOpLogical::Check() {
    return CheckSecond(false, "Matrix type mismatch (integer/double)\n");
}

STDMETHODIMP CMatrixBinaryOpLogical::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    return RunPass(true, [this](IDTMatrix* output, IDTMatrix* second) {
        const int comparison = m_operation;
        if (comparison < kEqual || comparison > kLessEqual) {
            PrintError("Undefined operation\n");
            return;
        }
        auto run = [&](auto* a, auto* b) {
            if (a != nullptr && b != nullptr) {
                CompareEach(comparison, a, m_count, [b](int i) { return b[i]; });
            }
        };
        if (m_input.bIsFloat != 0) {
            run(MatrixEntries<double>(output), MatrixEntries<double>(second));
        } else {
            run(MatrixEntries<int>(output), MatrixEntries<int>(second));
        }
    });
}

STDMETHODIMP CMatrixUnaryOpLogical::Init() {
    return ReadInputFormat(true) ? S_OK : E_FAIL;
}

STDMETHODIMP CMatrixUnaryOpLogical::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    return RunPass(false, [this](IDTMatrix* output, IDTMatrix*) {
        const int comparison = m_operation;
        if (comparison == kNoComparison) {
            return;
        }
        if (comparison < kEqual || comparison > kNoComparison) {
            PrintError("Undefined operation\n");
            return;
        }
        if (m_input.bIsFloat != 0) {
            double* a = MatrixEntries<double>(output);
            const double value = m_value;
            if (a != nullptr) {
                CompareEach(comparison, a, m_count, [value](int) { return value; });
            }
        } else {
            int* a = MatrixEntries<int>(output);
            const int value = ztr::math::TruncToInt(m_value);
            if (a != nullptr) {
                CompareEach(comparison, a, m_count, [value](int) { return value; });
            }
        }
    });
}

// ---- Bitwise -----------------------------------------------------------------------------------

STDMETHODIMP CMatrixBinaryOpBitwise::Init() {
    return InitIntegerInput();
}

// Input A is integer (Init): an input B of another type is a real one.
STDMETHODIMP CMatrixBinaryOpBitwise::Check() {
    return CheckSecond(true, kIntegerOnly);
}

STDMETHODIMP CMatrixBinaryOpBitwise::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    return RunPass(true, [this](IDTMatrix* output, IDTMatrix* second) {
        const int operation = m_operation;
        if (operation < kBNop || operation > kBNot) {
            PrintError("Undefined operation\n");
            return;
        }
        int* a = MatrixEntries<int>(output);
        const int* b = MatrixEntries<int>(second);
        if (a == nullptr || b == nullptr || operation == kBNop) {
            return;
        }
        for (int i = 0; i < m_count; ++i) {
            a[i] = BinaryBitwise(operation, a[i], b[i]);
        }
    });
}

STDMETHODIMP CMatrixUnaryOpBitwise::Init() {
    return InitIntegerInput();
}

STDMETHODIMP CMatrixUnaryOpBitwise::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    return RunPass(false, [this](IDTMatrix* output, IDTMatrix*) {
        const int operation = m_operation;
        if (operation < kUNop || operation > kUSwapEndian) {
            PrintError("Undefined operation\n");
            return;
        }
        int* a = MatrixEntries<int>(output);
        if (a == nullptr || operation == kUNop) {
            return;
        }
        const int value = m_value;
        for (int i = 0; i < m_count; ++i) {
            a[i] = UnaryBitwise(operation, a[i], value);
        }
    });
}
