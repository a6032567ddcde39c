#include "matrix_logical.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "element_arithmetic.h"

ZTR_DECLARED_COMPONENT(MathMatrixBinaryOpLogical, CMatrixBinaryOpLogical);
ZTR_DECLARED_COMPONENT(MathMatrixUnaryOpLogical, CMatrixUnaryOpLogical);
ZTR_DECLARED_COMPONENT(MathMatrixBinaryOpBitwise, CMatrixBinaryOpBitwise);
ZTR_DECLARED_COMPONENT(MathMatrixUnaryOpBitwise, CMatrixUnaryOpBitwise);

namespace {

constexpr const char* kNoInitData = "Unable to access input initialization data\n";
constexpr const char* kIntegerOnly = "Can only work on integer matrices\n";
constexpr const char* kSizeMismatch = "Matrix dimensions mismatch\n";

enum Comparison { kEqual, kNotEqual, kGreater, kGreaterEqual, kLess, kLessEqual, kNop };

// 1 where the comparison holds. Real comparisons that are unordered (a not-a-number side) hold
// only for "!=".
template <class T>
bool Compare(int comparison, T a, T b) {
    switch (comparison) {
        case kEqual:
            return a == b;
        case kNotEqual:
            return a != b;
        case kGreater:
            return a > b;
        case kGreaterEqual:
            return a >= b;
        case kLess:
            return a < b;
        default:
            return a <= b;
    }
}

// Writes Compare(a[i], b(i)) over n entries in the entries' own type.
template <class T, class Second>
void CompareEach(int comparison, T* a, int n, Second b) {
    for (int i = 0; i < n; ++i) {
        a[i] = Compare(comparison, a[i], b(i)) ? T(1) : T(0);
    }
}

enum BinaryBitwise { kBNop, kBAnd, kBOr, kBXor, kBNand, kBNor, kBNot };
enum UnaryBitwise {
    kUNop,
    kUAnd,
    kUOr,
    kUXor,
    kUNot,
    kUNand,
    kUNor,
    kUOneCount,
    kUZeroCount,
    kUGetBit,
    kUSetBit,
    kUClearBit,
    kULeftShift,
    kURightShift,
    kUSwapEndian
};

std::uint32_t Bits(int a) {
    return static_cast<std::uint32_t>(a);
}
int FromBits(std::uint32_t bits) {
    return static_cast<int>(bits);
}

// The bit index a value names: |value| mod 32, so that -5 and 37 both name bit 5.
int BitIndex(int value) {
    const std::uint32_t magnitude = value < 0 ? 0u - Bits(value) : Bits(value);
    return static_cast<int>(magnitude % 32u);
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------------------

template <class Block>
void CInPlaceMatrixBlock<Block>::Report(bool severe, const char* text) {
    if (severe) {
        this->PrintSevereError("%s", text);
    } else {
        this->PrintError("%s", text);
    }
}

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
    // Declared first so that it is given back last, after the inputs.
    CZtrOutputLock outputLock(this);
    CZtrInputLock firstLock(this);
    std::optional<CZtrInputLock> secondLock;
    IDTMatrix* first = firstLock.Lock<IDTMatrix>(0);
    IDTMatrix* second = nullptr;
    if (binary) {
        second = secondLock.emplace(this).template Lock<IDTMatrix>(1);
    }
    IDTMatrix* output = outputLock.Lock<IDTMatrix>(0);
    if (first == nullptr || output == nullptr || (binary && second == nullptr)) {
        return E_FAIL;
    }
    if (!IsValid(first) || (binary && !IsValid(second))) {
        return S_OK;
    }
    output->SetValidFlag(TRUE);
    apply(output, second);
    return S_OK;
}

// ---- Logical -----------------------------------------------------------------------------------

CMatrixBinaryOpLogical::CMatrixBinaryOpLogical(const CLSID* pCLSID) : CInPlaceMatrixBlock(pCLSID) {
    DeclareMathIcons(this, {28022, 28023, 28024, 28025, 28027, 28026});
}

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

CMatrixUnaryOpLogical::CMatrixUnaryOpLogical(const CLSID* pCLSID) : CInPlaceMatrixBlock(pCLSID) {
    DeclareMathIcons(this, {28045, 28049, 28043, 28044, 28046, 28048, 28050});
}

STDMETHODIMP CMatrixUnaryOpLogical::Init() {
    return ReadInputFormat(true) ? S_OK : E_FAIL;
}

STDMETHODIMP CMatrixUnaryOpLogical::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    return RunPass(false, [this](IDTMatrix* output, IDTMatrix*) {
        const int comparison = m_operation;
        if (comparison == kNop) {
            return;
        }
        if (comparison < kEqual || comparison > kNop) {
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

CMatrixBinaryOpBitwise::CMatrixBinaryOpBitwise(const CLSID* pCLSID) : CInPlaceMatrixBlock(pCLSID) {
    DeclareMathIcons(this, {28015, 28016, 28017, 28018, 28019, 28021, 28020});
}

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
            const std::uint32_t x = Bits(a[i]);
            const std::uint32_t y = Bits(b[i]);
            switch (operation) {
                case kBAnd:
                    a[i] = FromBits(x & y);
                    break;
                case kBOr:
                    a[i] = FromBits(x | y);
                    break;
                case kBXor:
                    a[i] = FromBits(x ^ y);
                    break;
                case kBNand:
                    a[i] = FromBits(~(x & y));
                    break;
                case kBNor:
                    a[i] = FromBits(~(x | y));
                    break;
                default:  // kBNot
                    a[i] = FromBits(~x);
                    break;
            }
        }
    });
}

CMatrixUnaryOpBitwise::CMatrixUnaryOpBitwise(const CLSID* pCLSID) : CInPlaceMatrixBlock(pCLSID) {
    DeclareMathIcons(this, {28029, 28028, 28031, 28033, 28034, 28030, 28032, 28035, 28036, 28037,
                            28038, 28039, 28040, 28041, 28042});
}

STDMETHODIMP CMatrixUnaryOpBitwise::Init() {
    return InitIntegerInput();
}

namespace ztr::math {

// One entry through a unary bitwise operation with the parameter value v.
int UnaryBitwise(int operation, int a, int v) {
    const std::uint32_t x = Bits(a);
    const std::uint32_t y = Bits(v);
    const int n = BitIndex(v);
    switch (operation) {
        case kUAnd:
            return FromBits(x & y);
        case kUOr:
            return FromBits(x | y);
        case kUXor:
            return FromBits(x ^ y);
        case kUNot:
            return FromBits(~x);
        case kUNand:
            return FromBits(~(x & y));
        case kUNor:
            return FromBits(~(x | y));
        case kUOneCount:
            return std::popcount(x);
        case kUZeroCount:
            return 32 - std::popcount(x);
        case kUGetBit:
            return static_cast<int>((x >> n) & 1u);
        case kUSetBit:
            return FromBits(x | (1u << n));
        case kUClearBit:
            return FromBits(x & ~(1u << n));
        case kULeftShift:
            return FromBits(x << n);
        case kURightShift:
            return a >> n;
        case kUSwapEndian:
            return FromBits((x >> 24) | ((x >> 8) & 0xFF00u) | ((x << 8) & 0xFF0000u) | (x << 24));
        default:  // kUNop
            return a;
    }
}

}  // namespace ztr::math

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
            a[i] = ztr::math::UnaryBitwise(operation, a[i], value);
        }
    });
}
