// UnaryOp: one input of any of the four datatypes combined with the constant parameter "Value":
// copy, sum, subtractions, mean, product, division, absolute value, square.
#include <cmath>
#include <limits>
#include <vector>

#include "arith_datatype.h"
#include "extras_block.h"
#include "media/ipl.h"
#include "media/ipl_accumulate.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"

namespace {

using ztr::extras::ArithDatatype;
using ztr::extras::Typed;

enum Operation {
    kNoOperation = 0,
    kSum = 1,
    kSubtraction = 2,
    kInverseSubtraction = 3,
    kMean = 4,
    kMult = 5,
    kDivision = 6,
    kAbs = 7,
    kSquare = 8,
};

// Toward zero, held to the int range (NaN gives 0), so that no value makes the conversion
// undefined.
int Trunc(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    return value <= kLowest
               ? std::numeric_limits<int>::min()
               : (value >= kHighest ? std::numeric_limits<int>::max() : static_cast<int>(value));
}

double ApplyReal(int operation, double x, double v) {
    switch (operation) {
        case kSum:
            return x + v;
        case kSubtraction:
            return x - v;
        case kInverseSubtraction:
            return v - x;
        case kMean:
            return (x + v) * 0.5;
        case kMult:
            return x * v;
        case kDivision:
            return x / v;
        case kAbs:
            return x > 0 ? x : -x;
        case kSquare:
            return x * x;
        default:
            return x;
    }
}

// An integer scalar: the value is truncated before the sums and subtractions; the other
// operations are truncated after.
int ApplyIntScalar(int operation, int n, double v) {
    switch (operation) {
        case kSum:
            return Trunc(v) + n;
        case kSubtraction:
            return n - Trunc(v);
        case kInverseSubtraction:
            return Trunc(v) - n;
        case kMean:
            return Trunc(n + v) / 2;
        case kMult:
            return Trunc(n * v);
        case kDivision:
            return Trunc(n / v);
        case kAbs:
            return n > 0 ? n : -n;
        case kSquare:
            return n * n;
        default:
            return n;
    }
}

// An integer matrix element: everything but Abs and Square in floating point, then truncated.
int ApplyIntElement(int operation, int n, double v) {
    switch (operation) {
        case kAbs:
            return n > 0 ? n : -n;
        case kSquare:
            return n * n;
        case kNoOperation:
            return n;
        default:
            return Trunc(ApplyReal(operation, n, v));
    }
}

class CGeneric_Unary_Operator : public CZtrDeclaredBlock<CGeneric_Unary_Operator> {
public:
    using Self = CGeneric_Unary_Operator;

    static constexpr auto Declare() {
        return ZtrDeclare<Self>(
            {.clsid = &CLSID_ImagingExtrasUnaryOp,
             .name = "UnaryOp",
             .company = "Orvan_Tessle",
             .version = "1.0",
             .libraries = "Generic",
             .icons = ZtrIcons<28047, 28042, 28048, 28044, 28039, 28046, 28043, 28023, 28045>,
             .description = "This block can operate some unary operation on images, sound "
                            "buffer, scalar, matrix",
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kImagingAboutDialog},
            ZtrInputs<1>{{AnyInput("A")}},
            ZtrOutputs<1>{{{"Result", CLSID_NULL, IID_IZontaraDatatype, -1, -1}}},
            ZtrParams<Self, 2>{
                {ZtrParamDecl<Self>{0, "Operation", ZTRP_COMBO_PARAM, &Self::m_operation,
                                    ztr::extras::kDesignRun}
                     .Options(ZtrLabels<"No operation", "Sum", "Subtraction", "Inverse subtraction",
                                        "Mean", "Mult", "Division", "Abs", "Square">),
                 ZtrParamDecl<Self>{1, "Value", ZTRP_DOUBLE_PARAM, &Self::m_value,
                                    ztr::extras::kDesignRun}}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;

private:
    bool DivisionAllowed(int operation, double value) const;
    void ExecuteScalar(int operation, double value, bool allowed);
    void ExecuteMatrix(int operation, double value, bool allowed);
    void ExecuteSound(int operation, double value);
    void ExecuteImage(int operation, double value);

    int m_operation = kNoOperation;
    double m_value = 0.0;
    // Set by Init, read by SetParam's division check on the same thread (the scheduler's while
    // the patch is locked).
    ArithDatatype m_datatype = ArithDatatype::None;
    ztr::extras::ArithFormat m_format;
    bool m_formatKnown = false;
    bool m_divisionAllowed = true;
};

bool CGeneric_Unary_Operator::DivisionAllowed(int operation, double value) const {
    if (operation != kDivision) {
        return true;
    }
    if (value == 0.0) {
        return false;
    }
    bool integer = false;
    if (m_formatKnown) {
        integer = (m_datatype == ArithDatatype::Scalar && m_format.scalar.bIsFloat == 0) ||
                  (m_datatype == ArithDatatype::Matrix && m_format.matrix.bIsFloat == 0);
    }
    return !(integer && Trunc(value) == 0);
}

HRESULT CGeneric_Unary_Operator::OnParamChanged(int ID) {
    int operation = kNoOperation;
    double value = 0.0;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        operation = m_operation;
        value = m_value;
    }
    if (ID == 0) {
        EnableParam(1, operation != kNoOperation && operation != kAbs && operation != kSquare);
    }
    const bool allowed = DivisionAllowed(operation, value);
    if (!allowed) {
        PrintWarning(
            "CGeneric_Unary_Operator::SetParam -- Generic Unary Operator can't perform divide by "
            "zero operations.\n");
    }
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        m_divisionAllowed = allowed;
    }
    if (ID == 0) {
        SetIcon(operation);
    }
    return S_OK;
}

STDMETHODIMP CGeneric_Unary_Operator::Init() {
    const CLSID clsid = GetInputCLSID(0);
    SetOutputCLSID(0, clsid);
    void* init = GetInputInitData(0);
    m_datatype = ztr::extras::ArithDatatypeOf(clsid);
    if (m_datatype == ArithDatatype::None) {
        m_formatKnown = false;
        PrintError(
            "CGeneric_Unary_Operator::Init -- Generic Unary Operator has unknown input type.\n");
        return E_FAIL;
    }
    m_format = ztr::extras::ReadArithFormat(m_datatype, init);
    m_formatKnown = init != nullptr;
    SetOutputInitData(0, init);
    int operation = kNoOperation;
    double value = 0.0;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        operation = m_operation;
        value = m_value;
    }
    const bool allowed = DivisionAllowed(operation, value);
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        m_divisionAllowed = allowed;
    }
    if (!allowed) {
        PrintError(
            "CGeneric_Unary_Operator::Init -- Generic Unary Operator can't perform divide by zero "
            "operations.\n");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CGeneric_Unary_Operator::Execute(DWORD, DWORD) {
    int operation = kNoOperation;
    double value = 0.0;
    bool allowed = true;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        operation = m_operation;
        value = m_value;
        allowed = m_divisionAllowed;
    }
    switch (m_datatype) {
        case ArithDatatype::Scalar:
            ExecuteScalar(operation, value, allowed);
            break;
        case ArithDatatype::Matrix:
            ExecuteMatrix(operation, value, allowed);
            break;
        case ArithDatatype::SoundBuffer:
            ExecuteSound(operation, value);
            break;
        case ArithDatatype::Image:
            ExecuteImage(operation, value);
            break;
        case ArithDatatype::None:
            break;
    }
    return S_OK;
}

void CGeneric_Unary_Operator::ExecuteScalar(int operation, double value, bool allowed) {
    auto* out = Typed<IDTScalar>(LockOutput(0), IID_IDTScalar);
    if (out == nullptr) {
        PrintError("Generic_Unary_Operator::Execute -- An error occurred in the locking phase.\n");
        UnlockOutput(0);
        return;
    }
    if (!allowed) {
        out->SetValidFlag(FALSE);
        UnlockOutput(0);
        return;
    }
    out->SetValidFlag(TRUE);
    auto* in = Typed<IDTScalar>(LockInput(0), IID_IDTScalar);
    if (in == nullptr) {
        PrintError("Generic_Unary_Operator::Execute -- An error occurred in the locking phase.\n");
    } else if (m_format.scalar.bIsFloat != 0) {
        out->SetDoubleValue(ApplyReal(operation, DoubleOf(in), value));
    } else {
        out->SetIntValue(ApplyIntScalar(operation, IntOf(in), value));
    }
    UnlockInput(0);
    UnlockOutput(0);
}

void CGeneric_Unary_Operator::ExecuteMatrix(int operation, double value, bool allowed) {
    auto* out = Typed<IDTMatrix>(LockOutput(0), IID_IDTMatrix);
    if (out == nullptr) {
        PrintError("Generic_Unary_Operator::Execute -- An error occurred in the locking phase.\n");
        UnlockOutput(0);
        return;
    }
    if (!allowed) {
        out->SetValidFlag(FALSE);
        UnlockOutput(0);
        return;
    }
    out->SetValidFlag(TRUE);
    auto* in = Typed<IDTMatrix>(LockInput(0), IID_IDTMatrix);
    const int n = EntryCount(m_format.matrix);
    if (in == nullptr) {
        PrintError("Generic_Unary_Operator::Execute -- An error occurred in the locking phase.\n");
    } else if (m_format.matrix.bIsFloat != 0) {
        const double* x = MatrixEntries<double>(in);
        if (x != nullptr) {
            std::vector<double> result(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                result[static_cast<std::size_t>(i)] = ApplyReal(operation, x[i], value);
            }
            out->SetDoubleMatrix(result.data());
        }
    } else {
        const int* x = MatrixEntries<int>(in);
        if (x != nullptr) {
            std::vector<int> result(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                result[static_cast<std::size_t>(i)] = ApplyIntElement(operation, x[i], value);
            }
            out->SetIntMatrix(result.data());
        }
    }
    UnlockInput(0);
    UnlockOutput(0);
}

void CGeneric_Unary_Operator::ExecuteSound(int operation, double value) {
    // A division by zero (refused by Init, only warned about at run time) would fill the buffer
    // with infinities and NaNs, which no clipping catches: the pass publishes nothing new.
    if (operation == kDivision && value == 0.0) {
        return;
    }
    auto* in = Typed<IDTSoundBuffer>(LockInput(0), IID_IDTSoundBuffer);
    auto* out = Typed<IDTSoundBuffer>(LockOutput(0), IID_IDTSoundBuffer);
    if (in == nullptr || out == nullptr) {
        PrintError("Generic_Unary_Operator::Execute -- An error occurred in the locking phase.\n");
    } else {
        const auto v = static_cast<float>(value);
        for (DWORD c = 0; c < m_format.sound.dwNumChannels; ++c) {
            const float* x = Samples(in, c);
            float* y = Samples(out, c);
            if (x == nullptr || y == nullptr) {
                continue;
            }
            for (DWORD i = 0; i < m_format.sound.dwMaxNumSamples; ++i) {
                const float result = static_cast<float>(ApplyReal(operation, x[i], v));
                const bool clipped =
                    operation != kNoOperation && operation != kAbs && operation != kSquare;
                y[i] = clipped ? ztr::extras::ClipSample(result) : result;
            }
        }
    }
    UnlockInput(0);
    UnlockOutput(0);
}

void CGeneric_Unary_Operator::ExecuteImage(int operation, double value) {
    if (operation == kDivision && value == 0.0) {
        return;
    }
    IplImage* in = ztr::extras::IplOf(Typed<IDTImage>(LockInput(0), IID_IDTImage));
    IplImage* out = ztr::extras::IplOf(Typed<IDTImage>(LockOutput(0), IID_IDTImage));
    if (in == nullptr || out == nullptr) {
        PrintError("Generic_Unary_Operator::Execute -- An error occurred in the locking phase.\n");
    } else {
        const int k = Trunc(value);
        switch (operation) {
            case kSum:
                iplAddS(in, out, k);
                break;
            case kSubtraction:
                iplSubtractS(in, out, k, FALSE);
                break;
            case kInverseSubtraction:
                iplSubtractS(in, out, k, TRUE);
                break;
            case kMean:
                iplRShiftS(in, out, 1);
                iplAddS(out, out, k / 2);
                break;
            case kMult:
                iplMultiplyS(in, out, k);
                break;
            case kDivision:
                // Each pixel divided by the value, rounded to nearest and saturated to the
                // depth (multiplying by the integer part of the reciprocal would turn every
                // image black for any value above 1).
                cvConvertScale(in, out, 1.0 / value, 0.0);
                break;
            case kAbs:
                iplAbs(in, out);
                break;
            case kSquare:
                iplSquare(in, out);
                break;
            default:
                iplCopy(in, out);
                break;
        }
    }
    UnlockInput(0);
    UnlockOutput(0);
}

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasUnaryOp, CGeneric_Unary_Operator);
