// HSVToRGB: three real scalars H (degrees), S and V (0 to 1) converted to three real scalars R,
// G and B; an invalid input makes all three outputs invalid.
#include <array>

#include "extras_block.h"
#include "hsv_to_rgb.h"
#include "media/ipl_blocks/ipl_block.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/pin_locks.h"

namespace ztr::extras {
namespace {

constexpr int kChannels = 3;

class CHSVToRGB : public CZtrDeclaredBlock<CHSVToRGB, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CHSVToRGB>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasHSVToRGB,
                        .name = "HSVToRGB",
                        .company = "Kelvora - Qarn - University of Velmora",
                        .version = "1.0",
                        .libraries = "Imaging.Conversion",
                        .icons = ZtrIcons<22015>,
                        .description = "This block converts a value from HSV to RGB"}),
            ZtrInputs<3>{{ScalarInput("H", ZTRIF_REQUIRED_EXECUTION),
                          ScalarInput("S", ZTRIF_REQUIRED_EXECUTION),
                          ScalarInput("V", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<3>{{ScalarOutput("R"), ScalarOutput("G"), ScalarOutput("B")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        for (int ID = 0; ID < kChannels; ++ID) {
            DeclareScalarOutput(this, ID, true);
        }
        return S_OK;
    }

    STDMETHOD(Check)() override {
        std::array<bool, kChannels> real{};
        for (int ID = 0; ID < kChannels; ++ID) {
            if (!ReadScalarType(this, ID, &real[static_cast<std::size_t>(ID)])) {
                PrintError("CHSVToRGB::Check -- An error occurred while getting the init data.\n");
                return E_FAIL;
            }
        }
        constexpr std::array<const char*, kChannels> kNotReal = {
            "CHSVToRGB::Check -- H must be real.\n", "CHSVToRGB::Check -- S must be real.\n",
            "CHSVToRGB::Check -- V must be real.\n"};
        for (std::size_t i = 0; i < real.size(); ++i) {
            if (!real[i]) {
                PrintError("%s", kNotReal[i]);
                return E_FAIL;
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::array<CZtrInputLock, kChannels> inputLocks{CZtrInputLock(this), CZtrInputLock(this),
                                                        CZtrInputLock(this)};
        std::array<CZtrOutputLock, kChannels> outputLocks{
            CZtrOutputLock(this), CZtrOutputLock(this), CZtrOutputLock(this)};
        std::array<IDTScalar*, kChannels> in{};
        std::array<IDTScalar*, kChannels> out{};
        bool locked = true;
        for (int ID = 0; ID < kChannels; ++ID) {
            const auto at = static_cast<std::size_t>(ID);
            in[at] = inputLocks[at].Lock<IDTScalar>(ID);
            out[at] = outputLocks[at].Lock<IDTScalar>(ID);
            locked = locked && in[at] != nullptr && out[at] != nullptr;
        }
        if (!locked) {
            PrintError(" CHSVToRGB::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        if (IsValid(in[0]) && IsValid(in[1]) && IsValid(in[2])) {
            std::array<double, kChannels> rgb{};
            HsvToRgb(&rgb[0], &rgb[1], &rgb[2], DoubleOf(in[0]), DoubleOf(in[1]), DoubleOf(in[2]));
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i]->SetDoubleValue(rgb[i]);
                out[i]->SetValidFlag(TRUE);
            }
        } else {
            for (IDTScalar* scalar : out) {
                scalar->SetValidFlag(FALSE);
            }
        }
        return S_OK;
    }
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasHSVToRGB, ztr::extras::CHSVToRGB);
