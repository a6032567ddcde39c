// CalcBlurParams: the four parameters of BlurWithAnchor from a radius, a direction and a speed,
// as integer scalars a patch links to them.
#include "addons_block.h"
#include "calc_blur_params.h"
#include "media/ipl_blocks/ipl_block.h"

namespace ztr::addons {
namespace {

class CCalcBlurParams : public CZtrDeclaredBlock<CCalcBlurParams, IPLBlock> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CCalcBlurParams>(
            ImagingMeta({.clsid = &CLSID_AddOnsCalcBlurParams,
                         .name = "CalcBlurParams",
                         .company = kVendorShort,
                         .version = "1.0",
                         .libraries = "Imaging.Filters",
                         .icons = ZtrIcons<22005>,
                         .description = "This block returns the matrix dimensions and the anchor "
                                        "cell indexes for a blur filter, taking as input the "
                                        "desired radius, direction and speed."}),
            ZtrInputs<3>{{ScalarInput("Radius", ZTRIF_REQUIRED_EXECUTION),
                          ScalarInput("Direction", ZTRIF_REQUIRED_EXECUTION),
                          ScalarInput("Speed", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<4>{{ScalarOutput("Number of rows"), ScalarOutput("Number of columns"),
                           ScalarOutput("Anchor x"), ScalarOutput("Anchor y")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        for (int ID = 0; ID < kOutputs; ++ID) {
            DeclareScalarOutput(this, ID, false);
        }
        return S_OK;
    }

    STDMETHOD(Check)() override {
        for (int ID = 0; ID < kInputs; ++ID) {
            if (!ReadScalarType(this, ID, &m_real[ID])) {
                PrintError(
                    "CCalcBlurParams::Check -- An error occurred while getting the input init "
                    "data.\n");
                return E_FAIL;
            }
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        IDTScalar* in[kInputs]{};
        IDTScalar* out[kOutputs]{};
        bool locked = true;
        for (int ID = 0; ID < kInputs; ++ID) {
            in[ID] = static_cast<IDTScalar*>(LockInput(ID));
            locked = locked && in[ID] != nullptr;
        }
        for (int ID : kOutputOrder) {
            out[ID] = static_cast<IDTScalar*>(LockOutput(ID));
            locked = locked && out[ID] != nullptr;
        }
        if (!locked) {
            PrintError("CCalcBlurParams::Execute -- An error occurred in the locking phase.\n");
            Unlock();
            return E_FAIL;
        }
        int values[kInputs];
        for (int ID = 0; ID < kInputs; ++ID) {
            values[ID] = ValueOf(in[ID], m_real[ID]);
        }
        for (IDTScalar* scalar : out) {
            scalar->SetValidFlag(TRUE);
        }
        BlurRefusal refusal;
        const BlurFilter filter = ComputeBlurFilter(values[0], values[1], values[2], &refusal);
        switch (refusal) {
            case BlurRefusal::Radius:
                PrintWarning(
                    "CCalcBlurParams::Execute -- The input radius should have a positive value. No "
                    "blur will be applied.\n");
                break;
            case BlurRefusal::Direction:
                PrintWarning(
                    "CCalcBlurParams::Execute -- Direction must be in the range 0..7 (N..NW). No "
                    "blur will be applied.\n");
                break;
            case BlurRefusal::Speed:
                PrintWarning(
                    "CCalcBlurParams::Execute -- Speed must be in the range [-Radius, Radius]. No "
                    "blur will be applied.\n");
                break;
            case BlurRefusal::None:
                break;
        }
        out[0]->SetIntValue(filter.rows);
        out[1]->SetIntValue(filter.columns);
        out[2]->SetIntValue(filter.anchorX);
        out[3]->SetIntValue(filter.anchorY);
        Unlock();
        return S_OK;
    }

private:
    static constexpr int kInputs = 3;
    static constexpr int kOutputs = 4;
    static constexpr int kOutputOrder[kOutputs] = {1, 0, 2, 3};

    // A real scalar counts by its whole part, truncated toward zero.
    static int ValueOf(IDTScalar* scalar, bool real) {
        if (real) {
            double value = 0.0;
            scalar->GetDoubleValue(&value);
            return static_cast<int>(value);
        }
        int value = 0;
        scalar->GetIntValue(&value);
        return value;
    }

    void Unlock() {
        for (int ID = 0; ID < kInputs; ++ID) {
            UnlockInput(ID);
        }
        for (int ID : kOutputOrder) {
            UnlockOutput(ID);
        }
    }

    bool m_real[kInputs]{};
};

}  // namespace
}  // namespace ztr::addons

ZTR_DECLARED_COMPONENT(AddOnsCalcBlurParams, ztr::addons::CCalcBlurParams);
