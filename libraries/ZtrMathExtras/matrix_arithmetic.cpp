#include "matrix_arithmetic.h"

#include <Eigen/Core>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <type_traits>

#include "element_arithmetic.h"
#include "matrix_product_versions.h"

ZTR_DECLARED_COMPONENT(MathMatrixBinaryOp, CMatrixBinaryOp);
ZTR_DECLARED_COMPONENT(MathMatrixUnaryOp, CMatrixUnaryOp);

namespace ztr::math {

namespace {

using ConstDoubles = Eigen::Map<const Eigen::ArrayXd>;
using Doubles = Eigen::Map<Eigen::ArrayXd>;

// out = a * (1 / b): the quotient through the reciprocal, whose bits the users' patches know.
void ThresholdedQuotient(const double* a, const double* b, double* out, int n) {
    for (int i = 0; i < n; ++i) {
        out[i] = a[i] * ThresholdedReciprocal(b[i]);
    }
}

template <class Op>
void ForEachInt(const int* a, const int* b, int* out, int n, Op op) {
    for (int i = 0; i < n; ++i) {
        out[i] = op(a[i], b[i]);
    }
}

}  // namespace

bool BinaryElements(int operation, const double* a, const double* b, double* out, int n) {
    ConstDoubles A(a, n);
    ConstDoubles B(b, n);
    Doubles Out(out, n);
    switch (operation) {
        case CMatrixBinaryOp::kAdd:
            Out = A + B;
            return true;
        case CMatrixBinaryOp::kSub:
            Out = A - B;
            return true;
        case CMatrixBinaryOp::kElementsMolt:
            Out = A * B;
            return true;
        case CMatrixBinaryOp::kElementsDiv:
            ThresholdedQuotient(a, b, out, n);
            return true;
        case CMatrixBinaryOp::kInvSub:
            Out = B - A;
            return true;
        case CMatrixBinaryOp::kElementsInvDiv:
            ThresholdedQuotient(b, a, out, n);
            return true;
        default:
            return false;
    }
}

bool BinaryElements(int operation, const int* a, const int* b, int* out, int n) {
    switch (operation) {
        case CMatrixBinaryOp::kAdd:
            ForEachInt(a, b, out, n, WrapAdd);
            return true;
        case CMatrixBinaryOp::kSub:
            ForEachInt(a, b, out, n, WrapSub);
            return true;
        case CMatrixBinaryOp::kElementsMolt:
            ForEachInt(a, b, out, n, WrapMul);
            return true;
        case CMatrixBinaryOp::kElementsDiv:
            ForEachInt(a, b, out, n, SentinelDiv);
            return true;
        case CMatrixBinaryOp::kInvSub:
            ForEachInt(a, b, out, n, [](int x, int y) { return WrapSub(y, x); });
            return true;
        case CMatrixBinaryOp::kElementsInvDiv:
            ForEachInt(a, b, out, n, [](int x, int y) { return SentinelDiv(y, x); });
            return true;
        default:
            return false;
    }
}

void MatrixProduct(const double* a, const double* b, double* out, int rows, int inner,
                   int columns) {
    FastestMatrixProduct().multiply(a, b, out, rows, inner, columns);
}

void MatrixProduct(const int* a, const int* b, int* out, int rows, int inner, int columns) {
    // Row by row, k outer and j inner, so b is read along its rows; the sums wrap at 32 bits.
    for (int i = 0; i < rows; ++i) {
        int* row = out + static_cast<long>(i) * columns;
        std::fill(row, row + columns, 0);
        for (int k = 0; k < inner; ++k) {
            const int aik = a[static_cast<long>(i) * inner + k];
            const int* bk = b + static_cast<long>(k) * columns;
            for (int j = 0; j < columns; ++j) {
                row[j] = WrapAdd(row[j], WrapMul(aik, bk[j]));
            }
        }
    }
}

}  // namespace ztr::math

// ---- BinaryOp ----------------------------------------------------------------------------------

namespace {

bool IsReal(const ZTR_MATRIX_INIT_DATA& format) {
    return format.bIsFloat != 0;
}

}  // namespace

HRESULT CMatrixBinaryOp::OnParamChanged(int /*ID*/) {
    SetIcon(m_operation);
    return S_OK;
}

STDMETHODIMP CMatrixBinaryOp::Init() {
    if (!ReadMatrixFormat(this, 0, &m_first) || !ReadMatrixFormat(this, 1, &m_second)) {
        PrintError("Invalid Dimensions\n");
        return E_FAIL;
    }
    const bool product = m_operation == kMolt;
    const bool fits = product ? m_first.nCol == m_second.nRow
                              : m_first.nRow == m_second.nRow && m_first.nCol == m_second.nCol;
    if (!fits) {
        PrintError("Invalid Dimensions\n");
        return E_FAIL;
    }
    m_output = {m_first.bIsFloat, m_first.nRow, product ? m_second.nCol : m_first.nCol};
    SetOutputInitData(0, &m_output);
    m_outputCount = EntryCount(m_output);
    m_realFirst = IsReal(m_first);
    m_secondAsDoubles.clear();
    m_secondAsInts.clear();
    if (m_realFirst && !IsReal(m_second)) {
        m_secondAsDoubles.resize(static_cast<std::size_t>(EntryCount(m_second)));
    } else if (!m_realFirst && IsReal(m_second)) {
        m_secondAsInts.resize(static_cast<std::size_t>(EntryCount(m_second)));
    }
    return S_OK;
}

STDMETHODIMP CMatrixBinaryOp::Done() {
    m_secondAsDoubles = {};
    m_secondAsInts = {};
    return S_OK;
}

STDMETHODIMP CMatrixBinaryOp::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const CMatrixPairLocks pins(this);
    IDTMatrix* first = pins.First();
    IDTMatrix* second = pins.Second();
    IDTMatrix* output = pins.Out();
    if (!pins.Held()) {
        return E_FAIL;
    }
    if (!IsValid(first) || !IsValid(second)) {
        output->SetValidFlag(FALSE);
        return S_OK;
    }
    output->SetValidFlag(TRUE);
    if (m_realFirst) {
        Compute(first, second, output, m_secondAsDoubles);
    } else {
        Compute(first, second, output, m_secondAsInts);
    }
    return S_OK;
}

template <class T>
void CMatrixBinaryOp::Compute(IDTMatrix* first, IDTMatrix* second, IDTMatrix* output,
                              std::vector<T>& converted) {
    const T* a = MatrixEntries<T>(first);
    const T* b = MatrixEntries<T>(second);
    T* out = MatrixEntries<T>(output);
    if (!converted.empty()) {
        // Input 2 holds the other type: its entries enter in input 1's (truncated toward zero,
        // or exactly).
        using Other = std::conditional_t<std::is_same_v<T, double>, int, double>;
        const Other* from = MatrixEntries<Other>(second);
        b = nullptr;
        if (from != nullptr) {
            if constexpr (std::is_same_v<T, int>) {
                std::transform(from, from + converted.size(), converted.begin(),
                               ztr::math::TruncToInt);
            } else {
                std::copy(from, from + converted.size(), converted.begin());
            }
            b = converted.data();
        }
    }
    if (a == nullptr || b == nullptr || out == nullptr) {
        return;
    }
    if (m_operation == kMolt) {
        ztr::math::MatrixProduct(a, b, out, m_first.nRow, m_first.nCol, m_second.nCol);
    } else {
        ztr::math::BinaryElements(m_operation, a, b, out, m_outputCount);
    }
}

// ---- UnaryOp -----------------------------------------------------------------------------------

HRESULT CMatrixUnaryOp::OnParamChanged(int ID) {
    if (ID == 0) {
        SetIcon(m_operation);
    }
    return S_OK;
}

STDMETHODIMP CMatrixUnaryOp::Init() {
    if (!ReadMatrixFormat(this, 0, &m_input)) {
        PrintSevereError("Unable to access input initialization data\n");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CMatrixUnaryOp::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const CMatrixPinLocks<> pins(this);
    IDTMatrix* input = pins.Input();
    IDTMatrix* output = pins.Out();
    if (!pins.Held()) {
        return E_FAIL;
    }
    const bool valid = IsValid(input);
    if (!valid) {
        return S_OK;
    }
    output->SetValidFlag(TRUE);
    if (m_operation < kAdd || m_operation > kInvMod) {
        PrintError("Undefined operation\n");
        return S_OK;
    }
    const int count = EntryCount(m_input);
    bool divided = true;
    if (IsReal(m_input)) {
        double* entries = nullptr;
        output->GetDoubleMatrix(&entries);
        divided = entries == nullptr || ApplyToDoubles(entries, count);
    } else {
        int* entries = nullptr;
        output->GetIntMatrix(&entries);
        divided = entries == nullptr || ApplyToInts(entries, count);
    }
    if (!divided) {
        PrintError("Division by zero\n");
        output->SetValidFlag(FALSE);
    }
    return S_OK;
}

bool CMatrixUnaryOp::ApplyToDoubles(double* x, int n) {
    using Array = Eigen::Map<Eigen::ArrayXd>;
    Array X(x, n);
    const double V = m_value;
    switch (m_operation) {
        case kAdd:
            X += V;
            break;
        case kSub:
            X -= V;
            break;
        case kMul:
            X *= V;
            break;
        case kDiv:
            if (V == 0.0) {
                return false;
            }
            X /= V;
            break;
        case kInvSub:
            X = V - X;
            break;
        case kInvDiv:
            // A zero entry gives the largest value of the parameter's sign, as a division by a
            // vanishing positive entry would.
            for (int i = 0; i < n; ++i) {
                x[i] = x[i] == 0.0 ? std::copysign(DBL_MAX, V) : V / x[i];
            }
            break;
        case kMax:
            // An unordered comparison (a not-a-number entry or value) gives the value.
            for (int i = 0; i < n; ++i) {
                x[i] = V < x[i] ? x[i] : V;
            }
            break;
        case kMin:
            for (int i = 0; i < n; ++i) {
                x[i] = x[i] < V ? x[i] : V;
            }
            break;
        case kMod:
            // The remainder with the sign of the entry, as for integers.
            if (V == 0.0) {
                return false;
            }
            for (int i = 0; i < n; ++i) {
                x[i] = std::fmod(x[i], V);
            }
            break;
        default:  // kInvMod
            for (int i = 0; i < n; ++i) {
                x[i] = x[i] == 0.0 ? DBL_MAX : std::fmod(V, x[i]);
            }
            break;
    }
    return true;
}

bool CMatrixUnaryOp::ApplyToInts(int* x, int n) {
    using namespace ztr::math;
    const int v = TruncToInt(m_value);
    auto each = [x, n](auto op) {
        for (int i = 0; i < n; ++i) {
            x[i] = op(x[i]);
        }
    };
    switch (m_operation) {
        case kAdd:
            each([v](int e) { return WrapAdd(e, v); });
            break;
        case kSub:
            each([v](int e) { return WrapSub(e, v); });
            break;
        case kMul:
            each([v](int e) { return WrapMul(e, v); });
            break;
        case kDiv:
            if (v == 0) {
                return false;
            }
            each([v](int e) { return TruncDiv(e, v); });
            break;
        case kInvSub:
            each([v](int e) { return WrapSub(v, e); });
            break;
        case kInvDiv:
            each([v](int e) { return e == 0 ? (v < 0 ? INT_MIN : INT_MAX) : TruncDiv(v, e); });
            break;
        case kMax:
            each([v](int e) { return e > v ? e : v; });
            break;
        case kMin:
            each([v](int e) { return e < v ? e : v; });
            break;
        case kMod:
            if (v == 0) {
                return false;
            }
            each([v](int e) { return TruncMod(e, v); });
            break;
        default:  // kInvMod
            each([v](int e) { return e == 0 ? INT_MAX : TruncMod(v, e); });
            break;
    }
    return true;
}
