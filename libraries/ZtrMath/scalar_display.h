// ScalarDisplay: the last value of a scalar input drawn as text in the block's own rectangle on
// the patch. Integers in decimal, hexadecimal or binary, reals general or with fixed decimals,
// "Invalid" for an invalid value and "Disabled" while the user has switched the display off; the
// on/off state is the block's private data, saved with the patch.
//
// OnExecute runs on the scheduler thread and OnPaint on the GUI thread: the display lock guards
// the shown values and how they are formatted between the two.
#pragma once

#include <cstdint>
#include <string>

#include "math_ids.h"
#include "platform/sync.h"
#include "scalar_pins.h"

class CScalarDisplay : public CZtrOldDeclaredBlock<CScalarDisplay> {
public:
    static constexpr auto Declare() {
        using namespace ztr::mathlib;
        using P = ZtrParamDecl<CScalarDisplay>;
        return ZtrDeclare<CScalarDisplay>(
            {.clsid = &CLSID_ScalarDisplay,
             .version = "2.2",
             .libraries = "Output.Math.Scalar;Math.Scalar.Output",
             .description = "Display the input scalar value",
             .guiFlags = ZTRGF_OWNER_DRAWN},
            ZtrInputs<1>{{ScalarInput("ScalarInput")}}, ZtrOutputs<0>{},
            ZtrParams<CScalarDisplay, 4>{
                {P(0, "Fixed Decimals", ZTRP_BOOLEAN_PARAM, &CScalarDisplay::m_fixedDecimals,
                   kDesignRun),
                 P(1, "Decimal Digits", ZTRP_INTEGER_PARAM, &CScalarDisplay::m_decimalDigits,
                   kDesignRun)
                     .Min(0)
                     .Max(10),
                 P(2, "IntBase", ZTRP_COMBO_PARAM, &CScalarDisplay::m_intBase, kDesignRun)
                     .Options(ZtrLabels<"Decimal", "Hexadecimal">),
                 P(3, "Disable Output", kDesignRun)}});
    }
    ZTR_MATH_COMPONENT_TEXTS("ScalarDisplay", "Kelvora.ScalarMath.Display")

    // The shown value when the input is invalid (and a valid value equal to it).
    static constexpr std::uint64_t kInvalidRealBits = 0x0010000000000000ULL;
    static constexpr int kInvalidInteger = INT32_MIN;

    CScalarDisplay();

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Done)() override;
    HRESULT OnExecute() override;
    STDMETHOD(OnPaint)(HDC hDC, RECT rect) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    HRESULT OnLoadPrivateData(void* pData) override;

    // What OnPaint draws now.
    std::string DisplayText();

private:
    void NameCommand(bool on);

    // Parameters.
    bool m_fixedDecimals = true;
    int m_decimalDigits = 2;
    int m_intBase = 0;
    // Guarded by m_display from here on.
    CZtrCriticalSection m_display;
    bool m_isReal = false;
    double m_shownReal = 0.0;
    int m_shownInteger = 0;
    // How values are formatted: reals stay general ("%g") until a decimals parameter is set; the
    // integer base follows the parameter at Init and while connected.
    bool m_formatFixed = false;
    int m_formatDigits = 2;
    int m_formatBase = 0;
    // The private data: 1 on, 0 off.
    std::int32_t m_on = 1;
};
