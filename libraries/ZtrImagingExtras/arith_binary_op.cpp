// BinaryOp: two inputs of one datatype (scalar, matrix, sound buffer or image) combined into one
// output of the same datatype and format: add, subtract, subtract the other way, mean.
#include <type_traits>
#include <vector>

#include "arith_datatype.h"
#include "extras_block.h"
#include "media/ipl.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/sound_pins.h"

namespace {

using ztr::extras::ArithDatatype;
using ztr::extras::ArithFormat;
using ztr::extras::Typed;

enum Operation { kAdd = 0, kSubtract = 1, kInversSubtract = 2, kMean = 3 };

const char* RealOrInt(LONG isFloat) {
    return isFloat != 0 ? "real" : "int";
}

template <class T>
T Combine(int operation, T a, T b) {
    switch (operation) {
        case kAdd:
            return b + a;
        case kSubtract:
            return a - b;
        case kInversSubtract:
            return b - a;
        default:
            if constexpr (std::is_integral_v<T>) {
                return (a + b) / 2;
            } else {
                return static_cast<T>((b + a) * 0.5);
            }
    }
}

class CAnyOp : public CZtrDeclaredBlock<CAnyOp> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CAnyOp>(
            {.clsid = &CLSID_ImagingExtrasBinaryOp,
             .name = "BinaryOp",
             .company = "Orvan_Tessle",
             .version = "1.0",
             .libraries = "Generic",
             .icons = ZtrIcons<28041, 28040, 28038, 28039>,
             .description = "It adds or subctucts two input of any type.\r\nActually supported "
                            "types are sclar",
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kImagingAboutDialog},
            ZtrInputs<2>{{AnyInput("A"), AnyInput("B")}},
            ZtrOutputs<1>{{{"Result", CLSID_NULL, IID_IZontaraDatatype, -1, -1}}},
            ZtrParams<CAnyOp, 1>{
                {ZtrParamDecl<CAnyOp>{0, "Operation", ZTRP_COMBO_PARAM, &CAnyOp::m_operation,
                                      ztr::extras::kDesignRun}
                     .Options(ZtrLabels<"Add", "Subtract", "Invers subtract", "Mean">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CAnyOp() override { ReleaseTemporary(); }

    HRESULT OnParamChanged(int ID) {
        if (ID == 0) {
            SetIcon(m_operation);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD, DWORD) override;

private:
    bool CompareFormats(const ArithFormat& a, const ArithFormat& b);
    void ExecuteScalar(int operation, void* a, void* b, void* out);
    void ExecuteMatrix(int operation, void* a, void* b, void* out);
    void ExecuteSound(int operation, void* a, void* b, void* out);
    void ExecuteImage(int operation, void* a, void* b, void* out);
    void ReleaseTemporary() {
        if (m_temporary != nullptr) {
            iplDeallocate(m_temporary, IPL_IMAGE_ALL);
            m_temporary = nullptr;
        }
    }

    int m_operation = kAdd;
    ArithDatatype m_datatype = ArithDatatype::None;
    ArithFormat m_format;
    // The image Mean's half of A, made from A at the first image Mean after an Init.
    IplImage* m_temporary = nullptr;
};

STDMETHODIMP CAnyOp::Init() {
    const CLSID classA = GetInputCLSID(0);
    const CLSID classB = GetInputCLSID(1);
    if (!IsEqualGUID(classA, classB)) {
        PrintError("CAnyOp::Init -- Generic Binary Operator has different input data types.\n");
        return E_FAIL;
    }
    SetOutputCLSID(0, classA);
    void* initA = GetInputInitData(0);
    ReleaseTemporary();
    m_datatype = ztr::extras::ArithDatatypeOf(classA);
    if (m_datatype == ArithDatatype::None) {
        PrintError("CAnyOp::Init -- Generic Binary Operator has unknown input type\n");
        return E_FAIL;
    }
    const ArithFormat a = ztr::extras::ReadArithFormat(m_datatype, initA);
    const ArithFormat b = ztr::extras::ReadArithFormat(m_datatype, GetInputInitData(1));
    if (!CompareFormats(a, b)) {
        m_datatype = ArithDatatype::None;
        return E_FAIL;
    }
    m_format = a;
    SetOutputInitData(0, initA);
    return S_OK;
}

bool CAnyOp::CompareFormats(const ArithFormat& a, const ArithFormat& b) {
    constexpr const char* kProperties =
        "CAnyOp::Init -- Generic Binary Operator has different input data properties: ";
    switch (m_datatype) {
        case ArithDatatype::Scalar:
            if (a.scalar.bIsFloat != b.scalar.bIsFloat) {
                PrintError("%sinput A is %s, input B is %s\n", kProperties,
                           RealOrInt(a.scalar.bIsFloat), RealOrInt(b.scalar.bIsFloat));
                return false;
            }
            return true;
        case ArithDatatype::Matrix:
            if (a.matrix.bIsFloat != b.matrix.bIsFloat) {
                PrintError("%sinput A is %s, input B is %s\n", kProperties,
                           RealOrInt(a.matrix.bIsFloat), RealOrInt(b.matrix.bIsFloat));
                return false;
            }
            if (a.matrix.nRow != b.matrix.nRow || a.matrix.nCol != b.matrix.nCol) {
                PrintError(
                    "CAnyOp::Init -- Generic Binary Operator has different input matrix dims: "
                    "input A is %dx%d, input B is %dx%d\n",
                    a.matrix.nRow, a.matrix.nCol, b.matrix.nRow, b.matrix.nCol);
                return false;
            }
            return true;
        case ArithDatatype::SoundBuffer:
            if (a.sound.dwNumChannels != b.sound.dwNumChannels) {
                PrintError("%sinput A has %d channel(s), input B has %d channel(s)\n", kProperties,
                           static_cast<int>(a.sound.dwNumChannels),
                           static_cast<int>(b.sound.dwNumChannels));
                return false;
            }
            if (a.sound.dwSamplingFrequency != b.sound.dwSamplingFrequency) {
                PrintError("%sinput A frequency is %u , input B frequency is %u\n", kProperties,
                           a.sound.dwSamplingFrequency, b.sound.dwSamplingFrequency);
                return false;
            }
            if (a.sound.dwMaxNumSamples != b.sound.dwMaxNumSamples) {
                PrintError("%sinput A has %u max samples, input B has %u max samples\n",
                           kProperties, a.sound.dwMaxNumSamples, b.sound.dwMaxNumSamples);
                return false;
            }
            return true;
        case ArithDatatype::Image:
            if (a.image.iWidth != b.image.iWidth || a.image.iHeight != b.image.iHeight) {
                PrintError("%simage A is %dx%d, image B is %dx%d\n", kProperties, a.image.iWidth,
                           a.image.iHeight, b.image.iWidth, b.image.iHeight);
                return false;
            }
            if (a.image.iNumberOfChannels != b.image.iNumberOfChannels) {
                PrintError("%sinput A has %d channel(s), input B has %d channel(s)\n", kProperties,
                           a.image.iNumberOfChannels, b.image.iNumberOfChannels);
                return false;
            }
            if (a.image.eColorModel != b.image.eColorModel) {
                PrintError("%scolor models are different\n", kProperties);
                return false;
            }
            if ((a.image.bPixelOrder != 0) != (b.image.bPixelOrder != 0)) {
                PrintError("%spixel orders are different\n", kProperties);
                return false;
            }
            if ((a.image.bAlignQuadWord != 0) != (b.image.bAlignQuadWord != 0)) {
                PrintError("%squad order settings are different\n", kProperties);
                return false;
            }
            return true;
        case ArithDatatype::None:
            break;
    }
    return false;
}

STDMETHODIMP CAnyOp::Execute(DWORD, DWORD) {
    if (m_datatype == ArithDatatype::None) {
        return S_OK;
    }
    int operation = kAdd;
    {
        ztr::sdk::CParamLockGuard lock(ParamLock());
        operation = m_operation;
    }
    void* a = LockInput(0);
    void* b = LockInput(1);
    void* out = LockOutput(0);
    if (a == nullptr || b == nullptr || out == nullptr) {
        PrintError("CAnyOp::Execute -- An error occurred in the locking phase.\n");
    } else {
        switch (m_datatype) {
            case ArithDatatype::Scalar:
                ExecuteScalar(operation, a, b, out);
                break;
            case ArithDatatype::Matrix:
                ExecuteMatrix(operation, a, b, out);
                break;
            case ArithDatatype::SoundBuffer:
                ExecuteSound(operation, a, b, out);
                break;
            case ArithDatatype::Image:
                ExecuteImage(operation, a, b, out);
                break;
            case ArithDatatype::None:
                break;
        }
    }
    UnlockInput(0);
    UnlockInput(1);
    UnlockOutput(0);
    return S_OK;
}

void CAnyOp::ExecuteScalar(int operation, void* a, void* b, void* out) {
    auto* sa = Typed<IDTScalar>(a, IID_IDTScalar);
    auto* sb = Typed<IDTScalar>(b, IID_IDTScalar);
    auto* so = Typed<IDTScalar>(out, IID_IDTScalar);
    if (sa == nullptr || sb == nullptr || so == nullptr) {
        return;
    }
    if (m_format.scalar.bIsFloat != 0) {
        double va = 0.0;
        double vb = 0.0;
        sa->GetDoubleValue(&va);
        sb->GetDoubleValue(&vb);
        so->SetDoubleValue(Combine(operation, va, vb));
    } else {
        int va = 0;
        int vb = 0;
        sa->GetIntValue(&va);
        sb->GetIntValue(&vb);
        so->SetIntValue(Combine(operation, va, vb));
    }
}

void CAnyOp::ExecuteMatrix(int operation, void* a, void* b, void* out) {
    auto* ma = Typed<IDTMatrix>(a, IID_IDTMatrix);
    auto* mb = Typed<IDTMatrix>(b, IID_IDTMatrix);
    auto* mo = Typed<IDTMatrix>(out, IID_IDTMatrix);
    if (ma == nullptr || mb == nullptr || mo == nullptr) {
        return;
    }
    const int n = EntryCount(m_format.matrix);
    if (m_format.matrix.bIsFloat != 0) {
        const double* ea = MatrixEntries<double>(ma);
        const double* eb = MatrixEntries<double>(mb);
        if (ea == nullptr || eb == nullptr) {
            return;
        }
        std::vector<double> result(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            result[static_cast<std::size_t>(i)] = Combine(operation, ea[i], eb[i]);
        }
        mo->SetDoubleMatrix(result.data());
    } else {
        const int* ea = MatrixEntries<int>(ma);
        const int* eb = MatrixEntries<int>(mb);
        if (ea == nullptr || eb == nullptr) {
            return;
        }
        std::vector<int> result(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            result[static_cast<std::size_t>(i)] = Combine(operation, ea[i], eb[i]);
        }
        mo->SetIntMatrix(result.data());
    }
}

void CAnyOp::ExecuteSound(int operation, void* a, void* b, void* out) {
    auto* ba = Typed<IDTSoundBuffer>(a, IID_IDTSoundBuffer);
    auto* bb = Typed<IDTSoundBuffer>(b, IID_IDTSoundBuffer);
    auto* bo = Typed<IDTSoundBuffer>(out, IID_IDTSoundBuffer);
    if (ba == nullptr || bb == nullptr || bo == nullptr) {
        return;
    }
    for (DWORD c = 0; c < m_format.sound.dwNumChannels; ++c) {
        const float* sa = Samples(ba, c);
        const float* sb = Samples(bb, c);
        float* so = Samples(bo, c);
        if (sa == nullptr || sb == nullptr || so == nullptr) {
            continue;
        }
        for (DWORD i = 0; i < m_format.sound.dwMaxNumSamples; ++i) {
            if (operation == kMean) {
                so[i] = (sa[i] + sb[i]) * 0.5f;
            } else {
                so[i] = ztr::extras::ClipSample(Combine(operation, sa[i], sb[i]));
            }
        }
    }
}

void CAnyOp::ExecuteImage(int operation, void* a, void* b, void* out) {
    IplImage* ia = ztr::extras::IplOf(Typed<IDTImage>(a, IID_IDTImage));
    IplImage* ib = ztr::extras::IplOf(Typed<IDTImage>(b, IID_IDTImage));
    IplImage* io = ztr::extras::IplOf(Typed<IDTImage>(out, IID_IDTImage));
    if (ia == nullptr || ib == nullptr || io == nullptr) {
        return;
    }
    switch (operation) {
        case kAdd:
            iplAdd(ia, ib, io);
            break;
        case kSubtract:
            iplSubtract(ia, ib, io);
            break;
        case kInversSubtract:
            iplSubtract(ib, ia, io);
            break;
        default:
            // Each pixel is half of A plus half of B, each halved by a shift (the lowest bit of
            // each input pixel is dropped).
            if (m_temporary == nullptr) {
                m_temporary = iplCloneImage(ia);
                if (m_temporary == nullptr) {
                    return;
                }
            }
            iplRShiftS(ia, m_temporary, 1);
            iplRShiftS(ib, io, 1);
            iplAdd(m_temporary, io, io);
            break;
    }
}

}  // namespace

ZTR_EXTRAS_COMPONENT(ImagingExtrasBinaryOp, CAnyOp);
