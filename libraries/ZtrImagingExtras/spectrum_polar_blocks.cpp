// PolarForwardFFT and PolarInverseFFT: a real image's packed spectrum (RCPack2D, see
// spectrum_polar_layout.h) to its modulus and phase images and back, channel by channel, for
// signed integer (8, 16, 32 bits) and float images. Integer images carry the modulus scaled onto
// the unsigned n-bit range (the largest possible modulus maps to 2^n - 1) and the phase onto the
// signed range (pi maps to 2^(n-1) - 1); float images carry both as they are, the phase in
// radians.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>
#include <vector>

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "spectrum_polar_layout.h"
#include "spectrum_polar_planes.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt2 = std::numbers::sqrt2;

// What a spectrum element's type means for the polar scales.
template <class T>
struct Scale {
    static constexpr int kBits = static_cast<int>(sizeof(T) * 8);
    using Unsigned = std::make_unsigned_t<T>;
    // 2^n - 1 and 2^(n-1) x sqrt 2, 2^(n-1) - 1.
    static constexpr double kUnsignedMax =
        static_cast<double>(std::numeric_limits<Unsigned>::max());
    static constexpr double kHalfRange =
        static_cast<double>(static_cast<std::uint64_t>(1) << (kBits - 1));
    static constexpr double kSignedMax = static_cast<double>(std::numeric_limits<T>::max());
};

bool IsUnsigned(int depth) {
    return depth == IPL_DEPTH_1U || depth == IPL_DEPTH_8U || depth == IPL_DEPTH_16U;
}

template <class T>
void ToPolar(T re, T im, T& modulus, T& phase) {
    const double r = static_cast<double>(re);
    const double i = static_cast<double>(im);
    const double m = std::sqrt(r * r + i * i);
    const double a = std::atan2(i, r);
    if constexpr (std::is_floating_point_v<T>) {
        modulus = static_cast<T>(m);
        phase = static_cast<T>(a);
    } else {
        using S = Scale<T>;
        using U = typename S::Unsigned;
        const double scaled = std::clamp(std::trunc(m * S::kUnsignedMax / (S::kHalfRange * kSqrt2)),
                                         0.0, S::kUnsignedMax);
        modulus = static_cast<T>(static_cast<U>(scaled));
        phase = static_cast<T>(std::trunc(a * S::kSignedMax / kPi));
    }
}

// An integer part: truncated toward zero, then one further from zero when not zero, held to the
// signed range.
template <class T>
T AwayFromZero(double value) {
    double t = std::trunc(value);
    if (t > 0.0) {
        t += 1.0;
    } else if (t < 0.0) {
        t -= 1.0;
    }
    return static_cast<T>(std::clamp(t, static_cast<double>(std::numeric_limits<T>::min()),
                                     static_cast<double>(std::numeric_limits<T>::max())));
}

template <class T>
void FromPolar(T modulus, T phase, T& re, T& im) {
    if constexpr (std::is_floating_point_v<T>) {
        re = static_cast<T>(modulus * std::cos(phase));
        im = static_cast<T>(modulus * std::sin(phase));
    } else {
        using S = Scale<T>;
        using U = typename S::Unsigned;
        const double m = static_cast<double>(static_cast<U>(modulus));
        const double angle = static_cast<double>(phase) * kPi / S::kSignedMax;
        const double length = m * (S::kHalfRange * kSqrt2) / S::kUnsignedMax;
        re = AwayFromZero<T>(std::cos(angle) * length);
        im = AwayFromZero<T>(std::sin(angle) * length);
    }
}

constexpr const char* kForwardDescription =
    "Performs the conversion from the RCPack2D format of a given FFT to polar coordinates.\nIn "
    "the RCPack2d both the real and the imaginary part of the complex image are packed in a "
    "standard real image. This block extracts both the real and the imaginary parts, computes "
    "the modulus and the phase (with the usual meaning), and provides them as two separate "
    "images.\nAn image in the RCPack2D format is, for instance, the output of the "
    "Imagiung.Frequency.RealFFT block.";
constexpr const char* kInverseDescription =
    "Performs the conversion from polar coordinates to the RCPack2D format of a given FFT.\nThat "
    "is, given two input images interpreted as the modulus and the phase, it computes the real "
    "and imaginary values, and dtore them in the RCPack2d format.\nThe resulting image can be, "
    "for instance, used as input of a CompleFFT module (in Inverse mode) to obtain an image in "
    "the  time domain.";

constexpr ZtrBlockMeta PolarMeta(const CLSID* clsid, const char* name, DWORD icon,
                                 const char* description) {
    ZtrBlockMeta meta{.clsid = clsid,
                      .name = name,
                      .company = "KELVORA_QARN",
                      .version = "2.2.1",
                      .libraries = "Imaging.Conversion",
                      .description = description};
    meta.icons = icon == 22004 ? ZtrIcons<22004> : ZtrIcons<22003>;
    return ExtrasMeta(meta);
}

class CPolarForwardFFT : public CZtrDeclaredBlock<CPolarForwardFFT, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CPolarForwardFFT>(
            PolarMeta(&CLSID_ImagingExtrasPolarForwardFFT, "PolarForwardFFT", 22004,
                      kForwardDescription),
            ZtrInputs<1>{{ImageInput("Source_image")}},
            ZtrOutputs<2>{
                {ImageOutput("Destination module image"), ImageOutput("Destination phase image")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            PrintError(
                "CPolarForwardFFT::Init -- Failed to access the initialization data of "
                "the input images\n");
            return E_FAIL;
        }
        if (IsUnsigned(format.iDepth)) {
            PrintError("CPolarForwardFFT::Init -- Cannot process unsigned data images!\n");
            return E_FAIL;
        }
        DeclareImageOutput(this, 0, format);
        DeclareImageOutput(this, 1, format);
        m_planes.Prepare(format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock inputLock(this);
        CZtrOutputLock modulusLock(this);
        CZtrOutputLock phaseLock(this);
        IplImage* source = IplOf(inputLock.Lock<IDTImage>(0));
        IplImage* modulus = IplOf(modulusLock.Lock<IDTImage>(0));
        IplImage* phase = IplOf(phaseLock.Lock<IDTImage>(1));
        m_planes.Run({source, modulus, phase},
                     [&](auto& planes) { Convert(planes, source, modulus, phase); });
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_planes.Release();
        return S_OK;
    }

private:
    template <class T>
    static void Convert(PolarPlanes<T>& p, const IplImage* source, IplImage* modulus,
                        IplImage* phase) {
        CopyIntoPlanes(source, p.packed);
        for (std::size_t c = 0; c < p.packed.size(); ++c) {
            Unpack(p.packed[c], p.re[c], p.im[c]);
            for (std::size_t k = 0; k < p.re[c].at.size(); ++k) {
                ToPolar(p.re[c].at[k], p.im[c].at[k], p.modulus[c].at[k], p.phase[c].at[k]);
            }
        }
        CopyFromPlanes(p.modulus, modulus);
        CopyFromPlanes(p.phase, phase);
    }

    CPolarPlanes m_planes;
};

class CPolarInverseFFT : public CZtrDeclaredBlock<CPolarInverseFFT, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CPolarInverseFFT>(
            PolarMeta(&CLSID_ImagingExtrasPolarInverseFFT, "PolarInverseFFT", 22003,
                      kInverseDescription),
            ZtrInputs<2>{{ImageInput("Modulo"), ImageInput("Phase")}},
            ZtrOutputs<1>{{ImageOutput("Destination image")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        ZTR_IMAGE_INIT_DATA modulus{};
        ZTR_IMAGE_INIT_DATA phase{};
        if (!ReadImageFormat(this, 0, &modulus) || !ReadImageFormat(this, 1, &phase)) {
            PrintError(
                "CPolarInverseFFT::Init -- Failed to access the initialization data of "
                "the input images\n");
            return E_FAIL;
        }
        if (IsUnsigned(modulus.iDepth) || IsUnsigned(phase.iDepth)) {
            PrintError("CPolarInverseFFT::Init -- Cannot process unsigned data images!\n");
            return E_FAIL;
        }
        // Every phase element pairs with the modulus element at its place.
        if (phase.iWidth != modulus.iWidth || phase.iHeight != modulus.iHeight ||
            phase.iDepth != modulus.iDepth ||
            phase.iNumberOfChannels != modulus.iNumberOfChannels) {
            PrintError(
                "CPolarInverseFFT::Init -- The phase image must have the size, depth and "
                "channels of the modulus image\n");
            return E_FAIL;
        }
        DeclareImageOutput(this, 0, modulus);
        m_planes.Prepare(modulus);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        CZtrInputLock modulusLock(this);
        CZtrInputLock phaseLock(this);
        CZtrOutputLock outputLock(this);
        IplImage* modulus = IplOf(modulusLock.Lock<IDTImage>(0));
        IplImage* phase = IplOf(phaseLock.Lock<IDTImage>(1));
        IplImage* destination = IplOf(outputLock.Lock<IDTImage>(0));
        m_planes.Run({modulus, phase, destination},
                     [&](auto& planes) { Convert(planes, modulus, phase, destination); });
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_planes.Release();
        return S_OK;
    }

private:
    template <class T>
    static void Convert(PolarPlanes<T>& p, const IplImage* modulus, const IplImage* phase,
                        IplImage* destination) {
        CopyIntoPlanes(modulus, p.modulus);
        CopyIntoPlanes(phase, p.phase);
        for (std::size_t c = 0; c < p.packed.size(); ++c) {
            for (std::size_t k = 0; k < p.re[c].at.size(); ++k) {
                FromPolar(p.modulus[c].at[k], p.phase[c].at[k], p.re[c].at[k], p.im[c].at[k]);
            }
            Pack(p.re[c], p.im[c], p.packed[c]);
        }
        CopyFromPlanes(p.packed, destination);
    }

    CPolarPlanes m_planes;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasPolarForwardFFT, ztr::extras::CPolarForwardFFT);
ZTR_EXTRAS_COMPONENT(ImagingExtrasPolarInverseFFT, ztr::extras::CPolarInverseFFT);
